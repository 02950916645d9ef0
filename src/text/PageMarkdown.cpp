#include "foundation/DebugLog.h"
#include "foundation/Regex.h"
#include "text/GumboTree.h"
#include "text/HtmlEscape.h"
#include "text/HtmlToMarkdown.h"

#include <set>

namespace corvane {

namespace page_markdown_detail {

using namespace html_detail;

const Regex& furnitureClasses()
{
    static const Regex pattern = *Regex::compile(QStringLiteral(
        "(?i)-ad-|ai2html|banner|breadcrumbs|combx|comment|community|cover-wrap|disqus|extra|footer|gdpr|legends|menu|"
        "related|remark|replies|rss|shoutbox|sidebar|skyscraper|social|sponsor|supplemental|ad-break|agegate|"
        "pagination|pager|popup|yom-remote|nav|widget"));
    return pattern;
}

bool isRemovedKind(const GumboNode* node)
{
    if (node->type != GUMBO_NODE_ELEMENT) {
        return false;
    }
    const GumboTag tag = node->v.element.tag;
    return tag == GUMBO_TAG_FOOTER || tag == GUMBO_TAG_NAV || tag == GUMBO_TAG_ASIDE;
}

bool isNeverText(const GumboNode* node)
{
    return holdsData(node) || (node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == GUMBO_TAG_NOSCRIPT);
}

void plainText(const GumboNode* node, QString& out)
{
    if (isTextNode(node)) {
        out += QString::fromUtf8(node->v.text.text) + u' ';
        return;
    }
    if (node->type != GUMBO_NODE_ELEMENT || isRemovedKind(node) || isNeverText(node)) {
        return;
    }
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        plainText(static_cast<const GumboNode*>(children.data[i]), out);
    }
}

const GumboNode* firstChild(const GumboNode* node)
{
    const GumboVector& children = node->v.element.children;
    return children.length > 0 ? static_cast<const GumboNode*>(children.data[0]) : nullptr;
}

class PageWalker
{
public:
    explicit PageWalker(bool dropFurniture)
        : m_dropFurniture(dropFurniture)
    { }

    QString markdown;

    void convertChildren(const GumboNode* node)
    {
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            convert(static_cast<const GumboNode*>(children.data[i]));
        }
    }

    void convert(const GumboNode* node)
    {
        if (isTextNode(node)) {
            // Written as the HTML serialiser writes text: runs of blanks collapsed outside
            // preformatted blocks, markup characters as entities.
            QString text = QString::fromUtf8(node->v.text.text);
            if (m_preformatted == 0) {
                text = collapsedBlanks(text);
            }
            if (text != u" " && !text.isEmpty()) {
                markdown += htmlEscaped(text, false);
            }
            return;
        }
        if (node->type != GUMBO_NODE_ELEMENT || isRemovedKind(node) || isNeverText(node)) {
            return;
        }
        if (m_dropFurniture) {
            const QString classes = attribute(node, "class");
            if (!classes.isEmpty() && furnitureClasses().contains(classes)) {
                print("Skipping class ", classes);
                return;
            }
        }
        const QString name = tagName(node);
        if (name.startsWith(u'h') && name != u"header") {
            if (name.size() > 1 && name.back().isDigit()) {
                markdown += QString(name.back().digitValue(), u'#') + u' ';
                convertChildren(node);
                markdown += QStringLiteral("\n\n");
            }
            return;
        }
        if (name == u"a") {
            markdown += u'[';
            convertChildren(node);
            markdown += u"](" + attribute(node, "href") + u')';
        } else if (name == u"strong") {
            wrap(node, QStringLiteral("**"));
        } else if (name == u"em") {
            wrap(node, QStringLiteral("*"));
        } else if (name == u"code") {
            wrap(node, QStringLiteral("`"));
        } else if (name == u"pre" && firstChild(node) && tagName(firstChild(node)) == u"code") {
            const GumboNode* code = firstChild(node);
            paragraphBreak(QStringLiteral("\n\n"));
            markdown += QStringLiteral("```") + language(attribute(code, "class")) + u'\n';
            ++m_preformatted;
            convertChildren(code);
            --m_preformatted;
            markdown += QStringLiteral("\n```");
        } else if (name == u"p") {
            paragraphBreak(QStringLiteral("\n\n"));
            convertChildren(node);
        } else if (name == u"br") {
            paragraphBreak(QStringLiteral("\n"));
        } else {
            convertChildren(node);
        }
    }

private:
    void wrap(const GumboNode* node, const QString& marker)
    {
        markdown += marker;
        convertChildren(node);
        markdown += marker;
    }

    // The first paragraph or line break of a page opens the text rather than separating it.
    void paragraphBreak(const QString& separator)
    {
        if (!m_hasSpacedParagraph) {
            m_hasSpacedParagraph = true;
            return;
        }
        markdown += separator;
    }

    static QString language(const QString& classes)
    {
        static const Regex pattern = *Regex::compile(QStringLiteral("lang.*-(\\w+)"));
        const std::optional<RegexMatch> match = pattern.search(classes);
        if (!match) {
            return {};
        }
        const QString found = match->captured(0);
        return found.mid(found.lastIndexOf(u'-') + 1);
    }

    static QString collapsedBlanks(const QString& text)
    {
        QString out;
        bool inBlank = false;
        for (QChar c : text) {
            const bool blank = c == u' ' || c == u'\n' || c == u'\t' || c == u'\r' || c == u'\f';
            if (blank) {
                if (!inBlank) {
                    out += u' ';
                }
            } else {
                out += c;
            }
            inBlank = blank;
        }
        return out;
    }

    bool m_dropFurniture;
    bool m_hasSpacedParagraph = false;
    int m_preformatted = 0;
};

} // namespace page_markdown_detail

using page_markdown_detail::PageWalker;

struct PageMarkdownConverter::Document
{
    explicit Document(const QString& html)
        : tree(html)
    { }
    html_detail::GumboDocument tree;
};

PageMarkdownConverter::PageMarkdownConverter(QString rawHTML, Furniture furniture)
    : m_rawHTML(std::move(rawHTML))
    , m_furniture(furniture)
{ }

PageMarkdownConverter::~PageMarkdownConverter() = default;

Result<void> PageMarkdownConverter::parse()
{
    m_document = std::make_unique<Document>(m_rawHTML);
    QString text;
    page_markdown_detail::plainText(m_document->tree.body(), text);
    m_rawText = text.simplified();
    return {};
}

Result<QString> PageMarkdownConverter::asMarkdown()
{
    if (!m_document) {
        return Failure(AppError(htmlConversionErrorDomain, int(HtmlConversionError::documentNotInitialized),
            QStringLiteral("The document was not properly initialized")));
    }
    const GumboNode* body = m_document->tree.body();
    if (body->type != GUMBO_NODE_ELEMENT || body->v.element.tag != GUMBO_TAG_BODY) {
        return Failure(AppError(htmlConversionErrorDomain, int(HtmlConversionError::bodyNotPresent),
            QStringLiteral("The document body was not available")));
    }
    PageWalker walker(m_furniture == Furniture::dropped);
    walker.convertChildren(body);
    return walker.markdown;
}

QString readablePageMarkdown(const QString& html)
{
    PageMarkdownConverter converter(html);
    Result<void> parsed = converter.parse();
    Result<QString> markdown = parsed ? converter.asMarkdown() : Result<QString>(Failure(parsed.error()));
    if (!markdown) {
        print("Error parsing HTML: ", markdown.error().message());
        return {};
    }
    print("markdown** length", markdown->size());
    return *markdown;
}

} // namespace corvane
