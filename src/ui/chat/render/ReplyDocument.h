#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QTextDocument;

namespace corvane::ui {

/// The reply's look, derived from the chat font size.
struct ReplyTheme
{
    int fontSize = 14;
    bool dark = false;
    QString bodyFamily = QStringLiteral("Inter");
    QColor textColor;
    QColor linkColor;

    QFont bodyFont() const;
    /// Level 1 to 3 have sizes and weights of their own; deeper levels keep the body size, bold.
    QFont headingFont(int level) const;
    /// Space below a heading of this level.
    int headingSpacing(int level) const;
};

/// One piece of a rendered reply: a stretch of rich text, or a fenced code block that is drawn as
/// a card of its own.
struct ReplyBlock
{
    std::shared_ptr<QTextDocument> document;
    bool isCode = false;
    /// The fence's language label: none when the fence has none.
    std::optional<QString> language;
    QString code;
};

/// Markdown (GitHub dialect, raw HTML shown as text) built into documents: headings, paragraphs,
/// lists, tables, quotes and rules in the reply theme, soft line breaks kept as line breaks, fenced
/// code cut out as code blocks. Links keep their target only for http and https addresses; any
/// other link, and every image, becomes plain text, so nothing in a reply is fetched or opened
/// without a click on a web link.
QList<ReplyBlock> buildReplyBlocks(const QString& markdown, const ReplyTheme& theme);

/// How `updateReplyDocument` dealt with a new version of a shown text.
enum class ReplyDocumentUpdate
{
    /// Both read the same: nothing was touched.
    unchanged,
    /// The shown text now reads as the new one; only the blocks from the first difference on were
    /// replaced.
    updatedInPlace,
    /// Not even the first block is shared: the shown text was left alone, the new one replaces it.
    unrelated,
};

/// Makes `shown` read exactly as `fresh`, keeping its blocks up to the first one that differs and
/// replacing only the rest, so that a growing reply is laid out again only where it grew. A list or
/// table the first difference falls into is replaced whole (its numbering and cells stay one).
ReplyDocumentUpdate updateReplyDocument(QTextDocument& shown, const QTextDocument& fresh);

} // namespace corvane::ui
