// The program as a desktop receives it: installed into a prefix of its own, its menu entry,
// icon, catalog type and user guide pass the desktop's own tools, a catalog is known by its
// content whatever its name; and the Debian package holds all of it and names what it needs.

#include "support/ChildTest.h"
#include "support/TestCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const QString CatalogType = QStringLiteral("application/x-tarnwick-catalog");

struct Outcome {
    int exitCode = -1;
    QString out; // standard output and error together
};

Outcome run(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DESTDIR"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted() || !p.waitForFinished(timeoutMs))
        return {-1, program + QStringLiteral(" did not run")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

QString tool(const char* name)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    EXPECT_FALSE(path.isEmpty()) << name << " is not installed (scripts/setup-debian.sh installs it)";
    return path;
}

QString text(const QString& path)
{
    return QString::fromUtf8(TestCatalog::bytes(path));
}

// The files a desktop needs, below the install prefix.
const char* const DesktopFiles[] = {
    "bin/tarnwick",
    "share/applications/tarnwick.desktop",
    "share/icons/hicolor/scalable/apps/tarnwick.svg",
    "share/mime/packages/tarnwick.xml",
    "share/tarnwick/TarnwickDeluxe.html",
    "share/tarnwick/Tips.txt",
    "share/tarnwick/Themes",
};

// A SQLite file that is no catalog: another program's database.
void makePlainDatabase(const QString& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(Install, IntoATemporaryPrefixTheDesktopFindsEntryIconTypeAndHelp)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const Outcome install =
        run(QStringLiteral(TARNWICK_CMAKE), {QStringLiteral("--install"), QStringLiteral(TARNWICK_BUILD_DIR),
                                             QStringLiteral("--prefix"), prefix.path()});
    ASSERT_EQ(install.exitCode, 0) << install.out.toStdString();
    for (const char* file : DesktopFiles)
        EXPECT_TRUE(QFileInfo::exists(prefix.filePath(QString::fromLatin1(file)))) << file;

    const QString entry = prefix.filePath(QStringLiteral("share/applications/tarnwick.desktop"));
    const Outcome validate = run(tool("desktop-file-validate"), {entry});
    EXPECT_EQ(validate.exitCode, 0) << validate.out.toStdString();
    EXPECT_TRUE(validate.out.isEmpty()) << validate.out.toStdString();
    // The entry starts the program it was installed with, on the file it is given, and offers
    // itself for catalogs.
    const QString entryText = text(entry);
    EXPECT_TRUE(entryText.contains(QStringLiteral("\nExec=") + prefix.filePath(QStringLiteral("bin/tarnwick")) +
                                   QStringLiteral(" %f\n")))
        << entryText.toStdString();
    EXPECT_TRUE(entryText.contains(QStringLiteral("\nMimeType=") + CatalogType + QStringLiteral(";\n")));
    EXPECT_TRUE(entryText.contains(QStringLiteral("\nIcon=tarnwick\n")));

    const QString xmllint = tool("xmllint");
    for (const char* xml : {"share/mime/packages/tarnwick.xml", "share/icons/hicolor/scalable/apps/tarnwick.svg"}) {
        const Outcome lint = run(xmllint, {QStringLiteral("--noout"), prefix.filePath(QString::fromLatin1(xml))});
        EXPECT_EQ(lint.exitCode, 0) << xml << ": " << lint.out.toStdString();
        EXPECT_TRUE(lint.out.isEmpty()) << xml << ": " << lint.out.toStdString();
    }
    const Outcome help = run(xmllint, {QStringLiteral("--html"), QStringLiteral("--noout"),
                                       prefix.filePath(QStringLiteral("share/tarnwick/TarnwickDeluxe.html"))});
    EXPECT_TRUE(help.exitCode == 0 && help.out.isEmpty()) << help.out.toStdString();

    // The prefix's type database as the system's becomes when the package lands in it: the
    // desktop's own types and ours in one database, where the higher priority of our magic
    // wins over the plain SQLite type's.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"),
                            prefix.filePath(QStringLiteral("share/mime/packages/freedesktop.org.xml"))));
    const Outcome mime = run(tool("update-mime-database"), {prefix.filePath(QStringLiteral("share/mime"))});
    ASSERT_EQ(mime.exitCode, 0) << mime.out.toStdString();
    ASSERT_TRUE(QFileInfo::exists(prefix.filePath(QStringLiteral("share/mime/mime.cache"))));

    // Files as a file manager meets them: a catalog without a suffix, a catalog by its suffix
    // alone, and another program's SQLite file.
    QTemporaryDir files;
    TestCatalog::create(files.filePath(QStringLiteral("my disks")));
    QFile(files.filePath(QStringLiteral("empty.tnwc"))).open(QIODevice::WriteOnly);
    makePlainDatabase(files.filePath(QStringLiteral("other")));

    const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(prefix.filePath(QStringLiteral("share"))));
    const int child = ChildTest::run(QStringLiteral("Install.ChildKnowsCatalogsByContentAndSuffix"), files.path());
    qputenv("XDG_DATA_DIRS", oldDirs);
    EXPECT_EQ(child, 0);
}

