#pragma once

#include "redaction/EntityMap.h"
#include "redaction/PIIEntityType.h"

#include <QHash>
#include <QList>
#include <QString>

#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace corvane {

class BrainDirectory;
class PIIDetector;
class RedactionSettings;
class RedactionStatsManager;

/// One value replaced in an outbound text.
struct RedactedPIIItem
{
    /// The text as it stood in the input (for values caught from the scope's map, in the case written).
    QString original;
    QString placeholder;
    PIIEntityType type = PIIEntityType::person;

    bool operator==(const RedactedPIIItem&) const = default;
};

/// The redaction facts that travel with an answer to its message row and badge.
struct RedactionSummary
{
    QList<RedactedPIIItem> items;
    /// Distinct placeholders, not replaced occurrences.
    int totalCount = 0;

    /// "2 names, 1 email redacted"; empty when nothing was redacted.
    QString displayText() const;
    bool operator==(const RedactionSummary&) const = default;
};

struct RedactionResult
{
    QString anonymizedText;
    /// Every replaced occurrence.
    int redactedCount = 0;
    /// One per distinct placeholder, sorted by placeholder.
    QList<RedactedPIIItem> redactedItems;
    QString scopeId;
    /// Keeps the scope's map alive. While a caller holds it (a provider for its conversation), the
    /// scope stays in memory whatever the cache forgets, so its placeholders keep their meaning.
    std::shared_ptr<const void> scopeHold;
};

/// Takes personal data out of text bound for a cloud AI provider and puts it back into the answer.
///
/// Each scope — a brain ("Acme") or a brain and a conversation ("Acme::<thread id>") — has its own
/// entity map, so a value gets the same placeholder (PERSON_1, EMAIL_2) in every call of that scope.
/// Callers: `redact` before sending; when `redactedCount` > 0 append `systemPromptAddition` to the
/// system prompt and keep `scopeId`; `deAnonymize(answer, scopeId)` on the answer (streamed answers:
/// on the accumulated text, since a placeholder may be split across pieces).
///
/// Scopes in memory: there is never more than one live map per scope id. The cache keeps the most
/// recently used scopes alive; a scope it lets go stays alive while anything else holds it (a
/// caller's `scopeHold`, a map write still on its way to disk) and is found again by the next call,
/// so numbering never restarts under a holder and only one object ever writes a scope's file. A
/// scope that nothing holds any more is made anew on its next use: from its file when it was kept
/// on disk (its last write has landed by then, since the write itself held it), else empty.
///
/// Thread-safety: every member may be called from any thread at once. One lock guards the scope
/// tables and the summaries; each scope has its own lock, held for the whole of a `redact`,
/// `deAnonymize` or snapshot of that scope, so concurrent calls of one conversation (chat and summary
/// tasks) are serialised and map files are written from consistent snapshots, newest last.
class PIIRedactor
{
public:
    struct Services
    {
        std::shared_ptr<const PIIDetector> detector;
        /// Decides whether a brain's text is redacted and whether maps are kept on disk.
        std::shared_ptr<const RedactionSettings> settings;
        std::shared_ptr<const BrainDirectory> brains;
        /// Optional: no statistics without it.
        std::shared_ptr<RedactionStatsManager> stats;
        EntityMapFiles files;
        /// Scopes kept in memory; the least recently used is forgotten beyond this (its map stays on
        /// disk when it was persisted).
        int maxCachedScopes = 256;
    };

    explicit PIIRedactor(Services services);
    ~PIIRedactor();

    /// The sentence added (after a blank line) to the system prompt of a redacted request.
    static const QString systemPromptAddition;

    /// The brain id trimmed, plus "::" and the context id when one is given and not empty.
    static QString scopeIdentifier(const QString& brainId, const std::optional<QString>& contextId);

    /// Never fails: with redaction off for the brain, or nothing found, the text comes back unchanged.
    RedactionResult redact(const QString& text, const QString& brainId, const std::optional<QString>& contextId);

