#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace corvane::assistant {

namespace routing_detail {
/// `text` without any of `chars` at either end.
QString trimChars(const QString& text, const QString& chars);
} // namespace routing_detail

/// Title case. With `preservingAcronyms`, words holding an upper-case letter stay as written and
/// runs of spaces collapse ("  big   iPhone notes " → "Big iPhone Notes").
QString capitalized(const QString& text, bool preservingAcronyms);

namespace BrainNameInference {
/// The display name a phrase designates ("my tax documents" → "Tax"), or none for a blank phrase.
std::optional<QString> brainName(const QString& phrase, bool isExplicitName = false);
} // namespace BrainNameInference

namespace ThemeResolver {
/// 0 system, 1 light, 2 dark; none when the phrase names no appearance.
std::optional<int> colorCode(const QString& phrase);
QString label(int code);
} // namespace ThemeResolver

namespace ProviderModelResolver {
struct Resolution
{
    QString provider;
    QString model;
    bool operator==(const Resolution&) const = default;
};
struct Resolved
{
    Resolution resolution;
    bool operator==(const Resolved&) const = default;
};
struct Ambiguous
{
    QList<Resolution> candidates;
    bool operator==(const Ambiguous&) const = default;
};
struct UnconfiguredProvider
{
    QString provider;
    bool operator==(const UnconfiguredProvider&) const = default;
};
struct None
{
    bool operator==(const None&) const = default;
};
using Result = std::variant<Resolved, Ambiguous, UnconfiguredProvider, None>;

/// Resolves a phrase naming a provider and/or model against provider → model names.
Result resolve(const QString& target, const QMap<QString, QStringList>& catalog);
} // namespace ProviderModelResolver

namespace PathAndURLExtractor {
/// The first file-system path written in a message (quoted or bare), trimmed of sentence marks,
/// with a leading "~" expanded; not checked against the disk.
std::optional<QString> firstPath(const QString& message);
/// The http/https addresses written in a message, in order.
QStringList urls(const QString& message);
} // namespace PathAndURLExtractor

} // namespace corvane::assistant
