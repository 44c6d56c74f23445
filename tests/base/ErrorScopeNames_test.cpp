// Each error scope's report name is the function it sits in: a report's call stack then leads
// to the code that failed. The rule, for the report name before its "(":
// - its last part is the name of the function the scope sits in; a scope inside a lambda sits
//   in the function that holds the lambda (a handler of its own is a member function named by
//   what it does, and its lambda only calls it);
// - the parts before it, joined by points, name where that function belongs: its class or a
//   namespace around it, or several of them in their order ("Lists.ColumnLayout");
// - a name that comes in as a parameter ("reportName", "handler") is checked where it is
//   written, at each call, against the function that calls;
// - a name that differs for a reason is a row of ReportNameExceptions below, with the reason; a
//   row that fits no name any more is a fault too.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <vector>

namespace {

// One row: function is the function, qualified as far as needed ("MainWindow::StartupTip", "done"
// for every done), or every function of a class or namespace ("CatalogSearch::*"); name is the
// report name before its "(" ("Tips.StartupTip"), or the module that such functions report under,
// each with its own name ("SearchWindow.*"), or the name that they report under in their own
// class ("unloadWindow").
struct ReportNameException {
    // Compared part by part from the right-hand end, so "done" fits SearchWindow::done and
    // ScanDialog::done alike, while a longer path narrows the row to one class or namespace.
    const char* function;
    const char* name;
    // Not read by the check. It tells whoever edits the table why the row may stay.
    const char* reason;
};

// The reasons.
constexpr const char* ScopeWindowsOwn =
    "a window's procedures, kept in logic without widgets so that they run without the window: a report names them "
    "as the window's, where the user met them, as it always has";
constexpr const char* ScopeWindowEvent =
    "a window's load, unload or Cancel reports under one name in every window, whichever of Qt's functions runs it";
constexpr const char* ScopeKeptName =
    "a procedure's name from before it moved into this function, as reports have always given it";
constexpr const char* ScopeTwoProcedures = "one function does the work of two procedures; each keeps its own name";

// The report names that differ from their functions on purpose.
const ReportNameException ReportNameExceptions[] = {
    {"AccessModeCommands::*", "MainWindow.*", ScopeWindowsOwn},
    {"DiskFolders::DiskContents::*", "MainWindow.*", ScopeWindowsOwn},
    {"DiskContentsPane::*", "MainWindow.*", ScopeWindowsOwn},
    {"DiskListPane::*", "MainWindow.*", ScopeWindowsOwn},
    {"FileMenuCommands::*", "MainWindow.*", ScopeWindowsOwn},
    {"PropertiesOpeners::*", "MainWindow.*", ScopeWindowsOwn},
    {"TreeDrag::*", "MainWindow.*", ScopeWindowsOwn},
    {"TreePane::*", "MainWindow.*", ScopeWindowsOwn},
    {"ViewSwitch::*", "MainWindow.*", ScopeWindowsOwn},
    {"CatalogSearch::*", "SearchWindow.*", ScopeWindowsOwn},
    {"ItemProperties::*", "PropertiesDialog.*", ScopeWindowsOwn},
    {"LoanPage::*", "PropertiesDialog.*", ScopeWindowsOwn},
    {"Reports::*", "ReportWizard.*", ScopeWindowsOwn},
    {"DiskPickerPanel::*", "ScanDialog.*", ScopeWindowsOwn},
    {"ScanPresets::*", "ScanOptionsDialog.*", ScopeWindowsOwn},
    {"NodePaths::DiskMigration", "MainWindow.DiskMigration", ScopeWindowsOwn},
    {"Scanner::AnalysePath", "ScanDialog.AnalysePath", ScopeWindowsOwn},
    {"ScanPresets::OptionState::load", "ScanOptionsDialog.GetScanOptions", ScopeWindowsOwn},
    {"ScanPresets::OptionState::save", "ScanOptionsDialog.SaveScanOptions", ScopeWindowsOwn},
    // The disk browser's Properties of a folder, which DiskContents serves for both windows.
    {"DiskFolders::DiskContents::TreeProperties", "DiskBrowserWindow.TreeProperties", ScopeWindowsOwn},

    {"done", "unloadWindow", ScopeWindowEvent},
    {"MainWindow::closeEvent", "unloadWindow", ScopeWindowEvent},
    {"ScanDialog::finishClose", "unloadWindow", ScopeWindowEvent},
    {"PaneClosedNotice::showEvent", "loadWindow", ScopeWindowEvent},
    {"OptionsDialog::reject", "cancelDialog", ScopeWindowEvent},

    {"MainWindow::RORestrictions", "Common.RORestrictions", ScopeKeptName},
    {"MainWindow::MenuNoBorrow", "Common.MenuNoBorrow", ScopeKeptName},
    {"MainWindow::StartupTip", "Tips.StartupTip", ScopeKeptName},
    {"Reports::FillReportList", "Lists.FillReportList", ScopeKeptName},
    {"SearchWindow::buildResultMenu", "SearchWindow.PopupSearch", ScopeKeptName},
    {"ItemProperties::fillChooser", "PropertiesDialog.FillCatCombo", ScopeTwoProcedures},
    {"ItemProperties::fillChooser", "PropertiesDialog.FillBoxCombo", ScopeTwoProcedures},
    {"ReportWizard::moveColumn", "ReportWizard.moveDiskColumn", ScopeTwoProcedures},
    {"ReportWizard::moveColumn", "ReportWizard.moveFileColumn", ScopeTwoProcedures},
};

// --- Reading the sources ---

struct ScopeToken {
    // Only Ident and Punct tokens can match in ScopeBraceReader::is, so a brace inside a text or a
    // character is not taken for code. Stringized is kept apart from Ident because it counts as
    // part of a report name, and Other holds numbers and character literals.
    enum Kind { Ident, Punct, Text, Stringized, Other };
    Kind kind;
    QString text;
    // The line on which the token starts, also for a raw text that runs over several lines. Faults
    // are reported with it.
    int line;
};

bool scopeIdentStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool scopeIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The tokens of a source: comments dropped, literals as one token each (a text's contents
// without its quotes), preprocessor lines skipped but for a macro that declares a scope, whose
// body is read as code ("#p" of its parameter p as a text that stands for p).
class ScopeLexer {
public:
    explicit ScopeLexer(const QString& source)
        : s(source)
    {
    }

    // Spaces leave lineStart as it is, so an indented # still opens a directive, while one after
    // other code on the line does not. The token list is moved out at the end, so a lexer is good
    // for one run.
    std::vector<ScopeToken> run()
    {
        bool lineStart = true;
        while (i < s.size()) {
            const QChar c = s[i];
            if (c == u'\n') {
                ++line;
                ++i;
                lineStart = true;
                continue;
            }
            if (c.isSpace()) {
                ++i;
                continue;
            }
            if (c == u'#' && lineStart) {
                directive();
                continue;
            }
            lineStart = false;
            token(false);
        }
        return std::move(out);
    }

private:
    // QString::mid cuts off at the end of the source, so asking for two or three characters near
    // the end compares unequal and does not read past it.
    bool at(const char* text) const { return s.mid(i, qsizetype(qstrlen(text))) == QLatin1String(text); }

    void add(ScopeToken::Kind kind, const QString& text, int tokenLine) { out.push_back({kind, text, tokenLine}); }

    // One token at i (inMacro: a line's end ends the macro).
    void token(bool inMacro)
    {
        // Comments are tried first, then literals, then identifiers. With this order a quote or
        // brace in a comment yields no token, and the R of R"x(...)x" is not split off as an
        // identifier.
        const QChar c = s[i];
        if (at("//")) {
            while (i < s.size() && s[i] != u'\n')
                ++i;
            return;
        }
        if (at("/*")) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? s.size() : end + 2;
            line += int(s.mid(i, stop - i).count(u'\n'));
            i = stop;
            return;
        }
        // A literal, with its prefix (u8"", R"x()x").
        const bool mayStartLiteral =
            c == u'"' || c == u'\'' ||
            ((c == u'u' || c == u'U' || c == u'L' || c == u'R') && (i == 0 || !scopeIdentChar(s[i - 1])));
        // The \G ties the match to i; without it the search would run on to some later quote.
        // Group 2 tells a raw text and group 3 gives the quote. A word such as Rows begins with a
        // prefix letter but has no quote after it, so it does not match and is read as an
        // identifier.
        static const QRegularExpression literalStart(QStringLiteral("\\G(u8|u|U|L)?(R?)([\"'])"));
        const QRegularExpressionMatch m = mayStartLiteral ? literalStart.match(s, i) : QRegularExpressionMatch();
        if (m.hasMatch()) {
            literal(m);
            return;
        }
        if (scopeIdentStart(c)) {
            const qsizetype start = i;
            while (i < s.size() && scopeIdentChar(s[i]))
                ++i;
            add(ScopeToken::Ident, s.mid(start, i - start), line);
            return;
        }
        if (c.isDigit()) {
            const qsizetype start = i;
            // Digit separators belong to the number: the quote in 1'000 would otherwise open a
            // character literal and swallow the code after it.
            while (i < s.size() && (scopeIdentChar(s[i]) || s[i] == u'.' || s[i] == u'\''))
                ++i;
            add(ScopeToken::Other, s.mid(start, i - start), line);
            return;
        }
        // In a macro body # turns the parameter after it into a text. The token keeps the
        // parameter's name, because the arguments of the macro's uses are not put in: #handler
        // gives "handler".
        if (inMacro && c == u'#') {
            ++i;
            if (i < s.size() && s[i] == u'#') {
                ++i; // token pasting: the parts stay apart
                return;
            }
            while (i < s.size() && s[i] == u' ')
                ++i;
            const qsizetype start = i;
            while (i < s.size() && scopeIdentChar(s[i]))
                ++i;
            add(ScopeToken::Stringized, s.mid(start, i - start), line);
            return;
        }
        // These must stay whole for the brace reader. A -> split in two would leave a > that
        // counts as a closing angle bracket, and :: would look like the colon of a label or an
        // initializer list. A >> is left as two tokens, which is what nested template arguments
        // need.
        for (const char* p : {"::", "->", "..."}) {
            if (at(p)) {
                add(ScopeToken::Punct, QString::fromLatin1(p), line);
                i += qsizetype(qstrlen(p));
                return;
            }
        }
        add(ScopeToken::Punct, QString(c), line);
        ++i;
    }

    // On entry the match covers the prefix and the opening quote, so reading starts just behind
    // them.
    void literal(const QRegularExpressionMatch& m)
    {
        const int startLine = line;
        const bool raw = m.capturedLength(2) > 0;
        const QChar quote = m.captured(3)[0];
        i = m.capturedEnd(0);
        QString text;
        if (raw) {
            // A raw text ends only at its own delimiter. For R"x(})x" the part between quote and
            // parenthesis is x, so the text is closed by )x" and its content is the single brace.
            const qsizetype open = s.indexOf(u'(', i);
            const QString close = u')' + s.mid(i, open - i) + u'"';
            const qsizetype end = s.indexOf(close, open);
            text = s.mid(open + 1, end - open - 1);
            line += int(text.count(u'\n'));
            i = end + close.size();
        } else {
            // A backslash is copied together with the character after it, so an escaped quote does
            // not end the text. Escapes stay as they are written in the source and are not
            // decoded.
            while (i < s.size() && s[i] != quote && s[i] != u'\n') {
                if (s[i] == u'\\')
                    text += s[i++];
                text += s[i++];
            }
            ++i;
        }
        // A character literal becomes Other, so '}' neither closes a frame nor counts as a report
        // name.
        add(quote == u'"' ? ScopeToken::Text : ScopeToken::Other, text, startLine);
    }

    // A preprocessor line with its continuations; a macro that declares a scope is read.
    void directive()
    {
        const qsizetype start = i;
        const int startLine = line;
        // Runs to the first line end without a backslash before it, so a macro's continuation
        // lines belong to it. The final line end is left for run(), which counts it and sets
        // lineStart again.
        while (i < s.size() && !(s[i] == u'\n' && s[i - 1] != u'\\'))
            ++i;
        const QString text = s.mid(start, i - start);
        static const QRegularExpression define(QStringLiteral("^#\\s*define\\s+\\w+(\\([^)]*\\))?"));
        const QRegularExpressionMatch m = define.match(text);
        if (m.hasMatch() && text.contains(QLatin1String("ErrScope"))) {
            QString body = text.mid(m.capturedEnd(0));
            // Each continuation becomes a space and a plain line end of the same length. The
            // backslash would otherwise become a token of its own, and the line ends are still
            // needed for counting.
            body.replace(QLatin1String("\\\n"), QLatin1String(" \n"));
            ScopeLexer inner(body);
            inner.line = startLine;
            // The body is read by its own loop and not by run(), because run() would take a # at
            // the start of a line for a directive and would not treat #p as a text.
            while (inner.i < body.size()) {
                if (body[inner.i] == u'\n') {
                    ++inner.line;
                    ++inner.i;
                } else if (body[inner.i].isSpace()) {
                    ++inner.i;
                } else {
                    inner.token(true);
                }
            }
            // The body's tokens enter the list where the macro is defined, not where it is used. A
            // scope in a macro is thus judged once, at the line in the definition, and its
            // function bears the parameter's name, as in Lists::handler.
            out.insert(out.end(), inner.out.begin(), inner.out.end());
        }
        // Set afresh from the directive's text, which covers skipped macros and those read by the
        // inner lexer alike.
        line = startLine + int(text.count(u'\n'));
    }

    // A reference, so the source text must live until run() has returned. The tokens hold their
    // own strings and do not depend on it afterwards.
    const QString& s;
    qsizetype i = 0;
    int line = 1;
    std::vector<ScopeToken> out;
};

// --- What each brace opens ---

struct ScopeFrame {
    // Block is the default and stands for each brace that opens none of the others, such as the
    // body of an if, an enum, an extern block or an initializer. Later steps look through Block
    // frames to whatever encloses them.
    enum Kind { Namespace, Class, Function, Lambda, Block };
    Kind kind = Block;
    QString name;           // a function's or class's own name; a namespace's, "" when anonymous
    QStringList qualifiers; // a function's: "Owner::" before its name ("DiskFolders", "DiskContents")
    QStringList params;     // a function's or lambda's parameter names
};

// Tells what an opening brace belongs to by reading the tokens before it, mostly backwards. It
// works on token shapes alone, without knowing any types, and keeps no state between calls;
// indexes are positions in the token list.
class ScopeBraceReader {
public:
    explicit ScopeBraceReader(const std::vector<ScopeToken>& tokens)
        : t(tokens)
    {
    }