    /// What the detector finds in `text`, looked for apart from any scope's map: many texts can be looked
    /// at side by side, then given their placeholders one after another by `redactFound`, exactly as
    /// `redact` would one after another.
    QList<DetectedPIIEntity> find(const QString& text) const;
    /// `redact` with what `find` found in `text`.
    RedactionResult redactFound(const QString& text, QList<DetectedPIIEntity> found, const QString& brainId,
        const std::optional<QString>& contextId);
    /// `redact` of each text in turn, in one scope, as one call: one log line, one summary (every
    /// value replaced in any of them), one write of the map. One result per text, in order.
    QList<RedactionResult> redactAll(
        const QStringList& texts, const QString& brainId, const std::optional<QString>& contextId);
    /// `redactAll` with what `find` found in each text (one list per text).
    QList<RedactionResult> redactAllFound(const QStringList& texts, QList<QList<DetectedPIIEntity>> found,
        const QString& brainId, const std::optional<QString>& contextId);
    /// Builds the detector's tables, which are otherwise built by the first text redacted: for a
    /// caller that knows texts are coming and has a moment before they do.
    void prepare() const;

    /// Puts the scope's real values back in place of its placeholders, exactly as issued (a placeholder
    /// the model changed in case or form stays as written).
    QString deAnonymize(const QString& response, const QString& scopeId);
    QString deAnonymize(const QString& response, const QString& brainId, const std::optional<QString>& contextId);
    /// The scope's real values put back whatever the brain's policy says now: for the answer to a
    /// request that was redacted, which keeps its placeholders for good if redaction is turned off
    /// while it is under way.
    QString restoreScope(const QString& response, const QString& scopeId);
    /// `text`, already redacted in the scope, with each placeholder the scope has since retired as the one that
    /// stands for it now: the parts of one request redacted before a later part named a person in full whose forms
    /// they had met apart.
    QString withSurvivingPlaceholders(const QString& text, const QString& scopeId);
    /// Same as `deAnonymize`: the restore step of a redacted call.
    QString restore(const QString& response, const QString& scopeId) { return deAnonymize(response, scopeId); }

    static RedactionSummary buildSummary(const RedactionResult& result);
    /// The summary of the scope's last call that found something.
    std::optional<RedactionSummary> summary(const QString& scopeId) const;

    /// A copy of the scope's map (loading or creating it as a call would).
    EntityMap mapSnapshot(const QString& brainId, const std::optional<QString>& contextId);

    /// Forgets cached scopes and their summaries: the brain's own and its conversations' (as passed,
    /// not trimmed), or all. A scope still held elsewhere keeps its map.
    void clearCache(const std::optional<QString>& brainId);
    /// A brain was removed: forget its scopes and delete its map file. Holders of its scopes keep
    /// their maps in memory, but nothing of them is written to disk again.
    void forgetBrain(const QString& brainId);

    /// Waits until every map write started so far has finished (for tests and quitting).
    void waitForPendingWrites();

private:
    struct Scope;
    std::shared_ptr<Scope> scope(const QString& scopeId);
    /// What the text was found to hold, or nothing: looked for here, once the brain's policy says
    /// the text is redacted at all.
    RedactionResult redactWith(const QString& text, std::optional<QList<DetectedPIIEntity>> found,
        const QString& brainId, const std::optional<QString>& contextId);
    QList<RedactionResult> redactAllWith(const QStringList& texts, std::optional<QList<QList<DetectedPIIEntity>>> found,
        const QString& brainId, const std::optional<QString>& contextId);
    /// Gives the found values their placeholders in the scope's map and replaces them, with the values
    /// the map knows from earlier texts; the texts in order, under one hold of the scope.
    QList<RedactionResult> replaceAll(const QStringList& texts, QList<QList<DetectedPIIEntity>> entities,
        const QString& brainId, const QString& scopeId, const std::shared_ptr<Scope>& s, bool persistMap);
    struct Replaced;
    /// One text's replacements; the scope is held by the caller.
    Replaced replaceInScope(const QString& text, const QList<DetectedPIIEntity>& entities, const QString& scopeId,
        const std::shared_ptr<Scope>& s);
    /// Where the text says the name of one of the user's brains, workflows, snippets or tones.
    std::vector<std::pair<qsizetype, qsizetype>> ownNameRanges(const QString& text) const;
    void persist(const std::shared_ptr<Scope>& scope);
    void recordStatistics(const QString& brainId, const QList<RedactedPIIItem>& items);

    Services m_services;
    // Guards the three tables below and every scope's summary.
    mutable std::mutex m_cacheMutex;
    /// Every scope object alive, one per scope id.
    QHash<QString, std::weak_ptr<Scope>> m_live;
    /// The scopes the cache keeps alive; most recently used first in `m_recency`.
    QHash<QString, std::shared_ptr<Scope>> m_cached;
    std::list<QString> m_recency;

    struct Writes;
    std::shared_ptr<Writes> m_writes;
};

} // namespace corvane
