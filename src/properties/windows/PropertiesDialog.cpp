#include "properties/windows/PropertiesDialog.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "core/DateTimeTexts.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/DateField.h"
#include "core/windows/DiskNumberValidator.h"
#include "core/windows/MemoEdit.h"
#include "core/windows/MenuAccessKeys.h"
#include "core/windows/UserSettingsLvTv.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowParts.h"
#include "lists/FileIconCache.h"
#include "lists/ListImages.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "trees/TreeWindows.h"
#include "trees/windows/ContactChooserDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The read-only look: locked, the window's background, no border, no stop of Tab; the editable
// look: the comment box's background and a border.
void setLook(QLineEdit* field, bool editable)
{
    field->setReadOnly(!editable);
    WindowParts::setShowsOnly(field, !editable);
    field->setFrame(editable);
    field->setBackgroundRole(editable ? QPalette::Base : QPalette::Window);
    field->setAutoFillBackground(!editable);
}

QLineEdit* readOnlyField(QWidget* parent)
{
    auto* f = new QLineEdit(parent);
    f->setMaxLength(int(Common::FieldTextLength));
    setLook(f, false);
    return f;
}

// The read-only fields are as wide as their texts (up to sixty characters), and show them from
// their beginning: a size never shows as its end alone.
void fitFieldsToTexts(QWidget* window)
{
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        if (!field->isReadOnly())
            continue;
        const QFontMetrics fm = field->fontMetrics();
        const int need = fm.horizontalAdvance(field->text()) + fm.averageCharWidth() + 8;
        field->setMinimumWidth(qMin(need, 60 * fm.averageCharWidth()));
        field->setCursorPosition(0);
    }
}

QPixmap large(const QIcon& icon)
{
    return icon.pixmap(32, 32);
}

void setBox(QCheckBox* box, int value)
{
    box->setCheckState(value == 2 ? Qt::PartiallyChecked : value == 1 ? Qt::Checked : Qt::Unchecked);
}

QString shortDate(const QDate& d)
{
    return d.isValid() ? QLocale::system().toString(d, DateTimeTexts::shortDateFormat()) : QString();
}

} // namespace

