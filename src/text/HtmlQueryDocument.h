#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace corvane {

/// A parsed HTML page that answers simple CSS selections: compound selectors of a tag name and
/// classes ("h2", ".result__snippet", "a.result__a"), joined by the descendant combinator
/// ("h2 a"). That is all a results page needs; other selectors select nothing.
///
/// Elements are handles into the document and are valid while it lives. Any thread; one document
/// per thread.
class HtmlQueryDocument
{
public:
    /// Parses like a browser: malformed markup is repaired, html/head/body are supplied.
    explicit HtmlQueryDocument(const QString& html);
    ~HtmlQueryDocument();
    HtmlQueryDocument(const HtmlQueryDocument&) = delete;
    HtmlQueryDocument& operator=(const HtmlQueryDocument&) = delete;

    struct Element
    {
        const void* node = nullptr;
        bool operator==(const Element&) const = default;
    };

    /// The whole document.
    Element root() const;
    /// The matching elements inside `scope` (not `scope` itself), in document order.
    QList<Element> select(const QString& selector, Element scope) const;
    QList<Element> select(const QString& selector) const { return select(selector, root()); }
    /// The element's text with blanks collapsed and trimmed (scripts and styles left out).
    QString text(Element element) const;
    /// An attribute's value exactly as written; empty when absent.
    QString attribute(Element element, const char* name) const;

private:
    struct Tree;
    std::unique_ptr<Tree> m_tree;
};

} // namespace corvane
