#pragma once
// The search run: the disk phase (one query, no yielding) and the element phase (a count,
// then the entries, with a progress bar, at most about a thousand yields and a stop flag),
// which fill the result list; then the list is sorted and the counts are written. It only
// reads the catalog. User-interface thread, on the program's open catalog; when the element
// query reads the entries in key order, ranges of keys are read at once on connections of
// their own on other threads, and the run then takes their rows, counted and in key order,
// through the same progress, yields and Stop.

#include "search/SearchCriteria.h"

#include <QLocale>
#include <QString>

namespace CatalogSearch {

class SearchResultModel;

// What the window does for the run's element phase.
class SearchProgress {
public:
    virtual ~SearchProgress() = default;
    // The phase starts: the progress bar shows 0 to count.
    virtual void showProgress(qint64 count) = 0;
    // The bar stands at position; pending window events run once (the run's only yield).
    virtual void yieldAt(qint64 position) = 0;
    virtual void hideProgress() = 0;
    // Stop was pressed (or the window is closing): the phase ends before the next entry.
    virtual bool stopRequested() const = 0;
};

struct SearchCounts {
    double disks = 0;
    double folders = 0;
    double files = 0; // audio tracks count as files
};

// The yield interval of an element phase of count entries: count / 1000 rounded up, at
// least 1.
qint64 YieldInterval(qint64 count);

// StartSearch: runs both phases into results (replacing its rows), sorts a list that has
// rows by its sort column in its order and clears its selection. The rows found before a
// stop stay and are sorted and counted. On an error the rows read so far stay in the list,
// unsorted, and the error is passed on.
SearchCounts StartSearch(const SearchCriteria& criteria, SearchResultModel& results, SearchProgress& progress,
                         const QLocale& locale = QLocale::system());

// The status text of a run: "1,234 Files, 1 Folder, 0 Disks".
QString LanguageConvertedSearchStatusbar(double cntFiles, double cntFolders, double cntDisks,
                                         const QLocale& locale = QLocale::system());
// The count of selected rows: "1 object selected", "3 objects selected".
QString LanguageConvertedSelectedObjects(double cnt, const QLocale& locale = QLocale::system());
// The selection summary of the status bar's second panel: "3 objects selected (Size: 1.46 MB)".
QString SelectionStatusText(double count, double totalSize, const QLocale& locale = QLocale::system());

} // namespace CatalogSearch
