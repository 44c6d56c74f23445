// The sort engines of the file and disk lists, the sort switches with their check marks, and
// the view modes of the main window's file list.

#include "base/ErrorHandling.h"
#include "core/WaitCursor.h"
#include "lists/DiskListModel.h"
#include "lists/FileListModel.h"
#include "lists/FileListWindow.h"
#include "lists/ListCommands.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "state/MainFormFrame.h"

#include <QObject>

namespace {

// Runs a sort; an error inside is dropped, so that a sort never reaches its caller as a
// failure.
template <class F> void quietly(F&& sort)
{
    const WaitCursor busy;
    try {
        sort();
    } catch (const AppError&) {
        // Only AppError ends here, and its recorded state is cleared with it; an exception of
        // another type passes on to the caller.
        ErrClear();
    }
}

// Ticks the command whose place in the array equals Sort and unticks the others, so 2 ticks
// commands[2]; a number outside 0 to N - 1 leaves none ticked. SwitchView uses it for the view
// modes too.
template <size_t N> void checkColumn(const std::array<qint32, N>& commands, qint32 Sort)
{
    MainFormFrame* const frame = MainFormFrame::current();
    if (!frame)
        return;
    for (size_t c = 0; c < N; ++c)
        frame->setCommandChecked(commands[c], qint32(c) == Sort);
}

} // namespace

namespace Lists {

// Sorts without touching the check marks; SwitchSort does both.
void SortFileList(qint32 Sort, FileListWindow& frm)
{
    quietly([&] { frm.fileList().sortBy(Sort); });
}

void SortReportFileList(FileListModel& lvReport, qint32 Sort)
{
    quietly([&] { lvReport.sortBy(Sort); });
}

void SortDiskList(qint32 Sort, bool EnsVis)
{
    quietly([&] {
        // Looked up at the time of the sort; with no current disk list nothing is sorted.
        if (DiskListModel* const list = ListPanes::currentDiskList())
            list->sortBy(Sort, EnsVis);
    });
}

void SortReportDiskList(DiskListModel& lvReport, qint32 Sort, bool EnsVis)
{
    quietly([&] { lvReport.sortBy(Sort, EnsVis); });
}

void SwitchSort(qint32 Sort, FileListWindow& frm)
{
    const QObject* const window = frm.windowObject();
    ErrScope err("Lists.SwitchSort(Sort,frm)", Sort, window);
    // The check marks belong to the main window's frame, so a sort in another window must leave
    // them alone.
    if (frm.isMainWindow()) {
        ERR_LINE;
        checkColumn(Cmd::FileListSort, Sort);
    }
    ERR_LINE;
    SortFileList(Sort, frm);
}

void SwitchSortDisk(qint32 Sort, bool EnsVis)
{
    ErrScope err("Lists.SwitchSortDisk(Sort,EnsVis)", Sort, EnsVis);
    ERR_LINE;
    // The mark follows the request, not the outcome: quietly drops a failed sort, and the column
    // stays ticked.
    checkColumn(Cmd::DiskListSort, Sort);
    ERR_LINE;
    SortDiskList(Sort, EnsVis);
}

void SwitchView(qint32 dwNewView)
{
    ErrScope err("Lists.SwitchView(dwNewView)", dwNewView);
    if (FileListWindow* const pane = ListPanes::currentContentsPane()) {
        ERR_LINE;
        pane->setViewMode(dwNewView);
    }
    ERR_LINE;
    // Ticked even when no contents pane is there to take the mode.
    checkColumn(Cmd::ViewModes, dwNewView);
}

// Each use defines one handler that takes only the window. #handler puts its name into the error
// scope's text, and the column's enum value doubles as the index that checkColumn ticks.
#define TARNWICK_ARRANGE_BY(handler, column) \
    void handler(FileListWindow& frm) \
    { \
        const QObject* const window = frm.windowObject(); \
        ErrScope err("Lists." #handler "(frm)", window); \
        ERR_LINE; \
        SwitchSort(qint32(column), frm); \
    }

TARNWICK_ARRANGE_BY(sortFilesByName, FileColumn::Name)
TARNWICK_ARRANGE_BY(sortFilesBySize, FileColumn::Size)
TARNWICK_ARRANGE_BY(sortFilesByType, FileColumn::Type)
TARNWICK_ARRANGE_BY(sortFilesByDate, FileColumn::Date)
TARNWICK_ARRANGE_BY(sortFilesByComment, FileColumn::Comment)
TARNWICK_ARRANGE_BY(sortFilesByDescription, FileColumn::Description)
TARNWICK_ARRANGE_BY(sortFilesByTrackNumber, FileColumn::Track)

#undef TARNWICK_ARRANGE_BY

} // namespace Lists
