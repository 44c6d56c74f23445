// The main window's commands are named by CommandId everywhere: a command's number is written
// only in the one table, state/CommandNumbers.h. The check reads the sources under src/ and
// tests/ and fails on a number of the table where code or a test names a command: a case
// label, an argument of a command call, or a comparison with a command variable.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

const QString TableFile = QStringLiteral("src/state/CommandNumbers.h");

// Comments, string and character literals blanked, line breaks kept: a number there names
// nothing, and a found number keeps its line.
QString codeOnly(const QString& text)
{
    QString out = text;
    enum { Code, Line, Block, String, Char } state = Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (state) {
        case Code:
            if (c == u'/' && next == u'/')
                state = Line;
            else if (c == u'/' && next == u'*')
                state = Block;
            else if (c == u'"')
                state = String;
            else if (c == u'\'' && !(i > 0 && out[i - 1].isLetterOrNumber()))
                state = Char;
            else
                continue;
            break;
        case Line:
            if (c == u'\n') {
                state = Code;
                continue;
            }
            break;
        case Block:
            if (c == u'*' && next == u'/') {
                out[i] = u' ';
                out[++i] = u' ';
                state = Code;
                continue;
            }
            break;
        case String:
        case Char:
            if (c == u'\\') {
                out[i] = u' ';
                if (i + 1 < out.size() && out[i + 1] != u'\n')
                    out[++i] = u' ';
                continue;
            }
            if ((state == String && c == u'"') || (state == Char && c == u'\'')) {
                state = Code;
                continue;
            }
            break;
        }
        if (c != u'\n')
            out[i] = u' ';
    }
    return out;
}

// The numbers of the table: each named number, and every number between a ...First and its
// ...Last (the column commands counted from the first). The recent catalogs' 1 to 20 are left
// out: those small numbers stand for much else.
QSet<qint64> tableNumbers(const QString& table)
{
    QSet<qint64> numbers;
    QHash<QString, qint64> named;
    static const QRegularExpression entry(QStringLiteral("\\b(\\w+)\\s*=\\s*(\\d+)\\s*,"));
    for (auto m = entry.globalMatch(codeOnly(table)); m.hasNext();) {
        const auto match = m.next();
        named.insert(match.captured(1), match.captured(2).toLongLong());
    }
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        numbers.insert(it.value());
        if (it.key().endsWith(QLatin1String("First"))) {
            const QString last = it.key().chopped(5) + QStringLiteral("Last");
            for (qint64 n = it.value(); named.contains(last) && n <= named.value(last); ++n)
                numbers.insert(n);
        }
    }
    for (auto it = numbers.begin(); it != numbers.end();)
        it = *it < 100 ? numbers.erase(it) : std::next(it);
    return numbers;
}

// The text between the parenthesis at open and the one that closes it.
QString argumentsAt(const QString& code, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        if (code[i] == u'(')
            ++depth;
        else if (code[i] == u')' && --depth == 0)
            return code.mid(open + 1, i - open - 1);
    }
    return code.mid(open + 1);
}

