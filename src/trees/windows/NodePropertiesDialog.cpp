/*
 * Shows a node's name, its comment and, for a contact, the card, and writes them back when the
 * user confirms. The constructor stores the request in m_logic, builds the widgets and then calls
 * loadWindow, which fills the boxes from m_logic.fields. On OK, readBoxes copies the boxes into
 * those same fields before m_logic.save() runs, and only a save without an error closes the
 * dialog. OK and Cancel both end in done, which unloads the window first. Stored texts use CR LF
 * and the boxes use LF, so multi-line texts pass through fromStored on the way in and toStored on
 * the way out.
 */
#include "trees/windows/NodePropertiesDialog.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/MemoEdit.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowParts.h"
#include "lists/ListImages.h"
#include "state/CatalogState.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using WindowParts::button;

QLineEdit* lineBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

MemoEdit* memoBox(QWidget* parent, const char* name)
{
    auto* box = new MemoEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Three text lines plus 10 pixels: a line spacing of 16 gives a height of 58.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 3 + 10);
    return box;
}

QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Multi-line texts are stored with CR LF line breaks, as the catalog's lists expect them (a
// list shows the first line of a comment followed by " ...").
QString toStored(QString text)
{
    // Existing CR LF pairs are reduced to LF first; otherwise the second replacement would turn
    // them into CR CR LF. "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
}

