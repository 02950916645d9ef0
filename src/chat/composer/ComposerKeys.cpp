/*
 * Turns one key press and a snapshot of the screen's state into a single decision. Nothing is
 * changed here: the caller carries out the action, which includes lowering the hand-shake flag.
 * The card rules lean on the dock row functions, so typed rows and single digits are judged in one
 * place.
 */
#include "chat/composer/ComposerKeys.h"

namespace corvane::chat {

namespace composer_keys_detail {

bool typesCharacters(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    for (QChar c : text) {
        if (!(c.isLetterOrNumber() || c.isPunct() || c.isSymbol())) {
            return false;
        }
    }
    return true;
}

} // namespace composer_keys_detail

std::optional<int> composerDockSelectedRow(
    const ComposerChoiceCard& card, const QString& text, const std::optional<QString>& pendingSlotKey)
{
    // With a confirmation pending, blank text gives no row, so a bare Return cannot answer yes or
    // no by default.
    const bool allowsDefault = !(pendingSlotKey && *pendingSlotKey == confirmationSlotKey);
    return dockHighlightedRow(text, int(card.optionCommands.size()), allowsDefault);
}

ComposerKeyDecision decideComposerKey(const ComposerKeyPress& key, const ComposerKeyContext& context)
{
    using enum ComposerKeyAction;
    if (!context.appActive || context.modelPopoverPresented || !context.composerWindowActive
        || context.temperatureFieldFocused || context.systemMessageBeingEdited || context.otherInputFocused) {
        return { Pass };
    }
    const bool trimmedEmpty = context.text.trimmed().isEmpty();
    const bool activeCard = context.mode == ChatInputMode::activeConversation && context.card.has_value();

    if (activeCard && !key.control && !key.option && !key.command) {
        const bool confirmationPending = context.pendingSlotKey && *context.pendingSlotKey == confirmationSlotKey;
        // Must come before the typing rule, which would also accept a digit. With three options,
        // "2" on a blank composer gives PickOption 2; after a typed "1" it is ordinary typing.
        if (std::optional<int> row = dockInstantFireRow(
                key.text, int(context.card->optionCommands.size()), trimmedEmpty, !confirmationPending)) {
            return { PickOption, *row };
        }
    }
    if (composer_keys_detail::typesCharacters(key.text) && !key.isNewChatChord) {
        return { LowerCommitAndPass };
    }
    if (!key.isReturn || key.shift || key.option || key.command) {
        return { Pass };
    }
    if (context.suggestionsOpen) {
        return { Pass };
    }
    if (activeCard && trimmedEmpty) {
        if (std::optional<int> row = composerDockSelectedRow(*context.card, context.text, context.pendingSlotKey)) {
            return { PickOption, *row };
        }
    }
    // While the flag is down, the text here may lack the latest keystroke, so Return passes
    // instead of sending it.
    if (context.messageCommitted && !trimmedEmpty) {
        return { Send };
    }
    return { Pass };
}

} // namespace corvane::chat
