#pragma once
// A CDDB server for the tests: a real HTTP server on 127.0.0.1 that answers each request of
// the CDDB protocol with a recorded reply, chosen by the request's command and protocol
// level, and records every request. It serves from the test's own event loop, so it answers
// while the lookup waits in its local one. Made, it points the CDDB server setting at itself.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <memory>

class QTcpSocket;

class CddbServer {
public:
    struct Answer {
        QByteArray body;      // the reply's bytes as sent
        int httpStatus = 200; // the HTTP status of the answer
        int delayMs = 0;      // the wait before the answer
        bool silent = false;  // never answer: the client's time-out ends the request
        bool hangUp = false;  // close the connection without a word
    };
    // One request as it arrived.
    struct Request {
        QString command; // the cmd parameter with "+" read as blanks: "cddb read rock 1a2b3c4d"
        int proto = 0;
        QString hello;     // the hello parameter, "+" read as blanks
        QByteArray target; // the request target as sent: path and query
    };

    CddbServer();
    ~CddbServer();
    CddbServer(const CddbServer&) = delete;
    CddbServer& operator=(const CddbServer&) = delete;

    // The answer to every command that begins with commandPrefix ("cddb query", "cddb read
    // rock 1a2b3c4d") at protocol level proto (0: any level). The longest matching prefix
    // wins; a request that matches none gets "500 Unrecognized command".
    void answer(const QString& commandPrefix, const Answer& answer, int proto = 0);
    // The same with a CDDB text whose lines are joined by CR LF and closed by one.
    void answerText(const QString& commandPrefix, const QStringList& lines, int proto = 0);

    QUrl url() const;
    const QList<Request>& requests() const { return m_requests; }
    // The commands received, in order, with their levels: "cddb query …@5".
    QStringList commands() const;

private:
    void serve(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Answer& answer);

    std::unique_ptr<QTcpServer> m_server;
    struct Route {
        QString prefix;
        int proto;
        Answer answer;
    };
    QList<Route> m_routes;
    QList<Request> m_requests;
    QList<QTcpSocket*> m_held; // silent connections, kept open until the server goes
};

// Joins lines with CR LF and closes the text with one, as CDDB replies are written.
QByteArray cddbText(const QStringList& lines);
