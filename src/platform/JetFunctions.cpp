#include "platform/JetFunctions.h"

#include "platform/DbError.h"
#include "platform/JetLike.h"
#include "platform/JetValues.h"
#include "platform/SqliteError.h"

#include <sqlite3.h>

namespace {

constexpr int Pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
constexpr int Clocked = SQLITE_UTF8 | SQLITE_INNOCUOUS;

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

void fail(sqlite3_context* ctx, qint32 number, const char* message)
{
    SqliteError::setFunctionError(number);
    sqlite3_result_error(ctx, message, -1);
}

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Byte offset after the first n characters of UTF-8 text (or its end).
int advance(const unsigned char* s, int size, qint64 n)
{
    int i = 0;
    while (i < size && n > 0) {
        ++i;
        while (i < size && isContinuation(s[i]))
            ++i;
        --n;
    }
    return i;
}

qint64 characters(const unsigned char* s, int size)
{
    qint64 count = 0;
    for (int i = 0; i < size; ++i)
        count += isContinuation(s[i]) ? 0 : 1;
    return count;
}

void like(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // A Null value gives no text: the result is Null, as for every comparison with Null.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (!text) {
        sqlite3_result_null(ctx);
        return;
    }
    const int textSize = sqlite3_value_bytes(argv[1]);
    auto* pattern = static_cast<const JetLike*>(sqlite3_get_auxdata(ctx, 0));
    JetLike* compiled = nullptr;
    if (!pattern) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        if (!p) {
            sqlite3_result_null(ctx);
            return;
        }
        compiled = new JetLike(QString::fromUtf8(p, sqlite3_value_bytes(argv[0])));
        pattern = compiled;
    }
    if (!pattern->isValid())
        fail(ctx, DbError::InvalidPattern, "Invalid pattern string (an unclosed \"[\" or a descending range)");
    else
        sqlite3_result_int(ctx, pattern->matchesUtf8(text, textSize) ? 1 : 0);
    // Kept with the statement while the pattern stays the same (a literal or a bound value);
    // SQLite may also drop it at once, so it is handed over last.
    if (compiled)
        sqlite3_set_auxdata(ctx, 0, compiled, [](void* p) { delete static_cast<JetLike*>(p); });
}

void likeEscape(sqlite3_context* ctx, int, sqlite3_value**)
{
    fail(ctx, DbError::InvalidArgument, "Like has no ESCAPE clause: put a wildcard character in brackets");
}

void len(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const unsigned char* s = sqlite3_value_text(argv[0]);
    sqlite3_result_int64(ctx, characters(s, sqlite3_value_bytes(argv[0])));
}

// Reads a count argument; false (and an error) when it is negative.
bool count(sqlite3_context* ctx, sqlite3_value* v, qint64& n)
{
    n = sqlite3_value_int64(v);
    if (n < 0) {
        fail(ctx, DbError::InvalidArgument, "Invalid procedure call or argument (a negative length)");
        return false;
    }
    return true;
}

void left(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    qint64 n = 0;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!count(ctx, argv[1], n))
        return;
    const unsigned char* s = sqlite3_value_text(argv[0]);
    const int size = sqlite3_value_bytes(argv[0]);
    sqlite3_result_text(ctx, reinterpret_cast<const char*>(s), advance(s, size, n), SQLITE_TRANSIENT);
}

void right(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    qint64 n = 0;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!count(ctx, argv[1], n))
        return;
    const unsigned char* s = sqlite3_value_text(argv[0]);
    const int size = sqlite3_value_bytes(argv[0]);
    int i = size;
    while (i > 0 && n > 0) {
        --i;
        while (i > 0 && isContinuation(s[i]))
            --i;
        --n;
    }
    sqlite3_result_text(ctx, reinterpret_cast<const char*>(s + i), size - i, SQLITE_TRANSIENT);
}

// Mid(text, start) and Mid(text, start, length); start counts from 1.
void mid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 start = sqlite3_value_int64(argv[1]);
    if (start < 1) {
        fail(ctx, DbError::InvalidArgument, "Invalid procedure call or argument (Mid starts at 1)");
        return;
    }
    qint64 length = -1;
    if (argc == 3 && !count(ctx, argv[2], length))
        return;
    const unsigned char* s = sqlite3_value_text(argv[0]);
    const int size = sqlite3_value_bytes(argv[0]);
    const int from = advance(s, size, start - 1);
    const int to = length < 0 ? size : from + advance(s + from, size - from, length);
    sqlite3_result_text(ctx, reinterpret_cast<const char*>(s + from), to - from, SQLITE_TRANSIENT);
}

void now(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_double(ctx, Jet::now());
}

void date(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_double(ctx, Jet::today());
}

struct Function {
    const char* name;
    int args;
    int flags;
    void (*call)(sqlite3_context*, int, sqlite3_value**);
};

constexpr Function Functions[] = {
    {"like", 2, Pure, like}, {"like", 3, Pure, likeEscape}, {"Len", 1, Pure, len},
    {"Left", 2, Pure, left}, {"Right", 2, Pure, right},     {"Mid", 2, Pure, mid},
    {"Mid", 3, Pure, mid},   {"Now", 0, Clocked, now},      {"Date", 0, Clocked, date},
};

} // namespace

namespace JetFunctions {

int registerAll(sqlite3* db)
{
    for (const Function& f : Functions) {
        const int rc =
            sqlite3_create_function_v2(db, f.name, f.args, f.flags, nullptr, f.call, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace JetFunctions
