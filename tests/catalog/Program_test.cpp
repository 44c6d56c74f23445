// The catalog path taken from the command line.

#include "catalog/Program.h"

#include <gtest/gtest.h>

// Checks that the first argument is skipped, the others are joined with single spaces, and double
// quotes are dropped wherever they stand.
TEST(CommandLinePath, ArgumentsJoinedWithoutDoubleQuotes)
{
    struct Case {
        QStringList args;
        QString path;
    };
    // In the third case a quoted path split at its space becomes one path again.
    const Case cases[] = {
        {{QStringLiteral("tarnwick")}, QString()},
        {{QStringLiteral("tarnwick"), QStringLiteral("/tmp/some dir/x.tnwc")}, QStringLiteral("/tmp/some dir/x.tnwc")},
        {{QStringLiteral("tarnwick"), QStringLiteral("\"/tmp/some"), QStringLiteral("dir/x.tnwc\"")},
         QStringLiteral("/tmp/some dir/x.tnwc")},
        {{QStringLiteral("tarnwick"), QStringLiteral("a\"b\".tnwc")}, QStringLiteral("ab.tnwc")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Program::commandLinePath(c.args), c.path) << c.args.join(u'|').toStdString();
}
