// A catalog file held while the program replaces it: another process can neither read nor
// write it until the hold ends, also while the hold's own copies of it are made, and can again
// afterwards.

#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/FileHold.h"
#include "platform/FileReplace.h"
#include "support/ChildTest.h"
#include "support/TestCatalog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// What the child found: the catalog read (0), or kept from it by a lock (1).
constexpr int Read = 0;
constexpr int KeptOut = 1;

// Runs in a second process: reads the catalog named by the argument, waiting a moment for a
// lock, and writes to it when it could read it.
TEST(FileHoldChild, ReadsAndWrites)
{
    const QString file = ChildTest::childArgument();
    if (file.isEmpty())
        GTEST_SKIP() << "runs only as the second process of FileHold tests";
    Database::setDefaultBusyTimeout(100);
    const qint32 read = TestCatalog::errorNumber([&] {
        Database db = Database::open(file, OpenMode::ReadWrite);
        db.execute(QStringLiteral("UPDATE CDs SET FolderName = 'Child' WHERE IDCD = 1"));
    });
    std::_Exit(read == 0 ? Read : DbError::isLocked(read) ? KeptOut : 2);
}

int childOn(const QString& file)
{
    return ChildTest::run(QStringLiteral("FileHoldChild.ReadsAndWrites"), file);
}

TEST(FileHold, AnotherProcessIsKeptOutWhileTheHoldCopiesTheFileAndComesInAfterwards)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cat.tnwc"));
    {
        Database db = TestCatalog::create(file);
        TestCatalog::addDisks(db, 1, 2, 10);
    }
    ASSERT_EQ(childOn(file), Read);
    {
        const FileHold hold(file, nullptr);
        EXPECT_EQ(childOn(file), KeptOut);
        // A copy of the file and a compacted copy, both made through the hold.
        FileReplace::copyIntoPlace(hold.descriptor(), file, dir.filePath(QStringLiteral("copy.tnwc")),
                                   FileReplace::Existing::Keep);
        hold.database().vacuumInto(dir.filePath(QStringLiteral("compacted.tnwc")));
        EXPECT_EQ(childOn(file), KeptOut);
        EXPECT_EQ(TestCatalog::bytes(dir.filePath(QStringLiteral("copy.tnwc"))), TestCatalog::bytes(file));
    }
    EXPECT_EQ(childOn(file), Read);
    Database db = Database::open(file, OpenMode::ReadOnly);
    EXPECT_EQ(db.lookup(QStringLiteral("SELECT FolderName FROM CDs WHERE IDCD = 1")).toString(),
              QStringLiteral("Child"));
    Database compacted = Database::open(dir.filePath(QStringLiteral("compacted.tnwc")), OpenMode::ReadOnly);
    EXPECT_EQ(compacted.lookup(QStringLiteral("SELECT count(*) FROM CDs")).toLongLong(), 2);
}

TEST(FileHold, AFileThatIsNoCatalogOrIsMissingIsNotHeld)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.tnwc"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_EQ(TestCatalog::errorNumber([&] { const FileHold hold(text, nullptr); }), DbError::NotACatalog);
    EXPECT_EQ(TestCatalog::bytes(text), QByteArray(4096, 'x'));
    EXPECT_EQ(
        TestCatalog::errorNumber([&] { const FileHold hold(dir.filePath(QStringLiteral("none.tnwc")), nullptr); }),
        DbError::FileNotFound);
}

} // namespace
