#pragma once
// The contact chooser: the contact tree, New to create and name a contact in place, OK to
// hand the selected contact back. Its logic is ContactChooser.

#include "trees/ContactChooser.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeView;

class ContactChooserDialog : public QDialog {
    Q_OBJECT
public:
    explicit ContactChooserDialog(QWidget* parent = nullptr);

    ContactChooser& logic() { return m_logic; }

    QLabel* Label1;
    QTreeView* CatTree;
    QPushButton* bnAdd;
    QPushButton* bnOK;
    QPushButton* bnCancel;

    // Shows the chooser modally over owner; returns what the opener reads afterwards.
    struct Result {
        bool AddBor = false;
        QString NewDiskBor;
        QString BorrowerName;
    };
    static Result ShowModal(QWidget* owner);

public Q_SLOTS:
    void addContact();
    void confirm();
    void cancelDialog();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadWindow();
    void CheckOk();
    void treeEvent(const char* handler);
    // The tree's events: each ends the edit of a name that is no longer typed.
    void enableTreeCommands();
    void treeFocusLost();
    void treeKeyReleased();
    void treePressed();
    void storeEditedNodeName(const QString& NewString);

    ContactChooser m_logic;
};
