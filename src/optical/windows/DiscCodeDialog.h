#pragma once
// The disc-code window: the user picks an optical drive and gets the CD code of its disc (the
// disc's CDDB query text), to copy and pass on to technical support.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class DiscCodeDialog : public QDialog {
    Q_OBJECT
public:
    explicit DiscCodeDialog(QWidget* parent = nullptr);

    // Shows a new window modally over owner until the user closes it.
    static void ShowModal(QWidget* owner);

    // Fills the drive list; no row is selected afterwards.
    void IniDiskToEject();

    void done(int result) override;

private:
    void loadWindow();
    void showDiscCode();

    QTreeWidget* lvDiskToEject;
    QLabel* Label2;
    QPushButton* Command1;
    QLabel* Label1;
    QPlainTextEdit* fdCDCode;
};
