#include "support/windows/ModalWindows.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace ModalWindows {

namespace {

// How long the top modal window may stay without the keyboard, once asked to take it, before it
// is answered anyway.
constexpr qint64 NeverActivatedMs = 2000;

// How many runs are under way, one inside another's answer; only the innermost one records
// and answers.
int running = 0;

// One run's windows: recorded when the program shows them, so the list is in the program's
// order whatever the machine's load; each is answered once it is the active modal window and
// has the keyboard.
class Run : public QObject {
public:
    Run(const std::function<void(QWidget*)>& answer, int timeoutMs)
        : m_answer(answer)
        , m_timeoutMs(timeoutMs)
        , m_before(QApplication::activeModalWidget())
        , m_level(++running)
    {
        qApp->installEventFilter(this);
        // Only for a window left open after its answer, and for a change of the active modal
        // window that no show or hide announced: the order and the answers follow the events.
        connect(&m_check, &QTimer::timeout, this, &Run::offerAnswer);
        m_check.start(50);
    }
    ~Run() override
    {
        qApp->removeEventFilter(this);
        --running;
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    QStringList names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate) ||
            !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || m_level != running)
            return false;
        // The window below a hidden one gets the keyboard back only when it is asked to.
        if (type == QEvent::Hide)
            for (Seen& s : m_seen)
                s.activationAsked = false;
        if (type == QEvent::Show && window->isModal() && window != m_before && !known(window)) {
            m_seen.push_back({window, {}, false, false, {}});
            names << (window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                     : window->objectName());
        }
        // The window shown or activated, or the one below the window hidden, may be the one to
        // answer now; it is answered from the event loop, as a person would once it is there.
        QTimer::singleShot(0, this, &Run::offerAnswer);
        return false;
    }

private:
    struct Seen {
        QPointer<QWidget> window;
        // Since its activation was asked for.
        QElapsedTimer waiting;
        bool activationAsked = false;
        bool answered = false;
        // From the end of its answer: an answer may take long on a busy machine.
        QElapsedTimer since;
    };

    bool known(const QWidget* window) const
    {
        for (const Seen& s : m_seen)
            if (s.window == window)
                return true;
        return false;
    }

    // Hands the active modal window its answer, once; closes it, failing the test, when it is
    // still up long after its answer.
    void offerAnswer()
    {
        // A window that comes up while an answer runs a command of its own belongs to that run.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || m_level != running)
            return;
        for (size_t i = 0; i < m_seen.size(); ++i) {
            if (m_seen[i].window != modal)
                continue;
            if (!m_seen[i].answered) {
                // A person answers the window that has the keyboard, once the window system has
                // activated it and what its showing set in motion has run. One that is the top
                // modal window again after the window over it closed is activated as a click on
                // it would; one that the window system never activates (a window manager may keep
                // the focus elsewhere) is answered all the same after a while.
                if (!modal->isActiveWindow()) {
                    if (!m_seen[i].activationAsked) {
                        m_seen[i].activationAsked = true;
                        m_seen[i].waiting.start();
                        modal->activateWindow();
                    }
                    if (m_seen[i].waiting.elapsed() < NeverActivatedMs)
                        return;
                }
                m_seen[i].answered = true;
                // The answer may run an event loop in which this run offers the next window.
                m_answer(modal);
                m_seen[i].since.start();
                return;
            }
            if (m_seen[i].since.isValid() && m_seen[i].since.elapsed() > m_timeoutMs) {
                ADD_FAILURE() << "the window " << modal->objectName().toStdString()
                              << " is still open after its answer";
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->done(QDialog::Rejected);
                else
                    modal->close();
                m_seen[i].since.restart();
            }
            return;
        }
    }

    const std::function<void(QWidget*)>& m_answer;
    const int m_timeoutMs;
    // A modal window that was up before (the dialog whose button runs the opener) is not one
    // of the opener's, also when it is the active one again while the opener ends.
    const QPointer<QWidget> m_before;
    const int m_level;
    std::vector<Seen> m_seen;
    QTimer m_check;
};

} // namespace

QStringList whileRunning(const std::function<void()>& opener, const std::function<void(QWidget*)>& answer,
                         int timeoutMs)
{
    Run run(answer, timeoutMs);
    opener();
    return run.names;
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
