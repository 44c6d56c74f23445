// The interface texts: every text after filling, compared with a table, and the order of
// the two filling steps.

#include "base/AppInfo.h"
#include "base/InterfaceTexts.h"
#include "core/EnglishTexts.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

QHash<QString, QString*> allTexts()
{
    QHash<QString, QString*> map;
#define TARNWICK_TEXT_ENTRY(name) map.insert(QStringLiteral(#name), &name);
    TARNWICK_INTERFACE_TEXTS(TARNWICK_TEXT_ENTRY)
#undef TARNWICK_TEXT_ENTRY
    return map;
}

void clearAll()
{
    for (QString* t : allTexts())
        t->clear();
}

QString unescape(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar c = s[++i];
            out += c == u'r' ? QChar(u'\r') : c == u'n' ? QChar(u'\n') : c;
        } else {
            out += s[i];
        }
    }
    return out.replace(QStringLiteral("{support-email}"), AppInfo::supportEmail());
}

// identifier -> expected text
QList<QPair<QString, QString>> expectedTexts()
{
    QFile f(QStringLiteral(TARNWICK_TEST_DATA "/core/data/interface_texts.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QList<QPair<QString, QString>> out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        const QString quoted = line.mid(tab + 1);
        EXPECT_TRUE(quoted.startsWith(u'"') && quoted.endsWith(u'"')) << line.toStdString();
        out.append({line.left(tab), unescape(quoted.mid(1, quoted.size() - 2))});
    }
    return out;
}

class InterfaceTexts : public ::testing::Test {
protected:
    void TearDown() override
    {
        EnglishTexts::lngEng();
        EnglishTexts::lngEng2();
    }
};

TEST_F(InterfaceTexts, EveryTextMatchesTheTable)
{
    clearAll();
    EnglishTexts::lngEng();
    EnglishTexts::lngEng2();

    const QHash<QString, QString*> texts = allTexts();
    const auto expected = expectedTexts();
    ASSERT_FALSE(expected.isEmpty());
    QSet<QString> listed;
    for (const auto& [name, text] : expected) {
        listed.insert(name);
        ASSERT_TRUE(texts.contains(name)) << name.toStdString() << " is not a text of the program";
        EXPECT_EQ(texts[name]->toStdString(), text.toStdString()) << name.toStdString();
    }
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        EXPECT_TRUE(listed.contains(it.key())) << it.key().toStdString() << " is missing from the table";
}

TEST_F(InterfaceTexts, TextsAreEmptyUntilFilledAndCopiesComeFromTheSecondStep)
{
    clearAll();
    EXPECT_TRUE(lngOK.isEmpty());
    EXPECT_TRUE(lngAppTitle.isEmpty());

    EnglishTexts::lngEng();
    EXPECT_EQ(lngOK, QStringLiteral("OK"));
    EXPECT_EQ(lngDatabaseSizePrefix, QStringLiteral("Database size:"));
    // Copies, forms and the literals of the second step are still empty.
    for (const QString* t : {&lngDiskUpper, &lngArrangeByName, &lngSizeTypeBytes, &lngDatabaseSizeLabel,
                             &lngFreeSpacePrefix, &lngAppTitle, &lngReportHtmlTitle, &lngModified})
        EXPECT_TRUE(t->isEmpty());

    EnglishTexts::lngEng2();
    EXPECT_EQ(lngDatabaseSizeLabel, QStringLiteral("Database size:"));
    EXPECT_EQ(lngDatabaseSizePrefix, QStringLiteral("Database size: "));
    EXPECT_EQ(lngFreeSpaceLabel, QStringLiteral("Free space:"));
    EXPECT_EQ(lngFreeSpacePrefix, QStringLiteral("Free space: "));
    EXPECT_EQ(lngBytes, QStringLiteral("bytes"));
    EXPECT_EQ(lngSizeTypeBytes, QStringLiteral("Bytes"));
    EXPECT_EQ(lngSizeUnitBytes, QStringLiteral("Bytes"));
    EXPECT_TRUE(lngReportHtmlTitle.isEmpty());
    EXPECT_EQ(lngMoveDatabaseTo.size(), 17);
    EXPECT_EQ(lngMoveDatabaseTo.back(), QChar(0x2026));
    EXPECT_EQ(lngAppTitle, QStringLiteral("Tarnwick Deluxe"));
}

} // namespace
