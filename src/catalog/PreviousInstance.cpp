#include "catalog/PreviousInstance.h"

#include "base/ErrorHandling.h"
#include "catalog/Program.h"
#include "platform/SingleInstance.h"
#include "state/MainFormFrame.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace {

// How often a catalog that a later start asked for is tried while the window is busy.
constexpr int BusyRetryMs = 200;

struct State {
    QString folder;
    std::unique_ptr<SingleInstance> instance;
    // The catalog a later start asked for, not opened yet.
    QString pendingCatalog;
    bool openScheduled = false;
};

State& state()
{
    static State s;
    return s;
}

SingleInstance& instance()
{
    State& s = state();
    if (!s.instance) {
        s.instance = std::make_unique<SingleInstance>(s.folder.isEmpty() ? SingleInstance::defaultFolder() : s.folder);
        QObject::connect(s.instance.get(), &SingleInstance::raiseRequested, [] { PreviousInstance::RaiseMainForm(); });
        QObject::connect(s.instance.get(), &SingleInstance::openRequested,
                         [](const QString& path) { PreviousInstance::OpenRequested(path); });
    }
    return *s.instance;
}

// Opens the catalog asked for once the main window takes a command; runs from the event loop.
void openPendingCatalog()
{
    State& s = state();
    s.openScheduled = false;
    MainFormFrame* frame = MainFormFrame::current();
    if (!frame || s.pendingCatalog.isEmpty()) {
        s.pendingCatalog.clear();
        return;
    }
    if (!frame->readyForCommands()) {
        s.openScheduled = true;
        QTimer::singleShot(BusyRetryMs, [] { openPendingCatalog(); });
        return;
    }
    frame->openCatalogPath(std::exchange(s.pendingCatalog, QString()));
}

} // namespace

namespace PreviousInstance {

bool PrevInstance()
{
    SingleInstance& single = instance();
    if (single.role() == SingleInstance::Role::First)
        return false;
    return single.start() == SingleInstance::Role::Second;
}

void ShowPrevInstance(const QString& path)
{
    ErrScope err("PreviousInstance.ShowPrevInstance(path)", path);
    ERR_LINE;
    if (path.isEmpty())
        instance().askToRaise();
    else
        instance().askToOpen(path);
}

void RaiseMainForm()
{
    ErrScope err("PreviousInstance.RaiseMainForm");
    try {
        ERR_LINE;
        MainFormFrame* frame = MainFormFrame::current();
        if (!frame)
            return;
        if (!Program::MainFormVisible) {
            ERR_LINE;
            Program::MainFormShow();
            return;
        }
        ERR_LINE;
        frame->activateMainForm();
    } catch (...) {
        err.handle();
    }
}

void OpenRequested(const QString& path)
{
    ErrScope err("PreviousInstance.OpenRequested(path)", path);
    try {
        ERR_LINE;
        RaiseMainForm();
        if (!MainFormFrame::current())
            return;
        State& s = state();
        s.pendingCatalog = path;
        // Not while the request itself is being read: the opening may show windows of its own.
        if (!s.openScheduled) {
            s.openScheduled = true;
            QTimer::singleShot(0, [] { openPendingCatalog(); });
        }
    } catch (...) {
        err.handle();
    }
}

void release()
{
    // Closing the server removes its socket, so a later start finds no instance to answer.
    state().instance.reset();
}

void setSocketFolder(const QString& folder)
{
    state().folder = folder;
    state().instance.reset();
}

void reset()
{
    state().instance.reset();
    state().pendingCatalog.clear();
}

} // namespace PreviousInstance
