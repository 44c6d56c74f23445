#include "support/windows/AssembledProgram.h"

#include "base/ErrorHandling.h"
#include "base/SettingsStore.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/PreviousInstance.h"
#include "catalog/Program.h"
#include "catalog/RecentCatalogs.h"
#include "core/UserSettings.h"
#include "lists/Lists.h"
#include "mainwindow/windows/MainWindow.h"
#include "platform/JetValues.h"
#include "scan/ScanHost.h"
#include "scan/ScanSession.h"
#include "scan/Scanner.h"
#include "state/CatalogState.h"
#include "state/ViewState.h"
#include "support/TestCatalog.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The scanning engine's host for making the fixture: the disk's texts, nothing shown.
class QuietScanHost : public ScanHost {
public:
    ScanDiskTexts texts;
    ScanDiskTexts diskTexts() override { return texts; }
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

void writeFile(const QString& path, qint64 size)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(QByteArray(int(size), 'x'));
}

} // namespace

AssembledProgram::AssembledProgram()
{
    EXPECT_TRUE(home.isValid());
    m_oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    SettingsStore::setFilePath(home.filePath(QStringLiteral("settings.ini")));
    // The tip of the day would wait for the user at every start.
    UserSettings::Pref::TipOfTheDayAtStart.write(false);
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    PreviousInstance::setSocketFolder(home.filePath(QStringLiteral("runtime")));
    ErrorHandling::resetState();

    // A USB stick with a label, and the machine's own disk holding the home folder.
    volumes.addDisk(QStringLiteral("sda"), 8, 0, FakeVolumes::Bus::Sata);
    volumes.addPartition(QStringLiteral("sda"), QStringLiteral("sda1"), 8, 1);
    volumes.addMount(QStringLiteral("8:1"), QStringLiteral("/"), home.path(), QStringLiteral("ext4"),
                     QStringLiteral("/dev/sda1"));
    volumes.setSpace(home.path() + u'/', VolumeSpace{4e11, 1e11});
    m_stick = volumes.folder(QStringLiteral("media/STICK")) + u'/';
    volumes.addDisk(QStringLiteral("sdb"), 8, 16, FakeVolumes::Bus::Usb, true);
    volumes.addPartition(QStringLiteral("sdb"), QStringLiteral("sdb1"), 8, 17);
    volumes.addLabel(QStringLiteral("sdb1"), QStringLiteral("STICK"));
    volumes.addMount(QStringLiteral("8:17"), QStringLiteral("/"), m_stick, QStringLiteral("vfat"),
                     QStringLiteral("/dev/sdb1"));
    volumes.setSpace(m_stick, VolumeSpace{8e9, 6e9});
    m_folder = home.filePath(QStringLiteral("Projects")) + u'/';
    // Two optical drives, empty.
    volumes.addDisk(QStringLiteral("sr0"), 11, 0, FakeVolumes::Bus::Sata, true, true);
    volumes.addDisk(QStringLiteral("sr1"), 11, 1, FakeVolumes::Bus::Sata, true, true);

    m_layers = std::make_unique<RealWindowLayers>();
    makeCatalog();
}

void AssembledProgram::makeCatalog()
{
    for (const char* name : {"Music/one.mp3", "Music/two.mp3", "Music/Live/three.flac", "notes.txt"})
        writeFile(m_stick + QString::fromLatin1(name), 2048);
    for (const char* name : {"src/main.cpp", "src/util.cpp", "docs/readme.txt", "build.sh"})
        writeFile(m_folder + QString::fromLatin1(name), 512);

    m_catalog = home.filePath(QStringLiteral("Catalogs/disks.tnwc"));
    QDir().mkpath(home.filePath(QStringLiteral("Catalogs")));
    CatalogPath = m_catalog;
    ASSERT_EQ(CatalogMaintenance::CreateDB(CatalogPath, false), 1);
    QuietScanHost host;
    host.texts.computerName = QStringLiteral("desk");
    const struct {
        QString path;
        QString driveType;
        QString name;
    } sources[] = {{m_stick, QStringLiteral("REMOVABLE"), QStringLiteral("Holiday music")},
                   {m_folder, QStringLiteral("FIXED"), QStringLiteral("Projects")}};
    for (const auto& source : sources) {
        const Scanner::SourceDescription d = Scanner::AnalysePath(source.path);
        host.texts.driveType = d.driveType;
        host.texts.label = d.label;
        host.texts.sn = d.sn;
        host.texts.fileSystem = d.fileSystem;
        host.texts.userDiskName = source.name;
        QString path = source.path;
        ASSERT_FALSE(Scanner::Scan(path, ScanOptions{}, host)) << path.toStdString();
    }
    // The stick filed under Music on Shelf 1; the folder under Software, lent to Quilleran.
    CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET IDC = 2, IDX = 3, DiskNumber = 1 WHERE IDCD = ?"),
                            {StickDisk});
    CatalogDatabase.execute(QStringLiteral("UPDATE CDs SET IDC = 5, IDX = 1, DiskNumber = 2, IDB = 1, IsLend = -1, "
                                           "LoanStart = ? WHERE IDCD = ?"),
                            {Jet::fromDate(QDate(2024, 3, 1)), FolderDisk});
    Program::Closing();
    Scanner::ClearBuffers();
}

bool AssembledProgram::start()
{
    return startOn(m_catalog);
}

bool AssembledProgram::startOn(const QString& catalog)
{
    return Program::Main({QStringLiteral("tarnwick"), catalog}, home.path()) == Program::StartupOutcome::WithCatalog;
}

MainWindow* AssembledProgram::startShown()
{
    EXPECT_TRUE(start());
    MainWindow* w = mainWindow();
    EXPECT_NE(w, nullptr);
    if (!w)
        return nullptr;
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    w->grab();
    return w;
}

void AssembledProgram::changeCatalog(const QString& sql)
{
    EXPECT_EQ(TestCatalog::plainExecute(m_catalog, sql), QString()) << sql.toStdString();
}

MainWindow* AssembledProgram::mainWindow() const
{
    return dynamic_cast<MainWindow*>(MainFormFrame::current());
}

AssembledProgram::~AssembledProgram()
{
    // Whatever is still open goes, the main window last.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != mainWindow() && w->isVisible())
            w->close();
    }
    delete mainWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_layers.reset();
    Program::Closing();
    PreviousInstance::reset();
    qputenv("HOME", m_oldHome);
    SettingsStore::setFilePath(QString());
    CatalogPath.clear();
    FileReadOnly = AccessReadOnly = ReadOnlyMode = LoginAccepted = ArchivesSupported = false;
    IsNotConnected = false;
    Program::MainFormVisible = false;
    RecentCatalogs::MRUList.clear();
    ViewState::CurrentTreeMode.clear();
    ViewState::CurrentDType.clear();
    ViewState::CurrentNodeKey.clear();
    Lists::SubtreeMode = false;
    Scanner::ScanPath.clear();
    Scanner::NewMediaDrives.clear();
    Scanner::DiskAdded = false;
    Scanner::ScanSequenceBusy = false;
    Scanner::IDCDCounter = 0;
    ErrorHandling::resetState();
}
