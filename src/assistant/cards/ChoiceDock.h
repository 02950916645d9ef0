#pragma once

#include "assistant/ActionCard.h"

#include <QChar>
#include <QList>
#include <QString>

#include <optional>

namespace corvane::assistant {

/// Turns what the user types, or a single key, into a choice among a card's options.
namespace ChoiceDock {

inline constexpr int collapsedRowCap = 5;
inline constexpr int expandedMaxHeight = 260;
inline constexpr int instantFireMaxOptions = 9;

/// The 1-based row that typed text picks: a plain decimal number, optionally ending in "." or ")".
std::optional<int> row(const QString& typed, int optionCount);
/// The row to highlight: the typed number's, or row 1 for an empty composer when allowed.
std::optional<int> highlightedRow(const QString& typed, int optionCount, bool allowsDefaultSelection);
std::optional<QString> command(const QString& typed, const QList<ActionCardOption>& options);
/// The row a lone ASCII digit picks at once, for short lists and an empty composer only.
std::optional<int> instantFireRow(QChar keystroke, int optionCount, bool composerEmpty, bool allowsInstant);

/// The card whose options the dock offers: the last message's, once finished, when it is a
/// question with options.
std::optional<ActionCardPayload> activeChoiceAsk(
    const std::optional<ActionCardPayload>& lastMessageCard, bool lastMessageInProgress);

} // namespace ChoiceDock

} // namespace corvane::assistant
