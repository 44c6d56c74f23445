#include "support/windows/ModalWindows.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ModalWindows {

namespace {

// How many runs are under way, one inside another's answer; only the innermost one answers.
int running = 0;

} // namespace

QStringList whileRunning(const std::function<void()>& opener, const std::function<void(QWidget*)>& answer,
                         int timeoutMs)
{
    struct Seen {
        QPointer<QWidget> window;
        // From the end of its answer: an answer may take long on a busy machine.
        QElapsedTimer since;
        bool answering = true;
    };
    QStringList names;
    // Shared with the answers, which the event loop may run after this run has ended.
    const auto seen = std::make_shared<std::vector<Seen>>();
    // A modal window that was up before (the dialog whose button runs the opener) is not one
    // of the opener's, also when it is the active one again while the opener ends.
    const QPointer<QWidget> before(QApplication::activeModalWidget());
    const int level = ++running;
    const auto ended = qScopeGuard([] { --running; });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // A window that comes up while an answer runs a command of its own belongs to that run.
        if (!modal || modal == before || level != running)
            return;
        for (Seen& s : *seen) {
            if (s.window != modal)
                continue;
            if (!s.answering && s.since.elapsed() > timeoutMs) {
                ADD_FAILURE() << "the window " << modal->objectName().toStdString()
                              << " is still open after its answer";
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->done(QDialog::Rejected);
                else
                    modal->close();
                s.since.restart();
            }
            return;
        }
        seen->push_back({modal, {}});
        names << (modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                : modal->objectName());
        QPointer<QWidget> window(modal);
        const size_t index = seen->size() - 1;
        QTimer::singleShot(0, modal, [window, answer, seen, index] {
            if (window)
                answer(window);
            (*seen)[index].answering = false;
            (*seen)[index].since.start();
        });
    });
    poll.start(10);
    opener();
    return names;
}

void whenReady(QWidget* window, const std::function<bool()>& ready, const std::function<void()>& act)
{
    if (!window->isVisible())
        return;
    if (ready()) {
        act();
        return;
    }
    QTimer::singleShot(50, window, [window, ready, act] { whenReady(window, ready, act); });
}

void pressEscape(QWidget* window)
{
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key_Escape);
}

} // namespace ModalWindows
