#pragma once
// The search window: the criteria on two tabs (General: the search text, where and what to
// look for, the drive-type and scope check lists; Advanced: dates, sizes, attributes), the
// Search and Stop buttons, the result list with its menus, and a status bar with the run's
// progress. The logic lives in src/search (SearchCriteria, SearchRun, SearchScopes,
// SearchCommands); this window reads its controls into criteria, runs the search with
// itself as the progress host, and forwards the list's events.
//
// A run lets events run while it reads entries: a close asked meanwhile stops the run and
// closes the window once the run has returned, so nothing touches a window that is gone.

#include "lists/windows/ListHeader.h"
#include "search/SearchResultModel.h"
#include "search/SearchRun.h"
#include "search/SearchScopes.h"
#include "state/CommandNumbers.h"

#include <QDialog>
#include <QTreeView>

class DateField;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QStatusBar;
class QTabWidget;
class QWidget;

// The result list: draws the "No items found" notice on an empty list and reports where a
// mouse button was released.
class SearchResultView : public QTreeView {
    Q_OBJECT
public:
    explicit SearchResultView(QWidget* parent = nullptr);
    void setNotice(bool on);
    bool notice() const { return m_notice; }

Q_SIGNALS:
    void mouseReleased(Qt::MouseButton button, const QPoint& pos);
    void enterPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_notice = false;
};

class SearchWindow : public QDialog, private CatalogSearch::SearchProgress {
    Q_OBJECT
public:
    // The command identifiers of the result list's menu and the column menu.
    enum Command : int {
        Execute = cmd(CommandId::ViewExecute),
        OpenInExplorer = cmd(CommandId::ViewOpenInExplorer),
        Properties = cmd(CommandId::ViewProperties),
        SortBy = cmd(CommandId::SearchSortMenu),
        SelectAll = cmd(CommandId::SearchSelectAll),
        InvertSelection = cmd(CommandId::SearchInvertSelection),
        OpenInCatalog = cmd(CommandId::SearchOpenInCatalog),
        CustomizeColumns = cmd(CommandId::SearchHeaderCustomize)
    };
    // The sort command of column k (column number k - 1), and back (-1 for none).
    static int sortCommand(int column);
    static int sortColumnOf(int id);

    explicit SearchWindow(const CatalogSearch::SearchPreset& preset, QWidget* parent = nullptr);
    ~SearchWindow() override;

    // Public members of the window.
    const CatalogSearch::SearchPreset& preset() const { return m_preset; }
    bool EndSearch = false;

    // --- what tests and the logic reach ---
    CatalogSearch::SearchResultModel& results() { return m_results; }
    SearchResultView* resultView() const { return m_list; }
    Lists::ListHeader* columns() const { return m_columns; }
    // The criteria as the controls show them now.
    CatalogSearch::SearchCriteria criteria() const;
    QComboBox* searchText() const { return cmbName; }
    QStandardItemModel* driveTypeList() const { return m_driveTypes; }
    QStandardItemModel* scopeList() const { return m_scopes; }
    QString statusText(int panel) const;
    bool running() const { return m_running; }
    bool progressVisible() const;

    // The Search button and Enter in the search text: runs a search unless one runs.
    void searchNow();
    void stopSearch();
    // The result list's menu for a selection mode, built anew; and the command of an id.
    QMenu* buildResultMenu(qint16 pMode);
    void runResultCommand(int id);
    // What a release of a mouse button over the list does (right: the menu).
    void showResultMenu(Qt::MouseButton button, const QPoint& pos);
    void showSelectionStatus();
    void openResult();
    void openResultWithKey();
    // Escape and the window's close: stops a run first (the window closes when it returns).
    void done(int r) override;

    // The controls (named as the design names them).
    QTabWidget* TabControl1;
    QCheckBox *chName, *chComment, *chDisks, *chFolders, *chFiles, *chExact, *chSubFolders, *chArchives;
    QComboBox *cmbName, *cmbSearchWords;
    QCheckBox *chDateMin, *chDateMax, *chSizeMin, *chSizeMax, *chAttr;
    DateField *fdDateMin, *fdDateMax;
    QLineEdit *fdSizeMin, *fdSizeMax;
    QComboBox *cmbSizeMin, *cmbSizeMax, *cmbAttr;
    QCheckBox *chR, *chA, *chS, *chH, *chC;
    QPushButton *bnSearch, *bnStop;
    QProgressBar* ProgressBar1;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // SearchProgress
    void showProgress(qint64 count) override;
    void yieldAt(qint64 position) override;
    void hideProgress() override;
    bool stopRequested() const override { return EndSearch; }

    void buildControls();
    void loadWindow();
    void unloadWindow();
    void IniSearchList();
    void limitClicked();
    QMenu* popupMenu(qint16 pMode);
    void PopupSearch(qint16 pMode);

    CatalogSearch::SearchPreset m_preset;
    CatalogSearch::SearchResultModel m_results;
    SearchResultView* m_list = nullptr;
    Lists::ListHeader* m_columns = nullptr;
    QStandardItemModel* m_driveTypes = nullptr;
    QStandardItemModel* m_scopes = nullptr;
    QList<CatalogSearch::ScopeRow> m_scopeRows;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* m_panel1 = nullptr;
    QLabel* m_panel2 = nullptr;
    bool m_running = false;
    bool m_closeAfterRun = false;
    bool m_unloaded = false;
};
