#pragma once

#include "chat/ThinkingViewState.h"
#include "text/ThinkingUpdate.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>

namespace corvane::chat {

/// What the thinking panel draws from a reply's thinking text: decoded updates, free-form texts
/// and the lists derived from the updates. `update` parses only what was added since the last
/// call when the text grew at its end, so a streaming agent run costs work in proportion to each
/// piece, not to the whole text; any other change parses afresh. The result always equals a
/// parse of the whole text.
class ThinkingDigest
{
public:
    /// Returns the number of updates decoded by this call.
    qsizetype update(const QString& thinkingText);

    const QList<ThinkingUpdate>& updates() const { return m_updates; }
    const QStringList& legacyContents() const { return m_legacy; }
    const QList<ThinkingStep>& steps() const { return m_steps; }
    const QStringList& documents() const { return m_documents; }
    const QStringList& readFiles() const { return m_readFiles; }
    const std::optional<ThinkingActionData>& currentAction() const { return m_currentAction; }
    /// How many characters the last call parsed (for tests of the incremental path).
    qsizetype lastParsedLength() const { return m_lastParsed; }

private:
    void reset();
    void absorb(const ThinkingUpdate& update);

    QString m_text;
    /// Where the scan for the next "<ThinkingJSON>" resumes.
    qsizetype m_scanFrom = 0;
    /// The text outside complete JSON blocks, up to `m_scanFrom`.
    QString m_outside;
    QString m_lastLegacySource;
    QList<ThinkingUpdate> m_updates;
    QStringList m_legacy;
    QList<ThinkingStep> m_steps;
    QHash<QString, qsizetype> m_stepIndex;
    QStringList m_documents;
    QSet<QString> m_documentSet;
    QStringList m_readFiles;
    std::optional<ThinkingActionData> m_currentAction;
    qsizetype m_lastParsed = 0;
};

} // namespace corvane::chat
