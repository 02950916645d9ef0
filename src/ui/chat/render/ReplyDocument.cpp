/*
 * Turns reply markdown into a list of blocks, where a fenced code block becomes a code card and
 * the text between fences becomes a QTextDocument. The markdown walker reports blocks, spans and
 * text in reading order, and one builder writes them at a single cursor, keeping the open lists,
 * quotes, spans and table as its state. While a reply grows, the text is parsed in pieces that end
 * where a new block surely starts; those places are remembered as checkpoints, so the next update
 * cuts the last document back and parses on from there. Separately, a document already on screen
 * can be brought in line with a freshly built one by comparing blocks and replacing the tail from
 * the first difference.
 */
#include "ui/chat/render/ReplyDocument.h"

#include "chat/render/ReplySegments.h"
#include "text/MarkdownWalker.h"

#include <QFontDatabase>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <array>
#include <vector>

namespace corvane::ui {

QFont ReplyTheme::bodyFont() const
{
    QFont font(bodyFamily);
    font.setPixelSize(fontSize);
    return font;
}

// The size grows by fixed steps from the body size: with 14 px text, levels 1 to 3 get 18, 16 and
// 15 px. Deeper levels keep the body size and stand out by weight alone.
QFont ReplyTheme::headingFont(int level) const
{
    QFont font = bodyFont();
    switch (level) {
    case 1:
        font.setPixelSize(fontSize + 4);
        font.setWeight(QFont::DemiBold);
        break;
    case 2:
        font.setPixelSize(fontSize + 2);
        font.setWeight(QFont::Medium);
        break;
    case 3:
        font.setPixelSize(fontSize + 1);
        font.setWeight(QFont::Medium);
        break;
    default:
        font.setWeight(QFont::Bold);
        break;
    }
    return font;
}

int ReplyTheme::headingSpacing(int level) const
{
    return level == 1 ? 12 : level == 2 ? 8 : level == 3 ? 4 : 4;
}

namespace reply_document_detail {

/// Past this many, a list that starts at a later number is numbered from 1: each step is a block.
constexpr unsigned maxHiddenListItems = 1000;

// Holds the state between the walker's calls. The same builder may walk several pieces of one text
// in turn, since the document, cursor and finished blocks carry over. The theme must be set before
// the first walk and outlive the builder, and finishDocument() must follow the last walk, or the
// open document never reaches `blocks`.
struct Builder : MarkdownWalker
{
    const ReplyTheme* theme = nullptr;
    QList<ReplyBlock> blocks;
    std::shared_ptr<QTextDocument> document;
    QTextCursor cursor;
    // Whether the block at the cursor already belongs to an element. While false, as in a new
    // document or just after a table, the next element takes over that empty block instead of
    // inserting another.
    bool blockUsed = false;

    // Inline state.
    int bold = 0;
    // A depth, not a flag, like the other span counters: closing an inner span must leave the
    // outer one in force. Strong text in a header cell takes `bold` from 1 to 2 and back to 1, so
    // the rest of the cell stays bold.
    int italic = 0;
    int strike = 0;
    int image = 0;
    // One entry for each open link, empty when its address was refused, so that leaving a span
    // always drops the entry its own start added.
    std::vector<std::optional<QString>> links;
    int heading = 0;

    // Block state.
    struct ListLevel
    {
        bool ordered = false;
        unsigned start = 1;
        char delimiter = '.';
        /// Items of this list so far, in every document it spans.
        unsigned items = 0;
        // Belongs to the current document. Null until the list's first item there, which creates
        // it.
        QTextList* list = nullptr;
    };
    std::vector<ListLevel> lists;
    // Set while an item's block waits for its first paragraph. That paragraph then fills the block
    // beside the bullet or number instead of starting a new one below it.
    bool pendingItem = false;
    int quoteDepth = 0;
    QTextTable* table = nullptr;
    // Row and column start at -1 because entering a row or cell counts up before the position is
    // used.
    int tableRow = -1;
    int tableColumn = -1;
    bool inCodeFence = false;
    bool inIndentedCode = false;
    std::optional<QString> fenceLanguage;
    QString fenceText;

    void ensureDocument()
    {
        if (!document) {
            document = std::make_shared<QTextDocument>();
            // Shown read-only and updated in place as the reply grows: no history of edits.
            document->setUndoRedoEnabled(false);
            document->setDefaultFont(theme->bodyFont());
            document->setDocumentMargin(0);
            cursor = QTextCursor(document.get());
            blockUsed = false;
        }
    }

