/*
 * Builds one text report of an error while the error travels outward, then hands it on for writing
 * and showing. ErrRaise sets the thread's current error and throws. Each ErrScope that is unwound
 * calls ErrorIn, which copies the current error to the saved one, adds a call-stack line and
 * copies the result back, so the next level out finds the report so far in the description. A
 * handler's handle or handleLater ends the chain. They all share the per-thread State, and within
 * ErrorIn the order of preserving, recording and reloading matters.
 */
#include "base/ErrorHandling.h"

#include "base/AppInfo.h"
#include "base/Clock.h"
#include "base/ErrorReport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QSysInfo>

#include <sqlite3.h>

#include <cstring>

namespace {

// The text grows in report, and a copy travels in the saved and current descriptions.
// pendingBlocks holds long argument values until their call line has been appended.
struct State {
    ErrRecord current;
    ErrorHandling::SavedError saved;
    QString report;
    QString pendingBlocks;
    // AppError objects now alive, copies included; zero during an unwinding means that the
    // exception is of another type.
    int liveAppErrors = 0;
    // An exception of another kind is unwinding and its lost-error report has begun.
    bool foreignInFlight = false;
    // The boundaries that have reported with ErrScope::handleLater.
    QSet<QByteArray> reportedLater;
};

State& state()
{
    thread_local State s;
    return s;
}

using ErrorHandling::CrLf;

// The separator between the fields of a short date or time in the system's format; a
// format that spells the month out ("d MMM yyyy") has none, and takes the fallback.
QChar separatorOf(const QString& format, QChar fallback)
{
    for (const QChar c : format) {
        if (!c.isLetterOrNumber() && c != u'\'' && !c.isSpace())
            return c;
    }
    return fallback;
}

QString headerTime()
{
    const QLocale locale = QLocale::system();
    const QChar dateSep = separatorOf(locale.dateFormat(QLocale::ShortFormat), u'/');
    const QChar timeSep = separatorOf(locale.timeFormat(QLocale::LongFormat), u':');
    const QDateTime now = Clock::now();
    const auto two = [](int v) { return QString::number(v % 100).rightJustified(2, u'0'); };
    const QDate d = now.date();
    const QTime t = now.time();
    return two(d.month()) + dateSep + two(d.day()) + dateSep + two(d.year()) + u' ' + two(t.hour()) + timeSep +
           two(t.minute()) + timeSep + two(t.second());
}

// ERRMAP_APP_FIRST against ObjectErrorBase differs by 0x144E and gives "+ 5198"; zero counts as
// plus.
QString relativeText(qint64 d)
{
    return d >= 0 ? QStringLiteral("+ ") + QString::number(d) : QStringLiteral("- ") + QString::number(-d);
}

// A source that is unset or throws costs only its own field, not the whole header.
QString safeCall(const std::function<QString()>& f, const QString& fallback)
{
    try {
        return f ? f() : fallback;
    } catch (...) {
        return fallback;
    }
}

QString formatHeader(const QString& qualifiedName)
{
    const ErrorHandling::SavedError& sv = state().saved;
    const ErrorHandling::Environment& env = ErrorHandling::environment();
    QString t =
        QStringLiteral("%Descr% %nl%  Time='%Time%' App='%App%:%Ver%' ADO-version='%ADOVersion%' Computer='%Comp%' %nl%"
                       "  Method: %MethodName% %nl%  Number: %ErrNum% = &H%ErrHex% = vbObjectError %ErrNumRel1% = "
                       "ERRMAP_APP_FIRST %ErrNumRel2% %ErrStd%%nl%  Source: %Source% %nl%  Description: %Descr%%nl%");
    // The field marks become character 8, so a percent sign inside a computer name or a
    // description is not taken for a mark. put replaces a mark wherever it occurs, Descr twice.
    t.replace(u'%', QChar(8));
    const auto put = [&t](const char* name, const QString& value) {
        t.replace(QChar(8) + QLatin1String(name) + QChar(8), value);
    };
    put("nl", CrLf);
    put("MethodName", qualifiedName);
    put("Comp", safeCall(env.computerName, QString()));
    put("Time", safeCall(headerTime, QString()));
    put("App", safeCall(env.appName, QString()));
    put("Ver", safeCall(env.version, QString()));
    put("ADOVersion", safeCall(env.adoVersion, QStringLiteral("?")));
    put("ErrNum", QString::number(sv.number));
    put("ErrHex", QString::number(quint32(sv.number), 16).toUpper());
    put("ErrNumRel1", relativeText(qint64(sv.number) - qint64(ErrorHandling::ObjectErrorBase)));
    put("ErrNumRel2", relativeText(qint64(sv.number) - qint64(ErrorHandling::ERRMAP_APP_FIRST)));
    put("ErrStd", sv.number == ErrorHandling::ERRMAP_APP_FIRST ? QStringLiteral("= ERR_GENERAL") : QString());
    put("Source", sv.source);
    put("Descr", sv.description);
    t.replace(QChar(8), u'%');
    return t;
}

QString systemErrorLine(int code)
{
    QString message;
    try {
        const ErrorHandling::Environment& env = ErrorHandling::environment();
        message = env.systemMessage ? env.systemMessage(code) : QString();
    } catch (...) {
        message.clear();
    }
    // Cut and stripped of line ends so that the message stays on one report line; after a failed
    // lookup it is empty and the code still shows.
    message = message.left(512);
    message.remove(CrLf);
    message.remove(QChar(0));
    return QStringLiteral("  API Error: (") + QString::number(code) + QStringLiteral(") ") + message;
}

void appendLine(const QString& line)
{
    if (ErrorHandling::ErrIsReserved(state().saved.number))
        return;
    state().report += line + CrLf;
}

QString valueBlock(const QString& name, const QString& rendered)
{
    QString shown = rendered;
    shown.replace(CrLf, CrLf + QStringLiteral("      "));
    return QStringLiteral("    Value Of ") + name + QStringLiteral(":") + CrLf + QStringLiteral("      ") + shown;
}

void formatCallStack(const QString& qualifiedName, const QString& paramList, std::span<const ErrArg> args, int line)
{
    State& s = state();
    QStringList values;
    try {
        // A lone argument is expanded: a list of 1, 2, 3 named ids is shown as "ids=1, 2, 3".
        // Among several arguments a list is just "{Array}".
        if (args.size() == 1)
            values = args[0].render(true);
        else
            for (const ErrArg& a : args)
                values << a.render(false);
    } catch (...) {
        values = {ErrRender::Unknown};
    }
    const QStringList names = paramList.isEmpty() ? QStringList() : paramList.split(u',');

    QStringList entries;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString name = i < names.size() ? names[i] : QString();
        QString shown = values[i];
        // A value that spans lines or passes 40 characters appears as {Text} in the call line and
        // in full in a block below it.
        if (shown.contains(CrLf) || shown.size() > 40) {
            if (!s.pendingBlocks.isEmpty())
                s.pendingBlocks += CrLf;
            s.pendingBlocks += valueBlock(name, shown);
            shown = QStringLiteral("{Text}");
        }
        entries << (i < names.size() ? name + u'=' + shown : shown);
    }