    // k is the index of a "{". The keyword forms are tried first, and only what remains goes to
    // callable(), which reads back from the brace. The tests of h against k matter, because the
    // statement may be empty, as after a braced member initializer.
    ScopeFrame frameAt(int k) const
    {
        const int start = statementStart(k);
        int h = start;
        h = skipTemplateHead(h, k);
        while (h < k && (is(h, "inline") || is(h, "export") || is(h, "static") || is(h, "constexpr")))
            ++h;
        if (h < k && is(h, "namespace")) {
            ScopeFrame f;
            f.kind = ScopeFrame::Namespace;
            // A nested form such as namespace A::B opens one brace, so it becomes one frame named
            // "A::B", which placed() splits again. Without an identifier the name stays empty, and
            // that marks an anonymous namespace.
            for (int j = h + 1; j < k; ++j)
                if (t[j].kind == ScopeToken::Ident)
                    f.name += (f.name.isEmpty() ? QString() : QStringLiteral("::")) + t[j].text;
            return f;
        }
        if (h < k && is(h, "extern"))
            return {};
        // Must come before the class test, since "enum class" holds the word class and would
        // otherwise become an owner of functions.
        if (h < k && is(h, "enum"))
            return {};
        if (const int c = classKeyword(h, k); c >= 0) {
            ScopeFrame f;
            f.kind = ScopeFrame::Class;
            // The last identifier before the base list wins, so words between the keyword and the
            // name do no harm: "class ColumnLayout final : public QObject" gives ColumnLayout.
            // Template arguments are jumped over, so a specialization keeps its plain name.
            for (int j = c + 1; j < k && !is(j, ":"); ++j) {
                if (is(j, "(") || is(j, "<"))
                    j = (is(j, "(") ? matchForward(j, "(", ")") : matchForward(j, "<", ">"));
                else if (t[j].kind == ScopeToken::Ident && !is(j, "final"))
                    f.name = t[j].text;
            }
            return f;
        }
        return callable(k, start);
    }