PropertiesDialog::PropertiesDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PropertiesDialog"));
    WindowParts::closesWithCatalog(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    TabControl1 = new QTabBar(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    outer->addWidget(TabControl1);

    // The entry frame.
    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g1 = new QGridLayout(Frame1);
    pbIcon = new QLabel(Frame1);
    pbIcon->setFixedSize(32, 32);
    fdName = new QLineEdit(Frame1);
    fdName->setMaxLength(int(Common::FieldTextLength));
    fdName->setObjectName(QStringLiteral("fdName"));
    g1->addWidget(pbIcon, 0, 0);
    g1->addWidget(fdName, 0, 1);
    auto* options = new QWidget(Frame1);
    auto* ol = new QHBoxLayout(options);
    ol->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        opName[i] = new QRadioButton(options);
        ol->addWidget(opName[i]);
        connect(opName[i], &QRadioButton::clicked, this, [this, i] { chooseNameOption(i); });
    }
    fdTrackN = readOnlyField(options);
    ol->addWidget(fdTrackN);
    g1->addWidget(options, 1, 1);
    int r = 2;
    auto row = [&](QGridLayout* g, QLabel*& label, QLineEdit*& field, QWidget* parent) {
        label = new QLabel(parent);
        field = readOnlyField(parent);
        g->addWidget(label, r, 0);
        g->addWidget(field, r, 1);
        ++r;
    };
    row(g1, lbType, fdType, Frame1);
    row(g1, lbLocation, fdLocation, Frame1);
    row(g1, lbSize, fdSize, Frame1);
    row(g1, lbContains, fdContains, Frame1);
    row(g1, lbCreated, fdCreated, Frame1);
    row(g1, lbModified, fdModified, Frame1);
    row(g1, lbAccessed, fdAccessed, Frame1);
    lbAttributes = new QLabel(Frame1);
    FrAttributes = new QWidget(Frame1);
    auto* al = new QHBoxLayout(FrAttributes);
    al->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox** box : {&chR, &chA, &chS, &chH, &chC}) {
        *box = new QCheckBox(FrAttributes);
        (*box)->setTristate(true);
        al->addWidget(*box);
    }
    FrAttributes->setEnabled(false); // the boxes only show
    g1->addWidget(lbAttributes, r, 0);
    g1->addWidget(FrAttributes, r, 1);
    outer->addWidget(Frame1);

    // The disk frame.
    Frame2 = new QWidget(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* g2 = new QGridLayout(Frame2);
    pbIcon1 = new QLabel(Frame2);
    pbIcon1->setFixedSize(32, 32);
    fdDriveShow = readOnlyField(Frame2);
    fdDriveShow->setObjectName(QStringLiteral("fdDriveShow"));
    g2->addWidget(pbIcon1, 0, 0);
    g2->addWidget(fdDriveShow, 0, 1);
    r = 1;
    QLabel* label = nullptr;
    auto diskRow = [&](const QString& caption, QLineEdit*& field) {
        row(g2, label, field, Frame2);
        label->setText(caption);
    };
    diskRow(lngLabelLabel, fdDiskLocation);
    diskRow(lngFileSystemLabel, fdFileSystem);
    cmbLetter = new QComboBox(Frame2);
    cmbLetter->setObjectName(QStringLiteral("cmbLetter"));
    g2->addWidget(new QLabel(lngDriveLetterLabel, Frame2), r, 0);
    g2->addWidget(cmbLetter, r++, 1);
    diskRow(lngTypeLabel, fdDriveType);
    diskRow(lngDiskIDLabel, fdDiskNumber);
    fdDiskNumber->setObjectName(QStringLiteral("fdDiskNumber"));
    fdDiskNumber->setValidator(new DiskNumberValidator(fdDiskNumber));
    fdDiskNumber->installEventFilter(this);
    diskRow(lngSerialNumberLabel, fdSN);
    diskRow(lngDiskNoLabel, fdDiskCase);
    diskRow(lngDataSizeLabel, fdTotalSize);
    diskRow(lngCapacityLabel, fdCapacity);
    diskRow(lngFreeSpaceLabel, fdFreeSpace);
    diskRow(lngContainsLabel, fdContains1);
    diskRow(lngComputerLabel, fdComputerName);
    diskRow(lngScanDateLabel, fdDateScan);
    outer->addWidget(Frame2);

    // The assignment and comment frame.
    Frame3 = new QWidget(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* g3 = new QGridLayout(Frame3);
    Label16 = new QLabel(lngCategoryLabel, Frame3);
    icmbCategory = new QComboBox(Frame3);
    Text3 = new QLabel(lngLocationLabel, Frame3);
    icmbBox = new QComboBox(Frame3);
    lblDescription = new QLabel(lngDescriptionLabel, Frame3);
    fdDescription = new MemoEdit(Frame3);
    fdDescription->setReadOnly(true);
    WindowParts::setShowsOnly(fdDescription, true);
    lblComment = new QLabel(lngCommentLabel, Frame3);
    fdComment = new MemoEdit(Frame3);
    fdComment->setObjectName(QStringLiteral("fdComment"));
    g3->addWidget(Label16, 0, 0);
    g3->addWidget(icmbCategory, 0, 1);
    g3->addWidget(Text3, 1, 0);
    g3->addWidget(icmbBox, 1, 1);
    g3->addWidget(lblDescription, 2, 0, Qt::AlignTop);
    g3->addWidget(fdDescription, 2, 1);
    g3->addWidget(lblComment, 3, 0, Qt::AlignTop);
    g3->addWidget(fdComment, 3, 1);
    outer->addWidget(Frame3);
    connect(icmbCategory, &QComboBox::activated, this, &PropertiesDialog::chooseCategory);
    connect(icmbBox, &QComboBox::activated, this, &PropertiesDialog::chooseLocation);

    // The loan frame.
    Frame4 = new QWidget(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* g4 = new QGridLayout(Frame4);
    pbUser = new QLabel(Frame4);
    pbUser->setFixedSize(32, 32);
    fdBorrower = readOnlyField(Frame4);
    bnInfo = new QPushButton(lngInfo, Frame4);
    g4->addWidget(pbUser, 0, 0);
    g4->addWidget(fdBorrower, 0, 1);
    g4->addWidget(bnInfo, 0, 2);
    icmbLoanType = new QComboBox(Frame4);
    icmbLoanType->addItem(ListImages::icon(LoanPage::Lend), lngLentTo, LoanPage::Lend);
    icmbLoanType->addItem(ListImages::icon(LoanPage::Borrow), lngBorrowedFrom, LoanPage::Borrow);
    fdLoanStart = new DateField(Frame4);
    fdLoanStart->setCalendarPopup(true);
    fdLoanStart->setSpecialValueText(QStringLiteral(" "));
    fdLoanEnd = new DateField(Frame4);
    fdLoanEnd->setCalendarPopup(true);
    fdLoanComment = new MemoEdit(Frame4);
    g4->addWidget(new QLabel(lngLoanTypeLabel, Frame4), 1, 0);
    g4->addWidget(icmbLoanType, 1, 1, 1, 2);
    g4->addWidget(new QLabel(lngStartDateLabel, Frame4), 2, 0);
    g4->addWidget(fdLoanStart, 2, 1, 1, 2);
    g4->addWidget(new QLabel(lngReturnDateLabel, Frame4), 3, 0);
    g4->addWidget(fdLoanEnd, 3, 1, 1, 2);
    g4->addWidget(new QLabel(lngCommentLabel, Frame4), 4, 0, Qt::AlignTop);
    g4->addWidget(fdLoanComment, 4, 1, 1, 2);
    auto* buttons = new QHBoxLayout();
    bnLoanStart = new QPushButton(lngNewLoan, Frame4);
    bnLoanStart->setObjectName(QStringLiteral("bnLoanStart"));
    bnLoanEnd = new QPushButton(lngReturned, Frame4);
    bnLoanEnd->setObjectName(QStringLiteral("bnLoanEnd"));
    bnLoanCancel = new QPushButton(lngCancelLoan, Frame4);
    bnLoanCancel->setObjectName(QStringLiteral("bnLoanCancel"));
    buttons->addWidget(bnLoanStart);
    buttons->addWidget(bnLoanEnd);
    buttons->addWidget(bnLoanCancel);
    g4->addLayout(buttons, 5, 0, 1, 3);
    g4->addWidget(new QLabel(lngLoanHistoryLabel, Frame4), 6, 0, 1, 3);
    lvLoanHistory = new QTreeWidget(Frame4);
    lvLoanHistory->setObjectName(QStringLiteral("lvLoanHistory"));
    lvLoanHistory->setRootIsDecorated(false);
    lvLoanHistory->setHeaderLabels({lngLoan, lngStartDate, lngReturnDate, lngComment});
    lvLoanHistory->viewport()->installEventFilter(this);
    g4->addWidget(lvLoanHistory, 7, 0, 1, 3);
    outer->addWidget(Frame4);
    connect(bnLoanStart, &QPushButton::clicked, this, &PropertiesDialog::beginLoan);
    connect(bnLoanEnd, &QPushButton::clicked, this, &PropertiesDialog::endLoan);
    connect(bnLoanCancel, &QPushButton::clicked, this, &PropertiesDialog::cancelLoan);
    connect(bnInfo, &QPushButton::clicked, this, &PropertiesDialog::showBorrower);
    connect(icmbLoanType, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_syncing)
            return;
        m_logic.loan.loanType = icmbLoanType->itemData(i).toString();
        m_logic.loan.edited();
    });
    connect(fdLoanStart, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (m_syncing)
            return;
        m_logic.loan.startChosen(d);
    });
    connect(fdLoanEnd, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!m_syncing)
            m_logic.loan.loanEnd = d;
    });
    connect(fdLoanComment, &QPlainTextEdit::textChanged, this, [this] {
        if (m_syncing)
            return;
        m_logic.loan.comment = fdLoanComment->toPlainText();
        m_logic.loan.edited();
    });

    auto* okCancel = new QHBoxLayout();
    okCancel->addStretch();
    // Enter in a single-line field stores the edits as OK does.
    bnOK = WindowParts::okButton(this, "bnOK");
    bnOK->setText(lngOK);
    bnCancel = WindowParts::button(this, "bnCancel");
    bnCancel->setText(lngCancel);
    okCancel->addWidget(bnOK);
    okCancel->addWidget(bnCancel);
    outer->addLayout(okCancel);
    connect(bnOK, &QPushButton::clicked, this, &PropertiesDialog::confirm);
    connect(bnCancel, &QPushButton::clicked, this, &PropertiesDialog::cancelDialog);
    connect(TabControl1, &QTabBar::currentChanged, this, &PropertiesDialog::showPropertiesPage);
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_F2), QKeyCombination(Qt::ShiftModifier, Qt::Key_F2),
          QKeyCombination(Qt::ControlModifier, Qt::Key_F2), QKeyCombination(Qt::AltModifier, Qt::Key_F2)}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, &PropertiesDialog::confirmWithKey);
    }
    Frame2->hide();
    Frame4->hide();
}

