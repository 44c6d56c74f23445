#include "access/windows/AccessOptionsDialog.h"

#include "access/AccessPasswords.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "core/WaitCursor.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowParts.h"
#include "state/CatalogState.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using WindowParts::named;

// What a field of a mode with a password shows instead of it (masked).
const QString StandIn = QStringLiteral("********");

QLineEdit* passwordField(QWidget* parent, const char* name)
{
    auto* field = named<QLineEdit>(parent, name);
    field->setMinimumWidth(113);
    field->setEchoMode(QLineEdit::Password);
    // Every change goes through the keys, so the stand-in is never edited in part.
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setAcceptDrops(false);
    return field;
}

// Whether the event would change the text of a line edit.
bool edits(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        return key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->matches(QKeySequence::Paste) ||
               key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
               key->matches(QKeySequence::Redo) || (!key->text().isEmpty() && key->text().front().isPrint());
    }
    case QEvent::InputMethod:
        return true;
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent*>(event)->button() == Qt::MiddleButton;
    default:
        return false;
    }
}

} // namespace

AccessOptionsDialog::AccessOptionsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("AccessOptionsDialog"));
    WindowParts::closesWithCatalog(this);
    setModal(true);

    // The header band, white, with its title.
    Picture1 = named<QWidget>(this, "Picture1");
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Picture1->setPalette(white);
    Picture1->setAutoFillBackground(true);
    Picture1->setFixedHeight(41);
    Label2 = named<QLabel>(Picture1, "Label2");
    auto* band = new QHBoxLayout(Picture1);
    band->setContentsMargins(16, 4, 16, 4);
    band->addWidget(Label2);
    // Both separator lines: the shadow and, under it, the highlight.
    Line1 = named<QFrame>(this, "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    // One row per mode: its option button (the default mode), its password and the password
    // again.
    Frame1 = named<QGroupBox>(this, "Frame1");
    Label1 = named<QLabel>(Frame1, "Label1");
    lbConfirm = named<QLabel>(Frame1, "lbConfirm");
    Option1[0] = named<QRadioButton>(Frame1, "Option1(0)");
    fdFullPW = passwordField(Frame1, "fdFullPW");
    fdFullPWAgain = passwordField(Frame1, "fdFullPWAgain");
    Option1[1] = named<QRadioButton>(Frame1, "Option1(1)");
    fdReadOnlyPW = passwordField(Frame1, "fdReadOnlyPW");
    fdReadOnlyPWAgain = passwordField(Frame1, "fdReadOnlyPWAgain");
    auto* rows = new QGridLayout(Frame1);
    rows->setHorizontalSpacing(16);
    rows->addWidget(Label1, 0, 1);
    rows->addWidget(lbConfirm, 0, 2);
    rows->addWidget(Option1[0], 1, 0);
    rows->addWidget(fdFullPW, 1, 1);
    rows->addWidget(fdFullPWAgain, 1, 2);
    rows->addWidget(Option1[1], 2, 0);
    rows->addWidget(fdReadOnlyPW, 2, 1);
    rows->addWidget(fdReadOnlyPWAgain, 2, 2);
    setTabOrder(Option1[0], fdFullPW);
    setTabOrder(fdFullPW, fdFullPWAgain);
    setTabOrder(fdFullPWAgain, Option1[1]);
    setTabOrder(Option1[1], fdReadOnlyPW);
    setTabOrder(fdReadOnlyPW, fdReadOnlyPWAgain);

    bnOK = named<QPushButton>(this, "bnOK");
    bnCancel = named<QPushButton>(this, "bnCancel");
    // No default button; Esc presses Cancel.
    for (QPushButton* button : {bnOK, bnCancel}) {
        button->setAutoDefault(false);
        button->setMinimumSize(81, 25);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnOK);
    buttons->addWidget(bnCancel);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 12, 16, 12);
    body->setSpacing(12);
    body->addWidget(Frame1);
    body->addLayout(buttons);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->setSizeConstraint(QLayout::SetFixedSize);
    window->addWidget(Picture1);
    window->addWidget(Line1);
    window->addLayout(body);

    for (QLineEdit* field : {fdFullPW, fdFullPWAgain, fdReadOnlyPW, fdReadOnlyPWAgain})
        field->installEventFilter(this);
    connect(bnOK, &QPushButton::clicked, this, &AccessOptionsDialog::confirm);
    connect(bnCancel, &QPushButton::clicked, this, &AccessOptionsDialog::cancelDialog);
}