    // Moves the open document into `blocks`; one without text is dropped, so two fences in a row
    // have no empty document between them. The cursor still points into the old document
    // afterwards, and ensureDocument() must run before it is used again.
    void finishDocument()
    {
        if (document) {
            if (!document->isEmpty()) {
                ReplyBlock block;
                block.document = std::move(document);
                blocks.append(std::move(block));
            }
            document.reset();
            // A list a code fence cut goes on in the next document, as a list of its own there.
            for (ListLevel& level : lists) {
                level.list = nullptr;
            }
        }
    }

    // Each quote level adds one indent step, so a paragraph in a quote within a quote is indented
    // by two.
    QTextBlockFormat paragraphFormat() const
    {
        QTextBlockFormat format;
        format.setTopMargin(0);
        format.setBottomMargin(8);
        format.setLineHeight(130, QTextBlockFormat::ProportionalHeight);
        format.setIndent(quoteDepth);
        return format;
    }

    /// Starts a new block for a paragraph-like element, unless a list item has just opened one.
    void startBlock(const QTextBlockFormat& format, const QTextCharFormat& charFormat)
    {
        ensureDocument();
        // A cell already has its block, so the element formats that one; opening another would add
        // a line to the cell.
        if (table) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(charFormat);
            return;
        }
        if (pendingItem) {
            pendingItem = false;
            // Starts from the item's own format because setBlockFormat() replaces the whole
            // format, list membership included. Passing the paragraph's format would take the
            // block out of its list, so just the line height is carried over.
            QTextBlockFormat merged = cursor.blockFormat();
            merged.setLineHeight(format.lineHeight(), format.lineHeightType());
            cursor.setBlockFormat(merged);
            cursor.setCharFormat(charFormat);
            return;
        }
        if (blockUsed) {
            cursor.insertBlock(format, charFormat);
        } else {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(charFormat);
            cursor.setCharFormat(charFormat);
        }
        blockUsed = true;
    }

    // Builds the format afresh from the counters at each call, so a span or heading must be
    // counted before this is asked for its look.
    QTextCharFormat charFormat() const
    {
        QTextCharFormat format;
        QFont font = heading > 0 ? theme->headingFont(heading) : theme->bodyFont();
        if (bold > 0) {
            font.setWeight(QFont::Bold);
        }
        font.setItalic(italic > 0);
        font.setStrikeOut(strike > 0);
        format.setFont(font);
        if (theme->textColor.isValid()) {
            format.setForeground(theme->textColor);
        }
        // The text of a refused link is drawn like the words around it. An image's text inside a
        // link is no anchor either.
        if (!links.empty() && links.back() && image == 0) {
            format.setAnchor(true);
            format.setAnchorHref(*links.back());
            format.setForeground(theme->linkColor.isValid() ? theme->linkColor : QColor(0x4A, 0x7E, 0xB5));
            format.setFontUnderline(true);
        }
        return format;
    }

    void insertText(const QString& text, QTextCharFormat format)
    {
        ensureDocument();
        // Text can come with no block opened for it, for instance straight after a table. The
        // table check is needed because a table that opens a document leaves `blockUsed` false
        // while its cells are filled.
        if (!blockUsed && !table) {
            startBlock(paragraphFormat(), format);
        }
        cursor.insertText(text, format);
    }

    // Keeps the link target and text colour of the surrounding format but replaces its font whole,
    // so bold and italic around the code do not show. The size is one below the body, never under
    // 10: 14 gives 13, and 9 gives 10.
    void codeSpan(const QString& text)
    {
        QTextCharFormat format = charFormat();
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(std::max(10, theme->fontSize - 1));
        format.setFont(mono);
        format.setBackground(theme->dark ? QColor(255, 255, 255, 28) : QColor(0, 0, 0, 18));
        insertText(text, format);
    }

