// Icons and type names of entries: found by the extension alone, one picture per key.

#include "base/ErrorHandling.h"
#include "lists/FileIconCache.h"
#include "lists/Lists.h"

#include <gtest/gtest.h>

namespace {

class FileIconsTest : public ::testing::Test {
protected:
    void SetUp() override { FileIconCache::instance().reset(); }
    void TearDown() override { FileIconCache::instance().reset(); }

    static QString typeOf(const QString& name, qint32 isFolder = 0)
    {
        qint32 index = -1;
        QString type;
        Lists::GetFileIconType(name, isFolder, index, type);
        return type;
    }
    static qint32 indexOf(const QString& name, qint32 isFolder = 0)
    {
        qint32 index = 0;
        QString type;
        Lists::GetFileIconType(name, isFolder, index, type);
        return index;
    }
    static int count() { return FileIconCache::instance().count(); }
};

TEST_F(FileIconsTest, TypeNamesComeFromTheExtension)
{
    const struct {
        const char* name;
        const char* type;
    } cases[] = {
        {"notes.txt", "plain text document"},
        {"archive.2009.TXT", "plain text document"}, // the part after the last point, any case
        {"holiday.mkv", "Matroska video"},
        {"data.xyz", "XYZ File"},                   // unknown to the desktop
        {"README", "File"},                         // no point
        {"w.cda", "CDA File"},                      // every audio track
        {"/etc/passwd.txt", "plain text document"}, // nothing is read from the disk
    };
    for (const auto& c : cases)
        EXPECT_EQ(typeOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.type)) << c.name;
    EXPECT_EQ(typeOf(QStringLiteral("anything.txt"), 1), QStringLiteral("File Folder"));
    EXPECT_EQ(Lists::GetFileTypeName(QStringLiteral("x.xyz")), QString());
}

TEST_F(FileIconsTest, EachKeyGetsOnePictureAtTheEnd)
{
    ASSERT_EQ(count(), FileIconCache::FixedImages);
    EXPECT_EQ(FileIconCache::instance().key(1), QStringLiteral(".folder."));
    // A folder takes the folder picture and adds nothing.
    EXPECT_EQ(indexOf(QStringLiteral("Photos"), 1), FileIconCache::FolderIndex);
    EXPECT_EQ(count(), FileIconCache::FixedImages);

    const qint32 jpg = indexOf(QStringLiteral("a.jpg"));
    EXPECT_EQ(jpg, FileIconCache::FixedImages + 1);
    EXPECT_EQ(FileIconCache::instance().key(jpg), QStringLiteral("..jpg"));
    // Letter case makes another key; a second entry of a known extension adds nothing.
    const qint32 upper = indexOf(QStringLiteral("B.JPG"));
    EXPECT_EQ(upper, jpg + 1);
    EXPECT_EQ(indexOf(QStringLiteral("c.jpg")), jpg);
    EXPECT_EQ(indexOf(QStringLiteral("noext")), jpg + 2);
    EXPECT_EQ(FileIconCache::instance().key(jpg + 2), QStringLiteral("."));
    EXPECT_EQ(count(), FileIconCache::FixedImages + 3);
    // Both cases are typed by the desktop all the same.
    EXPECT_EQ(typeOf(QStringLiteral("B.JPG")), typeOf(QStringLiteral("a.jpg")));

    // Asking for the type alone leaves the cache as it was.
    EXPECT_EQ(typeOf(QStringLiteral("new.pdf")), QStringLiteral("PDF document"));
    EXPECT_EQ(count(), FileIconCache::FixedImages + 3);
}

TEST_F(FileIconsTest, AddGetIconToImageListHandsBackTheKey)
{
    QString name = QStringLiteral(".txt");
    const qint32 index = Lists::AddGetIconToImageList(name);
    EXPECT_EQ(name, QStringLiteral("..txt"));
    EXPECT_EQ(FileIconCache::instance().find(name), index);
    EXPECT_EQ(FileIconCache::instance().find(QStringLiteral(".pdf")), 0);
    // A key that merely looks like a fixed picture's is an entry's own: no fixed key begins
    // with a point but the folder's.
    QString folder = QStringLiteral("FOLDER");
    EXPECT_GT(Lists::AddGetIconToImageList(folder), FileIconCache::FixedImages);
}

} // namespace
