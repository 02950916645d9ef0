#pragma once

#include "chat/composer/ComposerTypes.h"

#include <optional>

namespace corvane::chat {

/// The mention attribute of the composed text: its value is the mentioned item's name.
inline const QString tokenAttributeName = QStringLiteral("Token");

/// What the text asks of the suggestion list after an edit.
struct MentionQuery
{
    /// The text to look up; empty lists every workflow.
    QString query;
};

/// The query of the text's last "@": everything after it, with spaces and tabs trimmed. None (the
/// list closes) when there is no "@", or nothing follows it, or what follows ends in a space.
std::optional<MentionQuery> mentionQuery(const QString& text);

/// Where a chosen item replaces the typed query: from the last "@" to the end of the text, or
/// none when the text has no "@".
std::optional<qsizetype> mentionInsertionStart(const QString& text);

/// The mentioned items that are still in the text, in order. An item stays while a mention run
/// of its name is intact in the text (`tokenNames`, see
/// `intactMentionNames`), or while "@" and its name occur followed by no
/// letter, digit or underscore, so a name ending in punctuation such as "Plan (draft)" keeps its
/// mention. An empty text mentions nothing.
QList<TaggedName> namesInText(const QList<TaggedName>& names, const QString& text, const QStringList& tokenNames);

/// How the storage restyles a run of the edited range after characters changed.
enum class TokenRunStyle
{
    /// The run carries the mention attribute (any value, also a present-null one): it keeps it and
    /// takes the mention look.
    Mention,
    /// Plain text: the mention attribute and any background are removed.
    Plain,
};

/// One run of the mention attribute: a maximal stretch with the same value or with none.
struct TokenRun
{
    qsizetype start = 0;
    qsizetype length = 0;
    /// Whether the attribute is there at all.
    bool present = false;
    /// Its value when it is a string; a present attribute without a string is the null marker.
    std::optional<QString> value;

    TokenRunStyle style() const { return present ? TokenRunStyle::Mention : TokenRunStyle::Plain; }
    /// Only a non-empty string value is drawn on the token background.
    bool drawsBackground() const { return present && value && !value->isEmpty(); }
};

/// The names of the mention runs that still read "@" and their whole name; a run the user cut
/// into ("@Pla") no longer counts.
QStringList intactMentionNames(const QString& text, const QList<TokenRun>& runs);

} // namespace corvane::chat
