#pragma once
// The identifiers of the main window's commands that the tree pane, the view switches and the
// drag and drop use: the Categories menu, the View menu's tree and drive-type items, and the
// toolbar buttons that carry the tree mode and the drive-type filter.

#include <QtGlobal>

namespace TreeCommands {

// The Categories menu (its popup is 299), which is also the tree's context menu.
constexpr qint32 CategoryAdd = 200;
constexpr qint32 CategoryRename = 201;
constexpr qint32 CategoryDelete = 202;
constexpr qint32 CategorySortByName = 203;
constexpr qint32 CategorySortByQuantity = 204;
constexpr qint32 CategoryQuickAdd = 205;
constexpr qint32 CategoryNormalMode = 206;
constexpr qint32 CategoryAdvancedMode = 207;
constexpr qint32 CategoryProperties = 208;
constexpr qint32 CategorySearch = 209;
constexpr qint32 CategoryMenu = 299;

// The View menu: 500 categories, 521 locations, 501 contacts; 502 to 510 the drive types in
// the order of the toolbar buttons 10402 to 10410; 511 Refresh.
constexpr qint32 ViewCategories = 500;
constexpr qint32 ViewLoans = 501;
constexpr qint32 ViewAll = 502;
constexpr qint32 ViewUnknown = 510;
constexpr qint32 ViewRefresh = 511;
constexpr qint32 ViewLocations = 521;

// The toolbar buttons of the tree mode and of the drive-type filter.
constexpr qint32 ToolCategories = 10499;
constexpr qint32 ToolBoxes = 10425;
constexpr qint32 ToolBorrows = 10401;
constexpr qint32 ToolAll = 10402;
constexpr qint32 ToolUnknown = 10410;
// The main toolbar's delete and properties buttons.
constexpr qint32 ToolDelete = 10412;
constexpr qint32 ToolProperties = 10413;

} // namespace TreeCommands
