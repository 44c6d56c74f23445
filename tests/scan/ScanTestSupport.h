#pragma once
// What the scanning engine's tests share: a host that records what the engine shows and asks,
// a fresh catalog per test, and helpers that build real trees with chosen sizes and times.

#include "base/ErrorHandling.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/Program.h"
#include "optical/Cddb.h"
#include "platform/Database.h"
#include "scan/ScanHost.h"
#include "scan/Scanner.h"
#include "state/CatalogState.h"
#include "support/TestCatalog.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

// A host without a window: it answers with the texts it was given and records every call,
// in order, in its log ("status:<text>", "texts", "taken:<comment>|<name>", "range:1-50",
// "value:10", "field:<n>:<text>", "description:<text>", "name:<text>"). What the CDDB lookup
// shows goes to lookupLog ("panel:1", "countdown:9", "step:Ready", …).
class TestHost : public ScanHost {
public:
    ScanDiskTexts texts;
    QStringList log;
    QStringList statusTexts;
    QHash<int, QString> fields;
    QList<int> values;
    int rangeMin = -1;
    int rangeMax = -1;
    std::function<void(const QString&)> onStatus;
    std::function<void(int)> onValue;
    std::function<void()> onTexts; // when the disk's texts are asked for

    ScanDiskTexts diskTexts() override
    {
        log << QStringLiteral("texts");
        if (onTexts)
            onTexts();
        return texts;
    }
    void diskTextsTaken(const QString& comment, const QString& userDiskName) override
    {
        log << QStringLiteral("taken:") + comment + u'|' + userDiskName;
    }
    void audioDescriptionTaken(const QString& description) override { log << QStringLiteral("audio:") + description; }
    void setField(Field field, const QString& text) override
    {
        fields.insert(int(field), text);
        log << QStringLiteral("field:%1:%2").arg(int(field)).arg(text);
    }
    void setStatusText(const QString& text) override
    {
        log << QStringLiteral("status:") + text;
        if (!text.isEmpty())
            statusTexts << text;
        if (onStatus)
            onStatus(text);
    }
    void setProgressRange(int minimum, int maximum) override
    {
        rangeMin = minimum;
        rangeMax = maximum;
        log << QStringLiteral("range:%1-%2").arg(minimum).arg(maximum);
    }
    void setProgressValue(int value) override
    {
        values << value;
        log << QStringLiteral("value:%1").arg(value);
        if (onValue)
            onValue(value);
    }
    void showDiskDescription(const QString& text) override { log << QStringLiteral("description:") + text; }
    void showDiskName(const QString& text) override { log << QStringLiteral("name:") + text; }

    void setLookupPanelVisible(bool visible) override { lookupLog << QStringLiteral("panel:%1").arg(int(visible)); }
    void setLookupHeading(const QString& text) override { lookupLog << QStringLiteral("heading:") + text; }
    void setLookupCountdown(const QString& text) override { lookupLog << QStringLiteral("countdown:") + text; }
    void setLookupStatus(const QString& text) override { lookupLog << QStringLiteral("step:") + text; }
    void setLookupReply(const QString&) override { }
    void setLookupState(const QString& text) override { lookupLog << QStringLiteral("state:") + text; }

    QString field(Field f) const { return fields.value(int(f)); }
    // The log lines that begin with prefix, without it.
    QStringList logged(const QString& prefix) const
    {
        QStringList out;
        for (const QString& line : log)
            if (line.startsWith(prefix))
                out << line.mid(prefix.size());
        return out;
    }

    QStringList lookupLog;
};

// A new catalog for each test, open as the program's catalog, and the scan state reset.
class ScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        CatalogPath = dir.filePath(QStringLiteral("cat.tnwc"));
        ASSERT_EQ(CatalogMaintenance::CreateDB(CatalogPath, false), 1);
        resetScanState();
        host.texts.fileSystem = QStringLiteral("ext4");
        host.texts.driveType = QStringLiteral("FIXED");
        host.texts.computerName = QStringLiteral("bench");
        host.texts.label = QStringLiteral("DATA");
        host.texts.sn = QStringLiteral("1234-ABCD");
        host.texts.userDiskName = QStringLiteral("My disk");
        host.texts.diskNumber = 7;
        QDir().mkpath(dir.filePath(QStringLiteral("tree")));
    }
    void TearDown() override
    {
        removeTree(AT_FDCWD, QFile::encodeName(tree()).constData());
        Program::Closing();
        CatalogPath.clear();
        resetScanState();
        ErrorHandling::resetState();
    }
    static void resetScanState()
    {
        Scanner::ClearBuffers();
        Scanner::ScanCancel = false;
        Scanner::ScanStatusTick = 0;
        Scanner::ScanUnreadableFolders = 0;
        Scanner::IDCDCounter = 0;
        Scanner::IDPATHCounter = 0;
        Scanner::ElementIDCounter = 0;
        Scanner::AudioCDFound = false;
        Scanner::CDDBDiscDescription.clear();
        Cddb::CDDBOk = false;
        Cddb::CDDBNotListed = false;
        Cddb::CDDBDrive.clear();
        Cddb::AudioTrackCount = 0;
        Cddb::AudioTrackLengths.clear();
        Cddb::AudioTrackNumbers.clear();
        Cddb::AudioDiscLength = 0;
    }

    // Removes a tree of any depth, also one whose paths are longer than the system accepts
    // whole and one with folders that refuse access.
    static void removeTree(int parentFd, const char* name)
    {
        const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            ::unlinkat(parentFd, name, 0);
            return;
        }
        DIR* d = ::fdopendir(fd);
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        for (const std::string& n : names)
            removeTree(fd, n.c_str());
        ::closedir(d);
        ::unlinkat(parentFd, name, AT_REMOVEDIR);
    }

    // A path inside the scanned tree.
    QString tree(const QString& relative = {}) const
    {
        return relative.isEmpty() ? dir.filePath(QStringLiteral("tree"))
                                  : dir.filePath(QStringLiteral("tree/") + relative);
    }
    // A file of size bytes (sparse), with its last write and access times when given.
    void file(const QString& relative, qint64 size = 0, qint64 mtime = 0, qint64 atime = 0) const
    {
        const QString path = tree(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.resize(size);
        f.close();
        if (mtime != 0)
            setTimes(path, mtime, atime ? atime : mtime);
    }
    void folder(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(tree(relative))); }
    static void setTimes(const QString& path, qint64 mtime, qint64 atime)
    {
        const struct timespec t[2] = {{time_t(atime), 0}, {time_t(mtime), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, AT_SYMLINK_NOFOLLOW), 0);
    }

    // The rows of a query, each as a list of its values.
    static QList<QVariantList> rows(const QString& sql, const QVariantList& params = {})
    {
        Statement s = CatalogDatabase.prepare(sql);
        s.bindAll(params);
        QList<QVariantList> out;
        while (s.step()) {
            QVariantList row;
            for (int c = 0; c < s.columnCount(); ++c)
                row << s.columnValue(c);
            out << row;
        }
        return out;
    }
    static qint64 count(const char* table)
    {
        return CatalogDatabase.lookup(QStringLiteral("SELECT Count(*) FROM ") + QString::fromLatin1(table))
            .toLongLong();
    }

    bool scan(QString path, const ScanOptions& options = {}) { return Scanner::Scan(path, options, host); }

    QTemporaryDir dir;
    TestHost host;
};