void PropertiesDialog::load()
{
    loadWindow();
}

void PropertiesDialog::loadWindow()
{
    ErrScope err("PropertiesDialog.loadWindow");
    try {
        setWindowTitle(lngPropertiesCaption);
        opName[0]->setText(lngRealName);
        opName[1]->setText(lngAlias);
        opName[0]->hide();
        opName[1]->hide();
        lbCreated->setText(lngCreatedLabel);
        lbModified->setText(lngModifiedLabel);
        lbAccessed->setText(lngAccessedLabel);
        lbAttributes->setText(lngAttributesLabel);
        chR->setText(lngReadOnly);
        chA->setText(lngArchive);
        chS->setText(lngSystem);
        chH->setText(lngHidden);
        chC->setText(lngCompressed);
        pbUser->setPixmap(large(ListImages::icon(QStringLiteral("BOR"))));
        TabControl1->addTab(lngGeneral);
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
        ERR_LINE;
        UserSettings::ApplyPreferencesToLvTv(this);
        ERR_LINE;
        try {
            m_logic.load();
        } catch (...) {
            // What was read before the error stays shown.
            ErrorHandling::ErrPreserve();
            showItem();
            throw;
        }
        if (m_logic.gone) {
            // Nothing to show: the window is never shown.
            ERR_LINE;
            m_logic.itemGone();
            return;
        }
        showItem();
        if (!m_logic.IsTrash)
            RORestrictions();
        focusFirstField();
    } catch (...) {
        err.handle();
    }
}

