#include "trees/NodeProperties.h"

#include "base/ErrorHandling.h"
#include "base/InterfaceTexts.h"
#include "base/RunTimeErrors.h"
#include "catalog/ClassificationTree.h"
#include "core/Common.h"
#include "lists/CatTreeModel.h"
#include "lists/DiskListModel.h"
#include "lists/ListPanes.h"
#include "lists/Lists.h"
#include "platform/DbError.h"
#include "platform/JetValues.h"
#include "platform/Recordset.h"
#include "platform/Workspace.h"
#include "state/CatalogState.h"
#include "state/MainFormFrame.h"
#include "trees/NodePaths.h"
#include "trees/Trees.h"

namespace {

bool isContact(qint16 mode)
{
    return mode != 0 && mode != 1;
}

using Jet::textOrNull;

QString textOf(const Snapshot& rs, const char16_t* field)
{
    const QVariant v = rs.field(field);
    return v.isNull() ? QString() : v.toString();
}

} // namespace

bool NodeProperties::showsCard() const
{
    return isContact(mode);
}

QString NodeProperties::caption() const
{
    return mode == 0 ? lngCategory : mode == 1 ? lngLocation : lngContact;
}

QString NodeProperties::iconKey() const
{
    return ClassificationTree::image(mode, ID == ClassificationTree::RootID);
}

void NodeProperties::load()
{
    ErrScope err("NodeProperties.load");
    if (ID == -1) {
        fields.Name = ClassificationTree::defaultName(mode);
        return;
    }
    ERR_LINE;
    Snapshot rs(CatalogDatabase, QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(ClassificationTree::table(mode)),
                {ID});
    if (rs.eof())
        ErrRaise(DbError::NoCurrentRecord, QStringLiteral("DAO.Recordset"), QStringLiteral("No current record."));
    fields.Name = textOf(rs, u"Name");
    fields.Comment = textOf(rs, u"Comment");
    baseline.Name = fields.Name;
    baseline.Comment = fields.Comment;
    if (isContact(mode)) {
        fields.Address = textOf(rs, u"Address");
        fields.Home = textOf(rs, u"PhoneHome");
        fields.Work = textOf(rs, u"PhoneWork");
        fields.Mobile = textOf(rs, u"PhoneMobile");
        fields.Email = textOf(rs, u"Email");
        baseline = fields;
    }
}

void NodeProperties::save()
{
    ErrScope err("NodeProperties.save");
    CatTreeModel* const tree = ListPanes::currentTree();
    if (ID == -1) {
        if (!tree)
            RunTimeError::raise(RunTimeError::InvalidCall, QStringLiteral("no tree to add the node to"));
        Trees::NodeCard card{fields.Comment, QString(), QString(), QString(), QString(), QString()};
        if (isContact(mode))
            card = {fields.Comment, fields.Address, fields.Home, fields.Work, fields.Mobile, fields.Email};
        ERR_LINE;
        Trees::CatTreeAdd2(*tree, fields.Name, mode, &card);
        if (MainFormFrame* const frame = MainFormFrame::current()) {
            ERR_LINE;
            frame->MenuUpdate();
        }
        ERR_LINE;
        Trees::SortTreeByName(*tree);
        return;
    }
    if (!isContact(mode)) {
        fields.Address.clear();
        fields.Home.clear();
        fields.Work.clear();
        fields.Mobile.clear();
        fields.Email.clear();
    }
    if (fields == baseline)
        return;
    const QString table = ClassificationTree::table(mode);
    QString sql = QStringLiteral("UPDATE %1 SET Name = ?, Comment = ?").arg(table);
    QVariantList params{fields.Name, textOrNull(fields.Comment)};
    if (isContact(mode)) {
        sql += QStringLiteral(", Address = ?, PhoneHome = ?, PhoneWork = ?, PhoneMobile = ?, Email = ?");
        params << textOrNull(fields.Address) << textOrNull(fields.Home) << textOrNull(fields.Work)
               << textOrNull(fields.Mobile) << textOrNull(fields.Email);
    }
    sql += QStringLiteral(" WHERE ID = ?");
    params << ID;
    const QString key = Common::NodeKey(ID);
    {
        ERR_LINE;
        Transaction transaction(CatalogWorkspace);
        ERR_LINE;
        if (CatalogDatabase.execute(sql, params) == 0)
            ErrRaise(DbError::NoCurrentRecord, QStringLiteral("DAO.Recordset"), QStringLiteral("No current record."));
        // The subtree's paths are rewritten before any list reads them.
        ERR_LINE;
        NodePaths::UpdateCatPaths(ClassificationTree::segment(key), mode);
        ERR_LINE;
        transaction.commit();
    }

    const bool nameChanged = fields.Name != baseline.Name;
    const bool commentChanged = fields.Comment != baseline.Comment;
    if (FromProperties) {
        // The main window follows only while it shows the contacts.
        if (nameChanged && isContact(mode) && tree && isContact(tree->mode()) && tree->contains(key)) {
            ERR_LINE;
            tree->setName(key, fields.Name);
            Trees::SortTreeByName(*tree);
        }
        baseline = fields;
        return;
    }
    Lists::DiskListModel* const list = ListPanes::currentDiskList();
    if (nameChanged && tree) {
        if (tree->contains(key)) {
            ERR_LINE;
            tree->setName(key, fields.Name);
        }
        if (FromDiskList) {
            if (list && !list->selectedKey().isEmpty()) {
                ERR_LINE;
                list->setGroupTexts(list->selectedKey(), fields.Name, std::nullopt);
            }
        } else {
            ERR_LINE;
            Lists::UpdateCatInList(tree->selectedKey(), fields.Name);
        }
        ERR_LINE;
        Trees::SortTreeByName(*tree);
    }
    if (commentChanged && FromDiskList && list && !list->selectedKey().isEmpty()) {
        ERR_LINE;
        list->setGroupTexts(list->selectedKey(), std::nullopt,
                            Common::NzMultiline(fields.Comment, QString()).toString());
    }
    baseline = fields;
}
