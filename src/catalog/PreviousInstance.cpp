#include "catalog/PreviousInstance.h"

#include "catalog/Program.h"
#include "core/ErrorHandling.h"
#include "mainwindow/MainFormFrame.h"
#include "platform/SingleInstance.h"

#include <QObject>

#include <memory>

namespace {

struct State {
    QString folder;
    std::unique_ptr<SingleInstance> instance;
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
    }
    return *s.instance;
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

void ShowPrevInstance()
{
    ErrScope err("PreviousInstance.ShowPrevInstance");
    ERR_LINE;
    instance().askToRaise();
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
}

} // namespace PreviousInstance
