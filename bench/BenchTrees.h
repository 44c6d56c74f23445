#pragma once
// What the benchmarks that scan a generated tree share: a scan host without a window, and the
// trees of the project's make-tree script, made once and kept under $TARNWICK_BENCH_TREES
// (default: tarnwick-bench-trees in the temporary folder).

#include "scan/ScanHost.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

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

} // namespace bench
