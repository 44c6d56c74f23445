#include "optical/windows/Form28.h"

#include "core/ErrorHandling.h"
#include "core/InterfaceTexts.h"
#include "core/Prompts.h"
#include "core/windows/CommonWindows.h"
#include "core/windows/UserSettingsWindows.h"
#include "core/windows/WindowFade.h"
#include "optical/mCD.h"
#include "optical/windows/DriveList.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

Form28::Form28(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form28"));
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

    connect(Command1, &QPushButton::clicked, this, &Form28::Command1_Click);
    loadWindow();
    setFixedSize(sizeHint());
}

void Form28::loadWindow()
{
    ErrScope err("Form28.loadWindow");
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
        IniDiskToEject();
    } catch (...) {
        err.handle();
    }
}

void Form28::IniDiskToEject()
{
    ErrScope err("Form28.IniDiskToEject");
    ERR_LINE;
    DriveList::fill(lvDiskToEject);
}

void Form28::Command1_Click()
{
    ErrScope err("Form28.Command1_Click");
    try {
        ERR_LINE;
        const QList<QTreeWidgetItem*> selected = lvDiskToEject->selectedItems();
        if (selected.isEmpty()) {
            Prompts::warning(lngSelectDrive);
            return;
        }
        ERR_LINE;
        const std::optional<QString> code = mCD::GetCDCode(DriveList::keyOf(selected.first()));
        if (code)
            fdCDCode->setPlainText(*code);
    } catch (...) {
        err.handle();
    }
}

void Form28::done(int result)
{
    const qint16 Cancel = 0;
    ErrScope err("Form28.unloadWindow(Cancel)", Cancel);
    try {
        ERR_LINE;
        WindowFade::FadeOutWindow(this);
    } catch (...) {
        err.handle();
    }
    QDialog::done(result);
}

void Form28::ShowModal(QWidget* owner)
{
    Form28 window(owner);
    window.exec();
}
