#pragma once

#include "chat/composer/ComposerTypes.h"

namespace corvane::chat {

/// One key press as the composer's rules see it. Modifiers use the program's chord mapping:
/// Command is Ctrl, Option is Alt, Control is Meta.
struct ComposerKeyPress
{
    /// The characters the key types (for a chord with a letter key, that letter).
    QString text;
    /// Return or Enter, whatever the modifiers.
    bool isReturn = false;
    bool shift = false;
    bool option = false;
    bool command = false;
    bool control = false;
    /// Command-N, which opens a new chat and is no typing.
    bool isNewChatChord = false;
};

/// What the window and the composer hold when the key arrives.
struct ComposerKeyContext
{
    bool appActive = true;
    /// The composer's window is the active one.
    bool composerWindowActive = true;
    /// A text input other than the composer's editor has the focus: its keys are its own.
    bool otherInputFocused = false;
    bool modelPopoverPresented = false;
    bool temperatureFieldFocused = false;
    bool systemMessageBeingEdited = false;
    ChatInputMode mode = ChatInputMode::activeConversation;
    /// The card waiting for a choice, if any.
    std::optional<ComposerChoiceCard> card;
    std::optional<QString> pendingSlotKey;
    /// The composed text.
    QString text;
    /// The editor has handled the latest edit (the hand-shake flag).
    bool messageCommitted = true;
    /// The editor's suggestion list is open.
    bool suggestionsOpen = false;
};

enum class ComposerKeyAction
{
    /// The key goes on to the focused widget.
    Pass,
    /// Typing: the hand-shake flag goes down until the editor has handled the edit; the key goes on.
    LowerCommitAndPass,
    /// The key is taken: send the command of option `row` of the card.
    PickOption,
    /// The key is taken: send the composed text.
    Send,
};

struct ComposerKeyDecision
{
    ComposerKeyAction action = ComposerKeyAction::Pass;
    /// 1-based, for `PickOption`.
    int row = 0;

    bool swallows() const { return action == ComposerKeyAction::PickOption || action == ComposerKeyAction::Send; }
    bool operator==(const ComposerKeyDecision&) const = default;
};

/// The row of the card that the composed text selects: Return on an empty composer picks it.
/// While the assistant waits for a confirmation an empty composer selects nothing.
std::optional<int> composerDockSelectedRow(
    const ComposerChoiceCard& card, const QString& text, const std::optional<QString>& pendingSlotKey);

/// The composer's key rules, first deciding rule wins: keys of other windows, of other text inputs
/// and of the open panels pass; a digit picks a card option at once on an empty composer; typing
/// lowers the hand-shake flag; Return (not Shift-, Option- or Command-Return) picks the selected
/// option on an empty composer or sends a handled, non-blank text.
ComposerKeyDecision decideComposerKey(const ComposerKeyPress& key, const ComposerKeyContext& context);

} // namespace corvane::chat
