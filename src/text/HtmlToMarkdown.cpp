#include "text/HtmlToMarkdown.h"

#include "foundation/DebugLog.h"
#include "text/HtmlEscape.h"
#include "text/HtmlTree.h"
#include "text/RichTextFormats.h"

#include "text/GumboTree.h"

#include <memory>

namespace corvane {

namespace html_detail {

// A text node as the serialiser writes it: the markup characters as entities, and a non-breaking
// space as "&nbsp;", which the conversion then turns into a plain space.
QString textNodeMarkdown(const QString& text)
{
    QString out = htmlEscaped(text, false);
    out.replace(QChar(0xA0), u' ');
    return out;
}

QStringList declarations(const QString& style)
{
    QStringList pieces;
    for (const QString& piece : style.split(u';', Qt::SkipEmptyParts)) {
        pieces.append(trimmingLeadingAndTrailingSpaces(piece));
    }
    return pieces;
}

QString declarationValue(const QString& declaration)
{
    const QStringList parts = declaration.split(u':', Qt::SkipEmptyParts);
    return parts.size() >= 2 ? parts[1] : QString();
}

int headingLevel(const QString& name, int position)
{
    if (name.size() <= position || !name[position].isDigit()) {
        return 0;
    }
    return name[position].digitValue();
}

QString markersOf(const QStringList& entries)
{
    QString markers;
    for (const QString& entry : entries) {
        if (entry == u"i") {
            markers += u'*';
        } else if (entry == u"b") {
            markers += u"**";
        }
    }
    return markers;
}

class MarkdownWalker
{
public:
    MarkdownWalker(CaptureFormat& capture, const GumboNode* unwrapped)
        : m_capture(capture)
        , m_unwrapped(unwrapped)
    { }

    QString build(const GumboNode* element, const QString& inheritedStyle)
    {
        QString markdown;
        QString fontSize = inheritedStyle;
        const GumboVector& children = element->v.element.children;
        const bool data = holdsData(element);
        for (unsigned index = 0; index < children.length; ++index) {
            const auto* node = static_cast<const GumboNode*>(children.data[index]);
            if (isTextNode(node)) {
                if (!data) {
                    markdown += textNodeMarkdown(QString::fromUtf8(node->v.text.text));
                }
                continue;
            }
            if (node->type != GUMBO_NODE_ELEMENT) {
                continue;
            }
            const QString tag = tagName(node);
            if (tag == u"br") {
                markdown += u'\n';
                continue;
            }
            if (tag == u"p") {
                markdown += u'\n';
            }
            // The wrapper stands in for a span without style.
            const bool unwrapped = node == m_unwrapped;
            const QString style = unwrapped ? QString() : attribute(node, "style");
            if (fontSize.isEmpty()) {
                fontSize = getFontSize(style);
                static const QStringList relative { QStringLiteral("medium"), QStringLiteral("small"),
                    QStringLiteral("large"), QStringLiteral("smaller"), QStringLiteral("larger") };
                if (!relative.contains(fontSize)) {
                    m_capture.currentFontSize = fontSize;
                }
            }
            markdown += unwrapped ? build(node, fontSize) : element_(node, tag, style, fontSize);
        }
        return markdown;
    }

private:
    QString element_(const GumboNode* node, const QString& tag, const QString& style, const QString& fontSize)
    {
        const QString text = textContent(node);
        QString heading = attribute(node, "data-ccp-parastyle");
        if (heading.isEmpty()) {
            heading = attribute(node, "data-ccp-charstyle");
        }
        const bool wordHeading = checkWordHeading(heading);
        const bool hasChildren = node->v.element.children.length > 0;
        if (hasChildren) {
            if (tag.startsWith(u'h')) {
                return u'\n' + QString(headingLevel(tag, 1), u'#') + u' ' + text + u'\n';
            }
            if (wordHeading) {
                return QString(headingLevel(heading, 8), u'#') + u' ' + text + u'\n';
            }
            if (tag == u"a") {
                return u'[' + build(node, fontSize) + u"](" + attribute(node, "href") + u')';
            }
            if (tag == u"b" || tag == u"strong") {
                return u"**" + trimmingLeadingAndTrailingSpaces(build(node, fontSize)) + u"**";
            }
            if (tag == u"i") {
                return u'*' + build(node, fontSize) + u'*';
            }
            if (tag == u"ul" || tag == u"ol") {
                QString list;
                int position = 0;
                const GumboVector& children = node->v.element.children;
                for (unsigned i = 0; i < children.length; ++i) {
                    const auto* child = static_cast<const GumboNode*>(children.data[i]);
                    if (child->type != GUMBO_NODE_ELEMENT) {
                        continue;
                    }
                    if (position++ == 0) {
                        list += u'\n';
                    }
                    list += (tag == u"ol" ? QString::number(position) + u". " : QStringLiteral("- "))
                        + build(child, fontSize) + u'\n';
                }
                return list;
            }
            if (!style.isEmpty()) {
                const QString kept = extractAttr(style);
                const QString markers = markersOf(checkStyle(kept));
                return markers + build(node, kept) + markers;
            }
            return build(node, fontSize);
        }
        if (tag.startsWith(u'h')) {
            return QString(headingLevel(tag, 1), u'#') + u' ' + text + u'\n';
        }
        if (wordHeading) {
            return u'\n' + QString(headingLevel(heading, 8), u'#') + u' ' + text + u'\n';
        }
        if (tag == u"a") {
            return u"[](" + attribute(node, "href") + u')';
        }
        if (tag == u"b" || tag == u"strong") {
            return QStringLiteral("****");
        }
        if (tag == u"i") {
            return QStringLiteral("**");
        }
        if (tag == u"ul" || tag == u"ol") {
            return {};
        }
        const QString markers = markersOf(checkStyle(extractAttr(style)));
        return markers + text + markers;
    }

