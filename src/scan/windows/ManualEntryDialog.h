#pragma once
// The manual entry dialog: one disk of a chosen kind is added to the catalog without
// scanning, with its number, case, name and comment, filed under a category and a location.

#include <QDialog>

class DiskPickerPanel;
class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

class ManualEntryDialog : public QDialog {
    Q_OBJECT
public:
    explicit ManualEntryDialog(QWidget* parent = nullptr);
    ~ManualEntryDialog() override;

    // The drive type chosen on the disk-type bar (a DriveTypeCode).
    QString ChosenDriveType;

    void addEnteredDisk();
    void endDialog();
    // A button of the disk-type bar, by its command (TbFloppy ... TbUnknown).
    void chooseDiskType(int id);
    void reject() override;

protected:
    void closeEvent(class QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadWindow();
    void unloadWindow();
    void GroupChange(int buttonId);

    bool m_unloaded = false;
    QToolBar* m_types;
    QActionGroup* m_typeGroup;
    DiskPickerPanel* Picture2;
    QLabel* Label13;
    QLineEdit* fdDiskNumber;
    QLabel* Label1;
    QLineEdit* fdDiskCase;
    QLabel* Label12;
    QLineEdit* fdUserDiskName;
    QLabel* Label6;
    QPlainTextEdit* fdComment;
    QPushButton* bnAdd;
    QPushButton* bnClose;
};
