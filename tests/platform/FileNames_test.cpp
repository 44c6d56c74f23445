// Names as the file system keeps them, through text and through a catalog file and back: the
// exact bytes return, whatever they are.

#include "platform/Database.h"
#include "platform/FileNames.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    QByteArray bytes;
};

// Bytes next to what a careless decoder would pair them with or swallow.
const std::vector<Case> Cases = {
    {"plain UTF-8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5.mp3"},
    {"Latin-1", "\xff\xfe-latin1-\xe9t\xe9.txt"},
    {"a lone continuation byte", "a\x80z"},
    {"a sequence cut short", "\xe2\x82"},
    {"an overlong slash", "\xc0\xaf"},
    {"an encoded surrogate", "\xed\xa0\x80\xed\xb0\x80"},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80"},
    // U+10080 is the pair D800 DC80, whose second half looks like the escape of 0x80.
    {"a pair whose low half looks like an escape", "\xf0\x90\x82\x80\x80"},
    {"the replacement character itself", "\xef\xbf\xbd"},
};

TEST(FileNames, EveryByteStringComesBackFromTextAndFromTheCatalog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Database db = Database::create(dir.filePath(QStringLiteral("names.tnwc")));
    db.execute(QStringLiteral("CREATE TABLE Names (Name TEXT)"));
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.what);
        const QString text = FileNames::decode(c.bytes);
        EXPECT_EQ(FileNames::encode(text), c.bytes);
        // Valid UTF-8 is plain text.
        if (QString::fromUtf8(c.bytes).toUtf8() == c.bytes) {
            EXPECT_EQ(text, QString::fromUtf8(c.bytes));
        }

        db.execute(QStringLiteral("DELETE FROM Names"));
        db.execute(QStringLiteral("INSERT INTO Names (Name) VALUES (?)"), {text});
        EXPECT_EQ(db.lookup(QStringLiteral("SELECT CAST(Name AS BLOB) FROM Names")).toByteArray(), c.bytes);
        EXPECT_EQ(db.lookup(QStringLiteral("SELECT Name FROM Names")).toString(), text);
    }
}

} // namespace