void AccessOptionsDialog::setVisible(bool visible)
{
    if (visible && !m_loaded) {
        m_loaded = true;
        loadWindow();
    }
    QDialog::setVisible(visible);
}

void AccessOptionsDialog::loadWindow()
{
    ErrScope err("AccessOptionsDialog.loadWindow");
    try {
        ERR_LINE;
        setWindowTitle(lngAccessOptionsCaption);
        Label2->setText(lngCurrentCatalogAccessOptions);
        Frame1->setTitle(lngDefaultAccessMode);
        Option1[0]->setText(lngFullAccess);
        Option1[1]->setText(lngReadOnlyAccess);
        Label1->setText(lngPasswordLabel);
        lbConfirm->setText(lngPasswordAgainLabel);
        bnOK->setText(lngOK);
        bnCancel->setText(lngCancel);
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
        ERR_LINE;
        const AccessPasswords::AccessModeRow row = AccessPasswords::ReadAccessMode();
        m_fullTouched = row.FullPW.isNull();
        m_readOnlyTouched = row.ReadOnlyPW.isNull();
        for (QLineEdit* field : {fdFullPW, fdFullPWAgain})
            field->setText(m_fullTouched ? QString() : StandIn);
        for (QLineEdit* field : {fdReadOnlyPW, fdReadOnlyPWAgain})
            field->setText(m_readOnlyTouched ? QString() : StandIn);
        Option1[row.DefaultIsFull ? 0 : 1]->setChecked(true);
        // A read-only catalog keeps its access options.
        if (!IsNotConnected && ReadOnlyMode)
            bnOK->setEnabled(false);
    } catch (...) {
        err.handle();
    }
}

bool AccessOptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    const bool full = watched == fdFullPW || watched == fdFullPWAgain;
    const bool readOnly = watched == fdReadOnlyPW || watched == fdReadOnlyPWAgain;
    bool* touched = full ? &m_fullTouched : readOnly ? &m_readOnlyTouched : nullptr;
    if (touched && !*touched && edits(event)) {
        // The first change replaces the stand-in of both fields of the mode as a whole; a
        // deletion leaves them empty.
        *touched = true;
        QLineEdit* const pair[] = {full ? fdFullPW : fdReadOnlyPW, full ? fdFullPWAgain : fdReadOnlyPWAgain};
        for (QLineEdit* field : pair)
            field->clear();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<const QKeyEvent*>(event)->key();
            if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<QString> AccessOptionsDialog::typedPassword(const QLineEdit* field) const
{
    if (!(field == fdFullPW ? m_fullTouched : m_readOnlyTouched))
        return std::nullopt;
    return field->text();
}

bool AccessOptionsDialog::typedTwiceAlike(QLineEdit* field, QLineEdit* again)
{
    if (!typedPassword(field) || field->text() == again->text())
        return true;
    Prompts::error(lngPasswordsDiffer);
    field->clear();
    again->clear();
    field->setFocus();
    return false;
}

void AccessOptionsDialog::confirm()
{
    ErrScope err("AccessOptionsDialog.confirm");
    try {
        ERR_LINE;
        if (!typedTwiceAlike(fdFullPW, fdFullPWAgain) || !typedTwiceAlike(fdReadOnlyPW, fdReadOnlyPWAgain))
            return;
        const WaitCursor busy;
        ERR_LINE;
        AccessPasswords::StoreAccessOptions(Option1[0]->isChecked(), typedPassword(fdFullPW),
                                            typedPassword(fdReadOnlyPW));
        ERR_LINE;
        done(Accepted);
    } catch (...) {
        err.handle();
    }
}

void AccessOptionsDialog::cancelDialog()
{
    ErrScope err("AccessOptionsDialog.cancelDialog");
    try {
        ERR_LINE;
        done(Rejected);
    } catch (...) {
        err.handle();
    }
}

void AccessOptionsDialog::done(int r)
{
    unloadWindow();
    QDialog::done(r);
}

void AccessOptionsDialog::unloadWindow()
{
    UserSettings::UnloadWindow(this, "AccessOptionsDialog.unloadWindow(Cancel)");
}
