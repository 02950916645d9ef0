#pragma once

#include "chat/ChatRoutes.h"
#include "store/Entities.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace corvane::chat {

/// The brains as a chat reads them: each question is routed by what the brain it names holds now,
/// not by what the chat knew when it was opened.
class ChatBrains
{
public:
    virtual ~ChatBrains() = default;
    /// The record of the brain a chat names, as stored now; none: the context service is asked
    /// without one (and says the brain is missing).
    virtual std::optional<BrainItemNew> record(const QString& brainName) const = 0;
    /// A brain's own instructions as stored now, found by the name a user types; none when the
    /// brain is unknown or has none.
    virtual std::optional<QString> instructions(const QString& brainName) const = 0;
    /// Passages from every brain for a question asked without one; an empty context when nothing
    /// matched, and the question goes without.
    virtual QCoro::Task<CrossBrainContext> crossBrainSearch(QString query, ModelPreference chatModel) = 0;
};

} // namespace corvane::chat
