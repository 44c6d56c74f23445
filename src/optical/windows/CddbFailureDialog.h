#pragma once
// The CDDB failure dialog: a lookup of an audio CD got no usable answer. It says so, points
// to help on letting the program through a firewall, and asks whether to try again (Retry),
// go on scanning without the titles (Ignore) or stop the scan (Cancel). The answer is iAction.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class CddbFailureDialog : public QDialog {
    Q_OBJECT
public:
    explicit CddbFailureDialog(QWidget* parent = nullptr);

    // 0 while no button was pressed, 1 Retry, 2 Ignore, 3 Cancel.
    qint16 iAction = 0;

    // Shows a new dialog modally over owner and returns its iAction.
    static qint16 ShowModal(QWidget* owner);

    // Neither Escape nor the window's frame close it: a button must be pressed.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void loadWindow();
    void retryLookup();
    void scanWithoutTitles();
    void cancelDialog();
    void openFirewallHelp();
    void answer(qint16 action, const char* handler);

    QWidget* Picture1;
    QLabel* Label1;
    QFrame* Line1;
    QLabel* Label4;
    QLabel* Label2;
    QLabel* Label5;
    QLabel* Label3;
    QPushButton* bnRetry;
    QPushButton* bnIgnore;
    QPushButton* bnCancel;
    bool m_closing = false;
};