    QString callLine =
        QStringLiteral("  Call Stack: ") + qualifiedName + u'(' + entries.join(QStringLiteral(", ")) + u')';
    if (line != 0)
        callLine += QStringLiteral("  at Line ") + QString::number(line);
    callLine += u' ';
    if (callLine.size() < 100)
        callLine = callLine.leftJustified(100, u'-');
    appendLine(callLine);
    // The blocks must follow their call line and then be cleared, or the next level out would
    // repeat them.
    if (!s.pendingBlocks.isEmpty()) {
        appendLine(s.pendingBlocks);
        s.pendingBlocks.clear();
    }
}

ErrorHandling::Environment defaultEnvironment()
{
    ErrorHandling::Environment env;
    env.computerName = [] { return QSysInfo::machineHostName().left(255); };
    env.appName = [] {
        return QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                            : QString();
    };
    env.version = [] { return AppInfo::versionText(); };
    // The header's ADO-version field carries the SQLite library version.
    env.adoVersion = [] { return QString::fromLatin1(sqlite3_libversion()); };
    env.systemMessage = [](int code) { return QString::fromLocal8Bit(std::strerror(code)); };
    return env;
}

std::function<void(bool)>& presenter()
{
    static std::function<void(bool)> p;
    return p;
}

} // namespace

