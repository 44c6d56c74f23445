// Storing the texts the user edited about a disk or an entry, on real catalog files.

#include "scan/ScanTestSupport.h"

#include "base/RunTimeErrors.h"
#include "core/DriveInfo.h"
#include "platform/DbError.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class EditedTexts : public ScanTest {
protected:
    void SetUp() override
    {
        ScanTest::SetUp();
        disk(1, u"/media/u/OLD/Photos/2004/"_s, u"/media/u/OLD/"_s, true);
        CatalogDatabase.execute(u"INSERT INTO Paths (IDPATH, IDCD, Path) VALUES (1, 1, '/media/u/OLD/Photos/2004/')"_s);
        CatalogDatabase.execute(u"INSERT INTO Elements (ID, IDPATH, ElementName, Comment, Description) "
                                "VALUES (1, 1, 'IMG_0001.JPG', 'old comment', 'old description')"_s);
        CatalogDatabase.execute(u"INSERT INTO Elements (ID, IDPATH, ElementName, RealName, IsRenamed, IsAudio) "
                                "VALUES (2, 1, 'Song of the sea', 'Track07.cda', -1, -1)"_s);
    }

    static void disk(qint32 id, const QString& driveFolder, const QVariant& driveRoot, bool isFolder)
    {
        CatalogDatabase.execute(u"INSERT INTO CDs (IDCD, Drive_Folder, DriveRoot, IsFolder, FolderName, Comment, "
                                "Description, DiskCase, DiskNumber, Label, IDC, IDX) "
                                "VALUES (?, ?, ?, ?, 'Name', 'Comment', 'Description', 'Case 1', 5, 'OLD', 1, 1)"_s,
                                {id, driveFolder, driveRoot, isFolder ? -1 : 0});
    }
    // Stores the texts of disk id, with no drive root unless given.
    static void storeDisk(qint32 id, const QString& description, const QString& comment, const QString& name,
                          const QString& number, const QString& diskCase, const QString& root = {})
    {
        Scanner::UpdateComment(id, description, comment, name, number, diskCase, true, root, u"not read"_s,
                               u"not read"_s, true);
    }
    static void storeEntry(qint32 id, const QString& realName, const QString& alias, bool isRenamed,
                           const QString& comment = {}, const QString& description = {})
    {
        Scanner::UpdateComment(id, description, comment, u"not read"_s, u"not read"_s, u"not read"_s, false,
                               u"/not/read/"_s, realName, alias, isRenamed);
    }
    static QVariantList diskRow(qint32 id)
    {
        return rows(u"SELECT Comment, Description, FolderName, DiskNumber, DiskCase, Drive_Folder, DriveRoot, Label "
                    "FROM CDs WHERE IDCD = ?"_s,
                    {id})
            .value(0);
    }
    static QVariantList entryRow(qint32 id)
    {
        return rows(u"SELECT ElementName, RealName, IsRenamed, Comment, Description FROM Elements WHERE ID = ?"_s, {id})
            .value(0);
    }
};

const QVariant Null;

TEST_F(EditedTexts, DiskTextsKeepTheFieldRules)
{
    // An emptied comment and case become Null; the description is written again unchanged;
    // the name loses its blanks; the number is read from its digits. The path is not touched.
    storeDisk(1, u"Description"_s, QString(), u"  Holiday  "_s, u"0042"_s, QString());
    EXPECT_EQ(diskRow(1), (QVariantList{Null, u"Description"_s, u"Holiday"_s, 42, Null, u"/media/u/OLD/Photos/2004/"_s,
                                        u"/media/u/OLD/"_s, u"OLD"_s}));

    // A name of blanks is the empty text, not Null; an empty number is 0; an empty
    // description is Null.
    storeDisk(1, QString(), u"New"_s, u"   "_s, QString(), u"Box"_s);
    EXPECT_EQ(diskRow(1).mid(0, 5), (QVariantList{u"New"_s, Null, u""_s, 0, u"Box"_s}));

    // Texts longer than their fields are cut to them rather than losing the whole edit.
    storeDisk(1, QString(300, u'd'), QString(), QString(300, u'n'), u"1"_s, QString(60, u'c'));
    const QVariantList row = diskRow(1);
    EXPECT_EQ(row[1].toString().size(), 300);
    EXPECT_EQ(row[2].toString(), QString(255, u'n'));
    EXPECT_EQ(row[4].toString(), QString(50, u'c'));
}

TEST_F(EditedTexts, ANewRootMovesTheDiskPathWithItsFolderPart)
{
    disk(2, u"/media/u/OLD/"_s, u"/media/u/OLD/"_s, false);
    disk(3, DriveInfo::NoDriveRoot, Null, false);
    disk(4, u"?:\\Photos/2004/"_s, Null, true);
    disk(5, u"/srv/Photos/"_s, Null, true);

    struct Case {
        qint32 id;
        QString root;
        QString driveFolder;
        QVariant driveRoot;
    };
    const Case cases[] = {
        {1, u"/media/u/NEW"_s, u"/media/u/NEW/Photos/2004/"_s, u"/media/u/NEW/"_s},
        {2, u"/media/u/NEW/"_s, u"/media/u/NEW/"_s, u"/media/u/NEW/"_s},
        // No particular volume: the path keeps its folder part behind the placeholder.
        {1, u"?:"_s, u"?:\\Photos/2004/"_s, Null},
        {2, u"?:"_s, u"?:\\"_s, Null},
        {3, u"/media/cd/"_s, u"/media/cd/"_s, u"/media/cd/"_s},
        {4, u"/media/x"_s, u"/media/x/Photos/2004/"_s, u"/media/x/"_s},
        // A folder under no known root has no prefix to replace.
        {5, u"/media/x/"_s, u"/srv/Photos/"_s, Null},
        // No root given: the path stays.
        {4, QString(), u"/media/x/Photos/2004/"_s, u"/media/x/"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root.toStdString() + " for disk " + std::to_string(c.id));
        storeDisk(c.id, QString(), QString(), u"n"_s, QString(), QString(), c.root);
        const QVariantList row = diskRow(c.id);
        EXPECT_EQ(row[5], QVariant(c.driveFolder));
        EXPECT_EQ(row[6], c.driveRoot);
    }
    // The disk's folders are not this write's: their paths stay.
    EXPECT_EQ(rows(u"SELECT Path FROM Paths"_s), QList<QVariantList>{{u"/media/u/OLD/Photos/2004/"_s}});
}

