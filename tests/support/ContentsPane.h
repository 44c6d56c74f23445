#pragma once
// A contents pane for tests of the list procedures and of the windows that update it.

#include "core/Common.h"
#include "lists/FileListModel.h"
#include "lists/FileListWindow.h"
#include "lists/ListColumns.h"
#include "lists/Lists.h"

#include <QObject>
#include <QStringList>

// The disk browser or the main window's contents pane as the list procedures see it: its file
// list, its status bar, and its folder tree, which records what is expanded and selected and
// lists a folder as the windows do (FillList, then the list sorted again).
class ContentsPane : public QObject, public Lists::FileListWindow {
public:
    explicit ContentsPane(bool main = false)
        : m_main(main)
    {
    }

    Lists::FileListModel list;
    QString status1 = QStringLiteral("<none>");
    QString status2 = QStringLiteral("<none>");
    QStringList tree;
    QString selected;
    QString selectedKind = QStringLiteral("1");
    QString root = QStringLiteral("ID1");
    int view = 3;
    int folderEdits = 0;

    Lists::FileListModel& fileList() override { return list; }
    void setStatusText(int panel, const QString& text) override { (panel == 1 ? status1 : status2) = text; }
    QObject* windowObject() override { return this; }
    bool isMainWindow() const override { return m_main; }
    QString folderRootKey() const override { return root; }
    QString selectedFolderKey() const override { return selected; }
    QString selectedFolderKind() const override { return selected.isEmpty() ? QString() : selectedKind; }
    void expandFolder(const QString& key) override { tree << QStringLiteral("expand ") + key; }
    void selectFolder(const QString& key) override
    {
        tree << QStringLiteral("select ") + key;
        selected = key;
    }
    void SelectNode(const QString& key) override
    {
        tree << QStringLiteral("list ") + key;
        Lists::FillList(Common::GetID1(key), *this);
        list.resort();
    }
    void setViewMode(int v) override { view = v; }
    void editSelectedFolder() override { ++folderEdits; }

    QString keys() const
    {
        QStringList out;
        for (int r = 0; r < list.rowCount(); ++r)
            out << list.keyOf(r);
        return out.join(u' ');
    }
    QString cell(const QString& key, Lists::FileColumn column) const
    {
        const int r = list.rowOf(key);
        return r < 0 ? QStringLiteral("<no row>") : list.index(r, int(column)).data().toString();
    }

private:
    bool m_main;
};
