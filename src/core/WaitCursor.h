#pragma once
// The busy pointer while a piece of work runs: set when made, the previous pointer back when
// it goes. Does nothing without a GUI application (tools and logic tests).

#include <QCursor>
#include <QGuiApplication>

class WaitCursor {
public:
    WaitCursor()
        : m_set(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_set)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_set;
};