// --- AppError and the current error ---

AppError::AppError(ErrRecord record)
    : m_record(std::move(record))
    , m_what(m_record.description.toStdString())
{
    // A newly raised error of our own starts a report of its own, so an earlier foreign exception
    // no longer counts as in flight.
    ++state().liveAppErrors;
    state().foreignInFlight = false;
}

AppError::AppError(const AppError& other)
    : std::exception(other)
    , m_record(other.m_record)
    , m_what(other.m_what)
{
    // Each copy lowers the count when destroyed, so it must raise it here. Moves come here too, as
    // no move constructor is declared.
    ++state().liveAppErrors;
}

AppError& AppError::operator=(const AppError& other) = default;

AppError::~AppError()
{
    --state().liveAppErrors;
}

const char* AppError::what() const noexcept
{
    return m_what.c_str();
}

ErrRecord& Err()
{
    return state().current;
}

void ErrClear()
{
    state().current = ErrRecord();
}

void ErrRaise(const ErrRecord& record)
{
    // Set before the throw, because the scopes being unwound read the current error, not the
    // exception.
    state().current = record;
    throw AppError(record);
}

void ErrRaise(qint32 number, const QString& source, const QString& description, int sysError, const QString& helpFile,
              qint32 helpContext)
{
    ErrRaise(ErrRecord{number, source, description, helpFile, helpContext, sysError});
}

// --- value rendering ---

namespace ErrRender {

QString text(const QString& s)
{
    return u'\'' + s + u'\'';
}

QString number(qint64 v)
{
    return QString::number(v);
}

QString number(double v)
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'g', 15);
}

QString boolean(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

QString dateTime(const QDateTime& v)
{
    if (!v.isValid())
        return QStringLiteral("{?}");
    const QLocale locale = QLocale::system();
    QString out = locale.toString(v.date(), QLocale::ShortFormat);
    // Midnight is shown as a bare date, which is also how QDate values, passed as the start of
    // their day, come out.
    if (v.time() != QTime(0, 0))
        out += u' ' + locale.toString(v.time(), QLocale::LongFormat);
    return u'\'' + out + u'\'';
}

QString time(const QTime& v)
{
    if (!v.isValid())
        return QStringLiteral("{?}");
    return u'\'' + QLocale::system().toString(v, QLocale::LongFormat) + u'\'';
}

QString variant(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("{Null}");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return boolean(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return number(v.toDouble());
    case QMetaType::QString:
        return text(v.toString());
    case QMetaType::QDateTime:
        return dateTime(v.toDateTime());
    case QMetaType::QDate:
        return dateTime(v.toDate().startOfDay());
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return Array;
    default:
        return Unknown;
    }
}

QString object(const QObject* o)
{
    if (!o)
        return QStringLiteral("{Nothing}");
    return u'{' + QString::fromLatin1(o->metaObject()->className()) + u'}';
}

} // namespace ErrRender

QStringList ErrArg::render(bool expand) const
{
    if (!m_render)
        return {QString()};
    // Rendering runs while another error is being recorded, so a failure here costs one value and
    // not the report.
    try {
        return m_render(m_value, expand);
    } catch (...) {
        return {ErrRender::Unknown};
    }
}

// --- ErrorHandling ---

