// Every caption, label and button text of the program's windows is shown whole: at the
// default font, and with the desktop's text scaled by 1.5 (fonts at 144 dpi while the pixels
// stay as they are, the harder of the two ways a desktop scales), in a process of its own.

#include "access/windows/AccessOptionsDialog.h"
#include "access/windows/LoginDialog.h"
#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/Program.h"
#include "core/UserSettings.h"
#include "core/windows/ProgramErrorDialog.h"
#include "mainwindow/windows/AboutDialog.h"
#include "mainwindow/windows/MainWindow.h"
#include "mainwindow/windows/PaneClosedNotice.h"
#include "mainwindow/windows/TipOfTheDayDialog.h"
#include "optical/windows/CddbFailureDialog.h"
#include "optical/windows/CddbMatchDialog.h"
#include "optical/windows/DiscCodeDialog.h"
#include "optical/windows/DriveChooser.h"
#include "options/windows/CatalogInfoDialog.h"
#include "options/windows/CompactionDialog.h"
#include "options/windows/OptionsDialog.h"
#include "options/windows/StatisticsDialog.h"
#include "scan/windows/ManualEntryDialog.h"
#include "scan/windows/ScanOptionsDialog.h"
#include "search/windows/SearchWindow.h"
#include "state/CatalogState.h"
#include "support/ChildTest.h"
#include "support/FakeVolumes.h"
#include "trees/windows/ContactChooserDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Strips the ampersands that mark a shortcut letter, since they take no room on the screen; with
// them, a caption would measure wider than it is drawn. The text comes in by value, so the
// widget's own caption stays as it is.
QString plain(QString text)
{
    return text.remove(u'&');
}

// The texts of window whose control is too small to show them whole.
QStringList cutTexts(QWidget* window)
{
    // Each entry names the window, the control, its text and the pixels needed and present. An
    // empty list means that each measured text fits; one list or combo box can add several
    // entries.
    QStringList cut;
    const auto note = [&](QWidget* w, const QString& text, int need, int have) {
        cut << QStringLiteral("%1 %2 \"%3\": needs %4, has %5")
                   .arg(window->objectName(), w->objectName(), text)
                   .arg(need)
                   .arg(have);
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Controls on a hidden page have no place in what the user sees now, and a dialog parented
        // to this window is found by findChildren() too, though it is a window of its own. Both
        // are left out.
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        const QFontMetrics fm = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
                continue;
            // A wrapped label can always break its lines, so what may be missing is height: the
            // height its text takes at the present width is compared with the height it has. An
            // unwrapped label is judged by its width.
            if (label->wordWrap()) {
                const int need = label->heightForWidth(label->width());
                if (need > label->height())
                    note(w, label->text(), need, label->height());
            } else if (label->sizeHint().width() > label->width()) {
                note(w, label->text(), label->sizeHint().width(), label->width());
            }
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // Either cast above having succeeded, the widget is a QAbstractButton, which makes the
            // static cast valid. The size hint already counts the indicator beside the text, so
            // nothing is added to it.
            auto* box = static_cast<QAbstractButton*>(w);
            if (!box->text().isEmpty() && box->sizeHint().width() > box->width())
                note(w, box->text(), box->sizeHint().width(), box->width());
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            // The caption needs 8 pixels beyond its own width: a button 100 pixels wide holds a
            // text of up to 92. A button without text is not reported, however narrow.
            const int need = fm.horizontalAdvance(plain(button->text())) + 8;
            if (!button->text().isEmpty() && need > button->width())
                note(w, button->text(), need, button->width());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            const int need = fm.horizontalAdvance(plain(group->title())) + 16;
            if (!group->title().isEmpty() && need > group->width())
                note(w, group->title(), need, group->width());
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            // A list of names shows each name whole, with no scroll bar under it.
            for (int i = 0; i < list->count(); ++i) {
                // The left edge of the item plus the width it asks for gives the right edge it
                // would reach. That is compared with the viewport, not the list, because the frame
                // and a vertical scroll bar take their room outside the viewport.
                const int need = list->visualItemRect(list->item(i)).left() +
                                 list->sizeHintForIndex(list->model()->index(i, 0)).width();
                if (need > list->viewport()->width())
                    note(w, list->item(i)->text(), need, list->viewport()->width());
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // An editable box has a line edit, whose text can be longer than the field and scrolls
            // in it.
            if (combo->isEditable())
                continue;
            // Every entry is measured, not only the current one, since any of them may be chosen.
            // With the 24 pixels added, a box 120 pixels wide holds an entry of up to 96.
            for (int i = 0; i < combo->count(); ++i) {
                const int need = fm.horizontalAdvance(combo->itemText(i)) + 24;
                if (need > combo->width())
                    note(w, combo->itemText(i), need, combo->width());
            }
        }
    }
    return cut;
}

