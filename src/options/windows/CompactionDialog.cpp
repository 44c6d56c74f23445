/*
 * Asks the user to confirm compacting the catalog and runs it from the dialog itself. The
 * constructor builds the widgets, connects the two buttons and calls loadWindow for the texts,
 * settings and icon. compactNow leaves the dialog open unless the work succeeds, and cancelDialog
 * closes it without touching the catalog. Both ways of closing end in done, which unloads the
 * window's settings.
 */
#include "options/windows/CompactionDialog.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "catalog/CatalogMaintenance.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowParts.h"
#include "state/CatalogState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

CompactionDialog::CompactionDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("CompactionDialog"));
    picExclamation = new QLabel(this);
    picExclamation->setObjectName(QStringLiteral("picExclamation"));
    picExclamation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(WindowParts::pixels(this, 3855));
    bnCompact = new QPushButton(this);
    bnCompact->setObjectName(QStringLiteral("bnCompact"));
    // Without auto-default on either button, QDialog does not pick one for Enter to press, so a
    // stray Enter does not start the compaction.
    bnCompact->setAutoDefault(false);
    bnCancel = new QPushButton(this);
    bnCancel->setObjectName(QStringLiteral("bnCancel"));
    bnCancel->setAutoDefault(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(picExclamation, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(Label1, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bnCompact);
    buttons->addWidget(bnCancel);
    layout->addLayout(buttons, 1, 1);
    connect(bnCompact, &QPushButton::clicked, this, &CompactionDialog::compactNow);
    connect(bnCancel, &QPushButton::clicked, this, &CompactionDialog::cancelDialog);
    // Called after the widgets exist, since it sets their texts and the icon.
    loadWindow();
}

void CompactionDialog::loadWindow()
{
    ErrScope err("CompactionDialog.loadWindow");
    try {
        ERR_LINE;
        setWindowTitle(lngCompactingDatabase);
        bnCompact->setText(lngCompactDatabase);
        bnCancel->setText(lngCancel);
        Label1->setText(lngCompactHint);
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
        picExclamation->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    } catch (...) {
        err.handle();
    }
}

void CompactionDialog::compactNow()
{
    ErrScope err("CompactionDialog.compactNow");
    try {
        ERR_LINE;
        // A false result returns with the dialog still open, so the user can try again or cancel.
        // The success message and accept are reached only after true.
        if (!CatalogMaintenance::CompactDB(CatalogPath, false, false))
            return;
        ERR_LINE;
        Prompts::information(lngDatabaseCompacted);
        accept();
    } catch (...) {
        err.handle();
    }
}

void CompactionDialog::cancelDialog()
{
    ErrScope err("CompactionDialog.cancelDialog");
    try {
        ERR_LINE;
        // Ends with the Rejected result, which lets a caller that waits for the dialog tell a
        // cancel from a finished compaction.
        reject();
    } catch (...) {
        err.handle();
    }
}

// Reached from accept and reject alike, so the settings are unloaded whether the catalog was
// compacted or not.
void CompactionDialog::done(int result)
{
    UserSettings::UnloadWindow(this, "CompactionDialog.unloadWindow(Cancel)");
    QDialog::done(result);
}
