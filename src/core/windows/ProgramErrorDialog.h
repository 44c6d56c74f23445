#pragma once
// The program-error window: tells the user that an error has occurred, what to do about it
// and where the error report lies, and opens that folder on request. A new window is made
// for every report (ShowReport): modal while the main window exists; before it exists, not
// modal, and closing it ends the program when no other window is open.

#include <QDialog>

class QLabel;
class QPushButton;

class ProgramErrorDialog : public QDialog {
    Q_OBJECT
public:
    // reportWritten: whether the report reached the report file; when not, the window says
    // so instead of pointing at the file.
    explicit ProgramErrorDialog(bool reportWritten = true, QWidget* parent = nullptr);

    // The window half of ErrShowReport.
    static void ShowReport(bool reportWritten);
    // Makes ErrShowReport show this window.
    static void installReportPresenter();

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void loadWindow();
    void confirm();
    void openReportFolder();

    bool m_reportWritten;
    QLabel* picExclamation;
    QLabel* Label1;
    QLabel* Label2;
    QWidget* Picture1;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QPushButton* bnOK;
};