QString fromStored(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

NodePropertiesDialog::NodePropertiesDialog(qint16 mode, qint32 ID, bool FromProperties, bool FromDiskList,
                                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("NodePropertiesDialog"));
    WindowParts::closesWithCatalog(this);
    // The request has to be in m_logic before loadWindow runs at the end of the constructor,
    // because the caption, the icon, the card's visibility and the loading are all asked of
    // m_logic.
    m_logic.ID = ID;
    m_logic.mode = mode;
    m_logic.FromProperties = FromProperties;
    m_logic.FromDiskList = FromDiskList;

    pbIcon = label(this, "pbIcon");
    pbIcon->setFixedSize(36, 36);
    fdName = lineBox(this, "fdName");
    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Line1"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    // The card's labels and boxes are children of this one widget, so that hiding it removes the
    // whole card. The name and the comment belong to the dialog itself and stay for every kind of
    // node.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Label4 = label(Picture1, "Label4");
    fdAddress = memoBox(Picture1, "fdAddress");
    Label3 = label(Picture1, "Label3");
    fdHome = lineBox(Picture1, "fdHome");
    Label2 = label(Picture1, "Label2");
    fdWork = lineBox(Picture1, "fdWork");
    Label1 = label(Picture1, "Label1");
    fdMobile = lineBox(Picture1, "fdMobile");
    lbEmail = label(Picture1, "lbEmail");
    fdEmail = lineBox(Picture1, "fdEmail");
    auto* card = new QFormLayout(Picture1);
    card->setContentsMargins(0, 0, 0, 0);
    card->addRow(Label4, fdAddress);
    card->addRow(Label3, fdHome);
    card->addRow(Label2, fdWork);
    card->addRow(Label1, fdMobile);
    card->addRow(lbEmail, fdEmail);

    lblComment = label(this, "lblComment");
    fdComment = memoBox(this, "fdComment");
    auto* comment = new QFormLayout;
    comment->setContentsMargins(0, 0, 0, 0);
    comment->addRow(lblComment, fdComment);

    // Enter in the name or a phone or mail field takes the dialog's answer; the address and the
    // comment keep Enter for their new lines.
    bnOK = WindowParts::okButton(this, "bnOK");
    bnCancel = button(this, "bnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);

    auto* top = new QHBoxLayout;
    top->addWidget(pbIcon);
    top->addWidget(fdName, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(rule);
    layout->addWidget(Picture1);
    layout->addLayout(comment);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    // The order follows the layout from top to bottom. With the card hidden, Qt passes over its
    // boxes, and Tab goes from the name to the comment.
    setTabOrder(fdName, fdAddress);
    setTabOrder(fdAddress, fdHome);
    setTabOrder(fdHome, fdWork);
    setTabOrder(fdWork, fdMobile);
    setTabOrder(fdMobile, fdEmail);
    setTabOrder(fdEmail, fdComment);
    setTabOrder(fdComment, bnOK);
    setTabOrder(bnOK, bnCancel);

    connect(bnOK, &QPushButton::clicked, this, &NodePropertiesDialog::confirm);
    connect(bnCancel, &QPushButton::clicked, this, &NodePropertiesDialog::cancelDialog);
    loadWindow();
    // The size is taken only after loadWindow, since the hidden card, the label texts and the font
    // all change what sizeHint returns.
    setFixedSize(sizeHint());
    fdName->setFocus();
}

// Leaves the card in place if m_logic shows one and hides it otherwise. It must run before the
// constructor fixes the size, or the dialog would keep room for the hidden card.
void NodePropertiesDialog::ReplaceControls()
{
    ErrScope err("NodePropertiesDialog.ReplaceControls");
    if (m_logic.showsCard())
        return;
    ERR_LINE;
    Picture1->hide();
}

// Errors end in the handler here and are not thrown on by this catch block, so one failed step
// skips the steps after it. Texts and caption are set before the node is loaded, so they are in
// place even when loading fails.
void NodePropertiesDialog::loadWindow()
{
    ErrScope err("NodePropertiesDialog.loadWindow");
    try {
        ERR_LINE;
        ReplaceControls();
        // Read-only: OK disabled, Cancel still closes.
        bnOK->setEnabled(!(DatabaseOpen && ReadOnlyMode));
        Label4->setText(lngAddressLabel);
        Label3->setText(lngHomePhoneLabel);
        Label2->setText(lngWorkPhoneLabel);
        Label1->setText(lngMobilePhoneLabel);
        lbEmail->setText(lngEmailLabel);
        lblComment->setText(lngCommentLabel);
        bnOK->setText(lngOK);
        bnCancel->setText(lngCancel);
        setWindowTitle(m_logic.caption());
        pbIcon->setPixmap(ListImages::icon(m_logic.iconKey()).pixmap(32, 32));
        if (m_logic.nameLocked()) {
            fdName->setReadOnly(true);
            fdName->setBackgroundRole(QPalette::Window);
            fdName->setAutoFillBackground(true);
        }
        ERR_LINE;
        try {
            m_logic.load();
        } catch (...) {
            // What was read before the error stays in the boxes.
            ErrorHandling::ErrPreserve();
            fdName->setText(m_logic.fields.Name);
            fdComment->showText(fromStored(m_logic.fields.Comment));
            // Passes the error to the outer catch block. The card's boxes, the window
            // configuration and the font are then skipped.
            throw;
        }
        fdName->setText(m_logic.fields.Name);
        if (!Common::fitsField(m_logic.fields.Name))
            fdName->setReadOnly(true);
        // An ID of -1 has its name selected, so that the first key typed replaces it.
        if (m_logic.ID == -1)
            fdName->selectAll();
        // A text longer than its box shows its beginning and stays as it is.
        fdComment->showText(fromStored(m_logic.fields.Comment));
        // The length is tested on the LF form, because that is what the box holds: a line break
        // counts as one character here and as two in the stored text.
        fdComment->setReadOnly(!Common::fitsField(fromStored(m_logic.fields.Comment)));
        fdAddress->showText(fromStored(m_logic.fields.Address));
        fdAddress->setReadOnly(!Common::fitsField(fromStored(m_logic.fields.Address)));
        fdHome->setText(m_logic.fields.Home);
        fdWork->setText(m_logic.fields.Work);
        fdMobile->setText(m_logic.fields.Mobile);
        fdEmail->setText(m_logic.fields.Email);
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
    } catch (...) {
        err.handle();
    }
}

// The name, comment and address go through keptText together with the value held so far, since a
// box may show only the beginning of a long text. Both arguments must have the same line breaks,
// hence fromStored on the held value. The fields end up in stored form again, so this can run once
// more after a failed save.
void NodePropertiesDialog::readBoxes()
{
    m_logic.fields.Name = Common::keptText(fdName->text(), m_logic.fields.Name);
    m_logic.fields.Comment = toStored(Common::keptText(fdComment->toPlainText(), fromStored(m_logic.fields.Comment)));
    m_logic.fields.Address = toStored(Common::keptText(fdAddress->toPlainText(), fromStored(m_logic.fields.Address)));
    m_logic.fields.Home = fdHome->text();
    m_logic.fields.Work = fdWork->text();
    m_logic.fields.Mobile = fdMobile->text();
    m_logic.fields.Email = fdEmail->text();
}

void NodePropertiesDialog::confirm()
{
    ErrScope err("NodePropertiesDialog.confirm");
    try {
        readBoxes();
        ERR_LINE;
        // Saving works on m_logic, so readBoxes has to come first.
        m_logic.save();
    } catch (...) {
        // The dialog stays open with the user's input; OK can be pressed again.
        err.handle();
        return;
    }
    accept();
}

void NodePropertiesDialog::cancelDialog()
{
    ErrScope err("NodePropertiesDialog.cancelDialog");
    try {
        ERR_LINE;
        reject();
    } catch (...) {
        err.handle();
    }
}

// accept() and reject() both arrive here, and so does Escape through reject(). UnloadWindow runs
// while the window is still open; QDialog::done then hides it and ends exec().
void NodePropertiesDialog::done(int result)
{
    UserSettings::UnloadWindow(this, "NodePropertiesDialog.unloadWindow(Cancel)");
    QDialog::done(result);
}

// The result of exec() is not used: the name comes from m_logic after OK and Cancel alike, and is
// read while the window still exists.
QString NodePropertiesDialog::ShowModal(qint16 mode, qint32 ID, bool FromProperties, bool FromDiskList, QWidget* owner)
{
    NodePropertiesDialog window(mode, ID, FromProperties, FromDiskList, owner);
    window.exec();
    return window.logic().sName();
}
