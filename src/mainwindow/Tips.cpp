#include "mainwindow/Tips.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "core/UserSettings.h"

#include <QFile>
#include <QFileInfo>

namespace Tips {

QString TipsFilePath()
{
    return AppInfo::programFile(QStringLiteral("Tips.txt"));
}

bool TipWanted(bool ShowTip)
{
    return ShowTip || TipOfTheDayAtStartPref;
}

void TipState::loadSettings()
{
    ErrScope err("Tips.TipState.loadSettings");
    ERR_LINE;
    CurrentTip = std::max<qint32>(0, UserSettings::Pref::TipOfTheDayCurrent.read());
    ERR_LINE;
    SingleTipView = UserSettings::Pref::TipOfTheDayShowAll.read();
}

void TipState::saveSettings(bool showAtStartup) const
{
    ErrScope err("Tips.TipState.saveSettings(showAtStartup)", showAtStartup);
    SettingsStore::Batch batch;
    ERR_LINE;
    UserSettings::SavePreference(TipOfTheDayAtStartPref, UserSettings::Pref::TipOfTheDayAtStart, showAtStartup);
    UserSettings::Pref::TipOfTheDayShowAll.write(SingleTipView);
    UserSettings::Pref::TipOfTheDayCurrent.write(CurrentTip);
    ERR_LINE;
    batch.commit();
}

bool TipState::LoadTips(const QString& sFile)
{
    ErrScope err("Tips.TipState.LoadTips(sFile)", sFile);
    if (sFile.isEmpty() || !QFileInfo(sFile).isFile())
        return false;
    QFile file(sFile);
    ERR_LINE;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        TipTexts << text.mid(start, end - start);
        if (end < n && text[end] == u'\r' && end + 1 < n && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    ERR_LINE;
    DoNextTip();
    return true;
}

void TipState::DoNextTip()
{
    if (SingleTipView)
        ++CurrentTip;
    if (CurrentTip > TipTexts.size() || CurrentTip <= 0)
        CurrentTip = 1;
}

QString TipState::currentTipText() const
{
    if (CurrentTip < 1 || CurrentTip > TipTexts.size())
        return QString();
    return TipTexts[CurrentTip - 1];
}

QString TipState::allTipsText() const
{
    QString text;
    for (const QString& tip : TipTexts)
        text += tip + QStringLiteral("\n\n");
    return text;
}

} // namespace Tips
