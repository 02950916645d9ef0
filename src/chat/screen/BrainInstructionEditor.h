#pragma once

#include "foundation/Observable.h"

#include <QUuid>

#include <functional>
#include <optional>

namespace corvane::chat {

/// Where an applied instruction goes. `storeOnBrain` is present only where the editor edits the
/// selected brain's instruction too (the knowledge-base card).
struct InstructionTargets
{
    std::function<QString()> currentSystemMessage;
    std::function<void(const QString&)> setCurrentSystemMessage;
    std::function<std::optional<QUuid>()> currentThread;
    std::function<void(const QUuid& thread, const QString& text)> storeOnThread;
    std::function<void(const QString& text)> updateProvider;
    /// Writes the text on the selected brain; receives the text as applied.
    std::function<void(const QString& text)> storeOnBrain;
    /// The saved instructions the picker offers, newest first.
    std::function<QStringList()> savedMessages;
    std::function<void(const QStringList&)> setSavedMessages;
    /// Tells the session's observers that its state changed.
    std::function<void()> refresh;
};

/// The system-instruction editor's state and its Cancel and Apply: a draft taken when editing
/// begins, restored by Cancel and written everywhere by Apply. The editing flag is the session's
/// (the composer reads it to leave keys alone), so it is handed in. GUI thread only.
class BrainInstructionEditor : public ObservableObject
{
    Q_OBJECT
public:
    BrainInstructionEditor(Published<bool>& editingFlag, InstructionTargets targets, QObject* parent = nullptr);

    bool isEditing() const { return m_editing.get(); }
    /// The chat's instruction as it stands (what the read face shows).
    QString currentInstruction() const
    {
        return m_targets.currentSystemMessage ? m_targets.currentSystemMessage() : QString();
    }
    /// The text being edited.
    const QString& draft() const { return m_draft; }
    void setDraft(const QString& text);
    /// The text when editing began.
    const QString& snapshot() const { return m_snapshot; }

    /// Opens the edit face with the current instruction.
    void beginEditing();
    /// The clear button: empties the draft; nothing is saved.
    void clearDraft();
    /// Ends editing and puts the text from before editing back.
    void cancel();
    /// Ends editing and applies the draft to the session, then (on the next turn of the event
    /// loop) to the thread, the provider, the brain and the saved list. An empty draft clears the
    /// instruction. `storeOnBrain`, when given, is the brain writer of this Apply: the knowledge-base
    /// card's editor hands its own, while the chat settings' editor, sharing this state, writes no brain.
    void apply(std::function<void(const QString& text)> storeOnBrain = {});
    /// The editor left the screen while editing: editing ends as with Cancel, so no hidden editor
    /// keeps the composer from sending.
    void editorHidden();

Q_SIGNALS:
    void draftChanged();

private:
    Published<bool>& m_editing;
    InstructionTargets m_targets;
    QString m_draft;
    QString m_snapshot;
};

} // namespace corvane::chat
