#pragma once
// The access-options window: the default access mode of the open catalog and the password of
// each mode, set, changed or removed. Made anew for every showing, modal over the main window;
// OK is refused while the catalog is read-only.
//
// A stored password cannot be shown, since only its hash is kept: a mode that has one shows a
// masked stand-in in its field. A field that is left alone keeps its password; the first key
// in it replaces the stand-in, so typing gives a new password and emptying the field removes
// the password.

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class AccessOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit AccessOptionsDialog(QWidget* parent = nullptr);

    void setVisible(bool visible) override;
    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadWindow();
    void confirm();
    void cancelDialog();
    void unloadWindow();
    // The new password of a field: none while the stand-in is untouched.
    std::optional<QString> typedPassword(const QLineEdit* field) const;

    bool m_loaded = false;
    bool m_fullTouched = true;
    bool m_readOnlyTouched = true;
    QWidget* Picture1;
    QLabel* Label2;
    QFrame* Line1;
    QGroupBox* Frame1;
    QLabel* Label1;
    QRadioButton* Option1[2];
    QLineEdit* fdFullPW;
    QLineEdit* fdReadOnlyPW;
    QPushButton* bnOK;
    QPushButton* bnCancel;
};
