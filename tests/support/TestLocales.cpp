#include "support/TestLocales.h"

#include "support/ChildTest.h"

#include <QLocale>

#include <clocale>
#include <locale.h>

namespace TestLocales {

::testing::AssertionResult installed(const QString& locale)
{
    const locale_t l = newlocale(LC_ALL_MASK, locale.toLatin1().constData(), locale_t(nullptr));
    if (l == locale_t(nullptr)) {
        return ::testing::AssertionFailure()
               << "the locale " << locale.toStdString()
               << " is not installed on this machine; scripts/setup-debian.sh generates it";
    }
    freelocale(l);
    return ::testing::AssertionSuccess();
}

int runIn(const QString& locale, const QString& testName, const QString& argument, const QStringList& environment,
          int timeoutMs)
{
    const ::testing::AssertionResult there = installed(locale);
    if (!there) {
        ADD_FAILURE() << there.message();
        return -1;
    }
    QStringList variables{QStringLiteral("LC_ALL=") + locale, QStringLiteral("LANG=") + locale,
                          QStringLiteral("LANGUAGE=") + locale.section(u'.', 0, 0)};
    variables << environment;
    return ChildTest::run(testName, argument, variables, timeoutMs);
}

void runInEach(const QString& testName)
{
    for (const char* locale : DateLocales) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(runIn(QString::fromLatin1(locale), testName, QString::fromLatin1(locale)), 0);
    }
}

::testing::AssertionResult runningIn(const QString& locale)
{
    const QString expected = locale.section(u'.', 0, 0);
    const QString name = QLocale::system().name();
    if (name == expected || (expected == u"C" && QLocale::system().language() == QLocale::C))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the program runs in " << name.toStdString() << ", not in "
                                         << locale.toStdString();
}

} // namespace TestLocales
