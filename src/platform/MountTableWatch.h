#pragma once
// Tells when the kernel's mount table changes: a volume was mounted (a disc inserted, a
// stick plugged in, a network share attached) or unmounted. The table signals a change
// through poll's priority event on /proc/self/mountinfo. UI thread only.

#include <QObject>

class QSocketNotifier;

class MountTableWatch : public QObject {
    Q_OBJECT
public:
    explicit MountTableWatch(QObject* parent = nullptr);
    ~MountTableWatch() override;

    // False when the mount table cannot be watched (no /proc): then nothing is ever told.
    bool isWatching() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void changed();

private:
    void onActivated();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
