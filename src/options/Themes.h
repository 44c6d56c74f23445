#pragma once
// The window skins and toolbar themes of the preferences: which skin a skin number loads and
// whether the windows are then drawn with it, and what a toolbar theme number gives the
// command bars and the docking panes. The options dialog previews them; ApplyPreferences
// applies them for good.
//
// A skin is named by its skin file and the name of a colour variant inside it; here each
// pair is one style sheet in the "Themes" folder beside the program, named after the file
// and the variant: "WinXP.Luna.cjstyles" with "NormalBlue.ini" is "WinXP.Luna.NormalBlue.qss".

#include <QString>
#include <QtGlobal>

namespace Options {

struct SkinChoice {
    bool loads = false;   // a skin is loaded (false for a number outside 0 to 15)
    QString file;         // the skin file, as "\Themes\WinXP.Luna.cjstyles"; empty: the empty skin
    QString ini;          // the variant inside it
    bool applied = false; // the windows are drawn with it (else it is removed from them)
};

// The skin of a number: 1 to 15 by the skin table, 0 by the kind of the desktop's colour
// scheme (DesktopColorScheme), with the system version that the table's NT 6 rules read.
// A system that is not of the NT family never meets those rules.
SkinChoice SkinFor(int number, qint16 colorKind, bool nt, int major, int minor);
// The same on this system.
SkinChoice SkinFor(int number);

// The style sheet of a skin inside the program's folder ("Themes/WinXP.Luna.NormalBlue.qss");
// empty for the empty skin. SkinStyleSheetFile: where the program finds it (AppInfo::programFile).
QString SkinStyleSheetName(const SkinChoice& skin);
QString SkinStyleSheetFile(const SkinChoice& skin);

// Toolbar theme 0 (Default) or 1 (Office 2003): the command bars' visual theme and the
// docking panes' theme; nothing for any other number.
struct ToolbarThemeChoice {
    bool valid = false;
    qint32 commandBars = 0;
    qint32 panes = 0;
};
ToolbarThemeChoice ToolbarThemeFor(int number);

} // namespace Options
