#pragma once
// The error contract of the whole program. A procedure that can fail declares an ErrScope
// with its report name and arguments; when an error unwinds through it, the scope adds
// its call-stack line to the report that travels outward with the error. The event
// handler that began the chain catches the error, records itself last and shows the
// report (ErrScope::handle). Single-threaded by design: the state is per thread, and
// only the user-interface thread reports.
//
// Errors are raised with ErrRaise (or a helper built on it), never with a bare throw of
// another type: an exception of another type reaches the report as a lost error.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

// The error being handled, as the run time, the catalog layer or our own code raised it.
struct ErrRecord {
    qint32 number = 0;
    QString source;
    QString description;
    QString helpFile;
    qint32 helpContext = 0;
    int sysError = 0; // errno of the system call that failed, 0 when none
};

// The exception that carries an error outward. The current error (Err()) holds the same
// values, updated as each level records itself.
class AppError : public std::exception {
public:
    explicit AppError(ErrRecord record);
    AppError(const AppError& other);
    AppError& operator=(const AppError& other);
    ~AppError() override;

    const ErrRecord& record() const { return m_record; }
    qint32 number() const { return m_record.number; }
    const QString& description() const { return m_record.description; }
    const char* what() const noexcept override;

private:
    ErrRecord m_record;
    std::string m_what;
};

// The current error of this thread (the run time's error object).
ErrRecord& Err();
void ErrClear();

// Sets the current error and throws it.
[[noreturn]] void ErrRaise(qint32 number, const QString& source, const QString& description, int sysError = 0,
                           const QString& helpFile = {}, qint32 helpContext = 0);
[[noreturn]] void ErrRaise(const ErrRecord& record);

// Markers for argument values that have no C++ counterpart or must not be shown.
struct ErrEmpty { };   // a value never assigned: "{Empty}"
struct ErrNull { };    // "{Null}"
struct ErrMissing { }; // an omitted optional argument: shown as nothing
struct ErrSecret { };  // a password or a key typed into a password field: "{redacted}"
inline ErrSecret redacted(const auto&)
{
    return {};
}

// Rendering of argument values in the report.
namespace ErrRender {
QString text(const QString& s);
QString number(qint64 v);
QString number(double v);
QString boolean(bool v);
QString dateTime(const QDateTime& v);
QString time(const QTime& v);
QString variant(const QVariant& v);
QString object(const QObject* o);
inline const QString Array = QStringLiteral("{Array}");
inline const QString Unknown = QStringLiteral("{?}");

template <class T> struct IsList : std::false_type {
};
template <class T> struct IsList<QList<T>> : std::true_type {
};
template <class T, class A> struct IsList<std::vector<T, A>> : std::true_type {
};

template <class T> QString one(const T& v)
{
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>)
        return boolean(v);
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return number(static_cast<qint64>(v));
    else if constexpr (std::is_floating_point_v<D>)
        return number(static_cast<double>(v));
    else if constexpr (std::is_same_v<D, QString>)
        return text(v);
    else if constexpr (std::is_same_v<D, QStringView> || std::is_same_v<D, QLatin1StringView>)
        return text(v.toString());
    else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
        return text(QString::fromUtf8(v));
    else if constexpr (std::is_same_v<D, QDateTime>)
        return dateTime(v);
    else if constexpr (std::is_same_v<D, QDate>)
        return dateTime(v.startOfDay());
    else if constexpr (std::is_same_v<D, QTime>)
        return time(v);
    else if constexpr (std::is_same_v<D, QVariant>)
        return variant(v);
    else if constexpr (std::is_same_v<D, ErrEmpty>)
        return QStringLiteral("{Empty}");
    else if constexpr (std::is_same_v<D, ErrNull> || std::is_same_v<D, std::nullptr_t>)
        return QStringLiteral("{Null}");
    else if constexpr (std::is_same_v<D, ErrMissing>)
        return QString();
    else if constexpr (std::is_same_v<D, ErrSecret>)
        return QStringLiteral("{redacted}");
    else if constexpr (IsList<D>::value || std::is_same_v<D, QStringList>)
        return Array;
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<QObject, std::remove_pointer_t<D>>)
        return object(v);
    else if constexpr (requires {
                           v.has_value();
                           *v;
                       })
        return v.has_value() ? one(*v) : QStringLiteral("{Null}");
    else
        return Unknown;
}

// A value that is a list is itself the list of values when it is the only argument.
template <class T> QStringList expanded(const T& v)
{
    using D = std::decay_t<T>;
    if constexpr (IsList<D>::value || std::is_same_v<D, QStringList>) {
        QStringList out;
        for (const auto& e : v)
            out << one(e);
        return out;
    } else {
        return {one(v)};
    }
}
} // namespace ErrRender

