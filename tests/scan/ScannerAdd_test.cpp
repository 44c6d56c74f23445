// The commands that add a disk, with dialogs and a main window that record what was asked.

#include "base/ErrorHandling.h"
#include "scan/ScanDialogs.h"
#include "scan/Scanner.h"
#include "state/CatalogState.h"
#include "state/CommandNumbers.h"
#include "support/StubMainForm.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each instance is the installed dialog host from construction to destruction, so a test decides
// by scope when dialogs exist. The opened list keeps the dialog names in call order.
class RecordingDialogs : public ScanDialogs {
public:
    QStringList opened;
    bool fail = false;

    RecordingDialogs() { install(this); }
    ~RecordingDialogs() override { uninstall(this); }

    void showScanOptions() override { open(u"ScanOptionsDialog"_s); }
    void showManualEntry() override { open(u"ManualEntryDialog"_s); }

private:
    void open(const QString& name)
    {
        // The name is recorded before the error is raised, so a dialog that fails still counts as
        // opened.
        opened << name;
        if (fail)
            ErrRaise(91, u"Form"_s, u"Object variable not set"_s);
    }
};

// The main window's add button, carrying an add mode.
class AddButton : public StubMainFormFrame {
public:
    QString mode;
    AddButton() { install(this); }
    ~AddButton() override { uninstall(this); }
    // Only the add button's command id yields the mode; any other id gets an empty string.
    QString commandParameter(qint32 id) const override { return id == cmd(CommandId::TbAdd) ? mode : QString(); }
};

TEST(AddDisk, ACatalogOpenForReadingOnlyOpensNoDialog)
{
    RecordingDialogs dialogs;
    ReadOnlyMode = true;
    Scanner::AddNewDisk();
    Scanner::AddNewDiskManually();
    // The flag is global, so it is reset before the expectation and cannot leak into later tests.
    ReadOnlyMode = false;
    EXPECT_TRUE(dialogs.opened.isEmpty());
}

TEST(AddDisk, TheAddButtonFollowsItsMode)
{
    RecordingDialogs dialogs;
    AddButton button;
    const std::pair<QString, QString> cases[] = {
        {AddModeScan, u"ScanOptionsDialog"_s},
        {AddModeManually, u"ManualEntryDialog"_s},
        {u"scan"_s, u"ManualEntryDialog"_s}, // only the exact mode scans
        {QString(), u"ManualEntryDialog"_s},
    };
    for (const auto& [mode, dialog] : cases) {
        // Clearing per case lets the comparison below prove that exactly one dialog opened for
        // this mode.
        dialogs.opened.clear();
        button.mode = mode;
        Scanner::AddNewDiskMain();
        EXPECT_EQ(dialogs.opened, QStringList{dialog}) << mode.toStdString();
    }
}

TEST(AddDisk, WithoutDialogsNothingOpensAndAnErrorInsideOneReachesTheCaller)
{
    Scanner::AddNewDisk(); // nothing installed: nothing to show, no error
    Scanner::AddNewDiskMain();

    RecordingDialogs dialogs;
    AddButton button;
    button.mode = AddModeScan;
    dialogs.fail = true;
    // Earlier error state is dropped so that the report read below comes from this failure alone.
    ErrorHandling::resetState();
    EXPECT_THROW(Scanner::AddNewDiskMain(), AppError);
    const QString report = ErrorHandling::ErrReportText();
    // In scan mode AddNewDiskMain goes through AddNewDisk, and each level adds its own name to the
    // report while the error passes up.
    EXPECT_TRUE(report.contains(u"Call Stack: Scanner.AddNewDisk() "_s)) << report.toStdString();
    EXPECT_TRUE(report.contains(u"Call Stack: Scanner.AddNewDiskMain() "_s)) << report.toStdString();
    ErrorHandling::resetState();
}

} // namespace
