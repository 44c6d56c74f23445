#include "support/FakeOpener.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

FakeOpener::FakeOpener(int exitStatus)
    : m_oldPath(qgetenv("PATH"))
{
    const QString log = m_dir.filePath(QStringLiteral("calls"));
    QDir().mkpath(log);
    QFile script(m_dir.filePath(QStringLiteral("xdg-open")));
    if (script.open(QIODevice::WriteOnly)) {
        // Each start leaves one file holding its arguments, each ended by a NUL; written
        // under another name first, so a reader never sees half of it.
        script.write("#!/bin/sh\nf=$(mktemp '" + QFile::encodeName(log) +
                     "/call.XXXXXX') || exit 1\nprintf '%s\\0' \"$@\" > \"$f\" && mv \"$f\" \"$f.done\"\nexit " +
                     QByteArray::number(exitStatus) + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_oldPath);
}

FakeOpener::~FakeOpener()
{
    qputenv("PATH", m_oldPath);
}

QList<QStringList> FakeOpener::calls(int expected, int timeoutMs) const
{
    const QDir log(m_dir.filePath(QStringLiteral("calls")));
    QElapsedTimer timer;
    timer.start();
    QStringList files;
    for (;;) {
        files = log.entryList({QStringLiteral("*.done")}, QDir::Files, QDir::Time | QDir::Reversed);
        if (files.size() >= expected || timer.hasExpired(timeoutMs))
            break;
        QThread::msleep(10);
    }
    QList<QStringList> out;
    for (const QString& name : files) {
        QFile f(log.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QStringList args;
        const QList<QByteArray> parts = f.readAll().split('\0');
        for (qsizetype i = 0; i + 1 < parts.size(); ++i)
            args << QString::fromUtf8(parts[i]);
        out << args;
    }
    return out;
}

bool FakeOpener::staysUnused(int waitMs) const
{
    return calls(1, waitMs).isEmpty();
}
