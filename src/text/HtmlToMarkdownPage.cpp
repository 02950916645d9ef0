/*
 * Turns a parsed page into text in two ways: a plain walk that keeps words and line ends, and a
 * writer that adds Markdown markers for headings, links, emphasis and code. Both go through the
 * nodes depth first and append to one growing string, choosing spaces and line ends by what that
 * string ends with, so the order of appends matters. pageMarkdown first deletes footer, nav and
 * aside elements from the caller's tree, then gives the body to a writer made for that one call.
 * The style decides whether a class can drop an element and how headings are set off.
 */
#include "foundation/DebugLog.h"
#include "foundation/Regex.h"
#include "text/HtmlToMarkdown.h"
#include "text/HtmlTree.h"
#include "text/StringHelpers.h"

#include <QSet>

namespace corvane {

namespace {

const QSet<QString>& readableBlockTags()
{
    static const QSet<QString> tags = [] {
        QSet<QString> set;
        for (const char* tag : { "p", "div", "br", "li", "ul", "ol", "h1", "h2", "h3", "h4", "h5", "h6", "tr", "table",
                 "section", "article", "header", "footer", "blockquote", "pre", "hr" }) {
            set.insert(QString::fromLatin1(tag));
        }
        return set;
    }();
    return tags;
}

bool pageHoldsData(const HtmlNode& node)
{
    return node.tag == u"script" || node.tag == u"style" || node.tag == u"template";
}

// The whole recursion shares out, and each separator depends on its last character. Two divs
// holding One and Two give "One\nTwo\n": the second div finds the line already ended and adds
// nothing before its text.
void appendReadable(const HtmlNode& node, QString& out)
{
    if (node.isText()) {
        // simplified() also strips the blanks at both ends, so a space is put back between
        // neighbouring text nodes unless out already ends in one or in a line end.
        const QString text = node.text.simplified();
        if (!text.isEmpty()) {
            if (!out.isEmpty() && !out.endsWith(u'\n') && !out.endsWith(u' ')) {
                out += u' ';
            }
            out += text;
        }
        return;
    }
    if (pageHoldsData(node) || node.tag == u"head" || node.tag == u"noscript") {
        return;
    }
    const bool block = readableBlockTags().contains(node.tag);
    if (block && !out.isEmpty() && !out.endsWith(u'\n')) {
        out += u'\n';
    }
    for (const auto& child : node.children) {
        appendReadable(*child, out);
    }
    if (block && !out.isEmpty() && !out.endsWith(u'\n')) {
        out += u'\n';
    }
}

// Containers that no Markdown rule names still end a line, so "<div>One</div><div>Two</div>"
// gives two words, not "OneTwo".
const QSet<QString>& separatedBlocks()
{
    static const QSet<QString> tags = [] {
        QSet<QString> set;
        for (const char* tag : { "div", "section", "article", "main", "li", "ul", "ol", "dl", "dt", "dd", "blockquote",
                 "table", "tr", "figure", "figcaption", "address", "header", "details", "summary", "hr" }) {
            set.insert(QString::fromLatin1(tag));
        }
        return set;
    }();
    return tags;
}

// The words are searched anywhere in the class attribute and in either case, so "nav" also matches
// "TopNavbar", while "-ad-" needs both hyphens. The compile result is dereferenced unchecked: an
// edited pattern must still compile.
const Regex& furnitureClasses()
{
    static const Regex pattern
        = *Regex::compile(QStringLiteral("-ad-|ai2html|banner|breadcrumbs|combx|comment|community|cover-wrap|disqus|"
                                         "extra|footer|gdpr|legends|menu|related|remark|replies|rss|shoutbox|sidebar|"
                                         "skyscraper|social|sponsor|supplemental|ad-break|agegate|pagination|pager|"
                                         "popup|yom-remote|nav|widget"),
            RegexOption::CaseInsensitive);
    return pattern;
}

// The greedy .* reaches for the last hyphen that a word character follows, and the group takes the
// word after it: "language-cpp" gives "cpp".
const Regex& codeLanguage()
{
    static const Regex pattern = *Regex::compile(QStringLiteral("lang.*-(\\w+)"));
    return pattern;
}

// Output and spacing state last as long as the object and are not reset, so one writer serves one
// page.
class PageMarkdownWriter
{
public:
    explicit PageMarkdownWriter(PageMarkdownStyle style)
        : m_style(style)
    { }

    QString write(const HtmlNode& body)
    {
        // The body is the page: a class on it says nothing about which part is furniture.
        convertChildren(body);
        return m_markdown;
    }

private:
    void convertChildren(const HtmlNode& node)
    {
        for (const auto& child : node.children) {
            convert(*child);
        }
    }

    // Breaks replace the spaces before them: a line never ends in a blank.
    void appendBreak(QStringView breaks)
    {
        // Inside preformatted text the trailing blanks are content and must stay.
        while (m_preformatted == 0 && m_markdown.endsWith(u' ')) {
            m_markdown.chop(1);
        }
        m_markdown += breaks;
    }

    // The first call writes nothing and only sets m_spaced, so a page that opens with a paragraph
    // has no empty lines on top. Two paragraphs A and B give "A\n\nB".
    void spaceParagraph(QStringView breaks = u"\n\n")
    {
        if (m_spaced) {
            appendBreak(breaks);
        }
        m_spaced = true;
    }

