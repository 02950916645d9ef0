/*
 * Reads the list of roles, tracks which one is chosen and stores the result as the "userRole"
 * setting. The list comes from a replaceable source, by default the shipped resource, and passes
 * through a strict decoder. Selecting a role only changes published state; the setting is written
 * when the user continues or skips.
 */
#include "onboarding/UserRolesViewModel.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/StrictJson.h"
#include "foundation/UsageLog.h"

#include <QFile>

namespace corvane::onboarding {

Result<QList<UserRole>> decodeUserRoles(const QByteArray& json)
{
    Result<Json> parsed = parseJson(json);
    if (!parsed) {
        return parsed.error();
    }
    // One error serves each mismatch of shape below, while text that is not JSON at all keeps the
    // parser's own error.
    const AppError invalid(QStringLiteral("roles"), 1, QStringLiteral("The role list is not a list of roles."));
    if (!parsed->is_array()) {
        return invalid;
    }
    QList<UserRole> roles;
    for (const Json& entry : *parsed) {
        if (!entry.is_object()) {
            return invalid;
        }
        UserRole role;
        for (auto [key, field] : { std::pair { "id", &role.id }, std::pair { "title", &role.title },
                 std::pair { "description", &role.description } }) {
            const auto found = entry.find(key);
            // The text must be present and a string, but it may be empty; other keys in the entry
            // are ignored.
            if (found == entry.end() || !found->is_string()) {
                return invalid;
            }
            *field = fromStd(found->get<std::string>());
        }
        roles.append(role);
    }
    return roles;
}

Result<QList<UserRole>> loadShippedUserRoles()
{
    QFile file(QStringLiteral(":/roles/UserRoles.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return AppError(QStringLiteral("roles"), 2, QStringLiteral("UserRoles.json not found"));
    }
    return decodeUserRoles(file.readAll());
}

// An empty source is replaced here, so loading can call it without checking.
UserRolesViewModel::UserRolesViewModel(KeyValueStore& defaults, RoleSource source, QObject* parent)
    : ObservableObject(parent)
    , m_defaults(defaults)
    , m_source(source ? std::move(source) : RoleSource(&loadShippedUserRoles))
{ }

bool UserRolesViewModel::loadUserRoles()
{
    Result<QList<UserRole>> roles = m_source();
    if (!roles) {
        print(QStringLiteral("Error loading user roles: ") + roles.error().message());
        return false;
    }
    userRoles.set(*roles);
    return true;
}

void UserRolesViewModel::handleRoleSelection(const UserRole& role)
{
    selectedRole.set(role);
    // Text typed earlier stays, so it is there again when "other" is chosen again.
    showingCustomRoleField.set(role.id == otherRoleId);
}

bool UserRolesViewModel::canContinue() const
{
    const std::optional<UserRole>& role = selectedRole.get();
    return role && (role->id != otherRoleId || !customRole.get().trimmed().isEmpty());
}

// With no role chosen `next` still runs, although canContinue() is false then. `next` is called
// unchecked, so it must hold a function.
void UserRolesViewModel::handleContinue(const std::function<void()>& next)
{
    const std::optional<UserRole> role = selectedRole.get();
    if (!role) {
        next();
        return;
    }
    if (role->id == otherRoleId) {
        if (customRole.get().trimmed().isEmpty()) {
            return;
        }
        // Blankness is judged on the trimmed text, but the text is stored untrimmed: " Nurse "
        // keeps its spaces.
        saveUserRole(customRole.get(), otherRoleId);
    } else {
        saveUserRole(role->title, role->id);
    }
    next();
}

// Writes the setting directly, because saveUserRole() would also send the usage event.
void UserRolesViewModel::skip()
{
    m_defaults.setValue(userRoleKey, QStringLiteral("No"));
}

// `role` goes to the setting and `kind` to the usage event; swapping them would send the user's
// typed words out.
void UserRolesViewModel::saveUserRole(const QString& role, const QString& kind)
{
    m_defaults.setValue(userRoleKey, role);
    // The analytics hear the kind of role, never words the user typed.
    trackLog(roleSelectedEvent, { { QStringLiteral("role"), kind } });
}

} // namespace corvane::onboarding

#include "moc_UserRolesViewModel.cpp"
