#pragma once
// The tip of the day without its window: the tips file, the tip shown in the one-tip view,
// the text of the all-tips view, which view is shown, and what is kept of it between
// openings (section PreferencesNew: TipOfTheDayCurrent, TipOfTheDayShowAll,
// TipOfTheDayAtStart). The window (TipOfTheDayDialog) shows what this holds. UI thread only.

#include <QString>
#include <QStringList>

namespace Tips {

// "Tips.txt" beside the program (or in the installation's share folder).
QString TipsFilePath();

// Whether StartupTip opens the window: always from the Help menu (ShowTip), at start-up only
// while TipOfTheDayAtStartPref is on.
bool TipWanted(bool ShowTip);

class TipState {
public:
    // The tips in file order; tip n is TipTexts[n - 1].
    QStringList TipTexts;
    // The tip of the one-tip view, counted from 1.
    qint32 CurrentTip = 0;
    // True while the one-tip view is shown, False while the all-tips view is.
    bool SingleTipView = true;

    // The stored tip and view (a stored tip below 0 counts as 0, so the next one is tip 1).
    void loadSettings();
    // Stores the tip, the view and the start-up choice.
    void saveSettings(bool showAtStartup) const;

    // Reads the tips file: one tip per line, in file order and unchanged (an empty line is an
    // empty tip; a line ends with LF, CR LF or a lone CR; a line break after the last line
    // adds no tip); then moves to the next tip. False, with nothing read, when sFile is empty
    // or no such file exists.
    bool LoadTips(const QString& sFile);
    // In the one-tip view the next tip, after the last the first; a tip number beyond the
    // list or 0 becomes 1 in either view.
    void DoNextTip();
    // Switches the view; the current tip stays.
    void ShowAllTips() { SingleTipView = !SingleTipView; }

    // The text of the one-tip view: tip CurrentTip; empty without tips.
    QString currentTipText() const;
    // The text of the all-tips view: every tip followed by an empty line.
    QString allTipsText() const;
};

} // namespace Tips
