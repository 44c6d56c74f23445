// The layout the user left comes back when the program next starts in another language: the
// settings file holds its numbers in one form in every locale, and the forms that earlier
// versions wrote in the user's locale (a decimal comma) still read. Each start is a process of
// its own in its locale; the program starts as the desktop starts it, on a catalog, and ends
// with File > Exit.

#include "base/SettingsStore.h"
#include "core/UserSettings.h"
#include "mainwindow/CommandIds.h"
#include "mainwindow/windows/MainWindow.h"
#include "support/ChildTest.h"
#include "support/TestLocales.h"
#include "support/windows/AssembledProgram.h"
#include "support/windows/MouseDrags.h"
#include "support/windows/UserActions.h"

#include <QDockWidget>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The proportions of the main window's panes: the folder tree's share of the disk contents
// pane (percent), the category tree's share of the width it takes with the disk list, and the
// upper panes' share of the height they take with the disk contents.
struct Proportions {
    double folderTree = 0;
    double treeWidth = 0;
    double upperHeight = 0;

    static Proportions of(MainWindow& w)
    {
        const QList<int> sizes = w.findChild<QSplitter*>(QStringLiteral("pbResize"))->sizes();
        Proportions p;
        p.folderTree = 100.0 * sizes.value(0) / (sizes.value(0) + sizes.value(1));
        p.treeWidth = double(w.pane(1)->width()) / (w.pane(1)->width() + w.pane(2)->width());
        p.upperHeight = double(w.pane(1)->height()) / (w.pane(1)->height() + w.pane(3)->height());
        return p;
    }
    // Kept beside the settings for the next start, in a form of the test's own.
    void save(const QString& path) const
    {
        QSettings f(path, QSettings::IniFormat);
        f.setValue(QStringLiteral("folderTree"), folderTree);
        f.setValue(QStringLiteral("treeWidth"), treeWidth);
        f.setValue(QStringLiteral("upperHeight"), upperHeight);
    }
    static Proportions load(const QString& path)
    {
        QSettings f(path, QSettings::IniFormat);
        return {f.value(QStringLiteral("folderTree")).toDouble(), f.value(QStringLiteral("treeWidth")).toDouble(),
                f.value(QStringLiteral("upperHeight")).toDouble()};
    }
};

// What the store logged about settings it could not read.
QStringList& settingsWarnings()
{
    static QStringList warnings;
    return warnings;
}

void keepSettingsWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && context.category && QByteArray(context.category) == "tarnwick.settings")
        settingsWarnings() << message;
}

// The folder of the shared settings file, and the starts: one that leaves a layout, one that
// finds it.
const QString LeaveLayout = QStringLiteral("leave");
const QString FindLayout = QStringLiteral("find");

QString settingsFile(const QString& folder)
{
    return folder + QStringLiteral("/settings.ini");
}
QString proportionsFile(const QString& folder)
{
    return folder + QStringLiteral("/left.ini");
}

} // namespace