    // Call it with j on the closing token itself; the result is the index of its partner. Without
    // a partner it gives 0, so callers that go on from there still have to check for the start of
    // the list.
    int matchBack(int j, const char* open, const char* close) const
    {
        int depth = 0;
        for (; j >= 0; --j) {
            if (is(j, close))
                ++depth;
            else if (is(j, open) && --depth == 0)
                return j;
        }
        return 0;
    }

    // The mirror of matchBack: j stands on the opening token. An opening without a partner gives
    // the last token, which keeps the loops of the callers in range.
    int matchForward(int j, const char* open, const char* close) const
    {
        int depth = 0;
        for (; j < int(t.size()); ++j) {
            if (is(j, open))
                ++depth;
            else if (is(j, close) && --depth == 0)
                return j;
        }
        return int(t.size()) - 1;
    }

    // The parameter names between the parentheses at open and close.
    QStringList paramNames(int open, int close) const
    {
        // A parameter's name is taken to be the last identifier before its comma or its default
        // value, so "const char* reportName, int n = 0" gives reportName and n. An unnamed int
        // gives "int", which still keeps the later names at their right positions.
        QStringList names;
        QString last;
        bool defaulted = false;
        int depth = 0;
        // The loop takes in the closing parenthesis itself, which ends the last parameter as a
        // comma ends the others.
        for (int j = open + 1; j <= close; ++j) {
            if (depth == 0 && (is(j, ",") || j == close)) {
                if (!last.isEmpty())
                    names << last;
                last.clear();
                defaulted = false;
                continue;
            }
            // Counting depth keeps the comma of std::map<int, int> from ending a parameter, and
            // the identifiers inside the brackets from being taken for its name.
            if (is(j, "(") || is(j, "<") || is(j, "[") || is(j, "{"))
                ++depth;
            else if (is(j, ")") || is(j, ">") || is(j, "]") || is(j, "}"))
                --depth;
            else if (depth == 0 && is(j, "="))
                defaulted = true;
            else if (depth == 0 && !defaulted && t[j].kind == ScopeToken::Ident)
                last = t[j].text;
        }
        return names;
    }

    // Any index is allowed: one outside the list gives false, so callers can ask about a neighbour
    // without a check of their own.
    bool is(int j, const char* text) const
    {
        return j >= 0 && j < int(t.size()) && (t[j].kind == ScopeToken::Ident || t[j].kind == ScopeToken::Punct) &&
               t[j].text == QLatin1String(text);
    }

private:
    // The first token of the statement or declaration whose brace is at k.
    int statementStart(int k) const
    {
        // Goes back to the last ; or brace or access label. Round and square brackets are jumped
        // over as a whole, so the semicolons in a for head or the body of a lambda passed as an
        // argument do not end the search early.
        int j = k - 1;
        while (j >= 0) {
            if (is(j, ")"))
                j = matchBack(j, "(", ")") - 1;
            else if (is(j, "]"))
                j = matchBack(j, "[", "]") - 1;
            else if (is(j, ";") || is(j, "{") || is(j, "}"))
                break;
            else if (is(j, ":") && accessLabel(j - 1))
                break;
            else
                --j;
        }
        // May equal k itself: in ": m_a(a), m_b{a} {" the brace that closes m_b's initializer
        // stops the search at once. callable() copes with this, as it reads back from the brace.
        return j + 1;
    }