    CaptureFormat& m_capture;
    const GumboNode* m_unwrapped;
};

const GumboNode* firstChildElement(const GumboNode* node)
{
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type == GUMBO_NODE_ELEMENT) {
            return child;
        }
    }
    return nullptr;
}

} // namespace html_detail

QString getFontSize(const QString& style)
{
    QString size;
    for (const QString& piece : html_detail::declarations(style)) {
        if (piece.startsWith(u"font-size")) {
            const QStringList parts = piece.split(u':', Qt::SkipEmptyParts);
            if (parts.size() >= 2) {
                size = trimmingLeadingAndTrailingSpaces(parts[1]);
            }
        }
    }
    return size;
}

QString extractAttr(const QString& style)
{
    QString kept;
    for (const QString& piece : html_detail::declarations(style)) {
        const bool isStyle = piece.startsWith(u"font-style");
        const bool isWeight = piece.startsWith(u"font-weight");
        if (!isStyle && !isWeight && !piece.startsWith(u"font-size")) {
            continue;
        }
        if ((isStyle || isWeight) && html_detail::declarationValue(piece).contains(u"normal")) {
            continue;
        }
        kept += piece + u';';
    }
    return kept;
}

QStringList checkStyle(const QString& style)
{
    QStringList entries { QString() };
    for (const QString& piece : html_detail::declarations(style)) {
        if (piece.startsWith(u"font-style")) {
            if (html_detail::declarationValue(piece).contains(u"italic")) {
                entries.append(QStringLiteral("i"));
            }
        } else if (piece.startsWith(u"font-weight")) {
            QString weight = trimmingLeadingAndTrailingSpaces(html_detail::declarationValue(piece));
            if (weight.contains(u"bold")) {
                entries.append(QStringLiteral("b"));
            } else {
                weight.remove(QStringLiteral("pt"));
                weight.remove(QStringLiteral("px"));
                bool ok = false;
                const int number = weight.toInt(&ok);
                if (ok && number > 600) {
                    entries.append(QStringLiteral("b"));
                }
            }
        } else if (!piece.startsWith(u"font-size")) {
            continue;
        }
        entries.append(piece + u';');
    }
    return entries;
}

bool checkWordHeading(const QString& heading)
{
    return heading.toLower().startsWith(u"heading");
}

QString extractCoreFormatting(const QString& captured, CaptureFormat& capture)
{
    using namespace html_detail;
    if (capture.textType == PasteType::Plain) {
        return captured;
    }
    QString source = captured;
    source.remove(QStringLiteral("<meta charset=\"UTF-8\">"));
    if (capture.textType == PasteType::Rtf) {
        const GumboDocument document(attributedTextToHtml(rtfToAttributedText(source)));
        return MarkdownWalker(capture, nullptr).build(document.body(), QString());
    }
    capture.currentFontSize.clear();
    const GumboDocument document(source);
    const GumboNode* body = document.body();
    const GumboNode* first = firstChildElement(body);
    const GumboNode* wrapper = first && first->v.element.tag == GUMBO_TAG_B ? first : nullptr;
    return MarkdownWalker(capture, wrapper).build(body, QString());
}

QString htmlToReadableText(const QString& html)
{
    if (!html.contains(u"<body") && !html.contains(u"<div")) {
        return html;
    }
    const HtmlTree tree = HtmlTree::parse(html);
    return readableText(tree.body() ? *tree.body() : tree.root());
}

} // namespace corvane
