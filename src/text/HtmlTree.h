#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace corvane {

/// One node of a parsed HTML page: an element (lower-case tag name, attributes in document order)
/// or a text node (tag "#text", its text with character entities decoded). Comments and doctypes
/// are not kept.
struct HtmlNode
{
    QString tag;
    QList<std::pair<QString, QString>> attributes;
    QString text;
    HtmlNode* parent = nullptr;
    std::vector<std::unique_ptr<HtmlNode>> children;

    bool isText() const { return tag == u"#text"; }
    bool isElement() const { return !isText(); }
    bool hasAttribute(const QString& name) const;
    /// The value of the attribute (names compare case-insensitively); "" when absent.
    QString attribute(const QString& name) const;
    /// The text of the node and everything below it, joined without separators; the contents of
    /// scripts, styles and templates are left out.
    QString textContent() const;
    /// Detaches this node from its parent and destroys it (with everything below it).
    void remove();
};

/// A page parsed into a tree that callers may prune. Parsing never fails: broken markup is
/// repaired the way browsers repair it, so every page has a head and a body. A page nested deeper
/// than any real page (a hostile one) becomes a body holding its text without markup.
class HtmlTree
{
public:
    static HtmlTree parse(const QString& html);

    HtmlNode& root() { return *m_root; }
    const HtmlNode& root() const { return *m_root; }
    /// The body element; null for a frameset page, which has none.
    HtmlNode* body() const;
    /// The text of the first "title" element, white space runs collapsed and trimmed; "" without.
    QString title() const;

    /// The elements matching a selector list, in document order. Each selector of the comma-separated
    /// list is one compound selector: an optional tag name or "*", then any of ".class", "#id",
    /// "[name]", "[name=value]" (quoted or not) and "[name~=pattern]" (the value contains a match of
    /// the regular expression). Combinators are not understood: such a selector matches nothing.
    QList<HtmlNode*> select(const QString& selectors) const;
    /// Removes every element `select` finds (with its contents); returns how many.
    int remove(const QString& selectors);

private:
    std::unique_ptr<HtmlNode> m_root;
};

/// Runs of white space (spaces, tabs, line breaks, form feeds) as one space.
QString collapsedWhiteSpace(const QString& text);

} // namespace corvane
