#pragma once
// The tip of the day: one tip at a time or all tips in one list, from the tips file beside
// the program. Its rules and what it keeps between openings are Tips::TipState.

#include "mainwindow/Tips.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TipOfTheDayDialog : public QDialog {
    Q_OBJECT
public:
    // The window over owner, reading the tips of tipsFile.
    explicit TipOfTheDayDialog(QWidget* owner = nullptr, const QString& tipsFile = Tips::TipsFilePath());

    const Tips::TipState& state() const { return m_state; }

    // Closing (OK, Esc): keeps the start-up choice, the view and the tip, then the placement.
    void done(int result) override;

    QFrame* Picture1;
    QLabel* Label1;
    QPlainTextEdit* fdTipTextOne;
    QPlainTextEdit* fdTipTextAll;
    QPushButton* cmdOK;
    QPushButton* cmdNextTip;
    QPushButton* bnShowAll;
    QCheckBox* chkLoadTipsAtStartup;

private:
    void loadWindow(const QString& tipsFile);
    void DisplayCurrentTip();
    void ShowAllTips();
    void showNextTip();
    void switchTipView();

    Tips::TipState m_state;
};