namespace ErrorHandling {

const SavedError& saved()
{
    return state().saved;
}

bool ErrIsReserved(qint32 number)
{
    return number >= ReservedFirst && number <= ReservedLast;
}

// The first error wins: until ErrorIn lowers the preserved flag, further calls leave the saved
// copy alone, so an error met during clean-up cannot replace it. With no current error nothing is
// saved.
void ErrPreserve()
{
    State& s = state();
    if (s.current.number == 0 || s.saved.preserved)
        return;
    s.saved.number = s.current.number;
    s.saved.description = s.current.description;
    s.saved.source = s.current.source;
    s.saved.helpFile = s.current.helpFile;
    s.saved.helpContext = QString::number(s.current.helpContext);
    s.saved.sysError = s.current.sysError;
    s.saved.preserved = true;
}

bool ErrAskRetry()
{
    ErrPreserve();
    return false;
}

QString ErrReportText()
{
    const State& s = state();
    if (!s.report.isEmpty())
        return s.report;
    if (s.saved.source == PropagationMark)
        return s.current.description;
    return QString();
}

void ErrReload()
{
    State& s = state();
    if (!s.saved.preserved)
        return;
    ErrRecord r;
    r.number = s.saved.number;
    r.source = s.saved.source;
    r.description = s.saved.description;
    if (!s.saved.helpContext.isEmpty())
        r.helpContext = s.saved.helpContext.toInt();
    r.helpFile = s.saved.helpFile;
    r.sysError = s.saved.sysError;
    s.current = r;
}

QString ErrorIn(const char* reportName, std::span<const ErrArg> args, qint32 flags, int line)
{
    State& s = state();
    // Nothing is current and nothing saved, so a substitute error is reported and the failure
    // still leaves a trace.
    if (s.current.number == 0 && !s.saved.preserved) {
        s.current.number = ERRMAP_APP_FIRST;
        s.current.description = QStringLiteral("ErrorIn: Error information was lost. ") +
                                QStringLiteral("To fix: call ErrPreserve before doing anything in error handler.");
    }
    ErrPreserve();
    s.saved.line = line;

    QString result;
    if (ErrIsReserved(s.saved.number)) {
        s.report.clear();
    } else if (flags & FlagRecord) {
        const QString name = QString::fromUtf8(reportName);
        // "Store.Save(name,path)" splits into "Store.Save" and "name,path". A name with "(" must
        // also end in ")", the character that chopped removes.
        const qsizetype paren = name.indexOf(u'(');
        const QString qualified = paren < 0 ? name : name.left(paren);
        const QString params = paren < 0 ? QString() : name.mid(paren + 1).chopped(1);

        // The mark tells an outer level from the first one. The first finds the error's own source
        // and writes the header; later ones find the mark, take the report so far from the
        // description and add just their call line.
        if (s.saved.source == PropagationMark) {
            s.report = s.saved.description;
        } else {
            s.report.clear();
            s.pendingBlocks.clear();
            try {
                s.report = formatHeader(qualified);
            } catch (...) {
            }
            if (s.saved.sysError != 0 && s.saved.sysError != 203)
                appendLine(systemErrorLine(s.saved.sysError));
        }
        formatCallStack(qualified, params, args, line);

        s.saved.source = PropagationMark;
        s.saved.description = s.report;
        result = s.report;
    }

    // Reloading does nothing once the flag is down, so it comes first. Lowering the flag lets the
    // next level save the updated error.
    ErrReload();
    s.saved.preserved = false;

    // FlagsOrdinary (35) includes this bit, FlagsEventHandler (42) does not, so a handler's call
    // returns the report instead.
    if (flags & FlagRaise)
        throw AppError(s.current);
    return result;
}

void setReportPresenter(std::function<void(bool)> p)
{
    presenter() = std::move(p);
}

void ErrShowReport()
{
    if (ErrIsReserved(state().saved.number))
        return;
    const bool written = ErrWriteReportFile(QStringLiteral("ErrorReport.txt"));
    if (presenter())
        presenter()(written);
}

Environment& environment()
{
    static Environment env = defaultEnvironment();
    return env;
}

void resetEnvironment()
{
    environment() = defaultEnvironment();
}

void resetState()
{
    // liveAppErrors is left alone: it counts objects that still exist, and their destructors will
    // lower it.
    State& s = state();
    s.current = ErrRecord();
    s.saved = SavedError();
    s.report.clear();
    s.pendingBlocks.clear();
    s.foreignInFlight = false;
    s.reportedLater.clear();
}

} // namespace ErrorHandling

