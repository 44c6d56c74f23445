#include "support/CddbServer.h"

#include "base/SettingsStore.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

QByteArray cddbText(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + "\r\n";
    return out;
}

CddbServer::CddbServer()
    : m_server(std::make_unique<QTcpServer>())
{
    m_server->listen(QHostAddress::LocalHost, 0);
    QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
    SettingsStore::write(SettingsStore::Section::CDDBServer, QStringLiteral("ServerURL"), url().toString());
}

CddbServer::~CddbServer()
{
    for (QTcpSocket* socket : m_held)
        delete socket;
    SettingsStore::remove(SettingsStore::Section::CDDBServer, QStringLiteral("ServerURL"));
}

QUrl CddbServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(m_server->serverPort()));
}

void CddbServer::answer(const QString& commandPrefix, const Answer& answer, int proto)
{
    m_routes << Route{commandPrefix, proto, answer};
}

void CddbServer::answerText(const QString& commandPrefix, const QStringList& lines, int proto)
{
    Answer a;
    a.body = cddbText(lines);
    answer(commandPrefix, a, proto);
}

QStringList CddbServer::commands() const
{
    QStringList out;
    for (const Request& r : m_requests)
        out << r.command + u'@' + QString::number(r.proto);
    return out;
}

void CddbServer::serve(QTcpSocket* socket)
{
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray requestLine = buffer->left(buffer->indexOf("\r\n"));
        const QList<QByteArray> parts = requestLine.split(' ');
        Request r;
        r.target = parts.value(1);
        const QByteArray query = r.target.mid(r.target.indexOf('?') + 1);
        for (const QByteArray& pair : query.split('&')) {
            const qsizetype eq = pair.indexOf('=');
            const QByteArray name = pair.left(eq);
            QByteArray value = pair.mid(eq + 1);
            value.replace('+', ' ');
            const QString text = QString::fromUtf8(QByteArray::fromPercentEncoding(value));
            if (name == "cmd")
                r.command = text;
            else if (name == "proto")
                r.proto = text.toInt();
            else if (name == "hello")
                r.hello = text;
        }
        m_requests << r;

        const Route* best = nullptr;
        for (const Route& route : m_routes) {
            if (!r.command.startsWith(route.prefix) || (route.proto != 0 && route.proto != r.proto))
                continue;
            const auto rank = [](const Route& x) { return std::pair(x.prefix.size(), x.proto != 0); };
            if (!best || rank(route) > rank(*best))
                best = &route;
        }
        Answer a;
        if (best)
            a = best->answer;
        else
            a.body = cddbText({QStringLiteral("500 Unrecognized command")});
        QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        if (a.silent) {
            QObject::disconnect(socket, &QTcpSocket::disconnected, nullptr, nullptr);
            m_held << socket;
            return;
        }
        if (a.delayMs > 0) {
            QPointer<QTcpSocket> guarded(socket);
            QTimer::singleShot(a.delayMs, [this, guarded, a] {
                if (guarded)
                    respond(guarded, a);
            });
            return;
        }
        respond(socket, a);
    });
}

void CddbServer::respond(QTcpSocket* socket, const Answer& answer)
{
    if (answer.hangUp) {
        socket->abort();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.httpStatus) + " Answer\r\n";
    head += "Content-Type: text/plain\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    socket->write(answer.body);
    socket->disconnectFromHost();
}