// The window opens with the keys in the first control of its page that Tab stops at: the first
// field a user fills (the name where it can be changed), so that what is typed at once is kept.
// A name is selected, as Tab selects it: what is typed takes its place.
void PropertiesDialog::focusFirstField()
{
    for (QWidget* w = TabControl1->nextInFocusChain(); w && w != TabControl1; w = w->nextInFocusChain()) {
        // The tab row's own scroll buttons are no field.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this) && isAncestorOf(w) &&
            !TabControl1->isAncestorOf(w)) {
            w->setFocus(Qt::OtherFocusReason);
            if (auto* line = qobject_cast<QLineEdit*>(w))
                line->selectAll();
            return;
        }
    }
}

void PropertiesDialog::setRow(QWidget* label, QWidget* field, bool visible)
{
    label->setVisible(visible);
    field->setVisible(visible);
}

void PropertiesDialog::showItem()
{
    m_syncing = true;
    const ItemProperties& d = m_logic;
    lbType->setText(d.lbType);
    lbLocation->setText(d.lbLocation);
    lbSize->setText(d.lbSize);
    lbContains->setText(d.lbContains);
    pbIcon->setPixmap(
        large(d.iconIndex >= 0 ? FileIconCache::instance().icon(d.iconIndex) : ListImages::icon(d.iconKey)));
    pbIcon1->setPixmap(large(ListImages::icon(d.driveIconKey)));
    fdName->setText(d.fdName);
    setLook(fdName, d.nameEditable && Common::fitsField(d.fdName));
    opName[0]->setVisible(d.nameOptionsVisible);
    opName[1]->setVisible(d.nameOptionsVisible);
    opName[d.aliasSelected ? 1 : 0]->setChecked(true);
    fdTrackN->setText(d.fdTrackN);
    fdTrackN->setVisible(!d.fdTrackN.isEmpty());
    fdType->setText(d.fdType);
    fdLocation->setText(d.fdLocation);
    fdSize->setText(d.fdSize);
    fdContains->setText(d.fdContains);
    fdCreated->setText(d.fdCreated);
    fdModified->setText(d.fdModified);
    fdAccessed->setText(d.fdAccessed);
    setBox(chR, d.chR);
    setBox(chA, d.chA);
    setBox(chS, d.chS);
    setBox(chH, d.chH);
    setBox(chC, d.chC);

    fdDriveShow->setText(d.fdDriveShow);
    setLook(fdDriveShow, d.driveShowEditable && Common::fitsField(d.fdDriveShow));
    fdDiskLocation->setText(d.fdDiskLocation);
    fdFileSystem->setText(d.fdFileSystem);
    fdDriveType->setText(d.fdDriveType);
    fdDiskNumber->setText(d.fdDiskNumber);
    setLook(fdDiskNumber, d.diskNumberEditable);
    fdSN->setText(d.fdSN);
    fdDiskCase->setText(d.fdDiskCase);
    setLook(fdDiskCase, d.diskCaseEditable && Common::fitsField(d.fdDiskCase));
    fdTotalSize->setText(d.fdTotalSize);
    fdCapacity->setText(d.fdCapacity);
    fdFreeSpace->setText(d.fdFreeSpace);
    fdContains1->setText(d.fdContains1);
    fdComputerName->setText(d.fdComputerName);
    fdDateScan->setText(d.fdDateScan);
    cmbLetter->clear();
    cmbLetter->addItems(d.letters);
    cmbLetter->setCurrentIndex(int(d.letters.indexOf(d.cmbLetter)));
    fdDescription->showText(d.fdDescription);
    fdDescription->setReadOnly(!d.descriptionEditable || !Common::fitsField(d.fdDescription));
    WindowParts::setShowsOnly(fdDescription, fdDescription->isReadOnly());
    fdComment->showText(d.fdComment);
    fdComment->setReadOnly(!Common::fitsField(d.fdComment));
    WindowParts::setShowsOnly(fdComment, fdComment->isReadOnly());

    icmbCategory->clear();
    for (const ItemProperties::ChooserItem& item : d.categories)
        icmbCategory->addItem(ListImages::icon(QStringLiteral("CAT")), QString(item.indent * 4, u' ') + item.text,
                              item.key);
    icmbCategory->setCurrentIndex(icmbCategory->findData(d.disk.NewDiskCat));
    icmbBox->clear();
    for (const ItemProperties::ChooserItem& item : d.boxes)
        icmbBox->addItem(ListImages::icon(QStringLiteral("BOX")), QString(item.indent * 4, u' ') + item.text, item.key);
    icmbBox->setCurrentIndex(icmbBox->findData(d.disk.NewDiskBox));

    const ItemProperties::Rows rows = d.rows();
    setRow(lbContains, fdContains, rows.contains);
    setRow(lbCreated, fdCreated, rows.created);
    setRow(lbModified, fdModified, rows.modified);
    setRow(lbAccessed, fdAccessed, rows.accessed);
    setRow(lbAttributes, FrAttributes, rows.attributes);
    setRow(Label16, icmbCategory, rows.categoryAndLocation);
    setRow(Text3, icmbBox, rows.categoryAndLocation);
    setRow(lblDescription, fdDescription, rows.description);
    setRow(lblComment, fdComment, rows.comment);

    fitFieldsToTexts(this);

    while (TabControl1->count() > 1)
        TabControl1->removeTab(1);
    for (size_t i = 1; i < d.pages.size(); ++i)
        TabControl1->addTab(d.pages[i] == ItemProperties::Page::DiskInfo ? lngDiskInfo : lngLoanMenu);
    m_syncing = false;
    showLoan();
    TabControl1->setCurrentIndex(d.startPage);
    showPropertiesPage(TabControl1->currentIndex());
}

