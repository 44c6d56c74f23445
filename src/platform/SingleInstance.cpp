#include "platform/SingleInstance.h"

#include "base/AppInfo.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <QtDebug>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// A peer that connected and says nothing is dropped after this time.
constexpr int IdlePeerMs = 5000;
// How long a start waits for a running instance to accept the connection.
constexpr int AnswerMs = 1000;
// The open request's word; the longest path the system takes follows it.
const QByteArray OpenWord = QByteArrayLiteral("open\n");
constexpr qsizetype MaxPathBytes = 4096;

// The socket file is reachable by its owner only; the kernel's word on the peer's user
// settles it for a socket that was reached some other way (a folder with wider rights).
bool peerIsOwner(const QLocalSocket* socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == geteuid();
}

} // namespace

SingleInstance::SingleInstance(QString folder, QString name, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_name(std::move(name))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::defaultName()
{
    return AppInfo::AppTitle.toLower().replace(u' ', u'-') + QStringLiteral(".instance");
}

QByteArray SingleInstance::raiseMessage()
{
    return QByteArrayLiteral("raise\n");
}

QByteArray SingleInstance::openMessage(const QString& path)
{
    return OpenWord + FileNames::encode(path) + '\0';
}

QString SingleInstance::socketPath() const
{
    return m_folder + u'/' + m_name;
}

bool SingleInstance::answers(int timeoutMs) const
{
    QLocalSocket probe;
    probe.connectToServer(socketPath());
    const bool connected = probe.waitForConnected(timeoutMs);
    probe.abort();
    return connected;
}

SingleInstance::Role SingleInstance::start()
{
    if (m_server)
        return m_role;
    QDir().mkpath(m_folder);
    // Held only while deciding, so two starts at the same moment take turns; a lock left by
    // a process that died is taken over by QLockFile itself.
    QLockFile lock(socketPath() + QStringLiteral(".lock"));
    if (!lock.tryLock(5000))
        qWarning().noquote() << "single instance: the start-up lock is busy, deciding without it";

    if (answers(AnswerMs)) {
        m_role = Role::Second;
        return m_role;
    }

    // Nobody answers: a socket file left there belongs to an instance that has ended.
    QLocalServer::removeServer(socketPath());
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath())) {
        qWarning().noquote() << "single instance: cannot listen on" << socketPath() << server->errorString();
        delete server;
        m_role = Role::Alone;
        return m_role;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    m_role = Role::First;
    return m_role;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* peer = m_server->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        if (!peerIsOwner(peer)) {
            peer->abort();
            continue;
        }
        QTimer::singleShot(IdlePeerMs, peer, [peer] { peer->abort(); });
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
            QByteArray received = peer->property("received").toByteArray();
            received += peer->read(OpenWord.size() + MaxPathBytes + 2 - received.size());
            if (takeRequest(received)) {
                peer->setProperty("received", received);
                return;
            }
            // Whatever was said, the conversation is over.
            peer->disconnectFromServer();
        });
    }
}

bool SingleInstance::takeRequest(const QByteArray& received)
{
    const QByteArray raise = raiseMessage();
    if (received == raise) {
        Q_EMIT raiseRequested();
        return false;
    }
    if (received.size() < raise.size() && raise.startsWith(received))
        return true;
    if (received.size() < OpenWord.size())
        return OpenWord.startsWith(received);
    if (!received.startsWith(OpenWord))
        return false;
    const qsizetype end = received.indexOf('\0', OpenWord.size());
    if (end < 0)
        return received.size() <= OpenWord.size() + MaxPathBytes;
    // Only the exact request counts: one absolute path, nothing after it.
    const QByteArray path = received.mid(OpenWord.size(), end - OpenWord.size());
    if (end == received.size() - 1 && path.startsWith('/'))
        Q_EMIT openRequested(FileNames::decode(path));
    return false;
}

bool SingleInstance::askToRaise(int timeoutMs)
{
    return send(raiseMessage(), timeoutMs);
}

bool SingleInstance::askToOpen(const QString& path, int timeoutMs)
{
    return send(openMessage(path), timeoutMs);
}

bool SingleInstance::send(const QByteArray& message, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(message);
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return sent;
}