    // Writes nothing at the very start or after a line end, so a list item and its list closing
    // together end the line once.
    void endLine()
    {
        if (!m_markdown.isEmpty() && !m_markdown.back().isSpace()) {
            appendBreak(u"\n");
        }
    }

    void appendText(const HtmlNode& node)
    {
        if (m_preformatted > 0) {
            m_markdown += node.text;
            return;
        }
        // The blanks at the ends are collapsed but not trimmed, as they may be the only gap to the
        // next inline element.
        const QString text = collapsedWhiteSpace(node.text);
        // White space alone separates words ("<b>a</b> <i>b</i>") but never starts a line or doubles one.
        if (text == u" " && (m_markdown.isEmpty() || m_markdown.back().isSpace())) {
            return;
        }
        m_markdown += text;
    }

    // The order of the tests matters: class filtering comes before the tag rules, so a heading or
    // paragraph with a furniture class goes too, with all it holds.
    void convert(const HtmlNode& node)
    {
        if (node.isText()) {
            appendText(node);
            return;
        }
        if (pageHoldsData(node)) {
            return;
        }
        const QString& tag = node.tag;
        if (m_style == PageMarkdownStyle::Readable && node.hasAttribute(QStringLiteral("class"))
            && furnitureClasses().contains(node.attribute(QStringLiteral("class")))) {
            print("Skipping class ", node.attribute(QStringLiteral("class")));
            return;
        }
        // Takes in every tag that starts with "h", not just headings. The last character gives the
        // level: "h2" is 2 and writes "## ", while "hr" has no digit, gets -1 and is left out. In
        // the Readable style "header" goes on to the block rules below.
        const bool headingLike = tag.startsWith(u'h') && (m_style == PageMarkdownStyle::Headings || tag != u"header");
        if (headingLike) {
            const int level = tag.back().isDigit() ? tag.back().digitValue() : -1;
            if (level < 1 || level > 6) {
                return;
            }
            // For an h2 reading Title at the top of the page, Headings gives "\n## Title\n\n" and
            // Readable gives "## Title\n\n", since endLine leaves an empty output alone.
            if (m_style == PageMarkdownStyle::Headings) {
                appendBreak(u"\n");
            } else {
                endLine();
            }
            m_markdown += QString(level, u'#') + u' ';
            convertChildren(node);
            appendBreak(u"\n\n");
            return;
        }
        if (tag == u"p" || tag == u"br") {
            // The break goes before the content; nothing closes the paragraph, because the next
            // element brings its own break.
            spaceParagraph(tag == u"p" ? u"\n\n" : u"\n");
            convertChildren(node);
            return;
        }
        if (tag == u"a") {
            m_markdown += u'[';
            convertChildren(node);
            m_markdown += QStringLiteral("](") + node.attribute(QStringLiteral("href")) + u')';
            return;
        }
        if (tag == u"strong" || tag == u"em" || tag == u"code") {
            const QString marker = tag == u"strong" ? QStringLiteral("**")
                : tag == u"em"                      ? QStringLiteral("*")
                                                    : QStringLiteral("`");
            m_markdown += marker;
            convertChildren(node);
            m_markdown += marker;
            return;
        }
        if (tag == u"pre" && !node.children.empty()) {
            spaceParagraph();
            const HtmlNode& first = *node.children.front();
            ++m_preformatted;
            if (first.tag == u"code") {
                m_markdown += QStringLiteral("```");
                const std::optional<RegexMatch> language
                    = codeLanguage().search(first.attribute(QStringLiteral("class")));
                if (language) {
                    m_markdown += language->captured(1);
                }
                m_markdown += u'\n';
                // Converts the children of the code element, not the element itself, which would
                // put single backticks inside the fence.
                convertChildren(first);
                m_markdown += QStringLiteral("\n```");
            } else {
                convertChildren(node);
            }
            // Must balance the increment above, or the rest of the page would keep its raw white
            // space.
            --m_preformatted;
            return;
        }
        const bool block = separatedBlocks().contains(tag);
        if (block) {
            endLine();
        }
        if (tag == u"td" || tag == u"th") {
            // Cells of a row are parted by one space: cells a and b read "a b".
            if (!m_markdown.isEmpty() && !m_markdown.back().isSpace()) {
                m_markdown += u' ';
            }
        }
        convertChildren(node);
        if (block) {
            endLine();
        }
    }

    PageMarkdownStyle m_style;
    QString m_markdown;
    bool m_spaced = false;
    // A depth rather than a flag, so leaving an inner pre does not end the outer one.
    int m_preformatted = 0;
};

} // namespace

QString readableText(const HtmlNode& node)
{
    QString text;
    appendReadable(node, text);
    return trimmingLeadingAndTrailingSpaces(text);
}

// The removals change the caller's tree for good, so text read from it afterwards lacks these
// elements too.
QString pageMarkdown(HtmlTree& tree, PageMarkdownStyle style)
{
    tree.remove(QStringLiteral("footer"));
    tree.remove(QStringLiteral("nav"));
    tree.remove(QStringLiteral("aside"));
    const HtmlNode* body = tree.body();
    if (!body) {
        return QStringLiteral("Document Not Initialized");
    }
    return PageMarkdownWriter(style).write(*body);
}

} // namespace corvane
