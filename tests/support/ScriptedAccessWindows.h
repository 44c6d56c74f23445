#pragma once
// A user at the login and access-options windows: the logins answer with passwords given in
// advance, and what was shown is recorded. A new instance installs itself and restores the
// previous windows when it goes. writeAccessRow sets a catalog's passwords as the
// access-options window stores them.

#include "access/AccessWindows.h"

#include <QString>
#include <QVariant>

#include <deque>
#include <functional>
#include <vector>

class Database;

class ScriptedAccessWindows : public AccessWindows {
public:
    ScriptedAccessWindows();
    ~ScriptedAccessWindows() override;
    ScriptedAccessWindows(const ScriptedAccessWindows&) = delete;
    ScriptedAccessWindows& operator=(const ScriptedAccessWindows&) = delete;

    // One try in the login window: the mode chosen and the password typed.
    struct Attempt {
        bool fullMode;
        QString password;
    };
    // The next login: the user tries these in turn (a refused one leaves the window open) and
    // cancels when none was accepted. A login without a script is cancelled at once.
    void answerNextLogin(std::vector<Attempt> attempts) { m_logins.push_back(std::move(attempts)); }

    struct LoginShown {
        bool pModeFromMenu;
        bool pFullMode;
        int refused;   // attempts the window refused
        bool accepted; // ended with a valid password
    };
    const std::vector<LoginShown>& logins() const { return m_shown; }
    int accessOptionsShown() const { return m_optionsShown; }

    void showLogin(bool pModeFromMenu, bool pFullMode) override;
    void showAccessOptions() override { ++m_optionsShown; }

private:
    AccessWindows* m_previous;
    std::deque<std::vector<Attempt>> m_logins;
    std::vector<LoginShown> m_shown;
    int m_optionsShown = 0;
};

// Stores the access row of db: each password as its hash, or Null when empty.
void writeAccessRow(Database& db, const QString& fullPW, const QString& readOnlyPW, const QVariant& defaultIsFull);
