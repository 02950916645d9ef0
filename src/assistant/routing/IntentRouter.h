#pragma once

#include "assistant/ActionTypes.h"
#include "assistant/AssistantActionRegistry.h"
#include "assistant/routing/IntentPattern.h"

#include <QSet>

#include <memory>
#include <optional>

namespace corvane::assistant {

/// Decides whether a chat message asks the application for something, and what. Pure apart from
/// the shared pattern cache: it runs nothing and may be called from any thread.
class IntentRouter
{
public:
    explicit IntentRouter(std::shared_ptr<const AssistantActionRegistry> registry);

    /// The match for a message, or none when it is not an app request. An open question is judged
    /// first: a cancel word cancels it; an open confirmation runs only on a plain yes.
    std::optional<IntentMatch> route(const QString& message, const RouterContext& context) const;

    const AssistantActionRegistry& registry() const { return *m_registry; }
    std::shared_ptr<const AssistantActionRegistry> sharedRegistry() const { return m_registry; }

    /// Lower-cased, without greetings, hedges, request frames and trailing politeness; linear in
    /// the length of the message.
    static QString normalize(const QString& message);
    static bool isQuestionShaped(const QString& original, const QString& normalized);
    static bool isCancel(const QString& normalized);
    static QString stripSlotPreamble(const QString& text);
    /// The first e-mail address in a text, trimmed of surrounding marks; linear in its length.
    static std::optional<QString> firstEmail(const QString& text);
    static const QSet<QString>& freeTextSlotKeys();

private:
    std::optional<IntentMatch> matchPatterns(
        const QString& text, const QString& original, const RouterContext& context) const;

    std::shared_ptr<const AssistantActionRegistry> m_registry;
    const QList<IntentPattern>& m_patterns;
};

} // namespace corvane::assistant
