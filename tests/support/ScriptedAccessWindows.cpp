#include "support/ScriptedAccessWindows.h"

#include "access/AccessPasswords.h"
#include "platform/Database.h"
#include "state/CatalogState.h"

ScriptedAccessWindows::ScriptedAccessWindows()
    : m_previous(AccessWindows::current())
{
    AccessWindows::install(this);
}

ScriptedAccessWindows::~ScriptedAccessWindows()
{
    AccessWindows::install(m_previous);
}

void ScriptedAccessWindows::showLogin(bool pModeFromMenu, bool pFullMode)
{
    LoginShown shown{pModeFromMenu, pFullMode, 0, false};
    if (!m_logins.empty()) {
        const std::vector<Attempt> attempts = std::move(m_logins.front());
        m_logins.pop_front();
        for (const Attempt& a : attempts) {
            if (AccessPasswords::AcceptLogin(a.fullMode, a.password)) {
                shown.accepted = true;
                break;
            }
            ++shown.refused;
        }
    }
    if (!shown.accepted)
        LoginAccepted = false; // Cancel
    m_shown.push_back(shown);
}

void writeAccessRow(Database& db, const QString& fullPW, const QString& readOnlyPW, const QVariant& defaultIsFull)
{
    const auto stored = [](const QString& pw) {
        const QString hash = AccessPasswords::HashPassword(pw);
        return hash.isNull() ? QVariant() : QVariant(hash);
    };
    db.execute(QStringLiteral("UPDATE AccessMode SET FullPW = ?, ReadOnlyPW = ?, DefaultIsFull = ?"),
               {stored(fullPW), stored(readOnlyPW), defaultIsFull});
}
