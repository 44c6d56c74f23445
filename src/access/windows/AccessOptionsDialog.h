#pragma once
// The access-options window: the default access mode of the open catalog and the password of
// each mode, set, changed or removed. Made anew for every showing, modal over the main window;
// OK is refused while the catalog is read-only.
//
// A stored password cannot be shown, since only its hash is kept: a mode that has one shows a
// masked stand-in in its fields. Fields that are left alone keep their password; the first key
// in either field of a mode empties both, so typing gives a new password and emptying the
// fields removes the password. A new password is typed twice, in the mode's field and in its
// confirmation beside it: OK refuses two different texts, so one mistyped character cannot lock
// the owner out of the catalog.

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
    // Whether the mode of field was typed the same in both of its fields; if not, says so and
    // empties both for a new try.
    bool typedTwiceAlike(QLineEdit* field, QLineEdit* again);

    bool m_loaded = false;
    bool m_fullTouched = true;
    bool m_readOnlyTouched = true;
    QWidget* Picture1;
    QLabel* Label2;
    QFrame* Line1;
    QGroupBox* Frame1;
    QLabel* Label1;
    QRadioButton* Option1[2];
    QLabel* lbConfirm;
    QLineEdit* fdFullPW;
    QLineEdit* fdFullPWAgain;
    QLineEdit* fdReadOnlyPW;
    QLineEdit* fdReadOnlyPWAgain;
    QPushButton* bnOK;
    QPushButton* bnCancel;
};