    void enterBlock(MD_BLOCKTYPE type, void* detail) override;
    void leaveBlock(MD_BLOCKTYPE type, void* detail) override;
    void enterSpan(MD_SPANTYPE type, void* detail) override;
    void leaveSpan(MD_SPANTYPE type, void* detail) override;
    void text(MD_TEXTTYPE type, const QString& piece) override;
};

// The type decides what `detail` points to, so each cast holds only within its own case.
void Builder::enterBlock(MD_BLOCKTYPE type, void* detail)
{
    Builder& b = *this;
    switch (type) {
    case MD_BLOCK_DOC:
        break;
    case MD_BLOCK_QUOTE:
        ++b.quoteDepth;
        break;
    // Only the level is recorded here; the QTextList is made at the first item, since it needs a
    // block to stand on. The start number and delimiter are read for ordered lists alone, because
    // a bullet list comes with another detail struct.
    case MD_BLOCK_UL:
    case MD_BLOCK_OL: {
        Builder::ListLevel level;
        level.ordered = type == MD_BLOCK_OL;
        if (level.ordered) {
            const auto* ordered = static_cast<MD_BLOCK_OL_DETAIL*>(detail);
            level.start = ordered->start;
            level.delimiter = ordered->mark_delimiter;
        }
        b.lists.push_back(level);
        break;
    }
    case MD_BLOCK_LI: {
        b.ensureDocument();
        Builder::ListLevel& level = b.lists.back();
        QTextBlockFormat format;
        format.setTopMargin(4);
        format.setBottomMargin(8);
        QTextCharFormat chars = b.charFormat();
        if (b.blockUsed) {
            b.cursor.insertBlock(format, chars);
        } else {
            b.cursor.setBlockFormat(format);
            b.cursor.setBlockCharFormat(chars);
        }
        b.blockUsed = true;
        if (!level.list) {
            QTextListFormat listFormat;
            const int depth = static_cast<int>(b.lists.size()) - 1;
            listFormat.setStyle(level.ordered ? QTextListFormat::ListDecimal
                    : depth == 0              ? QTextListFormat::ListDisc
                    : depth == 1              ? QTextListFormat::ListCircle
                                              : QTextListFormat::ListSquare);
            // Quote and list depth add up: a second-level list inside one quote gets indent 3.
            listFormat.setIndent(static_cast<int>(b.lists.size()) + b.quoteDepth);
            if (level.ordered && level.delimiter == ')') {
                listFormat.setNumberSuffix(QStringLiteral(")"));
            }
            level.list = b.cursor.createList(listFormat);
            // This Qt numbers a list from 1 at its first block: a list that starts at another
            // number, or goes on after a code card cut it, is led by hidden items up to its number.
            const unsigned number = level.ordered ? level.start + level.items : 1;
            // For a list that starts at 3 and had two items before a code card, the next number is
            // 3 + 2 = 5. The block just made becomes hidden item 1, the loop adds hidden items 2
            // to 4, and the block inserted after it is shown as 5. At 1001 there are 1000 hidden
            // blocks; from 1002 on none are added and the count starts at 1.
            if (number > 1 && number <= maxHiddenListItems + 1) {
                // Margins of hidden blocks still count, and a text's first block drops its top
                // margin: the first shown item takes that place.
                QTextBlockFormat shown = format;
                if (b.cursor.block().blockNumber() == 0) {
                    shown.setTopMargin(0);
                }
                QTextBlockFormat none;
                none.setTopMargin(0);
                none.setBottomMargin(0);
                // Merging changes the margins alone; setting the format would drop the membership
                // that createList() has just given this block.
                b.cursor.mergeBlockFormat(none);
                QTextBlock hidden = b.cursor.block();
                hidden.setVisible(false);
                for (unsigned i = 2; i < number; ++i) {
                    b.cursor.insertBlock(none, chars);
                    level.list->add(b.cursor.block());
                    b.cursor.block().setVisible(false);
                }
                b.cursor.insertBlock(shown, chars);
                level.list->add(b.cursor.block());
                b.cursor.block().setVisible(true);
                // Changing a block's visibility does not by itself lay the text out again, so the
                // whole hidden run is reported as changed.
                b.document->markContentsDirty(hidden.position(), b.cursor.position() - hidden.position());
            }
        } else {
            // The block was inserted with a format of its own, not the previous item's, so it is
            // in no list until it is added here.
            level.list->add(b.cursor.block());
        }
        ++level.items;
        b.pendingItem = true;
        break;
    }
    case MD_BLOCK_HR: {
        b.ensureDocument();
        QTextBlockFormat format;
        format.setProperty(
            QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
        format.setBottomMargin(8);
        b.startBlock(format, b.charFormat());
        b.blockUsed = true;
        break;
    }
    case MD_BLOCK_H: {
        // Must come before charFormat() below, which picks the heading font from it.
        b.heading = static_cast<int>(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
        QTextBlockFormat format;
        format.setHeadingLevel(b.heading);
        format.setTopMargin(b.heading <= 2 ? 6 : 2);
        format.setBottomMargin(b.theme->headingSpacing(b.heading));
        format.setIndent(b.quoteDepth);
        b.startBlock(format, b.charFormat());
        break;
    }
    case MD_BLOCK_CODE: {
        auto* code = static_cast<MD_BLOCK_CODE_DETAIL*>(detail);
        // A fence becomes a block of its own, so the text before it is finished first to keep the
        // reading order. Indented code, whose fence character is 0, stays in the document as a
        // block in a fixed-width font.
        if (code->fence_char != 0 && !b.table) {
            b.finishDocument();
            b.inCodeFence = true;
            b.fenceText.clear();
            const QString info = markdownAttributeText(code->info).trimmed();
            // A fence without any info string has no language; an info string names one.
            b.fenceLanguage = info.isEmpty() ? std::nullopt : std::optional(markdownAttributeText(code->lang));
        } else {
            b.inIndentedCode = true;
            QTextBlockFormat format;
            format.setBottomMargin(8);
            format.setIndent(b.quoteDepth + 1);
            b.startBlock(format, b.charFormat());
        }
        break;
    }
    // Raw HTML is treated as a paragraph: its pieces are inserted as plain text, so tags appear as
    // written and are not interpreted.
    case MD_BLOCK_HTML:
    case MD_BLOCK_P:
        b.startBlock(b.paragraphFormat(), b.charFormat());
        break;
    case MD_BLOCK_TABLE: {
        auto* table = static_cast<MD_BLOCK_TABLE_DETAIL*>(detail);
        b.ensureDocument();
        if (b.blockUsed) {
            // A plain block: one that inherited a list's format would show an empty item.
            b.cursor.insertBlock(QTextBlockFormat(), b.charFormat());
        }
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(b.theme->dark ? QColor(255, 255, 255, 60) : QColor(0, 0, 0, 50));
        format.setCellPadding(6);
        format.setCellSpacing(0);
        format.setBorderCollapse(true);
        format.setBottomMargin(8);
        // The parser gives the full size up front, so the table is made complete and the cells are
        // then filled by position. Both counts are raised to at least 1, as a table cannot have
        // zero rows or columns.
        const int rows = static_cast<int>(table->head_row_count + table->body_row_count);
        b.table = b.cursor.insertTable(std::max(1, rows), std::max(1, static_cast<int>(table->col_count)), format);
        b.tableRow = -1;
        break;
    }
    case MD_BLOCK_THEAD:
    case MD_BLOCK_TBODY:
        break;
    case MD_BLOCK_TR:
        ++b.tableRow;
        b.tableColumn = -1;
        break;
    case MD_BLOCK_TH:
    case MD_BLOCK_TD: {
        ++b.tableColumn;
        if (b.table && b.tableRow < b.table->rows() && b.tableColumn < b.table->columns()) {
            QTextTableCell cell = b.table->cellAt(b.tableRow, b.tableColumn);
            b.cursor = cell.firstCursorPosition();
            if (type == MD_BLOCK_TH) {
                ++b.bold;
                QTextCharFormat background;
                background.setBackground(b.theme->dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 10));
                cell.setFormat(background);
            }
            const auto align = static_cast<MD_BLOCK_TD_DETAIL*>(detail)->align;
            // Starts from the format the cell's block has, so that only the alignment changes. A
            // column without a stated alignment is set to the left.
            QTextBlockFormat format = b.cursor.blockFormat();
            format.setAlignment(align == MD_ALIGN_CENTER ? Qt::AlignHCenter
                    : align == MD_ALIGN_RIGHT            ? Qt::AlignRight
                                                         : Qt::AlignLeft);
            b.cursor.setBlockFormat(format);
        }
        break;
    }
    default:
        break;
    }
}

void Builder::leaveBlock(MD_BLOCKTYPE type, void*)
{
    Builder& b = *this;
    switch (type) {
    case MD_BLOCK_QUOTE:
        --b.quoteDepth;
        break;
    case MD_BLOCK_UL:
    case MD_BLOCK_OL:
        b.lists.pop_back();
        b.pendingItem = false;
        break;
    case MD_BLOCK_LI:
        // An item may end without any text. If its block stayed pending, the paragraph after the
        // list would be written into the empty item.
        b.pendingItem = false;
        break;
    case MD_BLOCK_H:
        b.heading = 0;
        break;
    case MD_BLOCK_CODE:
        if (b.inCodeFence) {
            b.inCodeFence = false;
            ReplyBlock block;
            block.isCode = true;
            block.language = b.fenceLanguage;
            // The newline that ends the last code line is dropped: "a\nb\n" becomes "a\nb". An
            // empty fence still yields a card, with empty code.
            block.code = b.fenceText.endsWith(u'\n') ? b.fenceText.chopped(1) : b.fenceText;
            b.blocks.append(std::move(block));
        }
        b.inIndentedCode = false;
        break;
    case MD_BLOCK_TH:
        --b.bold;
        break;
    case MD_BLOCK_TABLE:
        if (b.table) {
            // From the last cell, the next block is the one Qt keeps after a table. It is still
            // empty, so it is marked unused for the following element to take.
            b.cursor = b.table->lastCursorPosition();
            b.cursor.movePosition(QTextCursor::NextBlock);
            b.table = nullptr;
            b.blockUsed = false;
        }
        break;
    default:
        break;
    }
}

void Builder::enterSpan(MD_SPANTYPE type, void* detail)
{
    Builder& b = *this;
    switch (type) {
    case MD_SPAN_EM:
        ++b.italic;
        break;
    case MD_SPAN_STRONG:
        ++b.bold;
        break;
    case MD_SPAN_DEL:
        ++b.strike;
        break;
    case MD_SPAN_A: {
        // Strict mode leaves a malformed address invalid instead of correcting it. A refused
        // address still adds an entry, which leaveSpan() will remove.
        const QUrl url(markdownAttributeText(static_cast<MD_SPAN_A_DETAIL*>(detail)->href), QUrl::StrictMode);
        b.links.push_back(chat::isOpenableWebLink(url) ? std::optional(url.toString()) : std::nullopt);
        break;
    }
    case MD_SPAN_IMG:
        // No picture is inserted: the image's alternative text arrives as ordinary text and is
        // drawn in its place.
        ++b.image;
        break;
    default:
        break;
    }
}

void Builder::leaveSpan(MD_SPANTYPE type, void*)
{
    Builder& b = *this;
    switch (type) {
    case MD_SPAN_EM:
        --b.italic;
        break;
    case MD_SPAN_STRONG:
        --b.bold;
        break;
    case MD_SPAN_DEL:
        --b.strike;
        break;
    case MD_SPAN_A:
        if (!b.links.empty()) {
            b.links.pop_back();
        }
        break;
    case MD_SPAN_IMG:
        --b.image;
        break;
    default:
        break;
    }
}

void Builder::text(MD_TEXTTYPE type, const QString& piece)
{
    Builder& b = *this;
    // Code for a card is gathered exactly as it comes, ahead of any formatting; leaveBlock() turns
    // it into the card.
    if (b.inCodeFence) {
        b.fenceText += piece;
        return;
    }
    switch (type) {
    case MD_TEXT_BR:
    case MD_TEXT_SOFTBR:
        // Soft breaks are drawn as line breaks, as the model wrote them.
        b.insertText(QString(QChar::LineSeparator), b.charFormat());
        break;
    case MD_TEXT_CODE:
        if (b.inIndentedCode) {
            QTextCharFormat format = b.charFormat();
            QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            mono.setPixelSize(std::max(10, b.theme->fontSize - 1));
            format.setFont(mono);
            QString line = piece;
            // insertText() starts a new block at a newline. Line separators keep the code in one
            // block, under one margin and indent.
            line.replace(u'\n', QChar::LineSeparator);
            b.insertText(line, format);
        } else {
            b.codeSpan(piece);
        }
        break;
    default:
        b.insertText(piece, b.charFormat());
        break;
    }
}

// Compares how the text is divided into runs of one format. Lengths are enough here because
// sameBlock() has already found the text equal.
bool sameRuns(const QTextBlock& a, const QTextBlock& b)
{
    QTextBlock::iterator left = a.begin();
    QTextBlock::iterator right = b.begin();
    for (; !left.atEnd() && !right.atEnd(); ++left, ++right) {
        const QTextFragment one = left.fragment();
        const QTextFragment other = right.fragment();
        if (one.length() != other.length() || one.charFormat() != other.charFormat()) {
            return false;
        }
    }
    return left.atEnd() && right.atEnd();
}

// The item number counts as well as the list's format: an item whose number moved from 2 to 3 must
// be drawn again though its text is the same.
bool sameListPlace(const QTextBlock& a, const QTextBlock& b)
{
    const QTextList* one = a.textList();
    const QTextList* other = b.textList();
    if (!one || !other) {
        return !one && !other;
    }
    return one->format() == other->format() && one->itemNumber(a) == other->itemNumber(b);
}

/// A format without the number of the list or table it belongs to: the same list has another
/// number in another document.
template<typename Format> Format withoutObject(Format format)
{
    format.clearProperty(QTextFormat::ObjectIndex);
    return format;
}

/// The cell a block sits in (row, column) and its table's shape; all -1 outside tables.
std::array<int, 4> tablePlace(const QTextBlock& block)
{
    const QTextTable* table = QTextCursor(block).currentTable();
    if (!table) {
        return { -1, -1, -1, -1 };
    }
    // The table's shape is part of the place, so a table that grows from 2 to 3 rows differs from
    // its very first cell, {0, 0, 2, 2} against {0, 0, 3, 2}, and is replaced as a whole.
    const QTextTableCell cell = table->cellAt(block.position());
    return { cell.row(), cell.column(), table->rows(), table->columns() };
}

// Blocks that count as equal are left on screen untouched, so whatever affects a block's look has
// to be compared here, or a change to it would never show.
bool sameBlock(const QTextBlock& a, const QTextBlock& b)
{
    return a.text() == b.text() && a.isVisible() == b.isVisible()
        && withoutObject(a.blockFormat()) == withoutObject(b.blockFormat())
        && withoutObject(a.charFormat()) == withoutObject(b.charFormat()) && sameListPlace(a, b) && sameRuns(a, b)
        && tablePlace(a) == tablePlace(b);
}

// A number one past the last block, as when one text merely extends the other, counts as outside
// any table.
bool inTable(const QTextDocument& document, int blockNumber)
{
    const QTextBlock block = document.findBlockByNumber(blockNumber);
    return block.isValid() && QTextCursor(block).currentTable() != nullptr;
}

/// The first block of the list or table that holds blocks on both sides of `at` in `document`,
/// else `at`.
int structureStart(const QTextDocument& document, int at)
{
    int start = at;
    // Looks at all blocks to the end, because a list can go on after blocks that are not its
    // items: with items in blocks 3, 4 and 6, a cut at 5 moves back to 3.
    for (QTextBlock block = document.findBlockByNumber(at); block.isValid(); block = block.next()) {
        if (const QTextList* list = block.textList()) {
            start = std::min(start, list->item(0).blockNumber());
        }
    }
    // A table's blocks follow one another without gaps, so looking at the two neighbours of the
    // cut finds any table that spans it.
    for (int number : { at - 1, at }) {
        const QTextBlock block = document.findBlockByNumber(number);
        if (!block.isValid()) {
            continue;
        }
        if (const QTextTable* table = QTextCursor(block).currentTable()) {
            // The cut falls before the block that precedes the table, between two plain blocks.
            start = std::min(start, document.findBlock(table->firstPosition()).blockNumber() - 1);
        }
    }
    return start;
}

/// Whether the line at `at` (after a blank line, outside any fence) starts a block that nothing
/// before it continues: it sits at the margin and is no list item, which would join a list above.
bool startsStableBlock(const QString& text, qsizetype at)
{
    if (at >= text.size()) {
        return false;
    }
    const QChar first = text[at];
    // A marker counts only before white space or at the end of the text: "-x" and "---" are
    // stable, "- x" is not. A lone "-" at the end is not either, since the next characters may
    // make it an item.
    const auto endsMarker = [&](qsizetype i) {
        return i >= text.size() || text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r';
    };
    if (first == u' ' || first == u'\t' || first == u'\n' || first == u'\r') {
        return false;
    }
    if (first == u'-' || first == u'+' || first == u'*') {
        return !endsMarker(at + 1);
    }
    if (first.isDigit()) {
        qsizetype i = at;
        // Reads up to ten digits. "12. x" is a list item and "12 apples" is not; with eleven
        // digits the next character is a digit, no delimiter, so the line counts as stable.
        while (i < text.size() && i - at < 10 && text[i].isDigit()) {
            ++i;
        }
        return !(i < text.size() && (text[i] == u'.' || text[i] == u')') && endsMarker(i + 1));
    }
    return true;
}

/// The places after `from` the text may be parsed again from (see `GrowingReply`), in order.
std::vector<qsizetype> stableBlockStarts(const QString& text, qsizetype from)
{
    std::vector<qsizetype> starts;
    bool previousBlank = false;
    QChar fenceChar;
    qsizetype fenceLength = 0;
    for (qsizetype line = from; line < text.size();) {
        qsizetype end = text.indexOf(u'\n', line);
        const bool complete = end >= 0;
        end = complete ? end : text.size();
        // The line must follow a blank one outside a fence, and `from` itself is never reported.
        // In "a\n\nb\n\n- c", read from 0, only 3 is found: the item at 6 might belong to a list.
        if (line > from && previousBlank && fenceLength == 0 && startsStableBlock(text, line)) {
            starts.push_back(line);
        }
        qsizetype indent = 0;
        while (line + indent < end && text[line + indent] == u' ') {
            ++indent;
        }
        const qsizetype content = line + indent;
        previousBlank = content == end || QStringView(text).sliced(content, end - content).trimmed().isEmpty();
        // Four or more spaces make indented code, so such a line neither opens nor closes a fence.
        if (indent <= 3 && content < end && (text[content] == u'`' || text[content] == u'~')) {
            qsizetype run = 0;
            while (content + run < end && text[content + run] == text[content]) {
                ++run;
            }
            const QStringView rest = QStringView(text).sliced(content + run, end - content - run);
            // Backticks followed by another backtick on the same line are inline code, not an
            // opening fence. Tildes have no such limit.
            if (fenceLength == 0 && run >= 3 && !(text[content] == u'`' && rest.contains(u'`'))) {
                fenceChar = text[content];
                // The length is kept because a fence closes only with the same character at least
                // as many times: three backticks inside a fence of four are code.
                fenceLength = run;
            } else if (fenceLength > 0 && text[content] == fenceChar && run >= fenceLength
                && rest.trimmed().isEmpty()) {
                fenceLength = 0;
            }
        }
        line = end + 1;
    }
    return starts;
}

/// Keeps the first `count` blocks of `document`.
void keepBlocks(QTextDocument& document, int count)
{
    // `count` must be at least 1, as the block before the cut is read below. A document that is
    // already short enough is left alone.
    if (document.blockCount() <= count) {
        return;
    }
    const QTextBlock last = document.findBlockByNumber(count - 1);
    const QTextBlockFormat format = last.blockFormat();
    const QTextCharFormat charFormat = last.charFormat();
    // Held weakly because the removal can take the last remaining item out of this list, and Qt
    // deletes a list that has become empty.
    const QPointer<QTextList> list = last.textList();
    const bool visible = last.isVisible();
    QTextCursor cut(&document);
    // A block's length includes its closing break, so this is the end of the kept text: a block at
    // 10 with "abc" has length 4 and is cut at 13. The break goes too, or an empty block would
    // remain.
    cut.setPosition(last.position() + last.length() - 1);
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    // The block left at the end takes the formats of the last block removed: it gets its own back.
    const QTextBlock kept = document.lastBlock();
    if (kept.textList() != list.data()) {
        if (QTextList* other = kept.textList()) {
            other->remove(kept);
        }
        if (list) {
            list->add(kept);
        }
    }
    QTextCursor restore(kept);
    restore.setBlockFormat(format);
    restore.setBlockCharFormat(charFormat);
    document.lastBlock().setVisible(visible);
}

} // namespace reply_document_detail

// Makes `shown` read like `fresh` while keeping the blocks before the first difference, and with
// them their layout. When it returns `unrelated`, `shown` has not been touched and the caller has
// to put the new document in its place.
ReplyDocumentUpdate updateReplyDocument(QTextDocument& shown, const QTextDocument& fresh)
{
    using namespace reply_document_detail;
    // The first block that differs.
    int first = 0;
    QTextBlock mine = shown.begin();
    QTextBlock theirs = fresh.begin();
    while (mine.isValid() && theirs.isValid() && sameBlock(mine, theirs)) {
        mine = mine.next();
        theirs = theirs.next();
        ++first;
    }
    if (!mine.isValid() && !theirs.isValid()) {
        return ReplyDocumentUpdate::unchanged;
    }
    // Cut between two plain blocks that no list or table spans, in either text.
    while (first > 0) {
        // Moving the cut back can land it in another list or table, so it is checked again until
        // it holds. With a list in blocks 2 to 5 and a change in 5, the cut moves to 2 and blocks
        // 0 and 1 stay. The `first - 1` makes every round move back, so the loop ends.
        const int start = std::min(structureStart(shown, first), structureStart(fresh, first));
        if (start == first && !inTable(shown, first - 1) && !inTable(fresh, first - 1)) {
            break;
        }
        first = std::min(start, first - 1);
    }
    if (first <= 0) {
        return ReplyDocumentUpdate::unrelated;
    }
    // From the break that ends the last block both share: the copied text starts with a break, so
    // its first block comes with its own format.
    const QTextBlock keptTheirs = fresh.findBlockByNumber(first - 1);
    QTextCursor cut(&shown);
    // Groups the removal and insertion, so the view does not lay out the shortened text in
    // between.
    cut.beginEditBlock();
    keepBlocks(shown, first);
    cut.movePosition(QTextCursor::End);
    // QTextCursor needs a document it may write to, though it only reads this one.
    QTextCursor source(const_cast<QTextDocument*>(&fresh));
    source.setPosition(keptTheirs.position() + keptTheirs.length() - 1);
    source.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.insertFragment(QTextDocumentFragment(source));
    // A fragment carries no block's visibility: the hidden items that lead a list come back shown.
    for (QTextBlock block = shown.findBlockByNumber(first), other = fresh.findBlockByNumber(first);
         block.isValid() && other.isValid(); block = block.next(), other = other.next()) {
        block.setVisible(other.isVisible());
    }
    cut.endEditBlock();
    return ReplyDocumentUpdate::updatedInPlace;
}

QList<ReplyBlock> buildReplyBlocks(const QString& markdown, const ReplyTheme& theme)
{
    using namespace reply_document_detail;
    Builder builder;
    builder.theme = &theme;
    if (!builder.walk(markdown)) {
        // The parser only fails when out of memory; the text is still shown, unformatted.
        ReplyBlock block;
        block.document = std::make_shared<QTextDocument>();
        block.document->setDefaultFont(theme.bodyFont());
        block.document->setPlainText(markdown);
        return { block };
    }
    builder.finishDocument();
    return builder.blocks;
}

GrowingReply::GrowingReply(ReplyTheme theme)
    : m_theme(std::move(theme))
{ }

// Returns the index of the first block that may have changed; those before it are kept as they
// were, and the number of blocks means nothing changed. The block at that index may hold the same
// QTextDocument as before, edited in place.
qsizetype GrowingReply::update(const QString& markdown)
{
    using namespace reply_document_detail;
    if (markdown == m_source) {
        return m_blocks.size();
    }
    // A reply that streams grows at its end: telling so is a block compare, where looking for
    // the first difference goes character by character over the whole reply.
    qsizetype common = m_source.size();
    if (!markdown.startsWith(m_source)) {
        const auto mine = std::mismatch(m_source.cbegin(), m_source.cend(), markdown.cbegin(), markdown.cend()).first;
        common = mine - m_source.cbegin();
    }
    // A checkpoint must lie within the unchanged text and still start a stable block. A last line
    // "12" passes as one, but once it has grown to "12. x" it is a list item that may join the
    // list above, so its checkpoint is dropped and parsing resumes further back.
    while (!m_checkpoints.empty()
        && !(m_checkpoints.back().offset <= common && startsStableBlock(markdown, m_checkpoints.back().offset))) {
        m_checkpoints.pop_back();
    }
    Builder builder;
    builder.theme = &m_theme;
    qsizetype from = 0;
    // Every change to the open document is laid out once, when the whole update is in.
    std::optional<QTextCursor> editing;
    if (!m_checkpoints.empty()) {
        const Checkpoint& resume = m_checkpoints.back();
        from = resume.offset;
        builder.blocks = m_blocks.first(resume.finishedBlocks);
        // Zero means no document was open at the checkpoint, as right after a code card. Otherwise
        // the open one is the block after the finished ones: with a text, a card and a text cut
        // after its first paragraph, block 2 is cut to one block and continued.
        if (resume.documentBlocks > 0) {
            builder.document = m_blocks[resume.finishedBlocks].document;
            editing.emplace(builder.document.get());
            editing->beginEditBlock();
            keepBlocks(*builder.document, resume.documentBlocks);
            builder.cursor = QTextCursor(builder.document.get());
            builder.cursor.movePosition(QTextCursor::End);
            // Matches the state when the checkpoint was taken, as none is recorded while the block
            // at the cursor is unused.
            builder.blockUsed = true;
        }
    }
    const qsizetype firstChanged = builder.blocks.size();
    std::vector<qsizetype> ends = stableBlockStarts(markdown, from);
    ends.push_back(markdown.size());
    bool parsed = true;
    // Each piece is walked by itself, with the builder carrying on from the last. With a stable
    // start at 3 in a text of 9 characters, the pieces are 0 to 3 and 3 to 9, and 3 becomes a
    // checkpoint.
    for (const qsizetype end : ends) {
        if (!builder.walk(QStringView(markdown).sliced(from, end - from))) {
            parsed = false;
            break;
        }
        from = end;
        // Only a place where no table, fence or empty block is left open can be parsed from again.
        const bool open = builder.table || builder.inCodeFence || (builder.document && !builder.blockUsed)
            || (builder.document && builder.document->isEmpty());
        // The end of the text is no checkpoint, since the next characters may still continue its
        // last block.
        if (end < markdown.size() && !open) {
            m_checkpoints.push_back(
                { end, builder.blocks.size(), builder.document ? builder.document->blockCount() : 0 });
        }
    }
    builder.finishDocument();
    // Comes before `m_blocks` is replaced: the old list still holds the document this cursor
    // edits, even if finishDocument() dropped it as empty.
    if (editing) {
        editing->endEditBlock();
    }
    if (!parsed) {
        // Out of memory: the whole text once more, as a fresh reply.
        m_checkpoints.clear();
        // With no source and no checkpoints kept, the next update parses from the beginning
        // instead of resuming from a half-built state.
        m_source.clear();
        m_blocks = buildReplyBlocks(markdown, m_theme);
        return 0;
    }
    m_source = markdown;
    m_blocks = std::move(builder.blocks);
    return firstChanged;
}

} // namespace corvane::ui
