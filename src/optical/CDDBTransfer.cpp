#include "optical/CDDBTransfer.h"

#include "optical/CDDBHost.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace {

int& configuredTimeout()
{
    static int ms = CDDBTransfer::DefaultTimeoutMs;
    return ms;
}

// The end of the lookup under way (LookupDeadline); invalid outside one.
QDeadlineTimer& lookupDeadline()
{
    static QDeadlineTimer deadline;
    return deadline;
}

bool& inLookup()
{
    static bool in = false;
    return in;
}

// The reply under way, so that cancelPending can end it.
QPointer<QNetworkReply>& pending()
{
    static QPointer<QNetworkReply> reply;
    return reply;
}

QNetworkAccessManager& manager()
{
    // Owned by the application object, so it goes before the application does.
    static QPointer<QNetworkAccessManager> instance;
    if (!instance)
        instance = new QNetworkAccessManager(QCoreApplication::instance());
    return *instance;
}

} // namespace

namespace CDDBTransfer {

QString GetState(int state)
{
    switch (state) {
    case 0:
        return QStringLiteral("No state information is available.");
    case 1:
        return QStringLiteral("Looking up the IP address for the remote server.");
    case 2:
        return QStringLiteral("Found the IP address for the remote server.");
    case 3:
        return QStringLiteral("Connecting to the remote server.");
    case 4:
        return QStringLiteral("Connected to the remote server.");
    case 5:
        return QStringLiteral("Requesting information from the remote server.");
    case 6:
        return QStringLiteral("The request was sent successfully to the remote server.");
    case 7:
        return QStringLiteral("Receiving a response from the remote server.");
    case 8:
        return QStringLiteral("The response was received successfully from the remote server.");
    case 9:
        return QStringLiteral("Disconnecting from the remote server.");
    case 10:
        return QStringLiteral("Disconnected from the remote server.");
    case 11:
        return QStringLiteral("An error has occurred while communicating with the remote server.");
    case 12:
        return QStringLiteral("The request was completed, all data has been received.");
    default:
        return QStringLiteral("Unknown state: ") + QString::number(state);
    }
}

void setTimeout(int ms)
{
    configuredTimeout() = ms > 0 ? ms : DefaultTimeoutMs;
}

int timeout()
{
    return configuredTimeout();
}

LookupDeadline::LookupDeadline()
{
    inLookup() = true;
    lookupDeadline() = QDeadlineTimer(qint64(LookupTimeouts) * configuredTimeout());
}

LookupDeadline::~LookupDeadline()
{
    inLookup() = false;
}

bool LookupDeadline::passed() const
{
    return lookupDeadline().hasExpired();
}

void cancelPending()
{
    if (QNetworkReply* reply = pending()) {
        reply->setProperty("tarnwickCancelled", true);
        reply->abort();
    }
}

Reply OpenURL(const QUrl& url, CDDBHost& host)
{
    Reply result;
    // A scheme other than the web's is never fetched: no file, no data URL.
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        host.setLookupState(GetState(Error));
        return result;
    }

    // The time this request may take: its own time-out, and no more than the lookup has left.
    qint64 wait = configuredTimeout();
    if (inLookup())
        wait = qMin(wait, lookupDeadline().remainingTime());
    if (wait <= 0) {
        result.end = Reply::End::TimedOut;
        host.setLookupState(GetState(Error));
        return result;
    }

    QNetworkRequest request(url);
    // The body arrives as sent: nothing is unpacked that could grow beyond what was sent.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);

    host.setLookupState(GetState(Connecting));
    QNetworkReply* reply = manager().get(request);
    // The network layer reads no more than this ahead of what was taken.
    reply->setReadBufferSize(ReadBuffer);
    pending() = reply;
    host.setLookupState(GetState(Requesting));

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // A coarse timer may end a request a little early, which would leave the lookup's last
    // moments to a further request that cannot be answered in them.
    timer.setTimerType(Qt::PreciseTimer);
    bool timedOut = false;
    bool tooLarge = false;
    bool receiving = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (!receiving) {
            receiving = true;
            host.setLookupState(GetState(Receiving));
        }
        if (tooLarge)
            return;
        result.body += reply->read(MaxBody + 1 - result.body.size());
        if (result.body.size() > MaxBody) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(int(wait));
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    pending() = nullptr;

    if (!tooLarge && !timedOut)
        result.body += reply->read(MaxBody + 1 - result.body.size());
    const bool cancelled = reply->property("tarnwickCancelled").toBool();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (result.body.size() > MaxBody)
        tooLarge = true;
    if (cancelled)
        result.end = Reply::End::Cancelled;
    else if (timedOut)
        result.end = Reply::End::TimedOut;
    else if (tooLarge)
        result.end = Reply::End::TooLarge;
    else if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        result.end = Reply::End::Complete;
    else
        result.end = Reply::End::Failed;
    reply->deleteLater();

    if (result.end == Reply::End::Complete) {
        host.setLookupState(GetState(Completed));
    } else {
        if (result.end != Reply::End::Failed)
            result.body.clear();
        host.setLookupState(GetState(Error));
    }
    return result;
}

} // namespace CDDBTransfer
