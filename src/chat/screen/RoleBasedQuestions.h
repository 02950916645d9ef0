#pragma once

#include "chat/SuggestedQuestions.h"
#include "foundation/KeyValueStore.h"

#include <QHash>
#include <QList>
#include <QString>

namespace corvane::chat {

/// The sample questions an empty chat offers for the role the user gave during onboarding: one set
/// per role for brain chats, one for other chats, and a common set for everyone else.
class RoleBasedQuestions
{
public:
    /// The user default holding the role title.
    static inline const QString userRoleKey = QStringLiteral("userRole");

    static const QHash<QString, QList<SuggestedQuestion>>& questionsByRoleForBrain();
    static const QHash<QString, QList<SuggestedQuestion>>& questionsByRoleForDefault();
    static const QList<SuggestedQuestion>& defaultQuestions();

    /// The set of `userRole` (matched exactly), else the common set. Always four questions.
    static QList<SuggestedQuestion> questionsForRole(const QString& userRole, bool isFromBrain);
    /// The same for the role stored under "userRole" in `defaults` (none: the common set).
    static QList<SuggestedQuestion> getQuestionsForCurrentUser(const KeyValueStore* defaults, bool isFromBrain);
    static QList<SuggestedQuestion> getRoleBasedQuestions(const KeyValueStore* defaults, bool isFromBrain)
    {
        return getQuestionsForCurrentUser(defaults, isFromBrain);
    }
};

} // namespace corvane::chat