TEST_F(EditedTexts, EntryNamesFollowTheRenameSequence)
{
    const QString real = u"IMG_0001.JPG"_s;
    struct Step {
        const char* what;
        QString alias;
        bool isRenamed;
        QVariantList stored; // ElementName, RealName, IsRenamed
    };
    const Step steps[] = {
        {"renamed", u"Beach"_s, true, {u"Beach"_s, real, -1}},
        {"renamed again", u"Beach 2004"_s, true, {u"Beach 2004"_s, real, -1}},
        {"only the case differs", u"img_0001.jpg"_s, true, {u"img_0001.jpg"_s, real, -1}},
        {"its own name given back", real, true, {real, Null, 0}},
        {"renamed once more", u"Beach"_s, true, {u"Beach"_s, real, -1}},
        {"the user's name turned off", u"Beach"_s, false, {real, Null, 0}},
    };
    for (const Step& s : steps) {
        storeEntry(1, real, s.alias, s.isRenamed);
        EXPECT_EQ(entryRow(1).mid(0, 3), s.stored) << s.what;
    }
    // The comment and description: Null when empty.
    EXPECT_EQ(entryRow(1).mid(3), (QVariantList{Null, Null}));
    storeEntry(1, real, real, false, u"seen"_s, u"sand"_s);
    EXPECT_EQ(entryRow(1).mid(3), (QVariantList{u"seen"_s, u"sand"_s}));

    // An audio track titled from CDDB gets its track name back when the title is turned off.
    storeEntry(2, u"Track07.cda"_s, u"Song of the sea"_s, false);
    EXPECT_EQ(entryRow(2).mid(0, 3), (QVariantList{u"Track07.cda"_s, Null, 0}));

    // A long alias is cut to the field; a rename without a name on the medium keeps no
    // empty text, which the field refuses.
    storeEntry(1, QString(), QString(300, u'a'), true);
    EXPECT_EQ(entryRow(1).mid(0, 3), (QVariantList{QString(255, u'a'), Null, -1}));
}

TEST_F(EditedTexts, FailuresStoreNothingAndReachTheCaller)
{
    const QVariantList before = diskRow(1);
    struct Case {
        const char* what;
        qint32 id;
        QString number;
        qint32 error;
    };
    const Case cases[] = {
        {"a number with letters", 1, u"12a"_s, RunTimeError::TypeMismatch},
        {"a number beyond the field", 1, u"2147483648"_s, RunTimeError::Overflow},
        {"a disk that is not there", 9, u"1"_s, DbError::NoCurrentRecord},
    };
    for (const Case& c : cases) {
        ErrorHandling::resetState();
        EXPECT_EQ(TestCatalog::errorNumber([&] { storeDisk(c.id, u"d"_s, u"c"_s, u"n"_s, c.number, u"k"_s); }), c.error)
            << c.what;
        EXPECT_EQ(diskRow(1), before) << c.what;
        EXPECT_TRUE(ErrorHandling::ErrReportText().contains(
            u"Call Stack: Scanner.UpdateComment(pIDCD=%1, pDescription='d', pComment='c', pUserDiskName='n', "
            "pDiskNumber='%2', pDiskCase='k', IsRoot=True, pDiskLetter='', pRealName='not read', "
            "pAlias='not read', pIsRenamed=True)"_s.arg(c.id)
                .arg(c.number)))
            << ErrorHandling::ErrReportText().toStdString();
    }
    ErrorHandling::resetState();
    EXPECT_EQ(TestCatalog::errorNumber([] { storeEntry(9, u"a"_s, u"b"_s, true); }), DbError::NoCurrentRecord);

    // A catalog in read-only mode refuses the write.
    ErrorHandling::resetState();
    CatalogDatabase.setQueryOnly(true);
    EXPECT_NE(TestCatalog::errorNumber([] { storeDisk(1, u"d"_s, u"c"_s, u"n"_s, u"1"_s, u"k"_s); }), 0);
    CatalogDatabase.setQueryOnly(false);
    EXPECT_EQ(diskRow(1), before);
    ErrorHandling::resetState();
}

TEST_F(EditedTexts, InsideTheCallersTransactionItsRollbackDecides)
{
    const QVariantList disk = diskRow(1);
    const QVariantList entry = entryRow(1);
    CatalogWorkspace.BeginTrans();
    storeDisk(1, QString(), QString(), u"Other"_s, u"9"_s, QString(), u"/media/x/"_s);
    storeEntry(1, u"IMG_0001.JPG"_s, u"Beach"_s, true);
    EXPECT_EQ(diskRow(1)[2], QVariant(u"Other"_s));
    CatalogWorkspace.Rollback();
    EXPECT_EQ(diskRow(1), disk);
    EXPECT_EQ(entryRow(1), entry);
}

} // namespace
