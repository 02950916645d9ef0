#pragma once

#include "foundation/Result.h"
#include "text/Markdown.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace corvane {

struct HtmlNode;
class HtmlTree;

/// The captured rich selection as Markdown, by the kind `capture.textType` names: HTML and RTF are
/// converted (headings, bold, italic, links, flat lists; the font size of the selection is
/// recorded in `capture.currentFontSize`), plain text comes back unchanged. A bold element that
/// wraps the start of a copied HTML fragment is unwrapped, its siblings kept.
QString extractCoreFormatting(const QString& captured, CaptureFormat& capture);

/// The value of the last "font-size" declaration of a CSS declaration list, trimmed; "" without.
QString getFontSize(const QString& style);
/// The font-size, font-weight and font-style declarations that matter, each followed by ";"
/// (weights and styles of "normal" dropped).
QString extractAttr(const QString& style);
/// Emphasis markers ("i", "b") and kept declarations, after one leading empty entry. A weight
/// counts as bold when it says "bold" or is a number above 600.
QStringList checkStyle(const QString& style);
/// Whether a word-processor style name names a heading ("Heading 1", "heading 2 Char").
bool checkWordHeading(const QString& heading);

/// The readable text of an HTML page: scripts, styles and the head left out, blocks on lines of
/// their own, runs of blanks collapsed. A text with neither "<body" nor "<div" comes back as is.
QString htmlToReadableText(const QString& html);
/// The same for a node of a parsed page and everything below it.
QString readableText(const HtmlNode& node);

/// How a web page becomes Markdown.
enum class PageMarkdownStyle
{
    /// Page furniture named by class (menus, banners, comments, sharing, ads…) is left out with its
    /// content; headings are written where they stand.
    Readable,
    /// Classes are not looked at; "header" elements are left out; every heading starts on a line of
    /// its own, so the page's heading levels survive for heading-aware chunking.
    Headings,
};

/// The Markdown of a parsed page: "footer", "nav" and "aside" elements are removed from `tree`
/// first, then the body is written out: headings as "#" markers, paragraphs and line breaks, links,
/// bold ("strong") and italic ("em") text, inline code, fenced code blocks with the language named
/// by a "lang…-<language>" class. Other block elements (divisions, list items, table rows…) still
/// end their line, so neighbouring blocks never run together; text is taken with its character
/// entities decoded and its white space collapsed (kept as is inside preformatted blocks). The
/// body itself is never dropped as furniture. "Document Not Initialized" for a page without body.
QString pageMarkdown(HtmlTree& tree, PageMarkdownStyle style);

/// Error codes of the "HTMLConversion" domain.
enum class HtmlConversionError
{
    /// `asMarkdown()` before `parse()`.
    documentNotInitialized = 1,
    /// The document has no body to convert.
    bodyNotPresent = 2,
};
inline const QString htmlConversionErrorDomain = QStringLiteral("HTMLConversion");

/// A web page as Markdown: footers, navigation and side panels removed, the body converted
/// element by element (headings, paragraphs, line breaks, links, bold, italic, code spans and
/// fenced code blocks with their language). Scripts, styles and templates never reach the text.
///
/// With `Furniture::dropped` (the readable text of fetched pages) an element whose class marks it
/// as page furniture (advertising, comments, menus, sharing, pagination, …) is dropped with all it
/// holds; the body itself is always kept, since sites put such words on it for the whole page.
/// `Furniture::kept` converts every element (pages the user chose to add to a brain).
///
/// One converter per page: `parse()`, then `asMarkdown()`. Synchronous, any thread.
class PageMarkdownConverter
{
public:
    enum class Furniture
    {
        dropped,
        kept,
    };

    explicit PageMarkdownConverter(QString rawHTML, Furniture furniture = Furniture::dropped);
    ~PageMarkdownConverter();
    PageMarkdownConverter(const PageMarkdownConverter&) = delete;
    PageMarkdownConverter& operator=(const PageMarkdownConverter&) = delete;

    /// Parses the page and removes its "footer", "nav" and "aside" elements. Malformed HTML is read
    /// the way browsers read it, so this does not fail.
    Result<void> parse();
    /// The Markdown of the body; `documentNotInitialized` before `parse()`.
    Result<QString> asMarkdown();
    /// After `parse()`: the plain text of what is left, blanks collapsed and trimmed.
    const QString& rawText() const { return m_rawText; }

private:
    struct Document;
    QString m_rawHTML;
    Furniture m_furniture;
    std::unique_ptr<Document> m_document;
    QString m_rawText;
};

/// The readable Markdown of a fetched page (`PageMarkdownConverter` with furniture dropped), or the
/// empty text when the page cannot be read.
QString readablePageMarkdown(const QString& html);

} // namespace corvane
