/*
 * Turns typed text, or one key press, into a 1-based option number and looks up that option's
 * command. Both highlightedRow and command go through row, so highlighting and submitting read a
 * number the same way, while instantFireRow judges a key by itself. Nothing is stored between
 * calls, and an empty optional means no choice.
 */
#include "assistant/cards/ChoiceDock.h"

#include <limits>

namespace corvane::assistant::ChoiceDock {

std::optional<int> row(const QString& typed, int optionCount)
{
    if (optionCount <= 0) {
        return std::nullopt;
    }
    QString text = typed.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // One closing mark is dropped, so "2." gives 2 but "2.)" is refused at the digit test. The
    // size test leaves a lone "." whole, and it fails there too.
    if (text.size() > 1 && (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(')')))) {
        text.chop(1);
    }
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-'))) {
        negative = text.at(at) == QLatin1Char('-');
        ++at;
    }
    if (at >= text.size()) {
        return std::nullopt;
    }
    // Plain ASCII digits only, checked by hand: the value must fit 64 bits, and other scripts' digits
    // and inner spaces are not a number here.
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        const int digit = int(c - u'0');
        // Tested before multiplying, because value * 10 + digit fits exactly when value is at most
        // (limit - digit) / 10. Signed overflow would be undefined.
        if (value > (limit - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    if (negative) {
        value = -value;
    }
    if (value < 1 || value > optionCount) {
        return std::nullopt;
    }
    return int(value);
}

std::optional<int> highlightedRow(const QString& typed, int optionCount, bool allowsDefaultSelection)
{
    if (const std::optional<int> picked = row(typed, optionCount)) {
        return picked;
    }
    // Text such as "abc" gets no default row. For blank text command still returns none, so the
    // highlighted row 1 is a display choice here, not a pick.
    if (optionCount > 0 && allowsDefaultSelection && typed.trimmed().isEmpty()) {
        return 1;
    }
    return std::nullopt;
}

std::optional<QString> command(const QString& typed, const QList<ActionCardOption>& options)
{
    const std::optional<int> picked = row(typed, int(options.size()));
    if (!picked) {
        return std::nullopt;
    }
    return options.at(*picked - 1).command;
}

std::optional<int> instantFireRow(QChar keystroke, int optionCount, bool composerEmpty, bool allowsInstant)
{
    // A single key can name only rows 1 to 9.
    if (optionCount < 1 || optionCount > instantFireMaxOptions || !composerEmpty || !allowsInstant) {
        return std::nullopt;
    }
    const char16_t c = keystroke.unicode();
    if (c < u'1' || c > u'9') {
        return std::nullopt;
    }
    const int value = int(c - u'0');
    return value <= optionCount ? std::optional<int>(value) : std::nullopt;
}

std::optional<ActionCardPayload> activeChoiceAsk(
    const std::optional<ActionCardPayload>& lastMessageCard, bool lastMessageInProgress)
{
    if (!lastMessageCard || lastMessageInProgress) {
        return std::nullopt;
    }
    if (lastMessageCard->kind != ActionCardPayload::Kind::confirm || lastMessageCard->options.isEmpty()) {
        return std::nullopt;
    }
    return lastMessageCard;
}

} // namespace corvane::assistant::ChoiceDock
