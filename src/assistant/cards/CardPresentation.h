#pragma once

#include "assistant/ActionCard.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane::assistant {

/// Which of the three looks a card takes.
enum class CardForm
{
    /// Header, progress, key-value rows, file rows and steps.
    structured,
    /// A finished action with nothing but a title and subtitle.
    successBanner,
    /// A question, failure or hint with an icon square.
    bordered,
};

/// What a live progress model knows about the card's brain; all absent when none follows it.
struct LiveCounts
{
    std::optional<int> done;
    std::optional<int> total;
    bool settled = false;

    std::optional<double> fraction() const;
};

CardForm cardForm(const ActionCardPayload& card);
/// The key-value rows to show: while a brain is followed live and counted, two rows of live counts
/// replace the stored ones.
std::optional<QList<CardKeyValueRow>> displayKvRows(const ActionCardPayload& card, const LiveCounts& live);
/// "Done" once the followed brain settled; otherwise the card's own badge.
std::optional<CardBadge> headerBadge(const ActionCardPayload& card, const LiveCounts& live);
/// The bar's value in 0…1: the live fraction when there is one, else the stored progress. A value
/// that is not a finite number shows no bar rather than a full or empty one.
std::optional<double> progressValue(const ActionCardPayload& card, const LiveCounts& live);
/// The option id as usage events may carry it: a short lower-case slug, or "custom".
QString optionEventValue(const QString& optionId);
/// The event a tapped option records: "Assistant.CardOption.Tapped" with the card's kind and the option.
void recordOptionTap(const ActionCardPayload& card, const ActionCardOption& option);

} // namespace corvane::assistant
