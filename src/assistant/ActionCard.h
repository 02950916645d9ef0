#pragma once

#include "foundation/Result.h"
#include "foundation/StrictJson.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::assistant {

/// One button of a card; pressing it sends `command` into the chat as the user's next message.
struct ActionCardOption
{
    enum class Style
    {
        primary,
        normal,
        quiet,
    };

    QString id;
    QString label;
    QString command;
    Style style = Style::normal;

    bool operator==(const ActionCardOption&) const = default;
};

struct CardBadge
{
    enum class Tone
    {
        positive,
        attention,
        progress,
    };

    QString text;
    Tone tone = Tone::positive;

    bool operator==(const CardBadge&) const = default;
};

struct CardKeyValueRow
{
    QString label;
    QString value;
    bool emphasized = false;

    bool operator==(const CardKeyValueRow&) const = default;
};

struct CardFileRow
{
    QString name;
    std::optional<QString> meta;
    std::optional<CardBadge> badge;

    /// The row's identity in lists: name, meta and badge text run together.
    QString identity() const;
    bool operator==(const CardFileRow&) const = default;
};

struct CardToast
{
    QString label;
    QString actionLabel;
    QString command;

    bool operator==(const CardToast&) const = default;
};

/// The structured block under an assistant reply, stored as JSON beside its chat message.
struct ActionCardPayload
{
    enum class Kind
    {
        result,
        confirm,
        error,
        info,
    };

    Kind kind = Kind::result;
    QString title;
    std::optional<QString> subtitle;
    QList<ActionCardOption> options;
    std::optional<CardBadge> badge;
    std::optional<QList<CardKeyValueRow>> kvRows;
    std::optional<QList<CardFileRow>> fileRows;
    /// Fraction done; drawing clamps it, storage keeps it as given (it must be finite).
    std::optional<double> progress;
    std::optional<QString> progressBrain;
    std::optional<QStringList> steps;
    std::optional<CardToast> toast;

    bool operator==(const ActionCardPayload&) const = default;

    /// The stored document. Fails (and writes nothing) when `progress` is not finite: JSON has no
    /// form for it, and writing null would silently turn it into "no progress" on reload.
    Result<Json> toJson() const;
    /// `toJson` as compact UTF-8, for the chat store.
    Result<QByteArray> encode() const;
    /// Reads a stored document strictly: a missing required key, a wrong type or an unknown
    /// enumeration text fails the whole card; null optionals read as absent; unknown keys are ignored.
    static Result<ActionCardPayload> fromJson(const Json& document);
    static Result<ActionCardPayload> decode(const QByteArray& utf8);
};

QString cardKindName(ActionCardPayload::Kind kind);
QString cardOptionStyleName(ActionCardOption::Style style);
QString cardBadgeToneName(CardBadge::Tone tone);

} // namespace corvane::assistant
