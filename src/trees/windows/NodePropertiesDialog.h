#pragma once
// The node properties dialog: the name and comment of a category, location or contact, and a
// contact's card (address, phone numbers, e-mail); a new node or an existing one. Its logic is
// NodeProperties.

#include "core/windows/MemoEdit.h"
#include "trees/NodeProperties.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class NodePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog for the node the request names.
    NodePropertiesDialog(qint16 mode, qint32 ID, bool FromProperties, bool FromDiskList, QWidget* parent = nullptr);

    NodeProperties& logic() { return m_logic; }

    QLabel* pbIcon;
    QLineEdit* fdName;
    QWidget* Picture1;
    QLabel* Label4;
    MemoEdit* fdAddress;
    QLabel* Label3;
    QLineEdit* fdHome;
    QLabel* Label2;
    QLineEdit* fdWork;
    QLabel* Label1;
    QLineEdit* fdMobile;
    QLabel* lbEmail;
    QLineEdit* fdEmail;
    QLabel* lblComment;
    MemoEdit* fdComment;
    QPushButton* bnOK;
    QPushButton* bnCancel;

    // Shows the dialog modally over owner and returns the name the opener reads back.
    static QString ShowModal(qint16 mode, qint32 ID, bool FromProperties, bool FromDiskList, QWidget* owner);

public Q_SLOTS:
    void confirm();
    void cancelDialog();
    void done(int result) override;

private:
    void loadWindow();
    void ReplaceControls();
    void readBoxes();

    NodeProperties m_logic;
};
