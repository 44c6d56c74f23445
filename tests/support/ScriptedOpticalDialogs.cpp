#include "support/ScriptedOpticalDialogs.h"

#include "optical/Cddb.h"

QString ScriptedOpticalDialogs::OpenCDDBDialog()
{
    ++choosers;
    QStringList rows;
    for (qint32 i = 0; i < Cddb::CDDBMatchCount; ++i)
        rows << Cddb::MatchRowText(Cddb::CDDBMatches[i]);
    chooserRows << rows;
    if (m_choices.empty())
        return QStringLiteral("0");
    const QString choice = m_choices.front();
    m_choices.pop_front();
    return choice;
}

qint16 ScriptedOpticalDialogs::ShowCDDBFailure()
{
    ++failures;
    if (m_actions.empty())
        return 0;
    const qint16 action = m_actions.front();
    m_actions.pop_front();
    return action;
}