void PropertiesDialog::showLoan()
{
    m_syncing = true;
    const LoanPage& l = m_logic.loan;
    fdBorrower->setText(l.borrower);
    icmbLoanType->setCurrentIndex(l.loanType.isEmpty() ? -1 : icmbLoanType->findData(l.loanType));
    // A start the catalog holds as no date shows no day (the edit's lowest day, shown blank).
    if (l.loanStart.isValid())
        fdLoanStart->setDate(l.loanStart);
    else if (l.unshownStart)
        fdLoanStart->setDate(fdLoanStart->minimumDate());
    if (l.loanEnd.isValid())
        fdLoanEnd->setDate(l.loanEnd);
    fdLoanComment->showText(l.comment);
    bnLoanStart->setEnabled(l.newLoanEnabled);
    bnLoanEnd->setEnabled(l.returnedEnabled);
    bnLoanCancel->setEnabled(l.cancelLoanEnabled);
    bnInfo->setEnabled(l.infoEnabled);
    for (QWidget* w : std::initializer_list<QWidget*>{icmbLoanType, fdBorrower, fdLoanStart, fdLoanEnd, fdLoanComment})
        w->setEnabled(l.fieldsEnabled);
    fdLoanComment->setReadOnly(!Common::fitsField(l.comment));
    WindowParts::setShowsOnly(fdLoanComment, fdLoanComment->isReadOnly());
    lvLoanHistory->clear();
    for (const LoanPage::HistoryRow& h : l.history) {
        auto* item = new QTreeWidgetItem(lvLoanHistory, {Common::shownText(h.contact), shortDate(h.start),
                                                         shortDate(h.end), Common::shownText(h.comment)});
        item->setIcon(0, ListImages::icon(h.image));
        item->setData(0, Qt::UserRole, h.key);
    }
    lvLoanHistory->setCurrentItem(nullptr);
    lvLoanHistory->clearSelection();
    m_syncing = false;
    if (!m_logic.IsTrash)
        RORestrictions();
}

