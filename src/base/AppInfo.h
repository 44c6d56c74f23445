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
// The web page that the feedback commands open.
QString feedbackAddress();
// The product's web site, without a closing "/": the base of its help pages' addresses.
QString websiteAddress();

// The user's documents folder, without a closing "/".
QString documentsFolder();
// The program's documents subfolder: the documents folder and the application title.
QString documentsSubfolder();
// The folder of the program file.
QString programFolder();
// A file that ships with the program (the help file, the themes): beside the program, or
// in the installation's share folder; the path beside the program when it is in neither.
QString programFile(const QString& name);

} // namespace AppInfo