// A reference to one argument value, rendered only when an error is recorded. It refers to
// the procedure's own argument, so a temporary is refused (it would be gone by then); the
// value-less markers above are the exception.
class ErrArg {
public:
    ErrArg() = default;
    template <class T> explicit ErrArg(T&& v)
    {
        using D = std::remove_cvref_t<T>;
        if constexpr (std::is_empty_v<D>) {
            m_render = [](const void*, bool) -> QStringList { return {ErrRender::one(D{})}; };
        } else {
            static_assert(std::is_lvalue_reference_v<T>, "pass the procedure's own argument, not a temporary");
            m_value = &v;
            m_render = [](const void* p, bool expand) -> QStringList {
                const D& value = *static_cast<const D*>(p);
                return expand ? ErrRender::expanded(value) : QStringList{ErrRender::one(value)};
            };
        }
    }
    QStringList render(bool expand) const;

private:
    const void* m_value = nullptr;
    QStringList (*m_render)(const void*, bool) = nullptr;
};

namespace ErrorHandling {

// Error reports end their lines with CR LF, as their files always have.
inline const QString CrLf = QStringLiteral("\r\n");

constexpr qint32 ObjectErrorBase = qint32(0x80040000u);
constexpr qint32 ERRMAP_APP_FIRST = qint32(0x8004144Eu);
constexpr qint32 ReservedFirst = qint32(0x80041065u);
constexpr qint32 ReservedLast = qint32(0x8004144Du);
inline const QString PropagationMark = QStringLiteral("HuntERR.ErrorIn");

// Flag bits of ErrorIn. Ordinary procedures pass 35, event handlers 42.
constexpr qint32 FlagRaise = 1;
constexpr qint32 FlagRecord = 2;
constexpr qint32 FlagsOrdinary = 35;
constexpr qint32 FlagsEventHandler = 42;

// What was saved of the error being handled; it stays after ErrorIn has finished.
struct SavedError {
    qint32 number = 0;
    QString description;
    QString source;
    QString helpFile;
    QString helpContext;
    int line = 0;
    int sysError = 0;
    bool preserved = false;
};
const SavedError& saved();

QString ErrorIn(const char* reportName, std::span<const ErrArg> args, qint32 flags, int line = 0);
void ErrPreserve();
bool ErrAskRetry();
QString ErrReportText();
bool ErrIsReserved(qint32 number);
void ErrReload();
constexpr bool ErrInDesignMode()
{
    return false;
}

// Appends the report to the report file and shows it; does nothing for a reserved number.
void ErrShowReport();
// The part of ErrShowReport that shows the window; the window layer installs it. It is told
// whether the report reached the report file.
void setReportPresenter(std::function<void(bool reportWritten)> presenter);

// Values that the report header reads from the machine; tests replace them.
struct Environment {
    std::function<QString()> computerName;
    std::function<QString()> appName;
    std::function<QString()> version;
    std::function<QString()> adoVersion;
    std::function<QString(int)> systemMessage;
};
Environment& environment();
void resetEnvironment();

// Forgets the saved error and the report, and which boundaries have reported with
// ErrScope::handleLater (tests start from a clean state).
void resetState();

} // namespace ErrorHandling

// The error scope of one procedure: its report name and argument values. When an error
// unwinds through the scope it records the call-stack line of this level (an ordinary
// procedure); an event handler calls handle() from its catch block instead.
class ErrScope {
public:
    static constexpr int MaxArgs = 12;

    template <class... A>
    explicit ErrScope(const char* reportName, A&&... args)
        : m_name(reportName)
        , m_args{ErrArg(std::forward<A>(args))...}
        , m_argc(sizeof...(A))
        , m_uncaught(std::uncaught_exceptions())
    {
        static_assert(sizeof...(A) <= MaxArgs, "too many arguments for the error report");
    }
    ErrScope(const ErrScope&) = delete;
    ErrScope& operator=(const ErrScope&) = delete;
    ~ErrScope();

    // Statement number: the source line of the statement about to run.
    void at(int line) { m_line = line; }
    int line() const { return m_line; }
    const char* reportName() const { return m_name; }

    // For an event handler, inside its catch block: records this level last and shows the
    // report; the program goes on.
    void handle();
    // For what Qt asks while it lays out or draws (a model's data(), flags() or headerData(), a
    // paint handler), inside its catch block: records this level last and writes the report
    // now, and shows it from the event loop, since a window opened while a view draws would
    // make the view draw again into the same error. Such a boundary reports its first error
    // only: a list that fails in one cell fails alike in the next hundred.
    void handleLater();
    // For an event handler whose error must not be shown (a toolkit callback): records
    // nothing further and drops the error.
    void ignore();

private:
    const char* m_name;
    std::array<ErrArg, MaxArgs> m_args;
    int m_argc;
    int m_line = 0;
    int m_uncaught;
    bool m_done = false;
};

// Marks the next statement of the procedure whose scope is named err.
#define ERR_LINE err.at(__LINE__)
