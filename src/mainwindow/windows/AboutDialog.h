#pragma once
// The About box: the program's version, the legal notice, and the web site and support
// address as links.

#include <QDialog>

class QLabel;
class QPushButton;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* owner = nullptr);

    // Shows a new box modally over owner until it is closed.
    static void ShowModal(QWidget* owner);

    // Closing (OK, Esc): keeps the placement.
    void done(int result) override;

    // The web site link: the site in the browser.
    void openWebSite();
    // The support link: a new mail to the support address.
    void mailSupport();

    QLabel* Picture1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label4;
    QLabel* Label9;
    QLabel* Label5;
    QPushButton* bnOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadWindow();
    void confirm();
};
