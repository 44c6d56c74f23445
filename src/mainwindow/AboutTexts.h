#pragma once
// What the About box and the support mails say of the program's version.

#include <QString>

namespace AboutTexts {

// The About box's version line: "Version ", the major part, ".", the minor part with at
// least two digits, and "." and the revision only when it is above 0 (3.5.0: "Version 3.05").
QString VersionText(int major, int minor, int revision);
// The subject of a support mail: the application title, " v", major, "." and minor, without
// leading zeros (3.5: "... v3.5").
QString SupportMailSubject(int major, int minor);

} // namespace AboutTexts
