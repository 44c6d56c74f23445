#pragma once
// The keys of a toolbar whose checkable buttons are one choice, as those of a group of radio
// buttons: Tab stops at the chosen button (the first one while none is chosen), the arrow keys
// choose the button beside it and move there, and Space chooses the button that has the focus.
// A toolbar's buttons take no keys of their own.

#include <QObject>

class QToolBar;
class QToolButton;

class ChoiceBarKeys : public QObject {
public:
    // Gives the keys to the buttons the bar holds now; the object lives as long as the bar.
    static void install(QToolBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ChoiceBarKeys(QToolBar* bar);
    QList<QToolButton*> buttons() const;
    // The chosen button is the bar's one stop of Tab.
    void placeTabStop();

    QToolBar* m_bar;
};
