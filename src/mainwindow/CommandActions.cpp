#include "mainwindow/CommandActions.h"

#include "mainwindow/CommandTable.h"

#include <utility>

CommandActions::CommandActions(QObject* parent)
    : QObject(parent)
{
}

void CommandActions::buildFromTable()
{
    for (const CommandRow& row : MainCommandTable()) {
        add(row.id, row.caption(), QString::fromLatin1(row.parameter));
        if (HiddenWhenBuilt(row.id))
            setVisible(row.id, false);
    }
}

void CommandActions::add(qint32 id, const QString& caption, const QString& parameter)
{
    if (m_actions.contains(id))
        return;
    CommandAction a;
    a.Caption = caption;
    a.Parameter = parameter;
    a.IconId = id;
    m_actions.insert(id, a);
    m_order.append(id);
}

CommandAction CommandActions::action(qint32 id) const
{
    const auto it = m_actions.constFind(id);
    if (it != m_actions.constEnd())
        return *it;
    CommandAction none;
    none.Visible = false;
    none.Enabled = false;
    return none;
}

bool CommandActions::enabled(qint32 id) const
{
    return action(id).Enabled;
}

bool CommandActions::visible(qint32 id) const
{
    return action(id).Visible;
}

bool CommandActions::checked(qint32 id) const
{
    return action(id).Checked;
}

QString CommandActions::parameter(qint32 id) const
{
    return action(id).Parameter;
}

template <typename F> void CommandActions::update(qint32 id, F&& f)
{
    const auto it = m_actions.find(id);
    if (it == m_actions.end())
        return;
    if (f(*it))
        Q_EMIT changed(id);
}

void CommandActions::setEnabled(qint32 id, bool on)
{
    update(id, [on](CommandAction& a) { return std::exchange(a.Enabled, on) != on; });
}

void CommandActions::setVisible(qint32 id, bool on)
{
    update(id, [on](CommandAction& a) { return std::exchange(a.Visible, on) != on; });
}

void CommandActions::setChecked(qint32 id, bool on)
{
    update(id, [on](CommandAction& a) { return std::exchange(a.Checked, on) != on; });
}

void CommandActions::setCaption(qint32 id, const QString& caption)
{
    update(id, [&caption](CommandAction& a) { return std::exchange(a.Caption, caption) != caption; });
}

void CommandActions::setParameter(qint32 id, const QString& parameter)
{
    update(id, [&parameter](CommandAction& a) { return std::exchange(a.Parameter, parameter) != parameter; });
}

void CommandActions::setIconId(qint32 id, qint32 iconId)
{
    update(id, [iconId](CommandAction& a) { return std::exchange(a.IconId, iconId) != iconId; });
}
