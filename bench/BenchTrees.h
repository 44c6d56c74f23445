#pragma once
// What the benchmarks that scan a generated tree share: a scan host without a window, and the
// trees of the project's make-tree script, made once and kept under $TARNWICK_BENCH_TREES
// (default: tarnwick-bench-trees in the temporary folder).

#include "scan/ScanHost.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace bench {

class NullHost : public ScanHost {
public:
    ScanDiskTexts diskTexts() override
    {
        ScanDiskTexts t;
        t.fileSystem = QStringLiteral("ext4");
        t.driveType = QStringLiteral("FIXED");
        t.userDiskName = QStringLiteral("bench");
        return t;
    }
    void diskTextsTaken(const QString&, const QString&) override { }
    void audioDescriptionTaken(const QString&) override { }
    void setField(Field, const QString&) override { }
    void setStatusText(const QString&) override { }
    void setProgressRange(int, int) override { }
    void setProgressValue(int) override { }
    void showDiskDescription(const QString&) override { }
    void showDiskName(const QString&) override { }
    void setLookupPanelVisible(bool) override { }
    void setLookupHeading(const QString&) override { }
    void setLookupCountdown(const QString&) override { }
    void setLookupStatus(const QString&) override { }
    void setLookupReply(const QString&) override { }
    void setLookupState(const QString&) override { }
};

// The folder that keeps the trees and the catalogs made from them.
inline QString benchFolder()
{
    const QByteArray env = qgetenv("TARNWICK_BENCH_TREES");
    return env.isEmpty() ? QDir::tempPath() + QStringLiteral("/tarnwick-bench-trees") : QFile::decodeName(env);
}

inline QString makeTreeScript()
{
    const QByteArray env = qgetenv("TARNWICK_MAKE_TREE");
    return env.isEmpty() ? QStringLiteral(TARNWICK_MAKE_TREE) : QFile::decodeName(env);
}

// The tree of that many files and folders, made when it is not there yet.
inline QString tree(int files, int folders)
{
    const QString path = benchFolder() + QStringLiteral("/tree-%1-%2").arg(files).arg(folders);
    const QString done = path + QStringLiteral(".done");
    if (QFile::exists(done))
        return path;
    QDir(path).removeRecursively();
    QDir().mkpath(benchFolder());
    std::fprintf(stderr, "Making %d files in %d folders under %s ...\n", files, folders, qPrintable(path));
    const int rc = QProcess::execute(makeTreeScript(), {path, QStringLiteral("--files"), QString::number(files),
                                                        QStringLiteral("--folders"), QString::number(folders)});
    if (rc != 0) {
        std::fprintf(stderr, "make-tree failed (%d)\n", rc);
        std::exit(1);
    }
    QFile(done).open(QIODevice::WriteOnly);
    return path;
}

// The CPU time that this process and its finished children have used so far, in milliseconds:
// every thread, unlike the CPU column of the benchmark library (the timing thread alone).
inline double cpuMs()
{
    double ms = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        getrusage(who, &u);
        ms +=
            double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    }
    return ms;
}

// Runs a program with its output thrown away; false when it is not installed or fails.
inline bool runQuietly(const QString& program, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(path, arguments);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The index of plocate over a tree, made by its updatedb when missing; empty when plocate is
// not installed (scripts/setup-bench.sh installs it).
inline QString plocateIndex(const QString& tree)
{
    if (QStandardPaths::findExecutable(QStringLiteral("plocate")).isEmpty())
        return QString();
    const QString index = tree + QStringLiteral(".plocate.db");
    if (!QFile::exists(index) &&
        !runQuietly(QStringLiteral("updatedb"), {QStringLiteral("--database-root"), tree, QStringLiteral("--output"),
                                                 index, QStringLiteral("--require-visibility"), QStringLiteral("no"),
                                                 QStringLiteral("--prunepaths"), QString()}))
        return QString();
    return index;
}

} // namespace bench