    // Takes the token before a colon. It separates the colon of "public:" from the one that opens
    // a constructor's initializers.
    bool accessLabel(int j) const
    {
        for (const char* w : {"public", "private", "protected", "signals", "slots", "Q_SIGNALS", "Q_SLOTS"})
            if (is(j, w))
                return true;
        return false;
    }

    // Without this a head such as template <class T = int> would stop classKeyword at its equals
    // sign, and the class behind it would be lost as an owner.
    int skipTemplateHead(int h, int k) const
    {
        if (h < k && is(h, "template") && is(h + 1, "<"))
            return matchForward(h + 1, "<", ">") + 1;
        return h;
    }

    // The class, struct or union keyword of a class head from h to k, or -1.
    int classKeyword(int h, int k) const
    {
        // A parenthesis or an equals sign before the brace rules a class out even after the
        // keyword was seen: "struct Line f() {" is a function and "struct Line x = {" an
        // initializer.
        int keyword = -1;
        for (int j = h; j < k; ++j) {
            if (is(j, "(") || is(j, "="))
                return -1;
            if (keyword < 0 && (is(j, "class") || is(j, "struct") || is(j, "union")))
                keyword = j;
        }
        return keyword;
    }

    bool qualifierWord(int j) const
    {
        for (const char* w : {"const", "noexcept", "override", "final", "mutable", "volatile", "&"})
            if (is(j, w))
                return true;
        // The closing parenthesis of noexcept(...) counts as a qualifier too. It is told from a
        // parameter list by the word before its opening parenthesis.
        return is(j, ")") && is(matchBack(j, "(", ")") - 1, "noexcept");
    }

    int skipQualifiers(int j) const
    {
        // For noexcept(...) the step goes two tokens beyond the opening parenthesis, past the word
        // noexcept as well. The result is -1 when the tokens run out.
        while (j >= 0 && qualifierWord(j))
            j = is(j, ")") ? matchBack(j, "(", ")") - 2 : j - 1;
        return j;
    }

    // j past a trailing return type ("-> bool"), when there is one.
    int skipTrailingReturn(int j, int start) const
    {
        // Reads back over tokens that can form a type until it meets the arrow. In "[x]() -> bool
        // {" it starts at bool and returns the index of the parenthesis before the arrow. On any
        // other token it gives up and returns j unchanged.
        for (int r = j; r >= start; --r) {
            if (is(r, "->"))
                return skipQualifiers(r - 1);
            if (is(r, ")"))
                r = matchBack(r, "(", ")");
            else if (t[r].kind != ScopeToken::Ident && !is(r, "::") && !is(r, "<") && !is(r, ">") && !is(r, "*") &&
                     !is(r, "&") && !is(r, ","))
                break;
        }
        return j;
    }

    // j past a constructor's member initializers (": a(x), b{y}"), when there are some.
    int skipInitializers(int j) const
    {
        // Works from the last initializer to the first. For "DiskBrowserWindow(QWidget* owner) :
        // QDialog(owner), m_browser{this}" it passes m_browser, then the comma, then QDialog, and
        // at the colon returns the parenthesis after owner. An ordinary parameter list has neither
        // comma nor colon before its name, so j comes back unchanged.
        int at = j;
        while (is(at, ")") || is(at, "}")) {
            int n = is(at, ")") ? matchBack(at, "(", ")") - 1 : matchBack(at, "{", "}") - 1;
            if (is(n, ">"))
                n = matchBack(n, "<", ">") - 1;
            if (n < 0 || t[n].kind != ScopeToken::Ident)
                return j;
            while (is(n - 1, "::") && n >= 2 && t[n - 2].kind == ScopeToken::Ident)
                n -= 2;
            // A constructor that stands right behind "public:" also has a colon before its name.
            // The accessLabel test below keeps that from being read as an initializer list.
            if (is(n - 1, ","))
                at = n - 2;
            else if (is(n - 1, ":") && !accessLabel(n - 2))
                return skipQualifiers(n - 2);
            else
                return j;
        }
        return j;
    }

    // Peels off what may stand between a parameter list and its brace, from the brace backwards:
    // qualifiers, trailing return type, initializers. What is left must end in a parameter list or
    // a lambda's capture; otherwise the frame is returned as a plain Block.
    ScopeFrame callable(int k, int start) const
    {
        ScopeFrame f;
        int j = skipQualifiers(k - 1);
        if (!is(j, ")") && !is(j, "]"))
            j = skipTrailingReturn(j, start);
        j = skipInitializers(j);
        // A capture directly before the brace is a lambda without a parameter list, as in "[path]
        // {".
        if (is(j, "]")) {
            f.kind = ScopeFrame::Lambda;
            return f;
        }
        if (!is(j, ")"))
            return f;
        const int open = matchBack(j, "(", ")");
        int n = open - 1;
        if (is(n, "]")) {
            f.kind = ScopeFrame::Lambda;
            f.params = paramNames(open, j);
            return f;
        }
        // Angle brackets before the parameters are either a lambda's template parameters, when a
        // capture stands before them, or template arguments behind a function's name, which are
        // stepped over.
        if (is(n, ">")) {
            const int a = matchBack(n, "<", ">");
            if (is(a - 1, "]")) {
                f.kind = ScopeFrame::Lambda;
                f.params = paramNames(open, j);
                return f;
            }
            n = a - 1;
        }
        if (n < 0)
            return f;
        // Here the name itself holds parentheses: in "operator()(int x)" the parameter list is the
        // second pair, and n is moved back to the word operator so that the owners before it can
        // be read.
        if (is(n, ")") && is(n - 1, "(") && is(n - 2, "operator")) {
            f.name = QStringLiteral("operator()");
            n -= 2;
        } else if (t[n].kind == ScopeToken::Ident) {
            // These words also stand before a parenthesis, but the brace after them opens a
            // statement's body. Returning f as a Block lets a scope in a try or an if be credited
            // to the function around it.
            for (const char* w : {"if", "for", "while", "switch", "catch", "return", "sizeof", "alignof", "decltype",
                                  "noexcept", "static_assert", "constexpr", "requires", "throw", "new", "delete"})
                if (is(n, w))
                    return f;
            f.name = t[n].text;
            // A conversion such as operator bool has an identifier where a name would be, so the
            // word before it has to be looked at as well.
            if (is(n - 1, "operator")) {
                f.name = QStringLiteral("operator ") + f.name;
                --n;
            } else if (is(n - 1, "~")) {
                f.name = u'~' + f.name;
                --n;
            }
        } else if (t[n].kind == ScopeToken::Punct) {
            // An operator's sign may be several tokens: == is read as two and joined back into
            // "operator==". If the signs do not lead to the word operator, this is no function.
            QString op;
            while (n >= 0 && t[n].kind == ScopeToken::Punct && !is(n, "operator"))
                op = t[n--].text + op;
            if (!is(n, "operator"))
                return f;
            f.name = QStringLiteral("operator") + op;
        } else {
            return f;
        }
        // Collects the owners written before the name. They are met from the inside out and put in
        // front each time, so DiskFolders::DiskContents::TreeProperties gives DiskFolders,
        // DiskContents. A template owner counts by its name without the arguments.
        while (is(n - 1, "::")) {
            int q = n - 2;
            if (is(q, ">"))
                q = matchBack(q, "<", ">") - 1;
            if (q < 0 || t[q].kind != ScopeToken::Ident)
                break;
            f.qualifiers.prepend(t[q].text);
            n = q;
        }
        f.kind = ScopeFrame::Function;
        f.params = paramNames(open, j);
        return f;
    }

