#pragma once
// Every message box and question of the program passes here. The window layer installs a
// presenter that shows real message boxes; tests install one that answers in advance.
// Without a presenter the default answer is taken and the message is logged.

#include <QString>

namespace Prompts {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Ignore, Abort };

struct Message {
    QString text;
    QString caption; // the application title unless given
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Answer defaultAnswer = Answer::Ok;
};

class Presenter {
public:
    virtual ~Presenter() = default;
    virtual Answer show(const Message& message) = 0;
};

// Installs the presenter (not owned); nullptr restores the default.
void setPresenter(Presenter* presenter);
Presenter* presenter();

Answer show(Message message);

// A failure: the error icon and an OK button.
void error(const QString& text);
// A notice: the warning icon and an OK button.
void warning(const QString& text);
// Information: the information icon and an OK button.
void information(const QString& text);
// A yes-or-no question; true for Yes.
bool askYesNo(const QString& text, Answer defaultAnswer = Answer::No, Icon icon = Icon::Question);

} // namespace Prompts