// Gives each test a settings file, a catalog and a set of volumes of its own, so that the windows
// have something to show and the result does not depend on the machine's drives or the user's
// settings.
class TextsFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The settings path is set before the preferences are initialised and before a window is
        // made; done later, those steps would work with another settings file.
        SettingsStore::setFilePath(dir.filePath(QStringLiteral("settings.ini")));
        ErrorHandling::resetState();
        UserSettings::IniPreferences();
        fake.addDisk(QStringLiteral("sda"), 8, 0, FakeVolumes::Bus::Sata);
        fake.addPartition(QStringLiteral("sda"), QStringLiteral("sda1"), 8, 1);
        // The mount refers to its partition as "8:1", the numbers 8 and 1 given to sda1 just
        // above. The three calls must stay in agreement when one of them changes.
        fake.addMount(QStringLiteral("8:1"), QStringLiteral("/"), fake.folder(QStringLiteral("data")),
                      QStringLiteral("ext4"), QStringLiteral("/dev/sda1"));
        fake.addDisk(QStringLiteral("sr0"), 11, 0, FakeVolumes::Bus::Sata, true, true);
        // CatalogPath is shared by the whole program and is set only once the catalog exists. A
        // failed assertion here skips the test's body, while TearDown() still runs.
        ASSERT_EQ(CatalogMaintenance::CreateDB(dir.filePath(QStringLiteral("c.tnwc")), false), 1);
        CatalogPath = dir.filePath(QStringLiteral("c.tnwc"));
    }
    void TearDown() override
    {
        // Closing comes first, while CatalogPath and the settings path still point at this test's
        // files; only then are both given back for the next test.
        Program::Closing();
        CatalogPath.clear();
        SettingsStore::setFilePath(QString());
        ErrorHandling::resetState();
    }

    // Every window the program shows, each made, shown and looked at in turn.
    QStringList cutTextsOfEveryWindow()
    {
        // The main window is declared first and so outlives the dialogs made below. The options
        // dialog takes it as parent and is deleted within its own turn of the loop, which also
        // detaches it from the parent, so it is not deleted twice.
        MainWindow main;
        main.show();
        QStringList cut = cutTexts(&main);
        // Each entry is a function that makes the window, not the window itself, so a dialog
        // exists only during its turn. A new window of the program is covered only when it is
        // added here.
        const std::pair<const char*, std::function<QWidget*()>> windows[] = {
            {"StatisticsDialog", [] { return new StatisticsDialog; }},
            {"CompactionDialog", [] { return new CompactionDialog; }},
            {"CatalogInfoDialog", [] { return new CatalogInfoDialog; }},
            {"OptionsDialog", [&main] { return new OptionsDialog(false, &main); }},
            {"SearchWindow", [] { return new SearchWindow(CatalogSearch::SearchPreset{}); }},
            {"TipOfTheDayDialog", [] { return new TipOfTheDayDialog; }},
            {"AboutDialog", [] { return new AboutDialog; }},
            {"ProgramErrorDialog", [] { return new ProgramErrorDialog; }},
            {"ContactChooserDialog", [] { return new ContactChooserDialog; }},
            {"ScanOptionsDialog", [] { return new ScanOptionsDialog; }},
            {"DriveChooser", [] { return new DriveChooser(true, false); }},
            {"ManualEntryDialog", [] { return new ManualEntryDialog; }},
            {"LoginDialog", [] { return new LoginDialog; }},
            {"AccessOptionsDialog", [] { return new AccessOptionsDialog; }},
            {"PaneClosedNotice", [] { return new PaneClosedNotice; }},
            {"CddbFailureDialog", [] { return new CddbFailureDialog; }},
            {"DiscCodeDialog", [] { return new DiscCodeDialog; }},
            {"CddbMatchDialog", [] { return new CddbMatchDialog; }},
        };
        for (const auto& [name, make] : windows) {
            std::unique_ptr<QWidget> window(make());
            window->show();
            // Lets pending layout and show events take effect, so that the sizes read afterwards
            // are those the user would see.
            QApplication::processEvents();
            // The object name opens each entry of the result, so a wrong one would blame the wrong
            // window. The check does not stop the loop.
            EXPECT_EQ(window->objectName(), QLatin1String(name));
            cut << cutTexts(window.get());
            window->hide();
        }
        return cut;
    }

    QTemporaryDir dir;
    FakeVolumes fake;
};

TEST_F(TextsFit, AtTheDefaultFont)
{
    const QStringList cut = cutTextsOfEveryWindow();
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

TEST_F(TextsFit, WithTheTextScaledByOneAndAHalf)
{
    // This test runs twice: the parent prepares the screen and starts the same test in a child,
    // which is known by its argument. Without the return at the end of this branch the child would
    // start a child in turn.
    if (ChildTest::childArgument() == QLatin1String("large text")) {
        // Proves that the child really got the large text, 96 dpi times 1.5 being 144. Were the
        // screen file ignored, the test would pass at the default font and prove nothing.
        ASSERT_NEAR(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), 144.0, 1.0);
        const QStringList cut = cutTextsOfEveryWindow();
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        return;
    }
    // The offscreen screen of the child reports the dpi that a desktop's 1.5 text scaling gives,
    // and Qt does not turn it into a larger pixel: only the texts grow.
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"screens": [{"name": "large text", "x": 0, "y": 0, "width": 1600, "height": 1000,
                                  "logicalDpi": 144, "logicalBaseDpi": 96, "dpr": 1}]})");
    // Closing writes out what is still buffered; the child must find the whole file when it
    // starts.
    config.close();
    const QByteArray old = qgetenv("QT_QPA_PLATFORM");
    // The child inherits these variables and reads them as its application starts. The parent's
    // platform is already chosen, so only the child gets the new screen.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    const int child =
        ChildTest::run(QStringLiteral("TextsFit.WithTheTextScaledByOneAndAHalf"), QStringLiteral("large text"), 60000);
    // The platform is put back before the result is checked, so that children started by later
    // tests do not get the large screen.
    qputenv("QT_QPA_PLATFORM", old);
    qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
    EXPECT_EQ(child, 0);
}

} // namespace
