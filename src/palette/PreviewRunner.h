#pragma once

#include "foundation/CancelToken.h"
#include "store/Entities.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace corvane {
class AIProviderFactory;
class BaseAIProvider;
class BrainContextEntry;
class KeyValueStore;
class SyncedKeyValueStore;
} // namespace corvane

namespace corvane::palette {

/// One answer of the palette, captured when it starts: whatever the palette shows later, the run
/// finishes on these values.
struct PaletteRun
{
    quint64 id = 0;
    /// The instruction (typed, or built from a template and fetched text).
    QString hint;
    QString selectedText;
    /// The brain's name; "default" for the general chat.
    QString brainName = QStringLiteral("default");
    /// The brain's id: none for the general chat, so a brain called "default" is a brain.
    std::optional<QUuid> brainId;
    /// The brain's record, found by id when the run started.
    std::optional<BrainItemNew> brain;
    CancelToken cancel;

    bool usesBrain() const { return brainId.has_value(); }
};

/// Two parts of one request, each on a line of its own (as a snippet's prompt and its selection):
/// run together, "…call." and "Say it kindly" read "…call.Say it kindly". An empty part leaves the
/// other alone.
QString onTwoLines(const QString& first, const QString& second);
/// The question without a brain: the instruction, ":", a line break, then the selection.
QString plainQuestion(const QString& hint, const QString& selectedText);
/// What the palette's brain search hands on: the brain's context between "<Context>" and
/// "</Context>", so the answer's road and a chat followed from it find the question after it.
QString paletteBrainContext(const QString& context);
/// The question with a brain's context: the context, two line breaks, "Now, ", the selection and
/// the instruction (`onTwoLines`), and a line break.
QString brainQuestion(const QString& context, const QString& selectedText, const QString& hint);

/// Streams one palette answer at a time from the model chosen for the palette, redacted under a
/// scope of its own and restored on every end (finished, failed or stopped). Starting a run
/// cancels the one before, whose pieces are never reported again; updates are coalesced so a
/// long answer is redrawn at most every `coalesce`. GUI thread.
class PreviewRunner : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        std::shared_ptr<AIProviderFactory> providers;
        /// The palette's model choice ("accuracySuperCommand").
        SyncedKeyValueStore* synced = nullptr;
        /// "systemMessageDefault".
        const KeyValueStore* defaults = nullptr;
        /// Context of brain questions; brain runs fail without it.
        BrainContextEntry* brainContext = nullptr;
        std::chrono::milliseconds coalesce { 50 };
    };

    static inline const QString noModelMessage = QStringLiteral("Choose a model for the palette in Preferences.");

    explicit PreviewRunner(Services services, QObject* parent = nullptr);
    ~PreviewRunner() override;

    /// Cancels the current run and starts this one (its id is kept).
    void start(PaletteRun run);
    /// Cancels the current run; nothing more is reported for it.
    void cancel();
    std::optional<quint64> currentRun() const;

    /// The brain question of the last brain run (the follow-up thread keeps it).
    QString lastBrainQuestion() const { return m_brainQuestion; }
    /// The brain's passages that question opens with, in their "<Context>" block.
    QString lastBrainBlock() const { return m_brainBlock; }

Q_SIGNALS:
    /// The answer so far, at most once per coalescing interval.
    void progressed(quint64 runId, const QString& text);
    /// The run ended: its whole text with personal values put back, and the error when it failed
    /// (the text then is what arrived before it). Not emitted for a cancelled run.
    void ended(quint64 runId, const QString& text, const QString& error);

private:
    struct Active;
    static QCoro::Task<void> drive(QPointer<PreviewRunner> self, std::shared_ptr<Active> active);
    void flush();

    Services m_services;
    std::shared_ptr<Active> m_active;
    QTimer m_coalesce;
    QString m_brainQuestion;
    QString m_brainBlock;
};

} // namespace corvane::palette
