/*
 * Small helpers without state for the composer: suggestion groups are tested and flattened, and
 * typed text or a single key is turned into a 1-based card row. The row functions return no value
 * for anything they cannot match exactly, so callers can tell "no choice" from a row.
 */
#include "chat/composer/ComposerTypes.h"

namespace corvane::chat {

bool hasSuggestions(const SuggestionGroups& groups)
{
    // A group title with an empty list counts as nothing, which is how a lookup without matches
    // closes the list.
    for (const QList<TaggedName>& list : groups) {
        if (!list.isEmpty()) {
            return true;
        }
    }
    return false;
}

QList<TaggedName> flattenSuggestions(const SuggestionGroups& groups)
{
    QList<TaggedName> all;
    for (const QList<TaggedName>& list : groups) {
        all += list;
    }
    return all;
}

QStringList namesOf(const QList<TaggedName>& items)
{
    QStringList names;
    names.reserve(items.size());
    for (const TaggedName& item : items) {
        names << item.name;
    }
    return names;
}

QString composerPlaceholder(ChatInputMode mode)
{
    return mode == ChatInputMode::activeConversation ? QStringLiteral("Type your message...")
                                                     : QStringLiteral("Start a new conversation...");
}

std::optional<int> dockRowForTyped(const QString& typed, int optionCount)
{
    QString text = typed.trimmed();
    if (optionCount <= 0 || text.isEmpty()) {
        return std::nullopt;
    }
    // "2)" becomes "2", while a lone "." keeps its character and fails the digit test below. Just
    // one mark is dropped, so "2.)" names no row.
    if (text.size() > 1 && (text.endsWith(u'.') || text.endsWith(u')'))) {
        text.chop(1);
    }
    // Only plain ASCII digits: toInt would also take a sign or surrounding blanks.
    for (QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    bool ok = false;
    const int row = text.toInt(&ok);
    // The conversion fails on a number too large for int; leading zeros are harmless, so "02" is
    // row 2.
    if (!ok || row < 1 || row > optionCount) {
        return std::nullopt;
    }
    return row;
}

std::optional<int> dockHighlightedRow(const QString& typed, int optionCount, bool allowsDefaultSelection)
{
    if (std::optional<int> row = dockRowForTyped(typed, optionCount)) {
        return row;
    }
    // The blank test matters: "5" on a card of three options reaches this point too, and must
    // select nothing rather than fall back to row 1.
    if (optionCount > 0 && allowsDefaultSelection && typed.trimmed().isEmpty()) {
        return 1;
    }
    return std::nullopt;
}

std::optional<int> dockInstantFireRow(
    const QString& keystroke, int optionCount, bool composerEmpty, bool allowsInstantFire)
{
    if (optionCount < 1 || optionCount > dockInstantFireMaxOptions || !composerEmpty || !allowsInstantFire
        || keystroke.size() != 1) {
        return std::nullopt;
    }
    const QChar c = keystroke.at(0);
    if (c < u'0' || c > u'9') {
        return std::nullopt;
    }
    // Digit characters are consecutive, so '3' minus '0' is 3; '0' gives 0 and is refused.
    const int n = c.unicode() - u'0';
    if (n < 1 || n > optionCount) {
        return std::nullopt;
    }
    return n;
}

} // namespace corvane::chat
