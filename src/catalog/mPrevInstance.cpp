#include "catalog/mPrevInstance.h"

#include "catalog/mMain.h"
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
        QObject::connect(s.instance.get(), &SingleInstance::raiseRequested, [] { mPrevInstance::RaiseMainForm(); });
    }
    return *s.instance;
}

} // namespace

namespace mPrevInstance {

bool PrevInstance()
{
    SingleInstance& single = instance();
    if (single.role() == SingleInstance::Role::First)
        return false;
    return single.start() == SingleInstance::Role::Second;
}

void ShowPrevInstance()
{
    ErrScope err("mPrevInstance.ShowPrevInstance");
    ERR_LINE;
    instance().askToRaise();
}

void RaiseMainForm()
{
    ErrScope err("mPrevInstance.RaiseMainForm");
    try {
        ERR_LINE;
        MainFormFrame* frame = MainFormFrame::current();
        if (!frame)
            return;
        if (!mMain::MainFormVisible) {
            ERR_LINE;
            mMain::MainFormShow();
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

} // namespace mPrevInstance