void PropertiesDialog::RORestrictions()
{
    if (DatabaseOpen && ReadOnlyMode) {
        bnOK->setEnabled(false);
        bnLoanStart->setEnabled(false);
        bnLoanEnd->setEnabled(false);
        bnLoanCancel->setEnabled(false);
    }
}

void PropertiesDialog::showPropertiesPage(int index)
{
    ErrScope err("PropertiesDialog.showPropertiesPage");
    try {
        const std::vector<ItemProperties::Page>& pages = m_logic.pages;
        if (index < 0 || size_t(index) >= pages.size())
            return;
        const ItemProperties::Page page = pages[size_t(index)];
        const bool general = page == ItemProperties::Page::General;
        Frame1->setVisible(general && !m_logic.generalShowsDisk);
        Frame2->setVisible((general && m_logic.generalShowsDisk) || page == ItemProperties::Page::DiskInfo);
        Frame3->setVisible(general);
        Frame4->setVisible(page == ItemProperties::Page::Loan);
    } catch (...) {
        err.handle();
    }
}

void PropertiesDialog::chooseNameOption(int index)
{
    ErrScope err("PropertiesDialog.chooseNameOption(index)", index);
    try {
        m_logic.fdName = Common::keptText(fdName->text(), m_logic.fdName);
        m_logic.chooseNameOption(index);
        fdName->setText(m_logic.fdName);
        setLook(fdName, m_logic.nameEditable && Common::fitsField(m_logic.fdName));
    } catch (...) {
        err.handle();
    }
}

