#include "trees/windows/ContactChooserDialog.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/UserSettings.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsLvTv.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowParts.h"
#include "lists/ListImages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

using WindowParts::button;

} // namespace

ContactChooserDialog::ContactChooserDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ContactChooserDialog"));
    WindowParts::closesWithCatalog(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    CatTree = new QTreeView(this);
    CatTree->setObjectName(QStringLiteral("CatTree"));
    CatTree->header()->hide();
    CatTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CatTree->setSelectionMode(QAbstractItemView::SingleSelection);
    CatTree->setModel(&m_logic.tree());
    CatTree->setSelectionModel(m_logic.tree().selectionModel());
    Common::ShowWholeTreeNames(CatTree);
    CatTree->setMinimumSize(280, 210);
    bnAdd = button(this, "bnAdd");
    // Enter on a chosen contact hands it back, as OK does.
    bnOK = WindowParts::okButton(this, "bnOK");
    bnCancel = button(this, "bnCancel");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bnAdd);
    buttons->addStretch(1);
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(CatTree, 1);
    layout->addLayout(buttons);

    // The tree, where the contact is chosen, has the focus when the dialog opens; Tab then goes
    // through the buttons as they stand.
    setTabOrder(CatTree, bnAdd);
    setTabOrder(bnAdd, bnOK);
    setTabOrder(bnOK, bnCancel);

    CatTreeModel& tree = m_logic.tree();
    tree.setIconSource([](const QString& image, const QString&) { return ListImages::icon(image); });
    connect(&tree, &CatTreeModel::expandRequested, CatTree, &QTreeView::expand);
    connect(&tree, &CatTreeModel::editRequested, CatTree, [this](const QModelIndex& index) {
        CatTree->scrollTo(index);
        CatTree->edit(index);
    });
    connect(&tree, &CatTreeModel::labelEdited, this,
            [this](const QString&, const QString& text) { storeEditedNodeName(text); });
    connect(CatTree, &QTreeView::clicked, this, [this] { CheckOk(); });
    connect(CatTree, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        // A selection inside the collapsed node moves to it.
        for (QModelIndex i = m_logic.tree().selectionModel()->currentIndex().parent(); i.isValid(); i = i.parent()) {
            if (i == index) {
                m_logic.tree().select(CatTreeModel::keyOf(index));
                break;
            }
        }
        CheckOk();
    });
    CatTree->installEventFilter(this);
    CatTree->viewport()->installEventFilter(this);
    connect(bnAdd, &QPushButton::clicked, this, &ContactChooserDialog::addContact);
    connect(bnOK, &QPushButton::clicked, this, &ContactChooserDialog::confirm);
    connect(bnCancel, &QPushButton::clicked, this, &ContactChooserDialog::cancelDialog);
    loadWindow();
    CatTree->setFocus();
}

void ContactChooserDialog::loadWindow()
{
    ErrScope err("ContactChooserDialog.loadWindow");
    try {
        setWindowTitle(lngBrowseContacts);
        Label1->setText(lngChooseContactLabel);
        bnAdd->setText(lngNew);
        bnOK->setText(lngOK);
        bnCancel->setText(lngCancel);
        bnOK->setEnabled(false);
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
        ERR_LINE;
        UserSettings::ApplyPreferencesToLvTv(this);
        ERR_LINE;
        m_logic.load();
        bnAdd->setEnabled(m_logic.newEnabled());
        bnOK->setEnabled(m_logic.okEnabled());
    } catch (...) {
        err.handle();
    }
}

void ContactChooserDialog::CheckOk()
{
    ErrScope err("ContactChooserDialog.CheckOk");
    try {
        m_logic.CheckOk();
        bnOK->setEnabled(m_logic.okEnabled());
    } catch (...) {
        err.handle();
    }
}

void ContactChooserDialog::treeEvent(const char* handler)
{
    ErrScope err(handler);
    try {
        ERR_LINE;
        m_logic.treeEvent();
        bnOK->setEnabled(m_logic.okEnabled());
    } catch (...) {
        err.handle();
    }
}

bool ContactChooserDialog::eventFilter(QObject* watched, QEvent* event)
{
    // An open editor is no event of the tree: its own keys and focus end no edit.
    const auto* editor = CatTree->viewport()->findChild<QLineEdit*>();
    const bool editing = editor && editor->isVisible();
    if (watched == CatTree && !editing) {
        switch (event->type()) {
        case QEvent::FocusIn:
            enableTreeCommands();
            break;
        case QEvent::FocusOut:
            treeFocusLost();
            break;
        case QEvent::KeyRelease:
            treeKeyReleased();
            break;
        default:
            break;
        }
    } else if (watched == CatTree->viewport() && event->type() == QEvent::MouseButtonPress && !editing) {
        treePressed();
    }
    return QDialog::eventFilter(watched, event);
}

void ContactChooserDialog::storeEditedNodeName(const QString& NewString)
{
    ErrScope err("ContactChooserDialog.storeEditedNodeName(Cancel,NewString)", NewString);
    try {
        QString newString = NewString;
        ERR_LINE;
        m_logic.storeEditedNodeName(newString);
    } catch (...) {
        err.handle();
    }
}

void ContactChooserDialog::enableTreeCommands()
{
    treeEvent("ContactChooserDialog.enableTreeCommands");
}

void ContactChooserDialog::treeFocusLost()
{
    treeEvent("ContactChooserDialog.treeFocusLost");
}

void ContactChooserDialog::treeKeyReleased()
{
    treeEvent("ContactChooserDialog.treeKeyReleased(KeyCode,Shift)");
}

void ContactChooserDialog::treePressed()
{
    treeEvent("ContactChooserDialog.treePressed(Button,Shift,x,y)");
}

void ContactChooserDialog::addContact()
{
    ErrScope err("ContactChooserDialog.addContact");
    try {
        ERR_LINE;
        m_logic.addContact();
    } catch (...) {
        err.handle();
    }
}

void ContactChooserDialog::confirm()
{
    ErrScope err("ContactChooserDialog.confirm");
    try {
        ERR_LINE;
        m_logic.confirm();
        accept();
    } catch (...) {
        err.handle();
    }
}

void ContactChooserDialog::cancelDialog()
{
    reject();
}

void ContactChooserDialog::done(int result)
{
    UserSettings::UnloadWindow(this, "ContactChooserDialog.unloadWindow(Cancel)");
    QDialog::done(result);
}

ContactChooserDialog::Result ContactChooserDialog::ShowModal(QWidget* owner)
{
    ContactChooserDialog window(owner);
    window.exec();
    return {window.logic().AddBor, window.logic().NewDiskBor, window.logic().BorrowerName};
}