// --- ErrScope ---

namespace {
// An exception that is not one of ours carries no error record: the current error is then
// stale, and ErrorIn must see the error as lost, once per such exception.
void forgetStaleError()
{
    // When a std::bad_alloc passes three scopes, the innermost clears the current error and
    // ErrorIn reports a lost one. The outer two find foreignInFlight set and add their lines to
    // that report instead of starting again.
    State& s = state();
    if (s.liveAppErrors == 0 && !s.saved.preserved && !s.foreignInFlight) {
        ErrClear();
        s.foreignInFlight = true;
    }
}
} // namespace

// Records only when more exceptions are in flight than at construction. A scope made at 0 and
// destroyed at 1 is being unwound; one made in clean-up code during an unwinding begins and ends
// at 1 and adds nothing.
ErrScope::~ErrScope()
{
    if (m_done || std::uncaught_exceptions() <= m_uncaught)
        return;
    try {
        forgetStaleError();
        // Without the raise bit 35 becomes 34: the exception already travels on by itself, and a
        // second one leaving a destructor would end the program.
        ErrorHandling::ErrorIn(m_name, std::span<const ErrArg>(m_args.data(), std::size_t(m_argc)),
                               ErrorHandling::FlagsOrdinary & ~ErrorHandling::FlagRaise, m_line);
    } catch (...) {
    }
}

// Call it inside the catch block, while the caught AppError is alive; otherwise forgetStaleError
// would take the error for a foreign one. m_done keeps the destructor from recording this level
// again, and nothing thrown in here gets out.
void ErrScope::handle()
{
    m_done = true;
    try {
        forgetStaleError();
        ErrorHandling::ErrorIn(m_name, std::span<const ErrArg>(m_args.data(), std::size_t(m_argc)),
                               ErrorHandling::FlagsEventHandler, m_line);
        state().foreignInFlight = false;
        ErrorHandling::ErrShowReport();
    } catch (...) {
        state().foreignInFlight = false;
    }
}

void ErrScope::handleLater()
{
    m_done = true;
    State& s = state();
    try {
        forgetStaleError();
        const QByteArray boundary(m_name);
        if (s.reportedLater.contains(boundary)) {
            s.foreignInFlight = false;
            return;
        }
        ErrorHandling::ErrorIn(m_name, std::span<const ErrArg>(m_args.data(), std::size_t(m_argc)),
                               ErrorHandling::FlagsEventHandler, m_line);
        s.foreignInFlight = false;
        // Leaving before the insert means a reserved error does not use up the boundary's one
        // report.
        if (ErrorHandling::ErrIsReserved(s.saved.number))
            return;
        s.reportedLater.insert(boundary);
        const bool written = ErrWriteReportFile(QStringLiteral("ErrorReport.txt"));
        const QString report = s.report;
        const auto show = [report, written] {
            // The report of this error, also when another one was recorded meanwhile.
            state().report = report;
            if (presenter())
                presenter()(written);
        };
        // The queued call runs after this scope has gone, hence the copies held in show. With no
        // application object there is nothing to queue on, so the report is shown at once.
        if (QCoreApplication* const app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
        else
            show();
    } catch (...) {
        s.foreignInFlight = false;
    }
}

void ErrScope::ignore()
{
    m_done = true;
}
