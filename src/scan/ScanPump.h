#pragma once
// Lets pending events run during a long scan, so the scan dialog repaints and its Cancel
// button works, but at most once per interval: asking costs one clock reading, so it can be
// asked once per directory entry without slowing the walk.

#include <QCoreApplication>
#include <QElapsedTimer>

class ScanPump {
public:
    static constexpr qint64 IntervalMs = 25;

    ScanPump() { m_timer.start(); }

    // Runs the pending events when the interval has passed since the last time.
    void maybe()
    {
        if (m_timer.elapsed() >= IntervalMs)
            now();
    }
    void now()
    {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        m_timer.restart();
    }

private:
    QElapsedTimer m_timer;
};
