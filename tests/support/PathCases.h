#pragma once
// One table of folders that the program must tell apart, though a comparison without regard
// to letter case, a length counted in UTF-16 units or a wildcard would take one for another:
// a folder and its twin that differs only in letter case, side by side; folders whose names
// hold an emoji and a CJK character outside the Basic Multilingual Plane; a folder whose name
// holds % _ [ * ?, and two folders that a wildcard reading of that name would match; all on a
// volume mounted at a path with a blank. Each case gives exactly the entries below its
// folder. The tests of search scopes, the scope history, reports and rescans share it.

#include <QString>
#include <QStringList>

class FakeVolumes;

namespace PathCases {

struct Case {
    const char* what;
    QString folder;      // below the volume's root, closed by "/"; "" for the root itself
    QStringList entries; // every file and folder below folder, relative to the root, sorted;
                         // a folder closed by "/"
};

const QList<Case>& cases();

// The entries of a case that lie in its folder itself, not deeper (what the file list shows).
QStringList inFolderOnly(const Case& c);

// The name of an entry ("b.jpg", "2019" for "Photos/2019/").
QString nameOf(const QString& entry);

// Makes the table's tree in a new folder media/u/<mountName> of fake's machine and mounts a
// volume there (a USB stick, labelled and numbered after index, so that two mounts are two
// devices). Returns the mount point closed by "/".
QString mount(FakeVolumes& fake, const QString& mountName = QStringLiteral("My Disk"), int index = 0);

// The entry that a catalogued element stands for: its path below root, a folder closed by "/".
QString entryOf(const QString& root, const QString& folderPath, const QString& name, bool isFolder);

} // namespace PathCases
