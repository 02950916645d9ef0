#pragma once

#include "foundation/SecretString.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <functional>
#include <memory>
#include <variant>

namespace corvane {

/// One property value of a usage event: a text, a whole number, a truth value, a number or a list
/// of texts.
///
/// Events must never carry a secret nor the user's own text (questions, prompts, documents,
/// replies, file paths). A `SecretString` does not convert to a value at all, and one hidden in a
/// `QVariant` becomes "<secret>". For the user's text, record `lengthOf(text)`, or a kind chosen
/// from a fixed set of words ("pdf", "url", "empty").
class UsageValue
{
public:
    using Storage = std::variant<QString, qint64, bool, double, QStringList>;

    UsageValue(QString text)
        : m_value(std::move(text))
    { }
    UsageValue(const char* text)
        : m_value(QString::fromUtf8(text))
    { }
    UsageValue(bool flag)
        : m_value(flag)
    { }
    template<std::integral Number>
    requires(!std::same_as<Number, bool> && !std::same_as<Number, char>) UsageValue(Number number)
        : m_value(qint64(number))
    { }
    UsageValue(double number)
        : m_value(number)
    { }
    UsageValue(QStringList texts)
        : m_value(std::move(texts))
    { }
    /// Converts what the variant holds; a secret inside it, at any depth, is masked.
    UsageValue(const QVariant& value);

    /// A secret is never an event property; record `presenceOf(secret)` instead.
    UsageValue(const SecretString&) = delete;

    /// The length in characters (UTF-16 units) of a text the user wrote or owns.
    static UsageValue lengthOf(const QString& text) { return UsageValue(qint64(text.size())); }
    /// "set" or "empty": all an event may say about a secret.
    static UsageValue presenceOf(const SecretString& secret);

    const Storage& storage() const { return m_value; }
    /// Texts as they are, numbers in C locale, truth values as "true"/"false", lists joined by ", ".
    QString toString() const;

    bool operator==(const UsageValue& other) const = default;

private:
    Storage m_value;
};

/// Property names to values, in name order.
using UsageProperties = QMap<QString, UsageValue>;

/// The usage-event log: hands each event to the analytics delivery while the user allows anonymous
/// usage events, and drops it (with the debug line "Tracking not allowed") when they do not.
///
/// Both functions are called on the recording thread, which may be any thread, so they must be
/// safe from any thread. Events never go through the debug log.
class UsageLog
{
public:
    /// Whether the user allows anonymous usage events at this moment.
    using AllowedCheck = std::function<bool()>;
    using Delivery = std::function<void(const QString& eventName, const UsageProperties& properties)>;

    UsageLog(AllowedCheck allowed, Delivery deliver);

    /// Records one event. Never fails towards the caller: a failing delivery is written to the
    /// debug log (its error only, not the event) and the event is lost.
    void record(const QString& eventName, const UsageProperties& properties = {}) const;

private:
    AllowedCheck m_allowed;
    Delivery m_deliver;
};

/// Makes `log` the one that `trackLog` uses; null removes it. The launch sequence installs the
/// program's log; until then, and in tests that install none, events are dropped without a trace.
void installUsageLog(std::shared_ptr<const UsageLog> log);

/// Records a usage event named "Area.Object.Action" through the installed log. Any thread.
void trackLog(const QString& eventName, const UsageProperties& properties = {});

} // namespace corvane
