#pragma once
// The HTTP exchange of a CDDB lookup: one GET at a time whose body comes back as bytes. The
// call waits for the whole reply in a local event loop, so the window that runs the lookup
// keeps repainting, its countdown ticks and its buttons react; the wait ends at the latest
// when the time-out (10 seconds) has passed since the request was sent, and at the latest when
// the whole lookup's time (a LookupDeadline, three time-outs) has passed. A hostile or broken
// server can neither fill the memory nor hold the lookup: a reply larger than MaxBody is cut
// off and counts as a failed transfer, the network layer buffers at most ReadBuffer bytes of it
// at a time (it reads no further until they were taken), and no compressed reply is asked for
// or unpacked.

#include <QByteArray>
#include <QString>
#include <QUrl>

class CDDBHost;

namespace CDDBTransfer {

// The transfer states the host is told of, and their texts (GetState).
enum State {
    Connecting = 3,
    Requesting = 5,
    Receiving = 7,
    Error = 11,
    Completed = 12,
};

constexpr qint64 MaxBody = 1024 * 1024;
constexpr qint64 ReadBuffer = 64 * 1024;
constexpr int DefaultTimeoutMs = 10000;
// The whole lookup takes at most this many request time-outs, however many requests it makes.
constexpr int LookupTimeouts = 3;

struct Reply {
    enum class End {
        Complete, // the whole body arrived with a successful HTTP status
        TimedOut, // the time-out passed first
        Failed,   // no connection, a network error or an HTTP error status
        TooLarge, // the body grew beyond MaxBody
        Cancelled // cancelPending() ended it
    };
    End end = End::Failed;
    QByteArray body; // what arrived (empty unless Complete or an HTTP error page)
};

// Fetches url with an HTTP GET. The host is told each state of the transfer
// (setLookupState with the state's text); any end but Complete is reported as state Error.
Reply OpenURL(const QUrl& url, CDDBHost& host);

// Ends the transfer under way, if any (the window that runs the lookup is closing).
void cancelPending();

// The time of one whole lookup: while one lives, every request ends at the latest when
// LookupTimeouts time-outs have passed since it was made, and one made after that fails at
// once (TimedOut) without reaching the network. Lookups do not nest.
class LookupDeadline {
public:
    LookupDeadline();
    ~LookupDeadline();
    LookupDeadline(const LookupDeadline&) = delete;
    LookupDeadline& operator=(const LookupDeadline&) = delete;
    bool passed() const;
};

// The English text of a transfer state; "Unknown state: " and the number for any other.
QString GetState(int state);

// The time-out of every request from now on, in milliseconds (tests shorten it); 0 or less
// restores DefaultTimeoutMs.
void setTimeout(int ms);
int timeout();

} // namespace CDDBTransfer