    const std::vector<ScopeToken>& t;
};

// --- The check ---

struct ScopeSource {
    QString path;
    QString text;
};

// Where a name was read: the function around it and what it belongs to.
struct ScopeNameRead {
    QString where;          // "src/x.cpp:12"
    QString name;           // the report name
    QString function;       // the function's own name ("" outside any function)
    QStringList owners;     // its class and namespaces, outermost first
    QString qualified;      // "Owner::function"
    bool inLambda = false;  // the scope sits in a lambda
    bool anonymous = false; // the function is in an anonymous namespace
};

// A function that takes the report name as its parameter param.
struct ScopeNameParameter {
    QString file;
    bool fileOnly = false; // in an anonymous namespace: called from its file alone
    // Counted from 0, and used both for the parameter in the function's list and for the argument
    // at the call.
    int index = 0;
};

struct ScopeCheckResult {
    QStringList faults;
    // Lets the tests tell "nothing wrong" from "nothing read": without it an empty source folder
    // would pass.
    int namesRead = 0;
};

// Turns each source into tokens, then passes over them twice. The first pass collects the names
// written in scopes and the functions that take a name as a parameter, the second the names
// written at calls of those functions. All of them are then held against the rule and the rows.
// Results gather in the members, so one object serves one run.
class ScopeNameCheck {
public:
    // The sources are turned into tokens at once and are not needed afterwards. The rows are only
    // referred to, so their array must outlive the check.
    ScopeNameCheck(const QList<ScopeSource>& sources, std::span<const ReportNameException> exceptions)
        : m_exceptions(exceptions)
    {
        for (const ScopeSource& source : sources)
            m_files.push_back({source.path, ScopeLexer(source.text).run()});
    }

    // The scopes of all files are read before any calls, because a call may stand in an earlier
    // file than the function that takes the name. The rows come last, when each name has had its
    // chance to use them.
    ScopeCheckResult run()
    {
        for (const File& file : m_files)
            readScopes(file);
        for (const File& file : m_files)
            readCalls(file);
        std::vector<bool> used(m_exceptions.size(), false);
        for (const ScopeNameRead& n : m_names)
            judge(n, used);
        for (std::size_t r = 0; r < m_exceptions.size(); ++r)
            if (!used[r])
                m_result.faults << QStringLiteral("the row {\"%1\", \"%2\"} fits no report name: remove it")
                                       .arg(QLatin1String(m_exceptions[r].function),
                                            QLatin1String(m_exceptions[r].name));
        m_result.namesRead = int(m_names.size());
        return m_result;
    }

private:
    struct File {
        QString path;
        std::vector<ScopeToken> tokens;
    };

    // Walks a file's braces; at each other token calls visit(braces, index, frames). The first
    // walk of a file tells of braces that do not pair.
    template <class Visit> void walk(const File& file, bool first, Visit visit)
    {
        // Frames form a stack of the braces open at the current token, outermost first. Braces
        // themselves are not passed to visit, and the vector changes as the walk goes on, so a
        // pointer into it must not be kept after the visit.
        const ScopeBraceReader braces(file.tokens);
        std::vector<ScopeFrame> frames;
        for (int k = 0; k < int(file.tokens.size()); ++k) {
            if (braces.is(k, "{")) {
                frames.push_back(braces.frameAt(k));
            } else if (braces.is(k, "}")) {
                if (frames.empty()) {
                    // Both passes walk the same braces. Reporting in the first alone keeps each
                    // fault single, while an unmatched closing brace ends the walk of the file in
                    // both.
                    if (first)
                        m_result.faults << file.path + QStringLiteral(": a brace closes that none opened");
                    return;
                }
                frames.pop_back();
            } else {
                visit(braces, k, frames);
            }
        }
        if (!frames.empty() && first)
            m_result.faults << file.path + QStringLiteral(": a brace is left open");
    }

    // Goes outward from the innermost frame through blocks and lambdas to the first function. If a
    // class, a namespace or the file comes first, function stays empty and judge() reports the
    // name as sitting in no function.
    ScopeNameRead placed(const File& file, int k, const std::vector<ScopeFrame>& frames, const QString& name) const
    {
        ScopeNameRead n;
        n.where = file.path + u':' + QString::number(file.tokens[k].line);
        n.name = name;
        int f = int(frames.size()) - 1;
        for (; f >= 0; --f) {
            if (frames[f].kind == ScopeFrame::Lambda)
                n.inLambda = true;
            else if (frames[f].kind != ScopeFrame::Block)
                break;
        }
        if (f < 0 || frames[f].kind != ScopeFrame::Function)
            return n;
        n.function = frames[f].name;
        // An anonymous namespace adds no owner, only the mark. The scope in giveUpOnceEnded thus
        // has CatalogMaintenance as its one owner, and the name CatalogMaintenance.giveUpOnceEnded
        // fits it.
        for (int o = 0; o < f; ++o) {
            if (frames[o].kind == ScopeFrame::Namespace && frames[o].name.isEmpty())
                n.anonymous = true;
            else if (frames[o].kind == ScopeFrame::Namespace || frames[o].kind == ScopeFrame::Class)
                n.owners << frames[o].name.split(QStringLiteral("::"));
        }
        n.owners << frames[f].qualifiers;
        // A function of no class or named namespace belongs to its file.
        if (n.owners.isEmpty())
            n.owners << QFileInfo(file.path).completeBaseName();
        n.qualified = (n.owners + QStringList{n.function}).join(QStringLiteral("::"));
        return n;
    }

