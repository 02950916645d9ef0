#pragma once

#include "chat/MessageRow.h"
#include "text/MermaidCode.h"
#include "text/ModelReplyText.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace corvane::chat {

/// The kinds of piece a reply is cut into for drawing. Code stays inside text pieces: the Markdown
/// view draws it, so `CodeBlock` is never produced by the cutting.
struct MessageSegmentType
{
    enum class Kind
    {
        CodeBlock,
        Text,
        Thinking,
        Mermaid,
    };
    Kind kind = Kind::Text;
    /// Only for `CodeBlock`.
    QString language;

    bool operator==(const MessageSegmentType&) const = default;
};

/// One piece of a reply. Every piece made gets a fresh id, so pieces of two passes never share one.
struct MessageSegmentMD
{
    QUuid id = QUuid::createUuid();
    MessageSegmentType type;
    QString content;

    static MessageSegmentMD make(MessageSegmentType::Kind kind, QString content)
    {
        return { QUuid::createUuid(), { kind, {} }, std::move(content) };
    }
};

/// The thinking blocks of a reply and what is left: first the inner texts of the
/// "<Thinking>" blocks, then the "<ThinkingJSON>" blocks whole (markers included, so the thinking
/// panel can decode them), each kind in text order; the rest trimmed.
ThinkingSplit splitThinking(const QString& text);

/// What one processing pass makes of a reply text.
struct ProcessedReply
{
    QList<MessageSegmentMD> segments;
    /// The thinking blocks' contents joined by blank lines; none when the text has none.
    std::optional<QString> combinedThinking;
};

/// Thinking blocks out (one thinking segment first), then diagrams and text in their order.
ProcessedReply processReplyText(const QString& text);

/// Whether `next` differs enough from the last processed text to be cut again while it streams.
/// Counts are user-perceived characters.
bool hasSignificantContentChange(const QString& lastProcessed, const QString& next);

/// Whether the text holds a list item indented six or more characters (drawn as plain text, since
/// the Markdown view would turn such an item into a code block).
bool hasDeepNesting(const QString& text);

/// What the user typed: the text after the last "</Context>", without "Now, ", for a text with a
/// context block; otherwise the text itself. "&nbsp;" shows as a space either way.
QString userBubbleText(const QString& sendText);

/// The reply without its thinking blocks, for copying and export.
QString cleanedReplyText(const QString& text);

/// Whether the footer shows the "No context found" pill for this turn.
bool showsNoContextPill(const MessageRow& message, bool isLastMessage, bool isInstructionOnlyBrain);

/// Whether a link from a reply may be handed to the desktop: http and https only, so a reply can
/// never make the program open a local file or launch a custom handler.
bool isOpenableWebLink(const QUrl& url);

/// The label of a source link: its host without "www.", or "Link" when it has none.
QString sourceLinkLabel(const QString& url);

} // namespace corvane::chat
