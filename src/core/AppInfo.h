#pragma once
// Fixed facts about the program: its title, version and folders.

#include <QString>

namespace AppInfo {

// The application title: the settings root, the documents subfolder and window captions.
inline const QString AppTitle = QStringLiteral("Tarnwick Deluxe");

int versionMajor();
int versionMinor();
int versionRevision();
// Major, minor and revision joined by dots.
QString versionText();

// The support address that ends two texts of the error window and the report file.
QString supportEmail();

// The user's documents folder, without a closing "/".
QString documentsFolder();
// The program's documents subfolder: the documents folder and the application title.
QString documentsSubfolder();
// The folder of the program file.
QString programFolder();

} // namespace AppInfo