    // The function or lambda that a scope at k sits in, directly.
    static const ScopeFrame* innermostCallable(const std::vector<ScopeFrame>& frames)
    {
        // Null when a class or namespace is met first, or when no frame is open. readCalls relies
        // on this to tell a declaration from a call. The pointer is valid during the current visit
        // only.
        for (auto f = frames.rbegin(); f != frames.rend(); ++f)
            if (f->kind != ScopeFrame::Block)
                return f->kind == ScopeFrame::Function || f->kind == ScopeFrame::Lambda ? &*f : nullptr;
        return nullptr;
    }

    // The texts of one argument (from..to): each run of adjacent texts is one name ("a ? "X" : "Y""
    // gives two).
    static QStringList textsOf(const std::vector<ScopeToken>& t, int from, int to)
    {
        // Adjacent texts join as the compiler would join them: "Lists." #handler "(frm)" becomes
        // Lists.handler(frm). Any other token ends the run, so the two branches of a condition are
        // judged separately.
        QStringList names;
        QString run;
        bool inRun = false;
        for (int j = from; j <= to; ++j) {
            if (t[j].kind == ScopeToken::Text || t[j].kind == ScopeToken::Stringized) {
                run += t[j].text;
                inRun = true;
            } else {
                if (inRun)
                    names << run;
                run.clear();
                inRun = false;
            }
        }
        if (inRun)
            names << run;
        return names;
    }

    // The arguments of the call whose "(" is at open: first and last token of each.
    static std::vector<std::pair<int, int>> arguments(const ScopeBraceReader& b, int open)
    {
        // Commas inside round, square or curly brackets belong to an inner expression and do not
        // split. An empty argument list gives no entries, so callers check the size before they
        // index.
        std::vector<std::pair<int, int>> args;
        const int close = b.matchForward(open, "(", ")");
        int from = open + 1;
        int depth = 0;
        for (int j = open + 1; j <= close; ++j) {
            if (b.is(j, "(") || b.is(j, "[") || b.is(j, "{"))
                ++depth;
            else if ((b.is(j, ")") || b.is(j, "]") || b.is(j, "}")) && j != close)
                --depth;
            if (j == close || (depth == 0 && b.is(j, ","))) {
                if (j > from)
                    args.emplace_back(from, j - 1);
                from = j + 1;
            }
        }
        return args;
    }

    void readScopes(const File& file)
    {
        walk(file, true, [&](const ScopeBraceReader& b, int k, const std::vector<ScopeFrame>& frames) {
            const std::vector<ScopeToken>& t = file.tokens;
            // Matches a declaration alone: the type, a variable's name and an opening parenthesis.
            // Other mentions of ErrScope, such as in a parameter's type, pass by.
            if (!(t[k].kind == ScopeToken::Ident && t[k].text == QLatin1String("ErrScope") && k + 2 < int(t.size()) &&
                  t[k + 1].kind == ScopeToken::Ident && b.is(k + 2, "(")))
                return;
            const auto args = arguments(b, k + 2);
            if (args.empty())
                return;
            const QStringList names = textsOf(t, args[0].first, args[0].second);
            if (!names.isEmpty()) {
                for (const QString& name : names)
                    m_names.push_back(placed(file, k, frames, name));
                return;
            }
            // A name passed in: checked at the calls.
            const ScopeFrame* f = innermostCallable(frames);
            // The argument must be a single identifier that is a parameter of the innermost
            // function or lambda. Anything longer, or a local variable, gives -1.
            const qsizetype index =
                args[0].first == args[0].second && f ? f->params.indexOf(t[args[0].first].text) : -1;
            // A lambda's parameter is refused as well, since a lambda has no name by which
            // readCalls could find its calls. The index is tested first, and it is -1 when f is
            // null, so f is not followed then.
            if (index < 0 || f->kind != ScopeFrame::Function) {
                m_result.faults << placed(file, k, frames, {}).where +
                                       QStringLiteral(": a report name that is neither a text nor a parameter");
                return;
            }
            const ScopeNameRead here = placed(file, k, frames, {});
            // Filed under the bare function name. Functions of the same name in other classes or
            // files get entries of their own next to it.
            m_parameters.insert({f->name, ScopeNameParameter{file.path, here.anonymous, int(index)}});
        });
    }

    void readCalls(const File& file)
    {
        walk(file, false, [&](const ScopeBraceReader& b, int k, const std::vector<ScopeFrame>& frames) {
            const std::vector<ScopeToken>& t = file.tokens;
            if (t[k].kind != ScopeToken::Ident || !b.is(k + 1, "("))
                return;
            // Calls are matched by the bare name, without types, so one call is tried against
            // every function of that name that takes a report name.
            const auto [first, last] = m_parameters.equal_range(t[k].text);
            for (auto p = first; p != last; ++p) {
                const ScopeNameParameter& param = p->second;
                // A function in an anonymous namespace cannot be called from another file, so a
                // like-named call elsewhere means a different function.
                if (param.fileOnly && param.file != file.path)
                    continue;
                // A declaration, not a call.
                const ScopeFrame* f = innermostCallable(frames);
                // Outside any function or lambda body a name with a parenthesis is a declaration
                // or the head of the definition itself, which writes no report name.
                if (!f)
                    continue;
                const auto args = arguments(b, k + 1);
                // Too few arguments to reach the name, so this call has no report name at that
                // place to check.
                if (int(args.size()) <= param.index)
                    continue;
                const QStringList names = textsOf(t, args[param.index].first, args[param.index].second);
                // A name must be written out at the call. One handed on through a variable or a
                // further parameter is a fault, because its text cannot be read here.
                if (names.isEmpty()) {
                    m_result.faults
                        << placed(file, k, frames, {}).where +
                               QStringLiteral(": the report name that %1 takes is no text here").arg(t[k].text);
                    continue;
                }
                for (const QString& name : names)
                    m_names.push_back(placed(file, k, frames, name));
            }
        });
    }

    static bool endsWithPath(const QStringList& path, const QStringList& tail)
    {
        // Whole parts are compared, so "done" does not fit a function called undone. The size test
        // comes first, as a longer tail cannot fit.
        return tail.size() <= path.size() && path.mid(path.size() - tail.size()) == tail;
    }

