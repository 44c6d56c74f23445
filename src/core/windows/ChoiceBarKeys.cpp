#include "core/windows/ChoiceBarKeys.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QToolBar>
#include <QToolButton>

void ChoiceBarKeys::install(QToolBar* bar)
{
    new ChoiceBarKeys(bar);
}

ChoiceBarKeys::ChoiceBarKeys(QToolBar* bar)
    : QObject(bar)
    , m_bar(bar)
{
    for (QToolButton* button : buttons()) {
        button->installEventFilter(this);
        connect(button->defaultAction(), &QAction::changed, this, &ChoiceBarKeys::placeTabStop);
    }
    placeTabStop();
}

QList<QToolButton*> ChoiceBarKeys::buttons() const
{
    QList<QToolButton*> out;
    for (QAction* action : m_bar->actions()) {
        if (auto* button = qobject_cast<QToolButton*>(m_bar->widgetForAction(action)); button && action->isCheckable())
            out << button;
    }
    return out;
}

void ChoiceBarKeys::placeTabStop()
{
    const QList<QToolButton*> all = buttons();
    QToolButton* stop = nullptr;
    for (QToolButton* button : all) {
        if (button->isChecked())
            stop = button;
    }
    if (!stop && !all.isEmpty())
        stop = all.front();
    for (QToolButton* button : all)
        button->setFocusPolicy(button == stop || button->hasFocus() ? Qt::TabFocus : Qt::NoFocus);
}

bool ChoiceBarKeys::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    if (!button || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    int step = 0;
    if (key == Qt::Key_Left || key == Qt::Key_Up)
        step = -1;
    else if (key == Qt::Key_Right || key == Qt::Key_Down)
        step = 1;
    if (step == 0)
        return false;
    const QList<QToolButton*> all = buttons();
    for (qsizetype i = all.indexOf(button) + step; i >= 0 && i < all.size(); i += step) {
        QToolButton* next = all[i];
        if (!next->isVisible() || !next->isEnabled())
            continue;
        next->setFocusPolicy(Qt::TabFocus);
        next->setFocus(Qt::TabFocusReason);
        next->click();
        placeTabStop();
        break;
    }
    return true;
}
