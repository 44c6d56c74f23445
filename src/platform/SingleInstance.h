#pragma once
// One running instance per user: the first start listens on a local socket in the user's
// runtime folder; a later start finds it there and asks it to raise its window, or to open
// the file it was started with (a catalog opened from the file manager). The socket is
// reachable only by its owner, and it understands these two requests only, so no other
// process can make the running instance do anything else.

#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        First,  // this process is now the running instance and listens
        Second, // another instance answered; hand over to it and end
        Alone   // nobody answered and listening failed: run without the single-instance rule
    };

    // folder: where the socket lives (the user's runtime folder unless a test gives another);
    // name: the socket's file name.
    explicit SingleInstance(QString folder = defaultFolder(), QString name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Decides this process's role. Two starts at the same moment are serialised by a lock
    // file, so exactly one of them becomes the running instance.
    Role start();
    Role role() const { return m_role; }

    // The second instance: sends the raise request to the running one. True when it was
    // delivered within timeoutMs.
    bool askToRaise(int timeoutMs = 2000);
    // The same with the request to open the file at path (absolute) after raising.
    bool askToOpen(const QString& path, int timeoutMs = 2000);

    QString socketPath() const;

    static QString defaultFolder();
    static QString defaultName();
    // The messages of the protocol: raise; and open, the file's path as its bytes, closed
    // by a NUL.
    static QByteArray raiseMessage();
    static QByteArray openMessage(const QString& path);

Q_SIGNALS:
    // A later start asked this instance to bring its main window to the front.
    void raiseRequested();
    // A later start asked this instance to open the file at path (absolute).
    void openRequested(const QString& path);

private:
    void acceptConnections();
    bool answers(int timeoutMs) const;
    bool send(const QByteArray& message, int timeoutMs);
    // What a peer said so far: true while it may still become a request.
    bool takeRequest(const QByteArray& received);

    QString m_folder;
    QString m_name;
    QLocalServer* m_server = nullptr;
    Role m_role = Role::Alone;
};