// Where a number of the table names a command in one source text: "line: what", one a find.
QStringList rawCommandNumbers(const QString& text, const QSet<qint64>& numbers)
{
    const QString code = codeOnly(text);
    QList<std::pair<qsizetype, QString>> found;
    static const QRegularExpression literal(QStringLiteral("(?<![\\w.])(\\d+)(?![\\w.])"));
    const auto addNumbers = [&](const QString& part, qsizetype at, const QString& where) {
        for (auto m = literal.globalMatch(part); m.hasNext();) {
            const auto match = m.next();
            if (numbers.contains(match.captured(1).toLongLong()))
                found.append({at + match.capturedStart(1), match.captured(1) + QStringLiteral(" in ") + where});
        }
    };
    // A case label.
    static const QRegularExpression caseLabel(QStringLiteral("\\bcase\\s+(\\d+)\\s*:"));
    for (auto m = caseLabel.globalMatch(code); m.hasNext();) {
        const auto match = m.next();
        addNumbers(match.captured(1), match.capturedStart(1), QStringLiteral("a case label"));
    }
    // An argument of a call that takes commands.
    static const QRegularExpression call(QStringLiteral(
        "\\b(executeCommand|runCommand|commandAction|commandMenu|commandChecked|commandParameter|commandIcon|"
        "setCommandEnabled|setCommandChecked|setCommandVisible|setCommandCaption|setRecentCatalogCommand|"
        "FindCommand|HiddenWhenBuilt|IsToolbarCommand|GroupChange|toolbarTreeMode|toolbarDriveType|GetNewTabKey|"
        "chooseFromMenus|choosePopupItems|chooseFromTrayMenu|showNode|addCommand|setData|add|literal|enabled|"
        "checked|visible|parameter|setEnabled|setChecked|setVisible)\\s*\\("));
    for (auto m = call.globalMatch(code); m.hasNext();) {
        const auto match = m.next();
        const qsizetype open = match.capturedEnd() - 1;
        addNumbers(argumentsAt(code, open), open + 1, match.captured(1) + QStringLiteral("()"));
    }
    // A comparison with, or a sum of, a variable that holds a command.
    static const QRegularExpression compared(QStringLiteral(
        "\\b(?:id|command|commandId|itemId|ButtonID|buttonId)\\s*(?:==|!=|<=|>=|<|>|\\+|-)\\s*(\\d+)\\b|"
        "\\b(\\d+)\\s*(?:==|!=|<=|>=|<|>|\\+|-)\\s*(?:id|command|commandId|itemId|ButtonID|buttonId)\\b"));
    for (auto m = compared.globalMatch(code); m.hasNext();) {
        const auto match = m.next();
        const int group = match.capturedStart(1) >= 0 ? 1 : 2;
        addNumbers(match.captured(group), match.capturedStart(group), QStringLiteral("a command comparison"));
    }
    // A list of commands that a loop goes through.
    static const QRegularExpression loop(
        QStringLiteral("\\b(?:qint32|int)\\s+(?:id|command|menu)\\s*:\\s*(\\{[^}]*\\})"));
    for (auto m = loop.globalMatch(code); m.hasNext();) {
        const auto match = m.next();
        addNumbers(match.captured(1), match.capturedStart(1), QStringLiteral("a list of commands"));
    }
    std::sort(found.begin(), found.end());
    QStringList lines;
    for (const auto& [at, what] : found) {
        const QString line = QString::number(code.left(at).count(u'\n') + 1) + QStringLiteral(": ") + what;
        if (lines.isEmpty() || lines.last() != line)
            lines << line;
    }
    return lines;
}

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QSet<qint64> theTable()
{
    return tableNumbers(readText(QDir(QStringLiteral(TARNWICK_TEST_DATA "/..")).filePath(TableFile)));
}

} // namespace

TEST(CommandNumbers, NoSourceWritesTheNumberOfACommand)
{
    const QDir root(QStringLiteral(TARNWICK_TEST_DATA "/.."));
    const QSet<qint64> numbers = theTable();
    ASSERT_GT(numbers.size(), 150) << "the table was not read";
    QStringList bad;
    for (const QString& folder : {QStringLiteral("src"), QStringLiteral("tests")}) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = root.relativeFilePath(path);
            if (name == TableFile)
                continue;
            for (const QString& line : rawCommandNumbers(readText(path), numbers))
                bad << name + u':' + line;
        }
    }
    EXPECT_TRUE(bad.isEmpty()) << "Name these commands by CommandId (src/state/CommandNumbers.h):\n"
                               << bad.join(u'\n').toStdString();
}

TEST(CommandNumbers, TheCheckFindsEachKindOfRawNumber)
{
    const QSet<qint64> numbers = theTable();
    const struct {
        const char* text;
        QStringList found;
    } cases[] = {
        {"w->executeCommand(304);", {"1: 304 in executeCommand()"}},
        {"switch (id) {\ncase 10018:\n    break;\n}", {"2: 10018 in a case label"}},
        {"if (id == 10423)\n    go();", {"1: 10423 in a command comparison"}},
        {"setPaneShown(id - 516, on);", {"1: 516 in a command comparison"}},
        {"frame->setCommandEnabled(10412, !ReadOnlyMode);", {"1: 10412 in setCommandEnabled()"}},
        {"UserActions::chooseFromMenus(w, {399, 304});",
         {"1: 399 in chooseFromMenus()", "1: 304 in chooseFromMenus()"}},
        {"for (const qint32 id : {303, 10215})\n    check(id);",
         {"1: 303 in a list of commands", "1: 10215 in a list of commands"}},
        {"a.setChecked(10102, true);", {"1: 10102 in setChecked()"}},
        // Named, in a comment or a string, or a number that is no command: nothing to find.
        {"w->executeCommand(cmd(CommandId::DiskProperties));", {}},
        {"// executeCommand(304)\n/* case 304: */", {}},
        {"QStringLiteral(\"case 304:\"); w->resize(300, 200); qWaitFor(done, 10000);", {}},
        {"executeCommand(cmd(CommandId::RecentFirst) + 1); x = 304.5;", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rawCommandNumbers(QString::fromLatin1(c.text), numbers), c.found) << c.text;
}
