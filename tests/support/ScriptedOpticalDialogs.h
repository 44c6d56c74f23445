#pragma once
// The optical windows answered in advance: the match chooser returns a scripted index (the
// first match without one), the failure dialog scripted actions (0 without one), and the
// drive chooser is recorded. Installs itself while it lives.

#include "optical/OpticalDialogs.h"

#include <QList>
#include <QStringList>

#include <deque>

class ScriptedOpticalDialogs : public OpticalDialogs {
public:
    ScriptedOpticalDialogs() { OpticalDialogs::install(this); }
    ~ScriptedOpticalDialogs() override { OpticalDialogs::uninstall(this); }
    ScriptedOpticalDialogs(const ScriptedOpticalDialogs&) = delete;
    ScriptedOpticalDialogs& operator=(const ScriptedOpticalDialogs&) = delete;

    void chooseNext(const QString& index) { m_choices.push_back(index); }
    void actNext(qint16 action) { m_actions.push_back(action); }

    QString OpenCDDBDialog() override;
    qint16 ShowCDDBFailure() override;
    void ShowDriveChooser(bool pEject, bool pFromTray) override { chooserCalls << std::pair(pEject, pFromTray); }

    int choosers = 0;
    int failures = 0;
    QList<QStringList> chooserRows; // the match rows each chooser showed
    QList<std::pair<bool, bool>> chooserCalls;

private:
    std::deque<QString> m_choices;
    std::deque<qint16> m_actions;
};
