#include "scan/ScanSession.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "core/Common.h"
#include "core/DriveInfo.h"
#include "core/FileChecks.h"
#include "core/HostName.h"
#include "platform/VolumeLayer.h"
#include "scan/Scanner.h"

namespace Scanner {

void QueueNewMedium(const QString& root)
{
    if (!NewMediaDrives.contains(root))
        NewMediaDrives.append(root);
}

void RemoveQueuedMedium(const QString& root)
{
    NewMediaDrives.removeAll(root);
}

QString TakeQueuedMedium()
{
    if (NewMediaDrives.isEmpty())
        return QString();
    const QString root = NewMediaDrives.takeFirst();
    NewMediaDrives.removeAll(root);
    return root;
}

SourceRefusal CheckScanSource(QString& path)
{
    ErrScope err("Scanner.CheckScanSource(path)", path);
    if (path.isEmpty() || !path.startsWith(u'/'))
        return SourceRefusal::NoPath;
    ERR_LINE;
    path = NormalizePath(path);
    const QString root = DriveInfo::GetDriveName(path);
    ERR_LINE;
    if (!DriveInfo::GetDriveInfo(root, 2))
        return SourceRefusal::NoDisk;
    // An audio CD is never mounted: its tracks are read from the drive itself.
    ERR_LINE;
    const std::optional<Volume> v = VolumeLayer::current().volume(root);
    if (v && v->fsType == u"CDDA" && path == v->root)
        return SourceRefusal::None;
    ERR_LINE;
    if (FileChecks::DiskIsEmpty(path))
        return VolumeLayer::current().isVolumeRoot(path) ? SourceRefusal::DiskEmpty : SourceRefusal::FolderEmpty;
    return SourceRefusal::None;
}

void ShowRefusal(SourceRefusal refusal)
{
    switch (refusal) {
    case SourceRefusal::None:
        return;
    case SourceRefusal::NoPath:
        Prompts::warning(lngSelectFolderOrDisk);
        return;
    case SourceRefusal::NoDisk:
        Prompts::error(lngNoDiskInDriveScan);
        return;
    case SourceRefusal::FolderEmpty:
        Prompts::error(lngFolderIsEmpty);
        return;
    case SourceRefusal::DiskEmpty:
        Prompts::error(lngDiskIsEmpty);
        return;
    }
}

SourceDescription AnalysePath(const QString& sBrowse)
{
    ErrScope err("ScanDialog.AnalysePath(sBrowse)", sBrowse);
    SourceDescription d;
    if (sBrowse.isEmpty())
        return d;
    ERR_LINE;
    d.computerName = HostName::ComputerName();
    const QString root = DriveInfo::GetDriveName(sBrowse);
    d.isDisk = NormalizePath(sBrowse) == root || VolumeLayer::current().isVolumeRoot(sBrowse);
    d.caption = d.isDisk ? lngScanningDisk : lngScanningFolder;
    d.updateCaption = d.isDisk ? lngUpdateDisk : lngUpdateFolder;
    d.sizeLabel = d.isDisk ? lngDataSizeLabel : lngSizePrefix;
    ERR_LINE;
    d.label = DriveInfo::GetDriveInfo(root, 2).value_or(QString());
    d.fileSystem = DriveInfo::GetDriveInfo(root, 3).value_or(QString());
    d.sn = DriveInfo::GetDriveInfo(root, 1).value_or(QString());
    ERR_LINE;
    d.driveType = DriveInfo::uGetDriveType(root, true);
    d.sourceIsCD = d.driveType == DriveTypeCode::CDROM;
    d.driveTypeShow = DriveInfo::strGetDriveType(d.driveType);
    d.iconKey = DriveInfo::strGetDriveIcon(!d.isDisk, d.driveType);
    const QString noSlash = DriveInfo::GetPathWithNoSlash(sBrowse);
    d.driveShow = (d.isDisk && !d.label.isEmpty()) ? QString(d.label + QStringLiteral(" (") + noSlash + u')').trimmed()
                                                   : (noSlash.isEmpty() ? sBrowse : noSlash);
    d.drive = sBrowse;
    if (d.isDisk) {
        // A volume without a label is named after its mount point's last folder ("/" itself
        // keeps its path).
        const QString last = Common::SplitingFolder(noSlash, QStringLiteral("/"));
        d.proposedName = !d.label.isEmpty() ? d.label : QStringLiteral("Disk ") + (last.isEmpty() ? sBrowse : last);
    } else {
        d.proposedName = Common::SplitingFolder(noSlash, QStringLiteral("/"));
    }
    return d;
}

bool NumberBoxAccepts(QChar c)
{
    return c.unicode() < 32 || (c >= u'0' && c <= u'9');
}

QString NumberBoxValidate(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    QString digits;
    while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9')
        digits += text.at(i++);
    // Leading zeros go; a number too long for any disk stays as typed for the store to refuse.
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.isEmpty() || digits == u"0")
        return QString();
    return digits;
}

} // namespace Scanner
