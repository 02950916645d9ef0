/*
 * Holds the draft of a system instruction and carries it through begin, cancel and apply.
 * beginEditing copies the current instruction into both snapshot and draft; cancel writes the
 * snapshot back, while apply sends the draft to the targets. Apply works in two stages: the flag
 * and the session text change at once, the remaining writers run from the event loop. Each target
 * function may be left unset and is then skipped or read as empty.
 */
#include "chat/screen/BrainInstructionEditor.h"

#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"

#include <QTimer>

namespace corvane::chat {

// The flag is kept by reference, so its owner must outlive this editor.
BrainInstructionEditor::BrainInstructionEditor(
    Published<bool>& editingFlag, InstructionTargets targets, QObject* parent)
    : ObservableObject(parent)
    , m_editing(editingFlag)
    , m_targets(std::move(targets))
{ }

void BrainInstructionEditor::setDraft(const QString& text)
{
    if (m_draft == text) {
        return;
    }
    // Observers are told before the value changes, and draftChanged follows once the new text can
    // be read.
    sendWillChange();
    m_draft = text;
    Q_EMIT draftChanged();
}

void BrainInstructionEditor::beginEditing()
{
    const QString current = m_targets.currentSystemMessage ? m_targets.currentSystemMessage() : QString();
    m_snapshot = current;
    setDraft(current);
    // Set last, so whoever reacts to the flag already finds the snapshot and draft filled.
    m_editing.set(true);
}

void BrainInstructionEditor::clearDraft()
{
    setDraft({});
}

void BrainInstructionEditor::cancel()
{
    m_editing.set(false);
    if (m_targets.setCurrentSystemMessage) {
        m_targets.setCurrentSystemMessage(m_snapshot);
    }
    setDraft(m_snapshot);
}

void BrainInstructionEditor::editorHidden()
{
    // Apply clears the flag first, so an editor hidden afterwards does not put the old snapshot
    // over the applied text.
    if (m_editing.get()) {
        cancel();
    }
}

void BrainInstructionEditor::apply(std::function<void(const QString& text)> storeOnBrain)
{
    // The text is taken now: every writer below gets this text, whatever the editor shows by the
    // time it runs.
    const QString text = m_draft;
    const bool changed = text != m_snapshot;
    m_editing.set(false);
    if (m_targets.setCurrentSystemMessage) {
        m_targets.setCurrentSystemMessage(text);
    }
    // Changing a copy limits the given brain writer to this one Apply; m_targets keeps its own.
    InstructionTargets targets = m_targets;
    if (storeOnBrain) {
        targets.storeOnBrain = std::move(storeOnBrain);
    }
    // Passing `this` as context drops the call if the editor is destroyed first. The lambda itself
    // reads only its captured copies, so later edits to the draft do not reach it.
    QTimer::singleShot(0, this, [targets, text, changed] {
        const QUuid thread
            = (targets.currentThread ? targets.currentThread() : std::nullopt).value_or(QUuid::createUuid());
        if (targets.storeOnThread) {
            targets.storeOnThread(thread, text);
        }
        if (targets.updateProvider) {
            targets.updateProvider(text);
        }
        print(QStringLiteral("SystemMessage getting updated, length"), text.size());
        if (targets.storeOnBrain) {
            targets.storeOnBrain(text);
            if (changed) {
                // The brain's name and the instruction are the user's own text: neither goes into
                // usage events.
                trackLog(QStringLiteral("KnowledgeBase.SystemInstruction.Applied"),
                    UsageProperties { { QStringLiteral("hasContent"), UsageValue(!text.isEmpty()) } });
            }
        }
        if (targets.savedMessages && targets.setSavedMessages && !text.isEmpty()) {
            QStringList saved = targets.savedMessages();
            // An instruction already saved keeps its place instead of moving to the front.
            if (!saved.contains(text)) {
                saved.prepend(text);
                targets.setSavedMessages(saved);
            }
        }
        // Runs last, so observers that read the session again find all the writes done.
        if (targets.refresh) {
            targets.refresh();
        }
    });
}

} // namespace corvane::chat

#include "moc_BrainInstructionEditor.cpp"
