#pragma once
// The login window: asks for the password of an access mode of the open catalog and, with the
// right one, grants that mode (LoginAccepted, AccessReadOnly). Made anew for every login and
// shown modally, owned by the main window (at start-up, before it exists, by none).

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(QWidget* parent = nullptr);

    // Set by the opener before the window is shown: opened to switch the access mode from the
    // menu, with full access (pFullMode) or read-only access preselected. Otherwise the
    // catalog's default mode is preselected.
    bool pModeFromMenu = false;
    bool pFullMode = false;

    void setVisible(bool visible) override;
    void done(int r) override;
    void reject() override;

private:
    void loadWindow();
    void confirm();
    void cancelDialog();
    void passwordKeyPressed(qint16 KeyAscii);
    void unloadWindow();
    void checkPassword();

    bool m_loaded = false;
    QWidget* Picture1;
    QLabel* Image1;
    QLabel* Label3;
    QFrame* Line1;
    // The catalog the login is for: a second start of the program can ask for the password of
    // a catalog other than the one on show.
    QLabel* lbCatalog;
    QLabel* Label2;
    QComboBox* cmbMode;
    QLabel* Label1;
    QLineEdit* fdPW;
    QPushButton* bnOK;
    QPushButton* bnCancel;
};
