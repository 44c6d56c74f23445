#include "platform/SingleInstance.h"

#include "core/AppInfo.h"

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
            const QByteArray expected = raiseMessage();
            QByteArray received = peer->property("received").toByteArray();
            received += peer->read(expected.size() + 1 - received.size());
            if (received.size() < expected.size() && expected.startsWith(received)) {
                peer->setProperty("received", received);
                return;
            }
            // Whatever was said, the conversation is over; only the exact request counts.
            peer->disconnectFromServer();
            if (received == expected)
                Q_EMIT raiseRequested();
        });
    }
}

bool SingleInstance::askToRaise(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(raiseMessage());
    const bool sent = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return sent;
}