    // Whether the module parts name a run of owners, in order.
    static bool namesOwners(const QStringList& owners, const QStringList& module)
    {
        // A report name without any module part does not pass, even when its function is right.
        if (module.isEmpty())
            return false;
        // The run may start at any owner but may not leave one out in between. With the owners
        // Lists and ColumnLayout, the modules "Lists", "ColumnLayout" and "Lists.ColumnLayout"
        // fit, and "ColumnLayout.Lists" does not.
        for (qsizetype start = 0; start + module.size() <= owners.size(); ++start)
            if (owners.mid(start, module.size()) == module)
                return true;
        return false;
    }

    bool excepted(const ScopeNameRead& n, const QString& base, std::vector<bool>& used) const
    {
        const QStringList qualified = n.qualified.split(QStringLiteral("::"));
        bool found = false;
        // All rows are tried even after one has fitted, so that each row that covers the name is
        // marked as used and none is reported as left over by mistake.
        for (std::size_t r = 0; r < m_exceptions.size(); ++r) {
            const QString function = QLatin1String(m_exceptions[r].function);
            const QString name = QLatin1String(m_exceptions[r].name);
            const bool everyFunction = function.endsWith(QLatin1String("::*"));
            const QStringList path = (everyFunction ? function.chopped(3) : function).split(QStringLiteral("::"));
            // A "::*" row is held against the owners alone, so it covers functions directly in
            // that class or namespace. Other rows are held against the owners and the function
            // together.
            const bool fits = everyFunction ? endsWithPath(n.owners, path) : endsWithPath(qualified, path);
            // "Module.*": the function's own name under that module; "name" alone: that name
            // under the function's own class or namespace.
            const QStringList parts = base.split(u'.');
            // For GetWhere the row name "SearchWindow.*" becomes "SearchWindow.GetWhere" and must
            // equal the base. For "unloadWindow" the base SearchWindow.unloadWindow is split: its
            // last part must be that word, and SearchWindow must be an owner of the function.
            const bool same = name.endsWith(QLatin1String(".*")) ? base == name.chopped(1) + n.function
                              : name.contains(u'.')
                                  ? base == name
                                  : parts.last() == name && namesOwners(n.owners, parts.mid(0, parts.size() - 1));
            if (fits && !n.function.isEmpty() && same) {
                used[r] = true;
                found = true;
            }
        }
        return found;
    }

    void judge(const ScopeNameRead& n, std::vector<bool>& used)
    {
        // The arguments after the parenthesis play no part in the rule. Without a parenthesis
        // indexOf gives -1, and left() then returns the whole name.
        const QString base = n.name.left(n.name.indexOf(u'('));
        QStringList parts = base.split(u'.');
        const QString function = parts.takeLast();
        if (n.function.isEmpty()) {
            m_result.faults << n.where + QStringLiteral(": \"%1\" sits in no function").arg(n.name);
            return;
        }
        // The rule is tried before the rows. A row for a name that already follows the rule is
        // therefore not marked as used, and run() asks for its removal.
        if (function == n.function && namesOwners(n.owners, parts))
            return;
        if (excepted(n, base, used))
            return;
        m_result.faults << n.where +
                               QStringLiteral(": \"%1\" sits in %2%3")
                                   .arg(n.name, n.qualified, n.inLambda ? QStringLiteral(", in a lambda") : QString());
    }