TEST(LayoutLocales, TheLayoutTheUserLeftComesBackInAnotherLocale)
{
    // A layout left by this version in one locale and found in another.
    const struct {
        const char* left;
        const char* found;
    } starts[] = {
        {"C.UTF-8", "de_DE.UTF-8"},
        {"de_DE.UTF-8", "C.UTF-8"},
        {"en_GB.UTF-8", "de_DE.UTF-8"},
        {"de_DE.UTF-8", "en_US.UTF-8"},
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(std::string(s.left) + " then " + s.found);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        EXPECT_EQ(TestLocales::runIn(QString::fromLatin1(s.left), QStringLiteral("LayoutLocalesChild.Start"),
                                     LeaveLayout + u'|' + folder.path()),
                  0);
        ASSERT_TRUE(QFile::exists(proportionsFile(folder.path())));
        // The file holds the proportions in the one form of every locale: a point before the
        // decimals.
        QFile file(settingsFile(folder.path()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (const char* key : {"SXpc1", "MainWindowTreeShare", "MainWindowUpperShare"}) {
            const QRegularExpressionMatch stored =
                QRegularExpression(QStringLiteral("^%1=(.*)$").arg(QLatin1String(key)),
                                   QRegularExpression::MultilineOption)
                    .match(text);
            ASSERT_TRUE(stored.hasMatch()) << key << " in " << text.toStdString();
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"))
                            .match(stored.captured(1).trimmed())
                            .hasMatch())
                << key << "=" << stored.captured(1).toStdString();
        }
        EXPECT_EQ(TestLocales::runIn(QString::fromLatin1(s.found), QStringLiteral("LayoutLocalesChild.Start"),
                                     FindLayout + u'|' + folder.path()),
                  0);
    }
}

TEST(LayoutLocales, TheDecimalCommasOfAnEarlierVersionStillRead)
{
    // An earlier version, run in German, wrote the proportions with a decimal comma.
    for (const char* found : TestLocales::DateLocales) {
        SCOPED_TRACE(found);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QFile file(settingsFile(folder.path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "[Main]\nSXpc1=\"62,5\"\n\n[Layout2]\nMainWindowTreeShare=\"0,3\"\nMainWindowUpperShare=\"0,625\"\n\n"
            "[PreferencesNew]\nTipOfTheDayAtStart=0\n");
        file.close();
        Proportions{62.5, 0.3, 0.625}.save(proportionsFile(folder.path()));
        EXPECT_EQ(TestLocales::runIn(QString::fromLatin1(found), QStringLiteral("LayoutLocalesChild.Start"),
                                     FindLayout + u'|' + folder.path()),
                  0);
    }
}

namespace {

class LayoutLocalesChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (ChildTest::childArgument().isEmpty())
            GTEST_SKIP() << "runs as a child of LayoutLocales";
        ASSERT_TRUE(TestLocales::runningIn(qEnvironmentVariable("LC_ALL")));
        start = ChildTest::childArgument().section(u'|', 0, 0);
        folder = ChildTest::childArgument().section(u'|', 1);
        program = std::make_unique<AssembledProgram>();
        // The settings of the user, shared by the starts.
        SettingsStore::setFilePath(settingsFile(folder));
        UserSettings::Pref::TipOfTheDayAtStart.write(false);
        previousHandler = qInstallMessageHandler(keepSettingsWarnings);
    }
    void TearDown() override
    {
        if (!program)
            return;
        qInstallMessageHandler(previousHandler);
        program.reset();
    }

    QString start;
    QString folder;
    std::unique_ptr<AssembledProgram> program;
    QtMessageHandler previousHandler = nullptr;
};

} // namespace

TEST_F(LayoutLocalesChild, Start)
{
    QPointer<MainWindow> w = program->startShown();
    ASSERT_TRUE(w);
    QTest::qWait(50);
    if (start == LeaveLayout) {
        // The folder tree dragged to about three fifths of the disk contents, the divider below
        // the upper panes down and the one beside the tree to the right.
        QSplitter* splitter = w->findChild<QSplitter*>(QStringLiteral("pbResize"));
        QSplitterHandle* handle = splitter->handle(1);
        const QPoint grip = handle->rect().center();
        MouseDrags::dragThroughWindow(handle, grip,
                                      grip + QPoint(splitter->width() * 3 / 5 - handle->geometry().center().x(), 0));
        const QRect t = w->pane(1)->geometry();
        const QPoint below(t.center().x(), (t.bottom() + w->pane(3)->geometry().top()) / 2);
        MouseDrags::dragThroughWindow(w, below, below + QPoint(0, 50));
        const QPoint beside((t.right() + w->pane(2)->geometry().left()) / 2, t.center().y());
        MouseDrags::dragThroughWindow(w, beside, beside + QPoint(70, 0));
        const Proportions left = Proportions::of(*w);
        ASSERT_NEAR(left.folderTree, 60, 3);
        left.save(proportionsFile(folder));
        UserActions::chooseFromMenus(w, {cmd(CommandId::FileMenu), qint32(CommandId::FileExit)});
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }));
    } else {
        const Proportions left = Proportions::load(proportionsFile(folder));
        const Proportions found = Proportions::of(*w);
        EXPECT_NEAR(found.folderTree, left.folderTree, 1.5);
        EXPECT_NEAR(found.treeWidth, left.treeWidth, 0.02);
        EXPECT_NEAR(found.upperHeight, left.upperHeight, 0.02);
    }
    EXPECT_TRUE(settingsWarnings().isEmpty()) << settingsWarnings().join(u'\n').toStdString();
}
