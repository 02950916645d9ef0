#include "assistant/cards/CardPresentation.h"

#include "foundation/UsageLog.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace corvane::assistant {

namespace cardpresentation_detail {

QString kindWord(ActionCardPayload::Kind kind)
{
    switch (kind) {
    case ActionCardPayload::Kind::result:
        return QStringLiteral("result");
    case ActionCardPayload::Kind::confirm:
        return QStringLiteral("confirm");
    case ActionCardPayload::Kind::error:
        return QStringLiteral("error");
    case ActionCardPayload::Kind::info:
        break;
    }
    return QStringLiteral("info");
}

} // namespace cardpresentation_detail

std::optional<double> LiveCounts::fraction() const
{
    if (!done || !total || *total <= 0) {
        return std::nullopt;
    }
    return double(*done) / double(*total);
}

CardForm cardForm(const ActionCardPayload& card)
{
    if (card.kvRows || card.badge || card.fileRows || card.steps) {
        return CardForm::structured;
    }
    return card.kind == ActionCardPayload::Kind::result ? CardForm::successBanner : CardForm::bordered;
}

std::optional<QList<CardKeyValueRow>> displayKvRows(const ActionCardPayload& card, const LiveCounts& live)
{
    if (card.progressBrain && live.done && live.total) {
        return QList<CardKeyValueRow> {
            { QStringLiteral("Total files"), QString::number(*live.total), false },
            { live.settled ? QStringLiteral("Indexed") : QStringLiteral("Indexed so far"),
                QString::number(*live.done) + QStringLiteral(" of ") + QString::number(*live.total), true },
        };
    }
    return card.kvRows;
}

std::optional<CardBadge> headerBadge(const ActionCardPayload& card, const LiveCounts& live)
{
    if (card.progressBrain && live.settled) {
        return CardBadge { QStringLiteral("Done"), CardBadge::Tone::positive };
    }
    return card.badge;
}

std::optional<double> progressValue(const ActionCardPayload& card, const LiveCounts& live)
{
    std::optional<double> value;
    if (card.progressBrain) {
        value = live.fraction();
    }
    if (!value) {
        value = card.progress;
    }
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return std::clamp(*value, 0.0, 1.0);
}

QString optionEventValue(const QString& optionId)
{
    static const QRegularExpression slug(QStringLiteral("^[a-z]+(?:-[a-z0-9]+)*$"));
    if (optionId.size() <= 16 && optionId == optionId.toLower() && slug.match(optionId).hasMatch()) {
        return optionId;
    }
    return QStringLiteral("custom");
}

void recordOptionTap(const ActionCardPayload& card, const ActionCardOption& option)
{
    trackLog(QStringLiteral("Assistant.CardOption.Tapped"),
        { { QStringLiteral("kind"), cardpresentation_detail::kindWord(card.kind) },
            { QStringLiteral("option"), optionEventValue(option.id) } });
}

} // namespace corvane::assistant