// Run by the test above in a process that reads the file types of the temporary prefix.
TEST(Install, ChildKnowsCatalogsByContentAndSuffix)
{
    const QString folder = ChildTest::childArgument();
    if (folder.isEmpty())
        GTEST_SKIP() << "run by IntoATemporaryPrefixTheDesktopFindsEntryIconTypeAndHelp";
    const QDir files(folder);
    QMimeDatabase types;
    EXPECT_EQ(types.mimeTypeForFile(files.filePath(QStringLiteral("my disks")), QMimeDatabase::MatchContent).name(),
              CatalogType);
    EXPECT_EQ(types.mimeTypeForFile(files.filePath(QStringLiteral("my disks"))).name(), CatalogType);
    EXPECT_EQ(types.mimeTypeForFile(files.filePath(QStringLiteral("empty.tnwc"))).name(), CatalogType);
    const QMimeType other = types.mimeTypeForFile(files.filePath(QStringLiteral("other")));
    EXPECT_NE(other.name(), CatalogType);
    EXPECT_TRUE(other.inherits(QStringLiteral("application/vnd.sqlite3"))) << other.name().toStdString();
    // A catalog is still a SQLite database to tools that know only that.
    EXPECT_TRUE(types.mimeTypeForName(CatalogType).inherits(QStringLiteral("application/vnd.sqlite3")));
    EXPECT_EQ(types.mimeTypeForName(CatalogType).comment(), QStringLiteral("Tarnwick Deluxe catalog"));
}

TEST(Package, TheDebianPackageHoldsTheDesktopFilesAndNamesWhatItNeeds)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const Outcome cpack =
        run(QStringLiteral(TARNWICK_CPACK),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             QStringLiteral(TARNWICK_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out.path()},
            300000);
    ASSERT_EQ(cpack.exitCode, 0) << cpack.out.toStdString();
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("tarnwick_*.deb")}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << cpack.out.toStdString();
    const QString deb = out.filePath(debs.first());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^tarnwick_\\d+\\.\\d+\\.\\d+_amd64\\.deb$")).match(debs.first()).hasMatch())
        << debs.first().toStdString();

    const QString dpkgDeb = tool("dpkg-deb");
    const Outcome contents = run(dpkgDeb, {QStringLiteral("-c"), deb});
    ASSERT_EQ(contents.exitCode, 0) << contents.out.toStdString();
    for (const char* file : DesktopFiles)
        EXPECT_TRUE(contents.out.contains(QStringLiteral(" ./usr/") + QString::fromLatin1(file)))
            << file << " is not in the package:\n"
            << contents.out.toStdString();

    const Outcome info = run(dpkgDeb, {QStringLiteral("-I"), deb});
    ASSERT_EQ(info.exitCode, 0) << info.out.toStdString();
    const auto field = [&](const char* name) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^ %1: (.*)$").arg(QLatin1String(name)),
                                                             QRegularExpression::MultilineOption)
                                              .match(info.out);
        return m.hasMatch() ? m.captured(1) : QString();
    };
    EXPECT_EQ(field("Package"), QStringLiteral("tarnwick"));
    EXPECT_EQ(field("Architecture"), QStringLiteral("amd64"));
    // The libraries the program links, found by dpkg-shlibdeps, and what Qt loads at run time.
    const QString depends = field("Depends");
    for (const char* package :
         {"libqt6widgets6", "libqt6core6", "libqt6network6", "libsqlite3-0", "libsodium23", "qt6-qpa-plugins",
          "libqt6svg6", "breeze-icon-theme", "shared-mime-info", "hicolor-icon-theme"})
        EXPECT_TRUE(depends.contains(QRegularExpression(QStringLiteral("(^|, )%1( |,|$)").arg(QLatin1String(package)))))
            << package << " missing from: " << depends.toStdString();
    EXPECT_TRUE(field("Recommends").contains(QStringLiteral("xdg-utils"))) << info.out.toStdString();

    // The packaged entry starts the packaged program.
    const Outcome extract = run(dpkgDeb, {QStringLiteral("-x"), deb, out.filePath(QStringLiteral("root"))});
    ASSERT_EQ(extract.exitCode, 0) << extract.out.toStdString();
    const QString entry = text(out.filePath(QStringLiteral("root/usr/share/applications/tarnwick.desktop")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=/usr/bin/tarnwick %f\n"))) << entry.toStdString();
}

} // namespace
