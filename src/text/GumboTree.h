#pragma once

// The parsed HTML tree shared by the text conversions; only sources of this library include it
// (gumbo is private to it).

#include <QByteArray>
#include <QString>

#include <gumbo.h>

namespace corvane {

namespace html_detail {

struct GumboDocument
{
    explicit GumboDocument(const QString& html)
        : utf8(html.toUtf8())
        , output(gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), static_cast<size_t>(utf8.size())))
    { }
    ~GumboDocument() { gumbo_destroy_output(&kGumboDefaultOptions, output); }
    GumboDocument(const GumboDocument&) = delete;
    GumboDocument& operator=(const GumboDocument&) = delete;

    const GumboNode* body() const
    {
        const GumboNode* root = output->root;
        const GumboVector& children = root->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(children.data[i]);
            if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_BODY) {
                return child;
            }
        }
        return root;
    }

    QByteArray utf8;
    GumboOutput* output;
};

inline QString tagName(const GumboNode* node)
{
    if (node->type != GUMBO_NODE_ELEMENT) {
        return {};
    }
    const GumboElement& element = node->v.element;
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    }
    GumboStringPiece original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    return QString::fromUtf8(original.data, static_cast<qsizetype>(original.length)).toLower();
}

inline QString attribute(const GumboNode* node, const char* name)
{
    if (node->type != GUMBO_NODE_ELEMENT) {
        return {};
    }
    const GumboAttribute* attr = gumbo_get_attribute(&node->v.element.attributes, name);
    return attr ? QString::fromUtf8(attr->value) : QString();
}

inline bool holdsData(const GumboNode* node)
{
    if (node->type != GUMBO_NODE_ELEMENT) {
        return false;
    }
    const GumboTag tag = node->v.element.tag;
    return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_TEMPLATE;
}

inline bool isTextNode(const GumboNode* node)
{
    return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA;
}

inline QString textContent(const GumboNode* node)
{
    if (isTextNode(node)) {
        return QString::fromUtf8(node->v.text.text);
    }
    if (node->type != GUMBO_NODE_ELEMENT || holdsData(node)) {
        return {};
    }
    QString text;
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        text += textContent(static_cast<const GumboNode*>(children.data[i]));
    }
    return text;
}

} // namespace html_detail

} // namespace corvane
