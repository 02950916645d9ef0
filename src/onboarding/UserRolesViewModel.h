#pragma once

#include "foundation/Observable.h"
#include "foundation/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {
class KeyValueStore;
}

namespace corvane::onboarding {

/// One role the role grids offer; the id "other" lets the user type a role of their own.
struct UserRole
{
    QString id;
    QString title;
    QString description;
    bool operator==(const UserRole&) const = default;
};

/// The roles in a JSON list of objects with the texts "id", "title" and "description"; one entry
/// that is not that fails the whole list.
Result<QList<UserRole>> decodeUserRoles(const QByteArray& json);
/// The roles the program ships (its "UserRoles.json" resource); "UserRoles.json not found" when
/// the resource is missing.
Result<QList<UserRole>> loadShippedUserRoles();

/// The role list and the chosen role, shared by the main window's role sheet and the onboarding's
/// role page (each holder has its own instance; they meet in the "userRole" setting, which holds a
/// role title, the user's own words or "No", never an id). GUI thread.
class UserRolesViewModel : public ObservableObject
{
    Q_OBJECT
public:
    using RoleSource = std::function<Result<QList<UserRole>>()>;

    /// `source` gives the role list; the shipped one when absent.
    explicit UserRolesViewModel(KeyValueStore& defaults, RoleSource source = {}, QObject* parent = nullptr);

    static inline const QString otherRoleId = QStringLiteral("other");
    static inline const QString userRoleKey = QStringLiteral("userRole");
    /// The usage event that says which kind of role was chosen: a listed role's id, or "other" for
    /// the user's own words (which never leave the machine).
    static inline const QString roleSelectedEvent = QStringLiteral("UserRole.Selected");

    Published<QList<UserRole>> userRoles { this };
    Published<std::optional<UserRole>> selectedRole { this };
    Published<QString> customRole { this };
    Published<bool> showingCustomRoleField { this, false };

    /// Reads the role list; a failure is logged and keeps the list as it was. True when read.
    bool loadUserRoles();
    void handleRoleSelection(const UserRole& role);
    /// Whether continuing would settle a role: a listed role, or "other" with some visible text.
    bool canContinue() const;
    /// Settles the role and runs `next` once: nothing chosen runs `next` and stores nothing;
    /// "other" with blank text stores nothing and does not run `next`; "other" stores the text as
    /// typed; any other role its title.
    void handleContinue(const std::function<void()>& next);
    /// Stores "No" (the role page's Skip) without telling the analytics anything.
    void skip();

private:
    void saveUserRole(const QString& role, const QString& kind);

    KeyValueStore& m_defaults;
    RoleSource m_source;
};

} // namespace corvane::onboarding
