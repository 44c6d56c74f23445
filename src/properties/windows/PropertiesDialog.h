#pragma once
// The properties window of a disk, a folder, a file or track, several entries or a summary:
// its pages (General, Disk info, Loan), the category and location choosers, the loan page and
// OK, which stores every edit in one transaction. Its logic is ItemProperties.

#include "core/windows/MemoEdit.h"
#include "properties/ItemProperties.h"

#include <QDialog>

#include <initializer_list>

class DateField;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTreeWidget;
class QWidget;

class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    explicit PropertiesDialog(QWidget* parent = nullptr);

    // The opener's members and everything the window shows.
    ItemProperties& logic() { return m_logic; }

    // Loads the window for what logic() was told (loadWindow). An item that is gone from the
    // catalog gets its message instead (logic().gone), and the window is not to be shown.
    void load();
    // Shows a new window for the request over owner, modally, and returns when it has closed.
    static void ShowModal(QWidget* owner, const ItemProperties& request);

    QTabBar* TabControl1;
    QWidget* Frame1;
    QWidget* Frame2;
    QWidget* Frame3;
    QWidget* Frame4;
    // Frame1
    QLabel* pbIcon;
    QLineEdit* fdName;
    QRadioButton* opName[2];
    QLineEdit* fdTrackN;
    QLabel *lbType, *lbLocation, *lbSize, *lbContains, *lbCreated, *lbModified, *lbAccessed, *lbAttributes;
    QLineEdit *fdType, *fdLocation, *fdSize, *fdContains, *fdCreated, *fdModified, *fdAccessed;
    QWidget* FrAttributes;
    QCheckBox *chR, *chA, *chS, *chH, *chC;
    // Frame2
    QLabel* pbIcon1;
    QLineEdit* fdDriveShow;
    QLineEdit *fdDiskLocation, *fdFileSystem, *fdDriveType, *fdDiskNumber, *fdSN, *fdDiskCase;
    QLineEdit *fdTotalSize, *fdCapacity, *fdFreeSpace, *fdContains1, *fdComputerName, *fdDateScan;
    QComboBox* cmbLetter;
    // Frame3
    QLabel *Label16, *Text3, *lblDescription, *lblComment;
    QComboBox* icmbCategory;
    QComboBox* icmbBox;
    MemoEdit* fdDescription;
    MemoEdit* fdComment;
    // Frame4
    QLabel* pbUser;
    QLineEdit* fdBorrower;
    QPushButton* bnInfo;
    QComboBox* icmbLoanType;
    DateField* fdLoanStart;
    DateField* fdLoanEnd;
    MemoEdit* fdLoanComment;
    QPushButton *bnLoanStart, *bnLoanEnd, *bnLoanCancel;
    QTreeWidget* lvLoanHistory;

    QPushButton* bnOK;
    QPushButton* bnCancel;

public Q_SLOTS:
    void confirm();
    void cancelDialog();
    void beginLoan();
    void endLoan();
    void cancelLoan();
    void showBorrower();
    // Delete of the history list's menu, for its selected row.
    void deleteHistoryRow();
    void reject() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadWindow();
    void focusFirstField();
    void confirmWithKey();
    void showPropertiesPage(int index);
    void chooseNameOption(int index);
    void chooseCategory(int index);
    void chooseLocation(int index);
    void showItem();
    void showLoan();
    void readControls();
    // Reads the typed text of each enabled field; a text that cannot be read is told on the
    // loan page. False then.
    bool loanDatesRead(std::initializer_list<DateField*> fields);
    void setRow(QWidget* label, QWidget* field, bool visible);
    void RORestrictions();
    void PopupHistoryDelete(const QPoint& pos);

    ItemProperties m_logic;
    bool m_syncing = false;
    bool m_closing = false;
};
