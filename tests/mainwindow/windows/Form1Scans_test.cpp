// Scans started from the assembled program's Disks menu: discs inserted while the scan options
// wait are scanned in the order they arrived, and an error report while the scan dialog is up
// lets its OK/Cancel button close it.

#include "catalog/CatalogState.h"
#include "core/mLanguageGobals.h"
#include "mainwindow/windows/Form1.h"
#include "platform/Database.h"
#include "scan/ScanSession.h"
#include "scan/mScanCD.h"
#include "scan/windows/DiskPickerPanel.h"
#include "scan/windows/Form17.h"
#include "scan/windows/Form2.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/ModalWindows.h"
#include "support/windows/UserActions.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ScansFromTheMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.start());
        w = program.mainWindow();
        w->show();
        QApplication::processEvents();
    }

    // A disc's tree with one file, in the fake machine, readable once it is mounted.
    QString disc(const QString& name)
    {
        const QString root = program.volumes.folder(QStringLiteral("media/") + name);
        program.volumes.setSpace(root + u'/', VolumeSpace{7e8, 0});
        QFile file(root + QStringLiteral("/readme.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("disc\n");
        return root;
    }

    // The scan dialog's OK/Cancel button, and its wait for the end of the scan (the button
    // says OK).
    static QPushButton* okCancel(Form2* scan) { return scan->findChild<QPushButton*>(QStringLiteral("bnOkCancel")); }
    // The scan runs inside the dialog's first activation (or, when disks like it are listed,
    // inside "Add new disk") and lets events through while it walks: act waits from the event
    // loop for its end, never inside it.
    static void whenScanned(Form2* scan, const std::function<void()>& act)
    {
        if (!scan->isVisible() || okCancel(scan)->text() == lngOK) {
            act();
            return;
        }
        auto* update = scan->findChild<QPushButton*>(QStringLiteral("bnUpdate"));
        auto* add = scan->findChild<QPushButton*>(QStringLiteral("bnScanCD"));
        if (update->isVisible() && update->isEnabled() && add->isVisible() && add->isEnabled()) {
            // Disks like it are listed: it is added as a new disk.
            QTimer::singleShot(0, add, [add] { QTest::mouseClick(add, Qt::LeftButton); });
        }
        QTimer::singleShot(50, scan, [scan, act] { whenScanned(scan, act); });
    }

    AssembledProgram program;
    Form1* w = nullptr;
};

TEST_F(ScansFromTheMainWindow, DiscsInsertedWhileTheScanOptionsWaitAreScannedInTheOrderTheyArrived)
{
    const QString first = disc(QStringLiteral("FIRST"));
    const QString second = disc(QStringLiteral("SECOND"));
    QPointer<QWidget> options;
    QStringList scanned;
    const QStringList shown = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {399, 300});
        }, // Disks > Scan
        [&](QWidget* window) {
            if (auto* o = qobject_cast<Form17*>(window)) {
                options = o;
                // Automatic scanning of inserted discs, then two discs, one after the other.
                auto* autoScan = o->findChild<QCheckBox*>(QStringLiteral("chAutoScan"));
                QTest::mouseClick(autoScan, Qt::LeftButton, {}, QPoint(8, autoScan->height() / 2));
                ASSERT_TRUE(autoScan->isChecked());
                program.volumes.addMount(QStringLiteral("11:0"), QStringLiteral("/"), first, QStringLiteral("iso9660"),
                                         QStringLiteral("/dev/sr0"), QStringLiteral("ro"));
                w->volumesChanged();
                program.volumes.addMount(QStringLiteral("11:1"), QStringLiteral("/"), second, QStringLiteral("iso9660"),
                                         QStringLiteral("/dev/sr1"), QStringLiteral("ro"));
                w->volumesChanged();
            } else if (auto* scan = qobject_cast<Form2*>(window)) {
                scanned << scan->findChild<QLineEdit*>(QStringLiteral("fdDriveShow"))->text();
                const bool last = scanned.size() == 2;
                whenScanned(scan, [&, scan, last] {
                    if (scan->isVisible())
                        QTest::mouseClick(okCancel(scan), Qt::LeftButton);
                    if (last && options)
                        QTimer::singleShot(0, options, [&] { ModalWindows::pressEscape(options); });
                });
            }
        },
        30000);
    EXPECT_EQ(shown.value(0), QStringLiteral("Form17"));
    ASSERT_EQ(scanned.size(), 2) << shown.join(u' ').toStdString();
    EXPECT_TRUE(scanned[0].startsWith(first)) << scanned[0].toStdString();
    EXPECT_TRUE(scanned[1].startsWith(second)) << scanned[1].toStdString();
}

TEST_F(ScansFromTheMainWindow, AfterAnErrorReportTheScanDialogsButtonClosesIt)
{
    // Adding a category fails in the catalog in a way the program does not expect.
    CatalogDatabase.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Categories "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // A folder not catalogued yet.
    const QString fresh = program.home.filePath(QStringLiteral("Fresh"));
    QDir().mkpath(fresh);
    QFile file(fresh + QStringLiteral("/new.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    bool recovered = false;
    const QStringList shown = ModalWindows::whileRunning(
        [&] {
            UserActions::chooseFromMenus(w, {399, 300});
        }, // Disks > Scan
        [&](QWidget* window) {
            if (auto* options = qobject_cast<Form17*>(window)) {
                options->chooseFolder(fresh);
                QTest::mouseClick(options->findChild<QPushButton*>(QStringLiteral("bnScanCD")), Qt::LeftButton);
                // Esc closes the options when the scan dialog is gone.
                if (options->isVisible())
                    ModalWindows::pressEscape(options);
            } else if (auto* scan = qobject_cast<Form2*>(window)) {
                whenScanned(scan, [&, scan] {
                    // "Add category" of the scan dialog meets the error; its report is confirmed.
                    const QStringList report = ModalWindows::whileRunning(
                        [&] { QTest::mouseClick(scan->findChild<DiskPickerPanel*>()->addButton(), Qt::LeftButton); },
                        [](QWidget* error) {
                            QTest::mouseClick(error->findChild<QPushButton*>(QStringLiteral("bnOK")), Qt::LeftButton);
                        });
                    EXPECT_EQ(report, QStringList{QStringLiteral("Form11")});
                    EXPECT_TRUE(scan->ErrorOccured);
                    // The button now closes the dialog and leaves the scan state clean.
                    QTest::mouseClick(okCancel(scan), Qt::LeftButton);
                    EXPECT_TRUE(QTest::qWaitFor([&] { return !scan->isVisible(); }));
                    recovered = true;
                });
            }
        });
    EXPECT_TRUE(recovered) << shown.join(u' ').toStdString();
    EXPECT_FALSE(mScanCD::ScanRunning);
    EXPECT_EQ(mScanCD::IDCDCounter, 0);
}

} // namespace
