/*
 * Funnels the shorthand functions through one show(), which hands the message to the installed
 * presenter or falls back to logging it.
 */
#include "base/Prompts.h"

#include "base/AppInfo.h"

#include <QDebug>

namespace {
// Handing out a reference lets setPresenter() change the same static pointer that show() and
// presenter() read.
Prompts::Presenter*& installedPrompts()
{
    static Prompts::Presenter* p = nullptr;
    return p;
}
} // namespace

namespace Prompts {

void setPresenter(Presenter* p)
{
    installedPrompts() = p;
}

Presenter* presenter()
{
    return installedPrompts();
}

Answer show(Message message)
{
    if (message.caption.isEmpty())
        message.caption = AppInfo::AppTitle;
    if (installedPrompts())
        return installedPrompts()->show(message);
    qWarning().noquote() << "message without a presenter:" << message.text;
    return message.defaultAnswer;
}

void error(const QString& text)
{
    show({text, {}, Icon::Critical, Buttons::Ok, Answer::Ok});
}

void warning(const QString& text)
{
    show({text, {}, Icon::Warning, Buttons::Ok, Answer::Ok});
}

void information(const QString& text)
{
    show({text, {}, Icon::Information, Buttons::Ok, Answer::Ok});
}

bool askYesNo(const QString& text, Answer defaultAnswer, Icon icon)
{
    // With no presenter this is true only when defaultAnswer is Yes, so an unanswered question
    // normally counts as No.
    return show({text, {}, icon, Buttons::YesNo, defaultAnswer}) == Answer::Yes;
}

} // namespace Prompts
