#pragma once
// The program as main.cpp assembles it, started on a catalog with content: a home folder of
// its own, the real window layers, the person's answers scripted, a machine with a USB stick
// and two empty optical drives (sr0, sr1), and a catalog made by the scanning engine from two
// real trees (the stick's volume and a folder), with the disks filed under categories and
// locations and one of them lent. Everything is undone at the end.

#include "support/FakeVolumes.h"
#include "support/ScriptedPrompts.h"
#include "support/windows/RealWindowLayers.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class MainWindow;

class AssembledProgram {
public:
    // The IDs of the two disks: the stick (category Music, location Shelf 1, not lent) and the
    // folder (category Software, location Others, lent to the catalog's first contact).
    static constexpr qint32 StickDisk = 1;
    static constexpr qint32 FolderDisk = 2;

    AssembledProgram();
    ~AssembledProgram();
    AssembledProgram(const AssembledProgram&) = delete;
    AssembledProgram& operator=(const AssembledProgram&) = delete;

    // Starts the program on the catalog, as a start with the catalog's path on the command
    // line does; false when start-up did not end with the catalog open.
    bool start();
    // Starts the program on another catalog file instead, as a second instance of the program
    // (another user, or the same user with another home) does on a catalog the first one uses.
    bool startOn(const QString& catalog);
    // start(), then the main window shown and drawn; nullptr, with the test failed, when the
    // start did not end with the catalog open.
    MainWindow* startShown();
    // The main window of the running program.
    MainWindow* mainWindow() const;
    // Changes the catalog file as another program would, through a plain SQLite connection of
    // its own, before the start or while the program runs; fails the test when sql fails.
    void changeCatalog(const QString& sql);

    QString catalogPath() const { return m_catalog; }
    // The stick's mount point and the scanned folder, each closed by "/".
    QString stickRoot() const { return m_stick; }
    QString folderRoot() const { return m_folder; }
    QString homePath() const { return home.path(); }

    QTemporaryDir home;
    FakeVolumes volumes;
    ScriptedPrompts prompts;
    ScriptedFileDialogs files;

private:
    void makeCatalog();

    QByteArray m_oldHome;
    QString m_catalog;
    QString m_stick;
    QString m_folder;
    std::unique_ptr<RealWindowLayers> m_layers;
};
