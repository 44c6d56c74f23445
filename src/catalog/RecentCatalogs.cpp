#include "catalog/RecentCatalogs.h"

#include "base/ErrorHandling.h"
#include "state/MainFormFrame.h"

namespace RecentCatalogs {

void LoadMRUList()
{
    ErrScope err("RecentCatalogs.LoadMRUList");
    ERR_LINE;
    MRUList = SettingsStore::readList(SettingsStore::Section::Recent, 1, MaxEntries);
}

void ShowMRUList()
{
    ErrScope err("RecentCatalogs.ShowMRUList");
    MainFormFrame* frame = MainFormFrame::current();
    if (!frame)
        return;
    for (int n = 1; n <= MRUList.size(); ++n) {
        ERR_LINE;
        frame->setRecentCatalogCommand(n, u'&' + QString::number(n) + u' ' + MRUList.at(n - 1), true);
    }
    // A list that got shorter (the open catalog moved onto a path listed further down) leaves
    // no command that shows an entry it no longer has.
    for (int n = int(MRUList.size()) + 1; n <= MaxEntries; ++n) {
        ERR_LINE;
        frame->setRecentCatalogCommand(n, QStringLiteral("-"), false);
    }
}

void AddToMRUList(const QString& file_name, bool ReplaceFirst)
{
    ErrScope err("RecentCatalogs.AddToMRUList(file_name)", file_name);
    if (MRUList.isEmpty())
        MRUList.append(file_name);
    else if (ReplaceFirst)
        MRUList.replace(0, file_name);
    else
        MRUList.prepend(file_name);
    for (qsizetype n = MRUList.size() - 1; n >= 1; --n) {
        if (MRUList.at(n) == file_name)
            MRUList.removeAt(n);
    }
    while (MRUList.size() > MaxEntries)
        MRUList.removeLast();
    ERR_LINE;
    ShowMRUList();
    ERR_LINE;
    SaveMRUList();
}

void SaveMRUList()
{
    SettingsStore::Batch batch;
    for (int n = 1; n <= MRUList.size(); ++n)
        SettingsStore::write(SettingsStore::Section::Recent, QString::number(n), MRUList.at(n - 1));
    for (int n = int(MRUList.size()) + 1; n <= MaxEntries; ++n)
        SettingsStore::remove(SettingsStore::Section::Recent, QString::number(n));
    batch.commit();
}

void ClearMRUList()
{
    ErrScope err("RecentCatalogs.ClearMRUList");
    MainFormFrame* frame = MainFormFrame::current();
    // Keys beyond the first gap were never loaded; they go too.
    SettingsStore::Batch batch;
    for (int n = MaxEntries; n >= 1; --n)
        SettingsStore::remove(SettingsStore::Section::Recent, QString::number(n));
    for (int n = int(MRUList.size()); n >= 1; --n) {
        MRUList.removeAt(n - 1);
        if (frame) {
            ERR_LINE;
            frame->setRecentCatalogCommand(n, QStringLiteral("-"), false);
        }
    }
    ERR_LINE;
    batch.commit();
}

} // namespace RecentCatalogs
