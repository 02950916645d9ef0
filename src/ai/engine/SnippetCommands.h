#pragma once

#include "ai/engine/WritingPrompts.h"
#include "foundation/Result.h"
#include "store/Entities.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace corvane {

class AIEngine;
class BrainContextEntry;

/// The text sent for a snippet: its prompt, the text and `out`; for a reply snippet the front
/// application's thread, then the text as a hint when there is one, then "My reply:".
QString snippetRequestText(const WritingAction& action, const QString& text, const QString& thread);

/// The snippet's tone adds "Response (in my writing style)" when it is one the user saved (not a
/// built-in tone, not "-none-" in any case).
bool isCustomTone(const QString& tone);

/// Runs stored snippets by name: on the selection of the front application (the answer is written
/// back, or the palette opens on the snippet), or on a text the caller gives. A snippet is asked of
/// the model chosen on it, through the provider factory and so through redaction; without a choice,
/// of the snippet feature's model.
///
/// Every run ends its busy state and reports a failure as an error; it never hands an error message
/// on as an answer. GUI thread; the commands must outlive their tasks.
class SnippetCommands : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        AIEngine* engine = nullptr;
        /// The stored snippets in the store's order.
        std::function<QList<SnippetItem>()> snippets;
        /// The brain a snippet names: by the brain's id, or, for snippets saved before brains were
        /// kept by id, by the brain's unique name.
        std::function<std::optional<BrainItemNew>(const QString& stored)> findBrain;
        /// The writing commands' brain context; without it a snippet's brain gives no context.
        BrainContextEntry* brainContext = nullptr;
    };

    explicit SnippetCommands(Services services, QObject* parent = nullptr);

    /// The snippet titled `title` as a ready action: its prompt carries the tone's style
    /// instruction, the brain context when the snippet names a brain, and its instruction.
    /// An error when no snippet has that title and an instruction, or its brain could not be asked.
    QCoro::Task<Result<WritingAction>> findMatchingSnippet(QString title, QString textSelected);
    /// The snippet as a ready action, built as `findMatchingSnippet` builds it.
    QCoro::Task<Result<WritingAction>> snippetAction(SnippetItem snippet, QString textSelected);

    /// Runs the snippet on the front application's selection. False when there is no such snippet
    /// or the request failed (the user has been told).
    QCoro::Task<bool> snippetProcess(QString name);
    /// Runs the snippet on `textSelected`; the answer, the empty text when the snippet opened the
    /// main window instead, or the error.
    QCoro::Task<Result<QString>> snippetCompletionProcess(QString name, QString textSelected);
    /// Runs the stored snippet with this record id on `textSelected`, as `snippetCompletionProcess`
    /// does, at the temperature stored on it: a snippet set to 0 runs at 0. A snippet renamed or
    /// given a twin's title since its entry was listed is still the one that runs.
    QCoro::Task<Result<QString>> snippetCompletionById(QUuid snippetId, QString textSelected);

    /// Whether a model finds the second question on the first one's topic; false on any failure.
    QCoro::Task<bool> findTopicSimilarity(QString first, QString second, ModelPreference modelPref);

private:
    /// Whether a stored temperature of 0 means "not chosen" (runs by name) or 0 itself.
    enum class ZeroTemperature
    {
        unset,
        kept,
    };
    QCoro::Task<Result<QString>> completeSnippet(
        std::optional<SnippetItem> snippet, QString textSelected, ZeroTemperature zero);
    ModelPreference snippetModel(const WritingAction& action) const;

    Services m_services;
};

} // namespace corvane
