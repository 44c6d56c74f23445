#include "optical/windows/DiscCodeDialog.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsLvTv.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowFade.h"
#include "optical/OpticalTrays.h"
#include "optical/windows/DriveList.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

DiscCodeDialog::DiscCodeDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DiscCodeDialog"));
    lvDiskToEject = new QTreeWidget(this);
    lvDiskToEject->setObjectName(QStringLiteral("lvDiskToEject"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    fdCDCode = new QPlainTextEdit(this);
    fdCDCode->setObjectName(QStringLiteral("fdCDCode"));
    fdCDCode->setReadOnly(true);
    fdCDCode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fdCDCode->setFixedHeight(65);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lvDiskToEject, 0, 0, 2, 1);
    layout->addWidget(Label2, 0, 1);
    layout->addWidget(Command1, 1, 1, Qt::AlignBottom | Qt::AlignRight);
    layout->addWidget(Label1, 2, 0, 1, 2);
    layout->addWidget(fdCDCode, 3, 0, 1, 2);
    lvDiskToEject->setFixedSize(193, 177);
    Label2->setFixedWidth(153);

    connect(Command1, &QPushButton::clicked, this, &DiscCodeDialog::showDiscCode);
    loadWindow();
    setFixedSize(sizeHint());
}

void DiscCodeDialog::loadWindow()
{
    ErrScope err("DiscCodeDialog.loadWindow");
    try {
        ERR_LINE;
        setWindowTitle(lngCDCode);
        Label2->setText(lngCDCodeHint);
        Label1->setText(lngCDCodeLabel);
        Command1->setText(lngGetCDCode);
        ERR_LINE;
        UserSettings::GetWindowConfig(this);
        ERR_LINE;
        Common::ApplyFontToForm(this);
        ERR_LINE;
        // The drive list takes the list font; its icons are its own.
        UserSettings::ApplyPreferencesToLvTv(this);
        ERR_LINE;
        IniDiskToEject();
    } catch (...) {
        err.handle();
    }
}

void DiscCodeDialog::IniDiskToEject()
{
    ErrScope err("DiscCodeDialog.IniDiskToEject");
    ERR_LINE;
    DriveList::fill(lvDiskToEject);
}

void DiscCodeDialog::showDiscCode()
{
    ErrScope err("DiscCodeDialog.showDiscCode");
    try {
        ERR_LINE;
        const QList<QTreeWidgetItem*> selected = lvDiskToEject->selectedItems();
        if (selected.isEmpty()) {
            Prompts::warning(lngSelectDrive);
            return;
        }
        ERR_LINE;
        const std::optional<QString> code = OpticalTrays::GetCDCode(DriveList::keyOf(selected.first()));
        if (code)
            fdCDCode->setPlainText(*code);
    } catch (...) {
        err.handle();
    }
}

void DiscCodeDialog::done(int result)
{
    const qint16 Cancel = 0;
    ErrScope err("DiscCodeDialog.unloadWindow(Cancel)", Cancel);
    try {
        ERR_LINE;
        WindowFade::FadeOutWindow(this);
    } catch (...) {
        err.handle();
    }
    QDialog::done(result);
}

void DiscCodeDialog::ShowModal(QWidget* owner)
{
    DiscCodeDialog window(owner);
    window.exec();
}
