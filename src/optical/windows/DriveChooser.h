#pragma once
// The drive chooser of the tray commands on a machine with several optical drives: a click
// on a drive (or moving to it with the keys) opens or closes that drive's tray, and the
// window closes when the mouse button or the key is released; Escape closes it without
// acting.

#include <QDialog>

class QFrame;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class DriveChooser : public QDialog {
    Q_OBJECT
public:
    // pEject: open the tray (else close it); pFromTray: opened from the tray icon's menu,
    // when the main window may be hidden, so the chooser stays on top.
    DriveChooser(bool pEject, bool pFromTray, QWidget* parent = nullptr);

    const bool pEject;
    const bool pFromTray;

    // Shows a new chooser modally over owner until it closes; a chooser that is open already is
    // brought forward instead.
    static void ShowModal(bool pEject, bool pFromTray, QWidget* owner);

    void IniDiskToEject();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadWindow();
    void toggleDriveTray(QTreeWidgetItem* Item);
    void closeAfterKey();
    void closeAfterClick();

    QWidget* Picture1;
    QLabel* Picture2;
    QLabel* Label2;
    QLabel* Label1;
    QFrame* Line1;
    QTreeWidget* lvDiskToEject;
    bool ActionDone = false;
    bool m_keyMove = false; // the current row is being moved by a key
};
