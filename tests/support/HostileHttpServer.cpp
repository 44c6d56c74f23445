#include "support/HostileHttpServer.h"

#include "base/SettingsStore.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

EndlessHttpServer::EndlessHttpServer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::listen(m_listener, 8);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
    SettingsStore::write(SettingsStore::Section::CDDBServer, QStringLiteral("ServerURL"), url().toString());
}

EndlessHttpServer::~EndlessHttpServer()
{
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
    SettingsStore::remove(SettingsStore::Section::CDDBServer, QStringLiteral("ServerURL"));
}

QUrl EndlessHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/~cddb/cddb.cgi").arg(m_port));
}

void EndlessHttpServer::run()
{
    while (!m_stop) {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        ++m_served;
        ++m_open;
        serve(client);
        ::close(client);
        --m_open;
    }
}

// Reads the request's head, then writes chunks of 64 KiB until the client goes.
void EndlessHttpServer::serve(int client)
{
    QByteArray request;
    char buffer[4096];
    while (!m_stop && !request.contains("\r\n\r\n")) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, n);
    }
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n";
    QByteArray chunk = "10000\r\n" + QByteArray(0x10000, 'x') + "\r\n";
    // The reply looks like the start of a listing, then goes on for ever.
    chunk.replace(7, 40, "211 Found inexact matches, list follows\n");
    QByteArray pending = head + chunk;
    qsizetype done = 0;
    while (!m_stop) {
        pollfd p{client, POLLOUT, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        if (p.revents & (POLLERR | POLLHUP))
            return;
        const ssize_t n = ::send(client, pending.constData() + done, size_t(pending.size() - done), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return;
        }
        m_sent += n;
        done += n;
        if (done == pending.size()) {
            pending = chunk;
            done = 0;
        }
    }
}
