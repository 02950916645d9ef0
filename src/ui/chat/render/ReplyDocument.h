#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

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

/// A reply that grows at its end, built into the blocks `buildReplyBlocks` makes of the whole text
/// while parsing again only what follows the last line that starts a block nothing after it can
/// reach back into: a line after a blank line, at the margin, outside any code fence, that does not
/// continue a list. The text document the reply ends in is updated in place, so a view showing it
/// lays out only what changed. A link definition further on does not reach back past such a line
/// either: the finished reply is built once more with `buildReplyBlocks`.
class GrowingReply
{
public:
    explicit GrowingReply(ReplyTheme theme);

    /// Makes `blocks()` read as `markdown`. Returns the index of the first block that is new or
    /// changed in place (the number of blocks when nothing changed).
    qsizetype update(const QString& markdown);
    const QList<ReplyBlock>& blocks() const { return m_blocks; }
    const ReplyTheme& theme() const { return m_theme; }

private:
    /// A line the text may be parsed again from: the blocks finished before it, and the text
    /// document still open there (its block count; 0 when none is open).
    struct Checkpoint
    {
        qsizetype offset = 0;
        qsizetype finishedBlocks = 0;
        int documentBlocks = 0;
    };

    ReplyTheme m_theme;
    QString m_source;
    QList<ReplyBlock> m_blocks;
    std::vector<Checkpoint> m_checkpoints;
};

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