    std::vector<File> m_files;
    std::span<const ReportNameException> m_exceptions;
    std::vector<ScopeNameRead> m_names;
    // Filled by readScopes and read by readCalls, with the function's own name as key. A multimap,
    // because several functions may share a name.
    std::multimap<QString, ScopeNameParameter> m_parameters;
    ScopeCheckResult m_result;
};

ScopeCheckResult checkScopeNames(const QList<ScopeSource>& sources,
                                 std::span<const ReportNameException> exceptions = {})
{
    return ScopeNameCheck(sources, exceptions).run();
}

// --- The tests ---

TEST(ErrorScopeNames, EachReportNameIsItsFunctionOrAListedException)
{
    // The macro must be a string literal, as it is joined with the text after it while compiling.
    // The sources themselves are read when the test runs, so they must be present on that machine.
    const QDir src(QStringLiteral(TARNWICK_TEST_DATA "/../src"));
    ASSERT_TRUE(src.exists());
    QList<ScopeSource> sources;
    QDirIterator it(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The path is given relative to the source folder, so the faults read the same wherever
        // the project lies. Its file name also matters to the check: it is the owner of functions
        // without a class or named namespace.
        sources.append({QStringLiteral("src/") + src.relativeFilePath(f.fileName()), QString::fromUtf8(f.readAll())});
    }
    const ScopeCheckResult result = checkScopeNames(sources, ReportNameExceptions);
    EXPECT_GT(result.namesRead, 0);
    EXPECT_TRUE(result.faults.isEmpty()) << result.faults.size() << " faults:\n"
                                         << result.faults.join(u'\n').toStdString();
}

// The check on small sources, each with its own rows: a right name passes, each kind of wrong
// one is found, and the code shapes of this code base are read right.
TEST(ErrorScopeNames, CheckFindsEachFault)
{
    struct Case {
        const char* what;
        const char* source;
        std::vector<ReportNameException> rows;
        // The expected faults in the order in which run() finds them: names from scopes, then
        // names from calls, then rows that were not used.
        QStringList faults;
    };
    // Each case is read under this path, so ListsSort is the owner where a function has none. The
    // number added to it is the line, counted from 1, on which the scope or the call stands in the
    // small source.
    const QString at = QStringLiteral("src/lists/ListsSort.cpp:");
    const std::vector<Case> cases = {
        {"a function of a namespace",
         "namespace Lists {\nvoid SwitchSort(int Sort)\n{\n"
         "    ErrScope err(\"Lists.SwitchSort(Sort)\", Sort);\n}\n}\n",
         {},
         {}},
        {"the name of another function",
         "namespace ViewSwitch {\nvoid toolbarTreeMode(int ButtonID)\n{\n"
         "    ErrScope err(\"ViewSwitch.runCommand(Control)\", ButtonID);\n}\n}\n",
         {},
         {at + QStringLiteral("4: \"ViewSwitch.runCommand(Control)\" sits in ViewSwitch::toolbarTreeMode")}},
        {"the name of another class",
         "bool CatalogConnection::LoginCnn(bool FromStart)\n{\n"
         "    ErrScope err(\"CatalogMaintenance.LoginCnn(FromStart)\", FromStart);\n}\n",
         {},
         {at + QStringLiteral("3: \"CatalogMaintenance.LoginCnn(FromStart)\" sits in CatalogConnection::LoginCnn")}},
        {"a handler's name on a lambda",
         "DiskBrowserWindow::DiskBrowserWindow(QWidget* owner)\n    : QDialog(owner)\n    , m_browser{this}\n{\n"
         "    connect(a, &QTreeView::clicked, this, [this](const QModelIndex& i) {\n"
         "        ErrScope err(\"DiskBrowserWindow.showFolder(Node)\");\n    });\n}\n",
         {},
         {at + QStringLiteral("6: \"DiskBrowserWindow.showFolder(Node)\" sits in "
                              "DiskBrowserWindow::DiskBrowserWindow, in a lambda")}},
        {"a lambda named for the function that holds it",
         "namespace CatalogMaintenance {\nnamespace {\nvoid giveUpOnceEnded(const QString& path)\n{\n"
         "    QTimer::singleShot(0, [path] {\n        ErrScope err(\"CatalogMaintenance.giveUpOnceEnded\");\n"
         "        try {\n            if (path.isEmpty())\n                return;\n        } catch (...) {\n"
         "            err.handle();\n        }\n    });\n}\n} // namespace\n} // namespace CatalogMaintenance\n",
         {},
         {}},
        {"members of a class in a namespace, inline",
         "namespace Lists {\nclass ColumnLayout final : public QObject {\npublic:\n"
         "    explicit ColumnLayout(int a)\n        : m_a(a)\n        , m_b{a}\n    {\n"
         "        ErrScope err(\"Lists.ColumnLayout.ColumnLayout(a)\", a);\n    }\n"
         "    bool operator()(int x) const\n    {\n        return [x]() -> bool { return x > 0; }();\n    }\n"
         "    template <class T> T moved(T x) noexcept\n    {\n        ErrScope err(\"Lists.moved(x)\", x);\n"
         "        return x;\n    }\n\nprivate:\n    int m_a;\n    int m_b;\n};\n} // namespace Lists\n",
         {},
         {}},
        {"braces in comments, texts and characters",
         "// void wrong() {\nvoid ListsSort::arrange()\n{\n    const char* open = \"{\"; /* } */\n"
         "    const char c = '}';\n    const auto raw = R\"x(})x\";\n"
         "    ErrScope err(\"ListsSort.arrange\");\n}\n",
         {},
         {}},
        {"a function of no class or named namespace, named for its file",
         "namespace {\nvoid sortNow()\n{\n    ErrScope err(\"ListsSort.sortNow\");\n}\n"
         "void sortLater()\n{\n    ErrScope err(\"Lists.sortLater\");\n}\n} // namespace\n",
         {},
         {at + QStringLiteral("8: \"Lists.sortLater\" sits in ListsSort::sortLater")}},
        {"a name chosen by a condition: each one",
         "void ReportWizard::moveColumn(QListWidget* list)\n{\n"
         "    ErrScope err(list == lvDiskColumns ? \"ReportWizard.moveColumn\" : "
         "\"ReportWizard.moveFileColumn\");\n}\n",
         {},
         {at + QStringLiteral("3: \"ReportWizard.moveFileColumn\" sits in ReportWizard::moveColumn")}},
        {"a name passed in, checked where it is written",
         "namespace {\nvoid handler(const char* reportName, int n = 0)\n{\n    ErrScope err(reportName, n);\n}\n"
         "} // namespace\nnamespace TreePane {\nvoid renameNode()\n{\n    handler(\"TreePane.renameNode\");\n}\n"
         "void deleteNode()\n{\n    handler(\"TreePane.renameNode\", 1);\n}\n} // namespace TreePane\n",
         {},
         {at + QStringLiteral("14: \"TreePane.renameNode\" sits in TreePane::deleteNode")}},
        {"a name that is neither a text nor a parameter",
         "void ListsSort::arrange()\n{\n    const char* name = \"ListsSort.arrange\";\n    ErrScope err(name);\n}\n",
         {},
         {at + QStringLiteral("4: a report name that is neither a text nor a parameter")}},
        {"a name made by a macro, as its function's",
         "namespace Lists {\n#define ARRANGE_BY(handler) \\\n    void handler(int frm) \\\n    { \\\n"
         "        ErrScope err(\"Lists.\" #handler \"(frm)\", frm); \\\n    }\n"
         "#define ARRANGE_WRONG(handler) \\\n    void handler(int frm) \\\n    { \\\n"
         "        ErrScope err(\"Lists.sort\" #handler, frm); \\\n    }\nARRANGE_BY(sortFilesByName)\n}\n",
         {},
         {at + QStringLiteral("10: \"Lists.sorthandler\" sits in Lists::handler")}},
        {"the rows: a module for every function of a namespace, one name, an unused row",
         "namespace CatalogSearch {\nvoid GetWhere()\n{\n    ErrScope err(\"SearchWindow.GetWhere\");\n}\n"
         "void GetWhereDisk()\n{\n    ErrScope err(\"SearchWindow.GetWhere\");\n}\n"
         "void PopupMenu()\n{\n    ErrScope err(\"SearchWindow.PopupSearch\");\n}\n} // namespace CatalogSearch\n"
         "void SearchWindow::done(int r)\n{\n    ErrScope err(\"SearchWindow.unloadWindow(Cancel)\", r);\n}\n",
         {{"CatalogSearch::*", "SearchWindow.*", "r"},
          {"CatalogSearch::PopupMenu", "SearchWindow.PopupSearch", "r"},
          {"done", "unloadWindow", "r"},
          {"ScanDialog::*", "SearchWindow.*", "r"}},
         {at + QStringLiteral("8: \"SearchWindow.GetWhere\" sits in CatalogSearch::GetWhereDisk"),
          QStringLiteral("the row {\"ScanDialog::*\", \"SearchWindow.*\"} fits no report name: remove it")}},
    };
    for (const Case& c : cases) {
        const ScopeCheckResult result =
            checkScopeNames({{QStringLiteral("src/lists/ListsSort.cpp"), QString::fromUtf8(c.source)}}, c.rows);
        // Joined to one text each, so a fault that is missing, added or out of order shows in a
        // single comparison.
        EXPECT_EQ(result.faults.join(u'\n').toStdString(), c.faults.join(u'\n').toStdString()) << c.what;
        // A case that expects no faults must have read at least one name, or it would also pass if
        // the reader had overlooked the scope.
        EXPECT_TRUE(result.namesRead > 0 || !c.faults.isEmpty()) << c.what;
    }
}

} // namespace
