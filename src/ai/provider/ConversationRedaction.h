#pragma once

#include "ai/provider/ProviderRedactor.h"
#include "ai/wire/ChatRecords.h"
#include "foundation/Tasks.h"

#include <QString>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvane {

/// The redaction of one conversation: which brain's setting and entity map apply, the scope its
/// placeholders are numbered in, what the last outbound text had replaced, and the scope whose
/// placeholders are put back into the answer.
///
/// Placeholders are stable within the scope, so the same value gets the same placeholder in
/// every turn. When the caller names no scope the conversation keeps one of its own, so
/// numbering never restarts between turns. The scope's map is kept in memory for as long as this
/// conversation (and the copies that share its scope) lives: its history carries the placeholders.
///
/// The redactor belongs to the program and is held weakly: a conversation (a provider, a request
/// on a coroutine's frame) may resume after a wait and find the program gone. Once it went, every
/// redaction and every restore fails with "The program is quitting." (`programQuittingError`), so
/// nothing leaves unredacted and nothing is put back through a freed redactor.
class ConversationRedaction
{
public:
    /// No redactor: redaction is off.
    ConversationRedaction() = default;
    explicit ConversationRedaction(std::weak_ptr<ProviderRedactor> redactor);

    /// The redaction of a copied conversation: the brain, scope and last summary stay; the skip
    /// flag and the scope of the last redaction do not.
    ConversationRedaction forCopy() const;

    // ---- set by the caller before a call ----
    const std::optional<QString>& brainId() const { return m_brainId; }
    void setBrainId(std::optional<QString> brainId) { m_brainId = std::move(brainId); }
    const std::optional<QString>& contextId() const { return m_contextId; }
    void setContextId(std::optional<QString> contextId) { m_contextId = std::move(contextId); }
    bool skip() const { return m_skip; }
    void setSkip(bool skip) { m_skip = skip; }

    /// What the last outbound redaction replaced.
    const std::optional<RedactionSummary>& lastSummary() const { return m_lastSummary; }
    void setLastSummary(std::optional<RedactionSummary> summary) { m_lastSummary = std::move(summary); }
    /// The scope whose placeholders the answer gets back.
    const std::optional<QString>& lastScopeId() const { return m_lastScopeId; }

    /// Why nothing is redacted, or nothing when redaction applies. `localService`: the text never
    /// leaves the machine. Throws once the redactor went (see the class).
    std::optional<QString> skipReason(bool localService) const;
    /// Given a redactor that has gone with its program.
    bool redactorGone() const;
    /// The trimmed brain id, or "default".
    QString currentBrainId() const;
    /// The caller's scope, else the conversation's own (made on first use, and shared by every copy
    /// made after it, so a copy taken for each send numbers its placeholders as the conversation did).
    QString scope() const;
    /// A fresh conversation gets placeholders of its own.
    void forgetOwnScope() { m_ownScope.clear(); }

    struct Outbound
    {
        QString text;
        int redactedCount = 0;
        /// The scope the text was redacted in; nothing when redaction was skipped.
        std::optional<QString> scopeId;
    };
    /// Redacts the text of a new send; the rest of that send's messages are redacted in the same
    /// scope by `redactMessages`. `serviceName` names the service in the log.
    Outbound redactOutbound(
        const QString& text, const QString& logLabel, const QString& serviceName, bool localService);
    /// Redacts every message in the scope of the current send: the user's parts of each, where the
    /// program marked its own words, else the whole message; the system message only where it
    /// marks the program's words (unmarked, it is all ours). Nothing when that send was not
    /// redacted. True when something was replaced.
    bool redactMessages(std::vector<wire::Message>& messages);
    /// A text of a tool exchange, redacted in the conversation's scope.
    QString redactForToolCalling(const QString& text, bool localService);
    /// Reads `texts` in the conversation's scope as a send would and sends nothing: the people they name are the
    /// conversation's from then on, so a request composed before those texts reach one (a question's first requests,
    /// made before its passages are found) hides them as the request with the texts does. The scope, to be held as
    /// long as what it learnt is wanted; nothing when no redaction applies.
    std::shared_ptr<const void> learnFrom(const QStringList& texts, bool localService) const;
    /// Keeps `scope` (what `learnFrom` gave) alive with this conversation and its copies.
    void holdScope(std::shared_ptr<const void> scope) { m_scopeHold = std::move(scope); }
    /// Whether `redactMessages` has anything to do: the current send was redacted.
    bool redactsMessages() const { return m_sendScope.has_value(); }
    /// What a send redacted on a copy of this conversation left behind (its summary, scopes and hold), so
    /// the redaction itself can run on a worker while the caller's settings stay as the caller set them.
    void adoptSendOf(const ConversationRedaction& worked);

    /// Every placeholder of the last redaction's scope put back.
    QString restore(const QString& text, const QString& logLabel) const;
    /// Every placeholder of `scopeId` put back; the text as it is without a scope.
    QString restore(const QString& text, const std::optional<QString>& scopeId, const QString& logLabel) const;

    /// The instruction that tells a model how to treat placeholders, added to a system text once.
    static bool hasPlaceholderInstruction(const QString& systemText);
    static QString withPlaceholderInstruction(const QString& systemText);
    /// A system text the user wrote (a brain's instructions, a chat's own system message), marked
    /// as the user's so it is redacted as a question is; the placeholder instruction at its end,
    /// if any, stays the program's.
    static QString usersSystemText(const QString& systemText);
    /// The system text without the placeholder instruction `withPlaceholderInstruction` added.
    static QString withoutPlaceholderInstruction(const QString& systemText);

private:
    /// The redactor, or nothing when redaction is off; throws once a given one went.
    std::shared_ptr<ProviderRedactor> heldRedactor() const;

    std::weak_ptr<ProviderRedactor> m_redactor;
    std::optional<QString> m_brainId;
    std::optional<QString> m_contextId;
    bool m_skip = false;
    std::optional<RedactionSummary> m_lastSummary;
    std::optional<QString> m_lastScopeId;
    // The brain and scope of the current send, which its history and tool results share.
    std::optional<std::pair<QString, QString>> m_sendScope;
    // Made when first asked for, a copy included: it names the conversation, not its state.
    mutable QString m_ownScope;
    std::shared_ptr<const void> m_scopeHold;
};

/// What `redacting` gives back from a copy of `redaction` it redacts on the program's workers; `redaction` then takes
/// back what the copy's send left (`adoptSendOf`), and nothing else: the caller's settings stay as the caller set
/// them. The detector reads a long text for tens of milliseconds, and its first text waits for its tables, which the
/// thread that sends (the window's) must not wait through. Resumes on the calling thread; `redaction` may be the
/// aliasing pointer of the object that holds it, which the wait keeps alive. The scope is fixed before the copy, so the
/// copy numbers its placeholders in the conversation's map and the answer is restored from the same one.
template<typename Redacting, typename R = std::invoke_result_t<Redacting&, ConversationRedaction&>>
QCoro::Task<R> redactedOnWorkers(std::shared_ptr<ConversationRedaction> redaction, Redacting redacting)
{
    static_cast<void>(redaction->scope());
    auto working = offload([working = *redaction, redacting = std::move(redacting)]() mutable {
        R result = redacting(working);
        return std::make_pair(std::move(working), std::move(result));
    });
    auto [worked, result] = co_await std::move(working);
    redaction->adoptSendOf(worked);
    co_return std::move(result);
}

} // namespace corvane
