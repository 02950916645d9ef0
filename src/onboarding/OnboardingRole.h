#pragma once

#include "foundation/Observable.h"

#include <QString>

namespace corvane {
class KeyValueStore;
} // namespace corvane

namespace corvane::onboarding {

class OnboardingBrain;

/// The user's role as the onboarding guesses it from what they ask and the sources they add:
/// the first guess of an onboarding replaces a role stored earlier, unless the user chose one on
/// its role page. GUI thread only.
class OnboardingRole : public ObservableObject
{
    Q_OBJECT
public:
    OnboardingRole(KeyValueStore& defaults, const OnboardingBrain& brain, QObject* parent = nullptr);

    Published<QString> inferredUserRole { this };
    /// Infers the role from `text` and the source names: once per onboarding, and never over a
    /// role chosen on its role page.
    void inferUserRoleIfNeeded(const QString& text);
    /// The user chose or typed a role on the role page of this onboarding.
    void noteRoleChosen() { m_roleChosen = true; }
    /// The role title for a text (the first keyword found, "Other" without one).
    static QString roleForText(const QString& lowerCasedText);
    /// The role content id of a role title; exact case, "other" for anything else.
    static QString mapRoleTitleToId(const QString& title);

    static inline const QString userRoleKey = QStringLiteral("userRole");

private:
    KeyValueStore& m_defaults;
    const OnboardingBrain& m_brain;
    bool m_roleChosen = false;
};

} // namespace corvane::onboarding