void PropertiesDialog::chooseCategory(int index)
{
    ErrScope err("PropertiesDialog.chooseCategory");
    if (index >= 0)
        m_logic.disk.NewDiskCat = icmbCategory->itemData(index).toString();
}

void PropertiesDialog::chooseLocation(int index)
{
    ErrScope err("PropertiesDialog.chooseLocation");
    if (index >= 0)
        m_logic.disk.NewDiskBox = icmbBox->itemData(index).toString();
}

void PropertiesDialog::readControls()
{
    ItemProperties& d = m_logic;
    fdDiskNumber->setText(ItemProperties::normalizedDiskNumber(fdDiskNumber->text()));
    // A field that shows a long text cut keeps the whole text.
    d.fdName = Common::keptText(fdName->text(), d.fdName);
    d.fdDriveShow = Common::keptText(fdDriveShow->text(), d.fdDriveShow);
    d.fdDiskNumber = fdDiskNumber->text();
    d.fdDiskCase = Common::keptText(fdDiskCase->text(), d.fdDiskCase);
    d.cmbLetter = cmbLetter->currentText();
    d.fdDescription = Common::keptText(fdDescription->toPlainText(), d.fdDescription);
    d.fdComment = Common::keptText(fdComment->toPlainText(), d.fdComment);
}

bool PropertiesDialog::loanDatesRead(std::initializer_list<DateField*> fields)
{
    for (DateField* field : fields) {
        if (!field->isEnabled() || field->readTyped())
            continue;
        // The page shows the field before the message tells of its text.
        const auto loan = std::find(m_logic.pages.begin(), m_logic.pages.end(), ItemProperties::Page::Loan);
        if (loan != m_logic.pages.end()) {
            TabControl1->setCurrentIndex(int(loan - m_logic.pages.begin()));
            showPropertiesPage(TabControl1->currentIndex());
        }
        field->checkTyped();
        return false;
    }
    return true;
}

void PropertiesDialog::confirm()
{
    ErrScope err("PropertiesDialog.confirm");
    bool close = false;
    try {
        // OK stores the loan's start as typed; a start that cannot be read stops it.
        if (!loanDatesRead({fdLoanStart}))
            return;
        readControls();
        ERR_LINE;
        close = m_logic.confirm();
    } catch (...) {
        // The window stays open with the user's texts and what the loan page queued.
        err.handle();
        return;
    }
    if (close)
        accept();
}

void PropertiesDialog::cancelDialog()
{
    ErrScope err("PropertiesDialog.cancelDialog");
    try {
        ERR_LINE;
        m_logic.cancelDialog();
    } catch (...) {
        err.handle();
        return;
    }
    QDialog::reject();
}

void PropertiesDialog::reject()
{
    cancelDialog();
}

void PropertiesDialog::confirmWithKey()
{
    const qint32 KeyCode = 113;
    ErrScope err("PropertiesDialog.confirmWithKey(KeyCode,Shift)", KeyCode);
    try {
        if (!ReadOnlyMode && bnOK->isEnabled())
            confirm();
    } catch (...) {
        err.handle();
    }
}

