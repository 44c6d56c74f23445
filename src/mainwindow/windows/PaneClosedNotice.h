#pragma once
// The notice after the user closed a pane of the main window: how to get it back, with a box
// that stops the notice from showing again.

#include <QDialog>

class QCheckBox;
class QLabel;

class PaneClosedNotice : public QDialog {
    Q_OBJECT
public:
    explicit PaneClosedNotice(QWidget* parent = nullptr);

    // True: the last shown pane was closed (the Restore defaults hint, flag DontShowAgain2);
    // False: one pane of several (the View > Panes hint, flag DontShowAgain1). Set before
    // showing.
    bool ForAllPanes = false;

    QCheckBox* chDontShowAgain = nullptr;
    QLabel* Label1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;

private:
    void rememberNoticeChoice();
};
