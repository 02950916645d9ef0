#pragma once

#include "foundation/Result.h"
#include "vocabulary/ModelPreference.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QUuid>

#include <optional>

class QRandomGenerator;

namespace corvane::onboarding {

/// One bubble of an onboarding chat.
struct OnboardingChatMessage
{
    QUuid id = QUuid::createUuid();
    bool isUser = false;
    QString text;
    /// An answer waiting for its first piece.
    bool isLoading = false;
    /// The sources an answer is drawn from, by display name.
    QStringList sources;
    /// An answer the provider could not give: the provider's own words for why (possibly empty).
    std::optional<QString> failure;
    /// The model a failed answer was asked of: its failure says nothing of another one.
    std::optional<ModelPreference> failedModel;
};

/// The simulated brain of one role on the see-in-action page.
struct OnboardingRoleContent
{
    QStringList brainNames;
    QStringList brainFiles;
    QStringList brainWebSources;
    QStringList preloadedQuestions;
    /// What those sources say; part of the demo chat's instructions.
    QString simulatedContext;

    /// One of `brainNames`, "My Brain" without any.
    QString randomBrainName(QRandomGenerator& random) const;
    /// The questions shuffled: all when fewer than 5, else the first 4.
    QStringList displayQuestions(QRandomGenerator& random) const;

    /// The default brain name of a role id in any letter case ("My Documents" for anything else).
    static QString brainName(const QString& role);
    /// The content of a role the resource does not have.
    static OnboardingRoleContent defaultContent();
};

/// The role ids the content is kept by.
const QStringList& onboardingRoleIds();

/// Decodes the role content resource: an object of role id to content, all five members required
/// in every entry (one entry lacking one fails the whole file).
Result<QHash<QString, OnboardingRoleContent>> decodeRoleContent(const QByteArray& json);

/// The shipped role content, read once when made; a missing or broken resource leaves it empty.
class OnboardingRoleContentLoader
{
public:
    explicit OnboardingRoleContentLoader(const QString& resourcePath = defaultResourcePath());
    static QString defaultResourcePath();

    /// The role's entry (id in any letter case); a role that is no id reads as "other"; an id the
    /// resource lacks, or no resource, gives the default content.
    OnboardingRoleContent content(const QString& role) const;
    int size() const { return int(m_cache.size()); }

private:
    QHash<QString, OnboardingRoleContent> m_cache;
};

} // namespace corvane::onboarding