void PropertiesDialog::beginLoan()
{
    ErrScope err("PropertiesDialog.beginLoan");
    try {
        ERR_LINE;
        const ContactChooserDialog::Result r = ContactChooserDialog::ShowModal(this);
        m_logic.loan.startLoan(r.AddBor, r.NewDiskBor, r.BorrowerName);
        showLoan();
    } catch (...) {
        err.handle();
    }
}

void PropertiesDialog::endLoan()
{
    ErrScope err("PropertiesDialog.endLoan");
    try {
        if (!loanDatesRead({fdLoanStart, fdLoanEnd}))
            return;
        ERR_LINE;
        m_logic.loan.endLoan();
        showLoan();
    } catch (...) {
        err.handle();
    }
}

void PropertiesDialog::cancelLoan()
{
    ErrScope err("PropertiesDialog.cancelLoan");
    try {
        m_logic.loan.cancelLoan();
        showLoan();
    } catch (...) {
        err.handle();
    }
}

void PropertiesDialog::showBorrower()
{
    ErrScope err("PropertiesDialog.showBorrower");
    try {
        TreeWindows* windows = TreeWindows::current();
        if (!windows || m_logic.loan.NewDiskBor.isEmpty())
            return;
        TreeWindows::NodeRequest request;
        request.mode = 2;
        ERR_LINE;
        request.ID = Common::GetID1(m_logic.loan.NewDiskBor);
        request.FromProperties = true;
        ERR_LINE;
        m_logic.loan.contactRenamed(windows->showNodeProperties(this, request));
        fdBorrower->setText(m_logic.loan.borrower);
    } catch (...) {
        err.handle();
    }
}

void PropertiesDialog::deleteHistoryRow()
{
    ErrScope err("PropertiesDialog.deleteHistoryRow");
    try {
        QTreeWidgetItem* item = lvLoanHistory->currentItem();
        if (!item)
            return;
        ERR_LINE;
        m_logic.loan.deleteHistoryRow(lvLoanHistory->indexOfTopLevelItem(item));
        showLoan();
    } catch (...) {
        err.handle();
    }
}

void PropertiesDialog::PopupHistoryDelete(const QPoint& pos)
{
    QMenu menu(this);
    QAction* del = menu.addAction(lngDelete);
    del->setData(cmd(CommandId::DiskDelete));
    del->setEnabled(!ReadOnlyMode);
    MenuAccessKeys::give(menu);
    if (menu.exec(lvLoanHistory->viewport()->mapToGlobal(pos)) == del)
        deleteHistoryRow();
}

bool PropertiesDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fdDiskNumber && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && !ItemProperties::diskNumberKeyAllowed(text.at(0)))
            return true;
    } else if (watched == fdDiskNumber && event->type() == QEvent::FocusOut) {
        fdDiskNumber->setText(ItemProperties::normalizedDiskNumber(fdDiskNumber->text()));
    } else if (watched == lvLoanHistory->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            if (QTreeWidgetItem* item = lvLoanHistory->itemAt(mouse->position().toPoint())) {
                lvLoanHistory->setCurrentItem(item);
                PopupHistoryDelete(mouse->position().toPoint());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PropertiesDialog::done(int result)
{
    if (!m_closing) {
        m_closing = true;
        UserSettings::UnloadWindow(this, "PropertiesDialog.unloadWindow(Cancel)");
    }
    QDialog::done(result);
}

void PropertiesDialog::ShowModal(QWidget* owner, const ItemProperties& request)
{
    PropertiesDialog window(owner);
    ItemProperties& d = window.logic();
    d.ID = request.ID;
    d.IsRoot = request.IsRoot;
    d.IsTrash = request.IsTrash;
    d.IsCallCategory = request.IsCallCategory;
    d.IsCallBorrow = request.IsCallBorrow;
    d.pDisks = request.pDisks;
    d.pFiles = request.pFiles;
    d.pFolders = request.pFolders;
    d.pTotalSize = request.pTotalSize;
    window.load();
    if (!d.gone)
        window.exec();
}
