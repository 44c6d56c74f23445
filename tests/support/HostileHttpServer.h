#pragma once
// A hostile HTTP server for the disc lookup's tests: it listens on 127.0.0.1 and answers every
// request with a chunked reply that never ends, written from a thread of its own as fast as
// the client takes it. Made, it points the CDDB server setting at itself.

#include <QUrl>

#include <atomic>
#include <thread>

class EndlessHttpServer {
public:
    EndlessHttpServer();
    ~EndlessHttpServer();
    EndlessHttpServer(const EndlessHttpServer&) = delete;
    EndlessHttpServer& operator=(const EndlessHttpServer&) = delete;

    QUrl url() const;
    // The bytes written to clients so far, and whether every client has gone (closed its
    // connection), also false before the first one came.
    qint64 bytesSent() const { return m_sent.load(); }
    bool clientsGone() const { return m_served.load() > 0 && m_open.load() == 0; }

private:
    void run();
    void serve(int client);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_sent{0};
    std::atomic<int> m_served{0};
    std::atomic<int> m_open{0};
    std::thread m_thread;
};
