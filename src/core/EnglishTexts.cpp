/*
 * Fills the program's shared interface texts with their English wording, in two passes. lngEng
 * assigns the base texts, and lngEng2 then derives copies, upper-case and capitalised forms from
 * them, adds the closing blank to the texts that stand before a value, and sets some further texts
 * of its own. The second pass reads what the first one wrote, so lngEng has to run before lngEng2.
 * Running lngEng2 again without lngEng would lengthen several prefixes by one more blank, so the
 * two belong together as a pair.
 */
#include "core/EnglishTexts.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"

namespace {

// The text with its first letter in upper case and the rest unchanged.
QString capitalised(const QString& s)
{
    // One QChar is raised, so "bytes" becomes "Bytes". Words after the first keep their case,
    // unlike with toUpper on the whole text.
    return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1);
}

} // namespace

namespace EnglishTexts {

// Each line replaces a text outright and reads no other text of the interface, so the order of the
// lines does not matter and the function may run again. A new run also takes away the blanks that
// lngEng2 appended, while the copies made there keep their old wording until lngEng2 follows.
void lngEng()
{
    // Written in lower case because it follows a number, as in "999 bytes". lngEng2 makes the
    // capitalised lngSizeUnitBytes and lngSizeTypeBytes from it, so a change here reaches those
    // two as well.
    lngBytes = QStringLiteral("bytes");
    lngKB = QStringLiteral("KB");
    lngMB = QStringLiteral("MB");
    lngGB = QStringLiteral("GB");
    lngAuto = QStringLiteral("Auto");
    lngAll = QStringLiteral("All");
    lngNA = QStringLiteral("N/A");
    lngNumberSign = QStringLiteral("#");
    // Singular and plural are separate texts throughout, never one text with a letter added, which
    // lets a wording change entirely between the two. Change both members of a pair together.
    lngObject = QStringLiteral("object");
    lngObjects = QStringLiteral("objects");
    lngObjectSelected = QStringLiteral("object selected");
    lngObjectsSelected = QStringLiteral("objects selected");
    // The same words appear again below as lngFile, lngFiles, lngFolder and others. They are kept
    // as independent texts, so changing one of these does not change its twin.
    lngCountFile = QStringLiteral("File");
    lngCountFiles = QStringLiteral("Files");
    lngCountFolder = QStringLiteral("Folder");
    lngCountFolders = QStringLiteral("Folders");
    lngCountDisk = QStringLiteral("Disk");
    lngCountDisks = QStringLiteral("Disks");
    // The prefixes from here to lngVersionPrefix are written without a closing blank, because
    // lngEng2 appends it. A blank typed here would show up as two: "Total size:" has to become
    // "Total size: " and no more.
    lngTotalSizePrefix = QStringLiteral("Total size:");
    lngDatabaseSizePrefix = QStringLiteral("Database size:");
    lngSizePrefix = QStringLiteral("Size:");
    lngAllInPrefix = QStringLiteral("All in");
    lngAllOfTypePrefix = QStringLiteral("All of type");
    lngVersionPrefix = QStringLiteral("Version");
    // lngAt and lngOn get no blank from lngEng2, unlike the prefixes above. Code that joins them
    // to other words has to supply the blanks on both sides.
    lngAt = QStringLiteral("at");
    lngOn = QStringLiteral("on");
    lngFileFolder = QStringLiteral("File Folder");
    lngFile = QStringLiteral("File");
    lngMultipleTypes = QStringLiteral("Multiple types");
    lngVariousFolders = QStringLiteral("Various folders");
    // The eight names from here to lngUnknown are the singular column of the kinds' table in
    // DriveInfo.cpp, which refers to them by address. A new wording therefore shows at the next
    // lookup without rebuilding that table.
    lngFloppyDisk = QStringLiteral("Floppy disk");
    lngHardDisk = QStringLiteral("Hard disk");
    lngNetworkDisk = QStringLiteral("Network disk");
    lngCDDVD = QStringLiteral("CD/DVD");
    lngRemovableDisk = QStringLiteral("Removable disk");
    lngRAMDisk = QStringLiteral("RAM disk");
    // Besides naming a kind of disk, this text is the source of lngFolderUpper, so a longer
    // wording here also lengthens the upper-case form.
    lngFolder = QStringLiteral("Folder");
    lngUnknown = QStringLiteral("Unknown");
    lngAllDiskTypes = QStringLiteral("All disk types");
    // The plural column of the same table, from here to lngUnknownDisks, one for each singular
    // above. lngFolders is also copied to lngSearchFolders by lngEng2.
    lngFloppyDisks = QStringLiteral("Floppy disks");
    lngHardDisks = QStringLiteral("Hard disks");
    lngNetworkDisks = QStringLiteral("Network disks");
    lngCDsDVDs = QStringLiteral("CDs/DVDs");
    lngRemovableDisks = QStringLiteral("Removable disks");
    lngRAMDisks = QStringLiteral("RAM disks");
    lngFolders = QStringLiteral("Folders");
    lngUnknownDisks = QStringLiteral("Unknown disks");
    lngDiskTypes = QStringLiteral("Disk types");
    // None of these button texts carries an "&". Qt reads that character in button and menu texts
    // as the mark of a shortcut letter, so a text that is to show one there needs "&&".
    lngOK = QStringLiteral("OK");
    lngCancel = QStringLiteral("Cancel");
    lngApply = QStringLiteral("Apply");
    lngClose = QStringLiteral("Close");
    lngBack = QStringLiteral("< Back");
    lngNext = QStringLiteral("Next >");
    lngCreate = QStringLiteral("Create");
    lngStop = QStringLiteral("Stop");
    // lngCDDBRetryHint quotes the words Retry, Ignore and Cancel. Change a button's wording and
    // that hint has to follow.
    lngRetry = QStringLiteral("Retry");
    lngIgnore = QStringLiteral("Ignore");
    lngNew = QStringLiteral("New");
    lngOpen = QStringLiteral("Open");
    lngAdd = QStringLiteral("Add");
    lngRename = QStringLiteral("Rename");
    lngDelete = QStringLiteral("Delete");
    lngRestore = QStringLiteral("Restore");
    // Also the name of the default theme: lngEng2 copies it to lngThemeDefault.
    lngDefault = QStringLiteral("Default");
    lngShowAll = QStringLiteral("Show all");
    lngShowOne = QStringLiteral("Show one");
    lngSaveAs = QStringLiteral("Save As");
    // The same word as lngOpen, but assigned on its own, so either can be reworded without
    // touching the other.
    lngExecute = QStringLiteral("Open");
    lngOpenInExplorer = QStringLiteral("Open in file manager");
    lngOpenInCatalog = QStringLiteral("Open in catalog");
    lngRenameInCatalog = QStringLiteral("Rename in catalog");
    lngProperties = QStringLiteral("Properties");
    lngSelectAll = QStringLiteral("Select all");
    lngInvertSelection = QStringLiteral("Invert selection");
    lngSearch = QStringLiteral("Search");
    lngSearchButton = QStringLiteral("Search");
    lngRefresh = QStringLiteral("Refresh");
    // Most of the column names from here on have a copy for the sort menu, named lngArrangeBy and
    // made in lngEng2. Rewording a column here thus rewords the menu entry too, provided lngEng2
    // runs afterwards.
    lngName = QStringLiteral("Name");
    lngSize = QStringLiteral("Size");
    lngFilesColumn = QStringLiteral("Files");
    lngFoldersColumn = QStringLiteral("Folders");
    // Not the column heading, although the words are equal. This one is copied to lngSearchFiles,
    // while lngArrangeByFiles takes lngFilesColumn.
    lngFiles = QStringLiteral("Files");
    lngComment = QStringLiteral("Comment");
    lngScanDate = QStringLiteral("Scan date");
    // The text speaks of a mount point whatever the name says. lngDriveLetterLabel holds the same
    // words with a colon and is typed separately, so the two have to be kept in step by hand.
    lngDriveLetter = QStringLiteral("Mount point");
    lngLabel = QStringLiteral("Label");
    lngDiskType = QStringLiteral("Disk type");
    lngFileSystem = QStringLiteral("File system");
    lngSerialNumber = QStringLiteral("Serial number");
    lngComputer = QStringLiteral("Computer");
    lngType = QStringLiteral("Type");
    lngDisk = QStringLiteral("Disk");
    lngPath = QStringLiteral("Path");
    lngItem = QStringLiteral("Item");
    lngItemComment = QStringLiteral("Item comment");
    lngDiskComment = QStringLiteral("Disk comment");
    lngCategory = QStringLiteral("Category");
    lngLocation = QStringLiteral("Location");
    // Feeds two copies, lngArrangeByLoan for sorting and lngLoanMenu.
    lngLoan = QStringLiteral("Loan");
    lngContact = QStringLiteral("Contact");
    lngDiskName = QStringLiteral("Disk name");
    lngDiskID = QStringLiteral("Disk ID");
    lngDiskNo = QStringLiteral("Disk #");
    lngDescription = QStringLiteral("Description");
    lngDiskDescription = QStringLiteral("Disk description");
    lngItemDescription = QStringLiteral("Item description");
    lngCapacity = QStringLiteral("Capacity");
    lngFreeSpace = QStringLiteral("Free space");
    lngTrack = QStringLiteral("Track");
    lngTrackNo = QStringLiteral("Track #");
    lngDataSize = QStringLiteral("Data size");
    lngTypeFileExtension = QStringLiteral("Type (file extension)");
    lngRealName = QStringLiteral("Real name");
    lngAlias = QStringLiteral("Alias");
    lngStartDate = QStringLiteral("Start date");
    lngReturnDate = QStringLiteral("Return date");
    lngQuantity = QStringLiteral("Quantity");
    lngSortBy = QStringLiteral("Sort by");
    lngCreateCatalog = QStringLiteral("Create Catalog");
    lngOpenCatalog = QStringLiteral("Open Catalog");
    // The program's name is typed out in this text and in several others of both functions, among
    // them the About caption, the legal notice, the firewall advice and the title. No constant
    // joins them, so a new name has to be entered in each one.
    lngCatalogFilesFilter = QStringLiteral("Tarnwick Deluxe files");
    lngRecentFiles = QStringLiteral("Recent files");
    lngClearList = QStringLiteral("Clear list");
    lngDatabaseInfo = QStringLiteral("Database info");
    // lngCompactHint quotes this text as the name of the button to click, so the two must agree
    // word for word.
    lngCompactDatabase = QStringLiteral("Compact database");
    lngExit = QStringLiteral("Exit");
    lngAccessMode = QStringLiteral("Access mode");
    lngFullAccess = QStringLiteral("Full access");
    lngReadOnlyAccess = QStringLiteral("Read-only access");
    lngAccessOptions = QStringLiteral("Access options");
    lngScanDisk = QStringLiteral("Scan a disk");
    lngAddDiskManually = QStringLiteral("Add a disk manually");
    lngView = QStringLiteral("View");
    lngTools = QStringLiteral("Tools");
    lngStatistics = QStringLiteral("Statistics");
    lngOptions = QStringLiteral("Options");
    lngHelp = QStringLiteral("Help");
    lngHelpContents = QStringLiteral("Help contents");
    lngTipOfTheDay = QStringLiteral("Tip of the day");
    lngWebsite = QStringLiteral("Website");
    lngTechnicalSupport = QStringLiteral("Technical support");
    lngAboutCaption = QStringLiteral("About Tarnwick Deluxe");
    lngLegalNotice = QStringLiteral("Copyright (C) 2004-2026 The Tarnwick Deluxe authors.");
    lngAllRightsReserved = QStringLiteral("All rights reserved.");
    // In this function a name that ends in Label, apart from lngLabel itself, holds a text closed
    // by a colon and without a blank after it. The form without the colon, here lngWebsite, is a
    // separate text and not the source of this one.
    lngWebsiteLabel = QStringLiteral("Website:");
    lngTechnicalSupportLabel = QStringLiteral("Technical support:");
    lngDidYouKnow = QStringLiteral("Did you know...");
    lngNextTip = QStringLiteral("Next tip");
    lngShowTipsAtStartup = QStringLiteral("Show tips at startup");
    lngSendFeedback = QStringLiteral("Send feedback");
    lngAbout = QStringLiteral("About");
    lngLargeIcons = QStringLiteral("Large icons");
    lngSmallIcons = QStringLiteral("Small icons");
    lngList = QStringLiteral("List");
    lngDetails = QStringLiteral("Details");
    lngSearchThisFolder = QStringLiteral("Search this folder");
    lngSearchThisDisk = QStringLiteral("Search this disk");
    lngSearchThisCategory = QStringLiteral("Search this category");
    lngSearchThisLocation = QStringLiteral("Search this location");
    lngSearchThisContact = QStringLiteral("Search this contact");
    lngCategories = QStringLiteral("Categories");
    lngLocations = QStringLiteral("Locations");
    lngContacts = QStringLiteral("Contacts");
    lngQuickAdd = QStringLiteral("Quick add");
    lngNormalMode = QStringLiteral("Normal mode");
    lngAdvancedMode = QStringLiteral("Advanced mode");
    lngSortByName = QStringLiteral("Sort by name");
    lngSortByDisks = QStringLiteral("Sort by disks");
    lngDisks = QStringLiteral("Disks");
    lngReturned = QStringLiteral("Returned");
    lngToolTips = QStringLiteral("Tool tips");
    lngStatusBar = QStringLiteral("Status bar");
    lngToolbars = QStringLiteral("Toolbars");
    lngMain = QStringLiteral("Main");
    lngLockToolbars = QStringLiteral("Lock the toolbars");
    // lngRestorePanesHint spells out the menu path to this entry, and both pane hints name lngView
    // and lngPanes. Reword any of the three and the hints lead to entries that no longer carry
    // those names.
    lngRestoreDefaults = QStringLiteral("Restore defaults");
    lngPanes = QStringLiteral("Panes");
    lngCategoriesLocations = QStringLiteral("Categories/Locations");
    lngDiskContents = QStringLiteral("Disk contents");
    lngCustomizeColumns = QStringLiteral("Customize columns");
    lngOpenScanDialogOnInsert = QStringLiteral("Open scan dialog when CD is inserted");
    lngEjectCD = QStringLiteral("Eject CD");
    lngInsertCD = QStringLiteral("Insert CD");
    lngCDCode = QStringLiteral("CD code");
    lngExportDataCreateReport = QStringLiteral("Export Data / Create Report");
    lngAllCategories = QStringLiteral("All categories");
    lngOthers = QStringLiteral("Others");
    lngMusic = QStringLiteral("Music");
    lngMovies = QStringLiteral("Movies");
    lngPhotos = QStringLiteral("Photos");
    lngSoftware = QStringLiteral("Software");
    lngGames = QStringLiteral("Games");
    lngAllLocations = QStringLiteral("All locations");
    lngCabinetAD = QStringLiteral("Cabinet A-D");
    lngShelf1 = QStringLiteral("Shelf 1");
    lngShelf2 = QStringLiteral("Shelf 2");
    lngAllContacts = QStringLiteral("All contacts");
    lngNewCategory = QStringLiteral("New category");
    lngNewLocation = QStringLiteral("New location");
    lngNewContact = QStringLiteral("New contact");
    lngCannotDeleteRootItem = QStringLiteral("Cannot delete the root item.");
    lngCannotDeleteThisItem = QStringLiteral("Cannot delete this item.");
    lngCannotRenameRootItem = QStringLiteral("Cannot rename the root item.");
    // "\r\n" starts a new line inside the message. The two pieces in quotes are joined by the
    // compiler with nothing between them, so the blank after "in" is what keeps the words apart.
    // The same holds for each text below that is split over several lines.
    lngConfirmDeleteCategory = QStringLiteral("Do you really want to delete the selected category?\r\nAll disks in "
                                              "this category and its subcategories will be also deleted.");
    // The warning names the disks that go with the location. These questions are all the user
    // reads before data is lost, so their wording has to match what the deletion really removes.
    lngConfirmDeleteLocation = QStringLiteral(
        "Do you really want to delete the selected location?\r\nAll disks in this location will be also deleted.");
    lngConfirmDeleteContact = QStringLiteral("Do you really want to delete the selected contact?");
    lngScanDiskOrFolder = QStringLiteral("Scan a disk or folder");
    lngChooseFolderOrDiskLabel = QStringLiteral("Choose a folder or disk:");
    lngPresetsLabel = QStringLiteral("Presets:");
    lngSingleDiskScan = QStringLiteral("Single disk scan");
    lngMultipleDiskScan = QStringLiteral("Multiple disk scan");
    lngScanCDsInAutoMode = QStringLiteral("Scan CDs in auto mode");
    lngUserDefined = QStringLiteral("User-defined");
    // lngEng2 copies this to lngSearchTabGeneral, the neighbour of lngSearchTabAdvanced, which is
    // assigned directly further down.
    lngGeneral = QStringLiteral("General");
    lngPreScanOptions = QStringLiteral("Pre-scan options");
    lngScanOptions = QStringLiteral("Scan options");
    lngPostScanOptions = QStringLiteral("Post-scan options");
    lngScanSubfolders = QStringLiteral("Scan subfolders");
    lngScanFoldersOnly = QStringLiteral("Scan folders only");
    lngCheckDiskDuplicates = QStringLiteral("Check disk duplicates");
    lngEditDiskInfo = QStringLiteral("Edit disk info");
    lngAutoscanInsertedCD = QStringLiteral("Autoscan Inserted CD");
    lngDisableCDAutoplay = QStringLiteral("Disable CD autoplay");
    lngShowThisDialogAgain = QStringLiteral("Show this dialog again");
    lngFilter = QStringLiteral("Filter");
    lngIncludeFiles = QStringLiteral("Include files");
    lngExcludeFiles = QStringLiteral("Exclude files");
    lngMaskLabel = QStringLiteral("Mask:");
    lngSaveSettings = QStringLiteral("Save settings");
    lngCDDBOnlineDatabase = QStringLiteral("CDDB online database");
    lngScan = QStringLiteral("Scan");
    lngScanningDisk = QStringLiteral("Scanning the disk");
    lngScanningFolder = QStringLiteral("Scanning the folder");
    // Typed in capitals because there is no mixed-case text to derive it from, unlike
    // lngDiskInfoUpper, which lngEng2 makes with toUpper.
    lngScanResultsUpper = QStringLiteral("SCAN RESULTS");
    lngAddNewDisk = QStringLiteral("Add new disk");
    lngUpdateDisk = QStringLiteral("Update disk");
    lngAddNewFolder = QStringLiteral("Add new folder");
    lngUpdateFolder = QStringLiteral("Update folder");
    lngSimilarDisksDetectedLabel = QStringLiteral("Similar disks detected:");
    lngSimilarFoldersDetectedLabel = QStringLiteral("Similar folders detected:");
    // The counterpart for folders is lngSelectFolderToUpdate, some lines further down. They share
    // one sentence pattern, so reword them together.
    lngSelectDiskToUpdate = QStringLiteral("Please select the disk you would like to update.");
    lngAddCategory = QStringLiteral("Add category");
    lngAddLocation = QStringLiteral("Add location");
    lngNameLabel = QStringLiteral("Name:");
    lngDiskIDLabel = QStringLiteral("Disk ID:");
    lngDiskNoLabel = QStringLiteral("Disk #:");
    lngCommentLabel = QStringLiteral("Comment:");
    lngDescriptionLabel = QStringLiteral("Description:");
    lngLabelLabel = QStringLiteral("Label:");
    lngFileSystemLabel = QStringLiteral("File system:");
    lngSerialNumberLabel = QStringLiteral("Serial number:");
    lngTypeLabel = QStringLiteral("Type:");
    lngCapacityLabel = QStringLiteral("Capacity:");
    // lngEng2 starts lngFreeSpacePrefix from this label and adds a blank to the copy. The label
    // itself stays "Free space:".
    lngFreeSpaceLabel = QStringLiteral("Free space:");
    lngDataSizeLabel = QStringLiteral("Data size:");
    lngContainsLabel = QStringLiteral("Contains:");
    lngCanceling = QStringLiteral("Canceling, please wait...");
    lngSelectCategory = QStringLiteral("Please select a category.");
    lngSelectLocation = QStringLiteral("Please select a location.");
    lngSelectFolderOrDisk = QStringLiteral("Please select a folder or disk.");
    lngDiskIDExists = QStringLiteral("This disk ID already exists.");
    lngItemGone = QStringLiteral("This item is no longer in the catalog. Another program may have deleted it.");
    lngDiskIsEmpty = QStringLiteral("The disk is empty.");
    lngFolderIsEmpty = QStringLiteral("The folder is empty.");
    lngSelectDriveTo = QStringLiteral("Select a drive to");
    lngDrive = QStringLiteral("Drive");
    lngSelectDrive = QStringLiteral("Please select a drive.");
    lngSelectFolderToUpdate = QStringLiteral("Please select the folder you would like to update.");
    // The source of lngDiskInfoUpper, which becomes "DISK INFO".
    lngDiskInfo = QStringLiteral("Disk info");
    lngInfo = QStringLiteral("Info");
    lngPathLabel = QStringLiteral("Path:");
    lngDriveLetterLabel = QStringLiteral("Mount point:");
    lngCreatedLabel = QStringLiteral("Created:");
    lngModifiedLabel = QStringLiteral("Modified:");
    lngAccessedLabel = QStringLiteral("Accessed:");
    lngAttributesLabel = QStringLiteral("Attributes:");
    lngReadOnly = QStringLiteral("Read-only");
    lngArchive = QStringLiteral("Archive");
    lngSystem = QStringLiteral("System");
    lngHidden = QStringLiteral("Hidden");
    lngCompressed = QStringLiteral("Compressed");
    lngComputerLabel = QStringLiteral("Computer:");
    lngScanDateLabel = QStringLiteral("Scan date:");
    lngDisksLabel = QStringLiteral("Disks:");
    lngFoldersLabel = QStringLiteral("Folders:");
    lngFilesLabel = QStringLiteral("Files:");
    lngCategoryLabel = QStringLiteral("Category:");
    lngLocationLabel = QStringLiteral("Location:");
    lngLoanTypeLabel = QStringLiteral("Loan type:");
    lngLentTo = QStringLiteral("Lent To");
    lngBorrowedFrom = QStringLiteral("Borrowed from");
    lngStartDateLabel = QStringLiteral("Start date:");
    lngReturnDateLabel = QStringLiteral("Return date:");
    lngLoanHistoryLabel = QStringLiteral("Loan history:");
    lngNewLoan = QStringLiteral("New loan");
    lngCancelLoan = QStringLiteral("Cancel loan");
    lngBrowseContacts = QStringLiteral("Browse Contacts");
    lngChooseContactLabel = QStringLiteral("Choose a contact:");
    lngAddressLabel = QStringLiteral("Address:");
    lngHomePhoneLabel = QStringLiteral("Home phone:");
    lngWorkPhoneLabel = QStringLiteral("Work phone:");
    lngMobilePhoneLabel = QStringLiteral("Mobile phone:");
    lngEmailLabel = QStringLiteral("Email:");
    lngSearchForLabel = QStringLiteral("Search for:");
    lngRecent = QStringLiteral("Recent");
    lngInName = QStringLiteral("In name");
    lngInComment = QStringLiteral("In comment");
    lngAnyOfTheseWords = QStringLiteral("Any of these words");
    lngAllTheseWords = QStringLiteral("All these words");
    lngExactMatch = QStringLiteral("Exact match");
    lngSearchTabAdvanced = QStringLiteral("Advanced");
    // This is the base text for the modification date: lngModified and lngArrangeByModified are
    // both copied from it. lngModifiedLabel, with its colon, is typed on its own.
    lngSearchModified = QStringLiteral("Modified");
    lngFrom = QStringLiteral("From");
    lngTo = QStringLiteral("To");
    lngMin = QStringLiteral("Min");
    lngMax = QStringLiteral("Max");
    lngAttributes = QStringLiteral("Attributes");
    lngAnyOfTheSelected = QStringLiteral("Any of the selected");
    lngAllOfTheSelected = QStringLiteral("All of the selected");
    lngSelectedOnly = QStringLiteral("Selected only");
    lngSearchSubfolders = QStringLiteral("Search subfolders");
    lngNoItemsFound = QStringLiteral("No items found");
    lngColumns = QStringLiteral("Columns");
    lngDataSource = QStringLiteral("Data source");
    lngDiskList = QStringLiteral("Disk list");
    lngFileList = QStringLiteral("File list");
    lngSelected = QStringLiteral("Selected");
    lngListItems = QStringLiteral("List items");
    lngReportTitleLabel = QStringLiteral("Report title:");
    lngSortByLabel = QStringLiteral("Sort by:");
    lngIncludeSubfolders = QStringLiteral("Include subfolders");
    lngFileFormatLabel = QStringLiteral("File format:");
    lngSeparatorLabel = QStringLiteral("Separator:");
    lngOpenFileAfterCreation = QStringLiteral("Open file after creation");
    lngHTMLFiles = QStringLiteral("HTML files");
    lngCSVFiles = QStringLiteral("CSV files");
    // Neither a colon nor a blank closes this text, and lngEng2 adds none, so whatever is to
    // follow it needs its own separator.
    lngCreatedBy = QStringLiteral("Created by");
    lngDiskFileAndFolderSizeLabel = QStringLiteral("Disk, file and folder size:");
    lngDigitGroupingLabel = QStringLiteral("Digit grouping:");
    lngSizeFormatLabel = QStringLiteral("Size format:");
    lngShortLocations = QStringLiteral("Short locations");
    lngShortCategories = QStringLiteral("Short categories");
    lngNoDataToReport = QStringLiteral("There is no data to report. Check the report settings.");
    lngInterfaceElements = QStringLiteral("Interface elements");
    lngThemes = QStringLiteral("Themes");
    lngWindowSettings = QStringLiteral("Window settings");
    lngMiscellaneous = QStringLiteral("Miscellaneous");
    lngSaveWindowPosition = QStringLiteral("Save window position");
    lngSaveWindowSize = QStringLiteral("Save window size");
    lngShowTipOfTheDayAtStartup = QStringLiteral("Show tip of the day at startup");
    lngShowFolderSize = QStringLiteral("Show the size of folders");
    lngWindowClosing = QStringLiteral("Window closing");
    lngCloseWindowWithFadeEffect = QStringLiteral("Close window with fade effect");
    lngFast = QStringLiteral("Fast");
    lngSlow = QStringLiteral("Slow");
    lngTray = QStringLiteral("Tray");
    lngMinimizeToTray = QStringLiteral("Minimize to tray");
    lngDoubleClickOnFileActionLabel = QStringLiteral("Double-click on file action:");
    lngShowProperties = QStringLiteral("Show properties");
    lngToolbarSettings = QStringLiteral("Toolbar settings");
    lngToolbarTheme = QStringLiteral("Toolbar theme");
    lngWindowTheme = QStringLiteral("Window theme");
    lngListAndTreeOptions = QStringLiteral("List and tree options");
    lngFonts = QStringLiteral("Fonts");
    lngDatabase = QStringLiteral("Database");
    lngDatabaseLocationLabel = QStringLiteral("Database location:");
    lngCreateNewDatabase = QStringLiteral("Create new database");
    lngOpenDatabase = QStringLiteral("Open Database");
    // The dots are the single character U+2026, where other texts such as lngCanceling use three
    // full stops. The source has to stay saved as UTF-8 for it to come out right.
    lngMoveDatabaseTo = QStringLiteral("Move database to…");
    lngClearDatabase = QStringLiteral("Clear database");
    lngDatabaseNotFound = QStringLiteral("The database cannot be found");
    lngWidthOfSelectedColumnLabel = QStringLiteral("Width of selected column:");
    lngWidth = QStringLiteral("Width");
    lngShowDatabaseSizeInTitle = QStringLiteral("Show the database size in the title bar of the main window");
    lngDatabaseNotFoundHint =
        QStringLiteral("The database cannot be found. Please specify the database location or create a new one.");
    lngMoveTargetExists = QStringLiteral(
        "The database could not be moved, a file with the same name already exists in the destination folder.");
    // Ends with a colon because the path of the second copy belongs after it. The text carries no
    // closing blank or line break of its own.
    lngMoveLeftSecondCopy = QStringLiteral("The database was being moved when the program ended, and the move "
                                           "could not be completed. A second copy of the database remains at:");
    lngTotalLabel = QStringLiteral("Total:");
    lngCompactingDatabase = QStringLiteral("Compacting the database");
    lngDatabaseCompacted = QStringLiteral("The database has been compacted successfully.");
    lngDiskFreeSpaceLabel = QStringLiteral("Disk free space:");
    // The button's name stands in escaped quotes and repeats lngCompactDatabase literally, since
    // the text is one fixed literal and does not insert that variable.
    lngCompactHint = QStringLiteral("The process may take a while, depending upon the size of the database. Click the "
                                    "\"Compact database\" button to begin.");
    lngAccessModeLabel = QStringLiteral("Access mode:");
    lngPasswordLabel = QStringLiteral("Password:");
    lngSelectAccessMode = QStringLiteral("Please select an access mode");
    lngCurrentCatalogAccessOptions = QStringLiteral("Current catalog access options");
    lngDefaultAccessMode = QStringLiteral("Default access mode");
    lngPasswordInvalid = QStringLiteral("The entered password is invalid. Please try again.");
    lngPasswordAgainLabel = QStringLiteral("Confirm:");
    lngPasswordsDiffer = QStringLiteral("The two passwords typed for an access mode are not the same. Please type "
                                        "the password again in both fields.");
    // The menu path is written out here as plain words, so it does not follow changes to the menu
    // texts lngView and lngPanes.
    lngPaneClosedHint = QStringLiteral(
        "To open the pane again, go to the Main Menu, select View > Panes and click the corresponding menu item.");
    lngRestorePanesHint =
        QStringLiteral("To restore panes, go to the Main Menu and select View > Panes > Restore defaults.");
    lngDontShowThisMessageAgain = QStringLiteral("Don't show this message again");
    lngCDDBRetrieveFailed = QStringLiteral("Failed to retrieve CD Title and Track Names");
    lngCDDBConnectFailed = QStringLiteral("Unable to connect to CDDB server.");
    lngDiskDescriptionLabel = QStringLiteral("Disk description:");
    lngDiskContentsLabel = QStringLiteral("Disk contents:");
    lngCDCodeLabel = QStringLiteral("CD code:");
    lngGetCDCode = QStringLiteral("Get CD code");
    lngConnectingCDDB = QStringLiteral("Connecting to CDDB online database, please wait...");
    lngCDNotInCDDB =
        QStringLiteral("The CD does not exist in the CDDB database. Would you like to continue scanning this disk?");
    // Three pieces form one sentence sequence. The first and second each end in a blank, without
    // which "software such" and "the internet" would run together.
    lngCheckInternetConnection =
        QStringLiteral("Please check your internet connection. Also make sure your Firewall or security software "
                       "such as Internet Security Suite or Anti-Virus is configured to let Tarnwick Deluxe access the "
                       "internet. Refer to the corresponding software manual for details.");
    lngFirewallHelpLink = QStringLiteral("Click here to open online help: How to configure your firewall");
    // Explains the three choices by the words on their buttons: lngRetry, lngIgnore and lngCancel.
    // Ignore goes on with the scan and Cancel ends it, a difference the wording has to keep clear.
    lngCDDBRetryHint =
        QStringLiteral("Click Retry to try again, Ignore to continue scanning, or Cancel to stop scanning.");
    lngSelectDiskDescriptionLabel = QStringLiteral("Please select the disk description you would like to import:");
    lngCDCodeHint = QStringLiteral("CD code is intended for technical support purposes.");
    lngAccessDenied = QStringLiteral("Access denied");
    lngCatalogInUse = QStringLiteral("The catalog is in use by another program. Close it there and try again.");
    // Tells the user that the last change is lost, so it fits just those cases in which the write
    // did not take place.
    lngCatalogFileReplaced = QStringLiteral(
        "The catalog file was replaced, moved or deleted by another program after it was opened here. Your last "
        "change was not saved. Open the catalog again to go on.");
    // The reason given by the catalog is meant to follow the colon. The sentence before it
    // promises that nothing was saved, which holds only if the whole change was undone.
    lngCatalogRefusedChange =
        QStringLiteral("The catalog refused this change, and nothing of it was saved. The catalog's reason:");
    lngNotEnoughFreeSpace = QStringLiteral("There is not enough free space on the disk.");
    lngCatalogCleared = QStringLiteral("The catalog has been cleared successfully.");
    lngConfirmDeleteDisk = QStringLiteral("Do you really want to delete the selected disk?");
    lngCompactedDatabaseNotFound = QStringLiteral("The compacted database cannot be found.");
    lngFormatUpdated = QStringLiteral("The database format was updated successfully.");
    lngDriveNotPresent = QStringLiteral("The drive is not present.");
    lngNoDiskInDrive = QStringLiteral("No disk in the drive.");
    lngSpecifiedFileNotFound = QStringLiteral("The specified file was not found.");
    lngFileNotFound = QStringLiteral("The file is not found.");
    lngConfirmOpenProgram = QStringLiteral("This file is a program or a script. Do you want to open it?");
    lngUnsupportedWindows = QStringLiteral("Tarnwick Deluxe supports only Linux");
    lngNotADatabaseFile = QStringLiteral("The selected file is not a database file or the database is corrupted.");
    // The texts with "probably not enough free space" name the step that failed and offer the
    // cause as a guess. Keep the "probably", since such a step can fail for other reasons too.
    lngCannotOpenCatalogSpace = QStringLiteral("Cannot open the catalog, probably not enough free space on the disk.");
    lngCannotCreateCatalogSpace =
        QStringLiteral("Cannot create a catalog, probably not enough free space on the disk.");
    lngCannotSaveDataSpace =
        QStringLiteral("Cannot save data to the catalog, probably not enough free space on the disk.");
    lngCannotCompactSpace =
        QStringLiteral("Cannot compact the database file, probably not enough free space on the disk.");
    lngCannotMoveSpace = QStringLiteral("Cannot move the database file, probably not enough free space on the disk.");
    lngCannotUpdateFormatSpace =
        QStringLiteral("Cannot update the database format, probably not enough free space on the disk.");
    lngConfirmClearCatalog = QStringLiteral("Do you really want to delete all data from the catalog?");
    // Two "\r\n" make three lines: the reason, the time it may take, and the question that the
    // user answers.
    lngConfirmUpdateFormat = QStringLiteral(
        "To work with a database created with a previous version of Tarnwick Deluxe, the database must be "
        "updated.\r\nThis may take a few minutes.\r\nDo you want to update the database?");
    // One text holds the whole list: each "\r\n- " begins a further cause, which gives an opening
    // line and four entries. The list is fixed and does not say which of the four applies.
    lngOpenedReadOnly =
        QStringLiteral("The catalog is opened as read-only because of one of the following:\r\n- the catalog is "
                       "marked as read-only.\r\n- the disk is write-protected.\r\n- insufficient rights to open the "
                       "catalog for writing.\r\n- not enough disk space to open the catalog in the normal mode.");
    lngProgramError = QStringLiteral("Program Error");
    lngErrorOccurred = QStringLiteral("Sorry, an error has occurred.");
    lngErrorStepsLabel = QStringLiteral("To resolve this issue, follow these steps:");
    // The step numbers are part of the texts, so a step that is added, dropped or moved means
    // renumbering the others by hand.
    lngErrorStep1 = QStringLiteral("1. Try to restart the program.");
    lngErrorStep2 = QStringLiteral("2. If the error occurs again, try to reinstall the program.");
    // The address is joined directly to the literal, so the blank before the closing quote
    // separates the two. It is read from AppInfo when this line runs and stays as it was then
    // until lngEng runs again.
    lngErrorStep3 = QStringLiteral("3. If all else fails, send the ErrorReport.txt file to ") + AppInfo::supportEmail();
    // The name of the report file is typed into this text, into the third step above and into
    // lngErrorReportNotWritten. All three have to name the file that is really written.
    lngErrorReportLocationLabel =
        QStringLiteral("The ErrorReport.txt file is located in the folder (click to open in the file manager):");
    lngSendReportFile = QStringLiteral("Please send this file to ") + AppInfo::supportEmail();
    lngErrorReportNotWritten = QStringLiteral("The ErrorReport.txt file could not be written to the folder:");
    // The rule is given with an example: [a-z] runs upward and can be used, while [z-a] runs down
    // and cannot. The inner quotes are escaped because they are part of the message.
    lngInvalidPattern = QStringLiteral("This pattern cannot be used: a \"[\" must be closed by \"]\", and a range "
                                       "must run upward, as in [a-z].");
    lngReplaceCatalogFile = QStringLiteral("A file with this name already exists. Do you want to replace it?");
    lngNoOpticalDrive = QStringLiteral("There is no CD or DVD drive on this computer.");
    // What could not be opened is to follow the colon; no blank is included.
    lngOpenerFailed = QStringLiteral("The desktop could not open:");
    // Names both the command and the package that brings it, so that the user knows what to
    // install.
    lngOpenerMissing = QStringLiteral("Files, folders and web pages are opened with xdg-open, which is not installed. "
                                      "Please install the package xdg-utils.");
    lngFileSizeLimitExceeded = QStringLiteral("The file is larger than the file size limit allows.");
    // This prefix already ends in its blank, which is why lngEng2 leaves it out of the list of
    // texts it lengthens. Adding it there would put two blanks before the size.
    lngFileSizeLimitPrefix = QStringLiteral("File size limit: ");
    lngDateNotRead = QStringLiteral("This date cannot be read. Type the day, the month and the year in the order "
                                    "that the field shows them.");
}

// Must follow a run of lngEng each time. The copies take over the text as it is at this moment and
// do not follow later changes of their source. Appending is the one step that cannot be repeated
// alone: a second run would turn "Version " into "Version" with two blanks.
void lngEng2()
{
    ErrScope err("EnglishTexts.lngEng2");

    // Copies under second names.
    lngDatabaseSizeLabel = lngDatabaseSizePrefix;
    // An assignment copies the value, so the caption can later be given words of its own without
    // changing lngAccessOptions.
    lngAccessOptionsCaption = lngAccessOptions;
    lngCategoriesLocationsToolbar = lngCategoriesLocations;
    lngClearDatabaseMenu = lngClearDatabase;
    lngDatabaseInfoCaption = lngDatabaseInfo;
    lngThemeDefault = lngDefault;

    // Upper-case forms and copies.
    lngDiskUpper = lngDisk.toUpper();
    // toUpper follows the Unicode rules and not the user's locale, so "Disk info" becomes "DISK
    // INFO" on a Turkish system too, with a plain I.
    lngDiskInfoUpper = lngDiskInfo.toUpper();
    lngSearchDisks = lngDisks;
    // Taken from lngFiles and not from lngFilesColumn, which serves the sort menu further down.
    lngSearchFiles = lngFiles;
    lngFolderUpper = lngFolder.toUpper();
    lngSearchFolders = lngFolders;
    // Copied from the label, colon included, and given its blank further down. As it is assigned
    // anew on each run, it ends up with exactly one blank however often this function is called.
    lngFreeSpacePrefix = lngFreeSpaceLabel;
    lngListLargeIcons = lngLargeIcons;
    // Taken from lngSearchModified, since lngEng assigns no lngModified of its own.
    lngModified = lngSearchModified;
    lngNoDiskInDriveScan = lngNoDiskInDrive;
    lngOptionsCaption = lngOptions;
    lngPropertiesCaption = lngProperties;
    lngStatisticsCaption = lngStatistics;
    lngTipOfTheDayCaption = lngTipOfTheDay;
    lngSearchTabGeneral = lngGeneral;

    // Capitalised forms.
    lngSizeUnitBytes = capitalised(lngBytes);
    // Both texts hold "Bytes" but are separate variables, so the unit and the size type can be
    // worded differently later.
    lngSizeTypeBytes = capitalised(lngBytes);

    // Sort-menu copies of the column names.
    lngSortByViewMenu = lngSortBy;
    lngArrangeByLocation = lngLocation;
    lngArrangeByName = lngName;
    lngArrangeBySize = lngSize;
    lngArrangeByType = lngType;
    lngArrangeByModified = lngSearchModified;
    // The column texts are the source for both counts, so that the menu entry and the heading of
    // the column read alike.
    lngArrangeByFiles = lngFilesColumn;
    lngArrangeByFolders = lngFoldersColumn;
    lngArrangeByComment = lngComment;
    lngArrangeByScanDate = lngScanDate;
    // Shows "Mount point", the text that lngEng gives to lngDriveLetter.
    lngArrangeByDriveLetter = lngDriveLetter;
    lngArrangeByLabel = lngLabel;
    lngArrangeByDiskType = lngDiskType;
    lngArrangeByFileSystem = lngFileSystem;
    lngArrangeBySerialNumber = lngSerialNumber;
    lngArrangeByComputer = lngComputer;
    lngArrangeByDisk = lngDisk;
    lngArrangeByItem = lngItem;
    lngArrangeByCategory = lngCategory;
    lngArrangeByLoan = lngLoan;
    // The odd one out in this group: a second copy of lngLoan, made for a menu and not for the
    // sort entries.
    lngLoanMenu = lngLoan;
    lngArrangeByDiskID = lngDiskID;
    lngArrangeByDiskNo = lngDiskNo;
    lngArrangeByDescription = lngDescription;
    lngArrangeByDiskDescription = lngDiskDescription;
    lngArrangeByItemDescription = lngItemDescription;
    lngArrangeByCapacity = lngCapacity;
    lngArrangeByFreeSpace = lngFreeSpace;
    lngArrangeByItemComment = lngItemComment;
    lngArrangeByDiskComment = lngDiskComment;

    // Texts placed directly before a value end with a blank.
    lngVersionPrefix += u' ';
    // Has to come after the assignment from lngFreeSpaceLabel above, which would otherwise
    // overwrite the blank.
    lngFreeSpacePrefix += u' ';
    lngTotalSizePrefix += u' ';
    // lngDatabaseSizeLabel was copied from this text at the top of the function, before the blank,
    // and so stays "Database size:". Moving that copy below this line would give the label a
    // closing blank.
    lngDatabaseSizePrefix += u' ';
    lngSizePrefix += u' ';
    // lngAllInPrefix and lngAllOfTypePrefix have no colon, so the blank alone parts them from the
    // name that follows: "All in " and then the name.
    lngAllInPrefix += u' ';
    lngAllOfTypePrefix += u' ';

    // Texts assigned only here.
    lngWarnDeleteDisk = QStringLiteral("Warn when a disk is being deleted");
    // A run of lngEng by itself does not touch the texts in this last group; they keep whatever
    // they held until this function runs.
    lngWarnSimilarDisks = QStringLiteral("Warn when similar disks are detected in the database");
    lngArchives = QStringLiteral("Archives");
    // Follows the rule for labels in lngEng, a colon at the end and no blank, although lngContact
    // is assigned there and this is typed here.
    lngContactLabel = QStringLiteral("Contact:");
    lngDiskSizeLabel = QStringLiteral("Disk size:");
    lngFlatToolbar = QStringLiteral("Flat toolbar");
    lngOffice2003 = QStringLiteral("Office 2003");
    lngOffice2007Aqua = QStringLiteral("Office 2007 Aqua");
    lngOffice2007Blue = QStringLiteral("Office 2007 Blue");
    lngVistaWindows7 = QStringLiteral("Vista / Windows 7");
    lngXPBlue = QStringLiteral("XP Blue");
    lngXPOliveGreen = QStringLiteral("XP Olive Green");
    lngXPSilver = QStringLiteral("XP Silver");
    lngXPRoyale = QStringLiteral("XP Royale");
    lngScanArchives = QStringLiteral("Scan archives");
    lngSearchArchives = QStringLiteral("Search archives");
    lngSkipEmptyFilesAndFolders = QStringLiteral("Skip empty files and folders");
    // Typed out here and once more for lngLoginCaption below. The second is no copy of the first,
    // so a new title has to be entered in both places.
    lngAppTitle = QStringLiteral("Tarnwick Deluxe");
    lngSummaryInfo = QStringLiteral("Summary info");
    lngReportHtmlTitle = QString();
    lngLoginCaption = QStringLiteral("Tarnwick Deluxe");
}

} // namespace EnglishTexts
