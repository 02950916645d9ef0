#include "text/HtmlQueryDocument.h"

#include "text/GumboTree.h"

namespace corvane {

namespace html_query_detail {

using namespace html_detail;

struct Compound
{
    QString tag;
    QStringList classes;
};

std::optional<QList<Compound>> parseSelector(const QString& selector)
{
    QList<Compound> steps;
    for (const QString& part : selector.split(u' ', Qt::SkipEmptyParts)) {
        QStringList pieces = part.split(u'.');
        Compound step;
        step.tag = pieces.takeFirst().toLower();
        for (const QString& piece : pieces) {
            if (piece.isEmpty()) {
                return std::nullopt;
            }
            step.classes.append(piece);
        }
        if (step.tag.isEmpty() && step.classes.isEmpty()) {
            return std::nullopt;
        }
        steps.append(step);
    }
    if (steps.isEmpty()) {
        return std::nullopt;
    }
    return steps;
}

bool matches(const GumboNode* node, const Compound& step)
{
    if (node->type != GUMBO_NODE_ELEMENT) {
        return false;
    }
    if (!step.tag.isEmpty() && tagName(node) != step.tag) {
        return false;
    }
    if (!step.classes.isEmpty()) {
        const QStringList classes = attribute(node, "class").split(u' ', Qt::SkipEmptyParts);
        for (const QString& wanted : step.classes) {
            if (!classes.contains(wanted)) {
                return false;
            }
        }
    }
    return true;
}

// An element matches "A B" when it matches B and some ancestor below the scope matches A.
bool ancestorsMatch(const GumboNode* node, const QList<Compound>& steps, qsizetype index, const GumboNode* scope)
{
    if (index < 0) {
        return true;
    }
    for (const GumboNode* up = node->parent; up && up != scope; up = up->parent) {
        if (matches(up, steps[index]) && ancestorsMatch(up, steps, index - 1, scope)) {
            return true;
        }
    }
    return false;
}

void collect(
    const GumboNode* node, const QList<Compound>& steps, const GumboNode* scope, QList<HtmlQueryDocument::Element>& out)
{
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) {
        return;
    }
    const GumboVector& children
        = node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (matches(child, steps.back()) && ancestorsMatch(child, steps, steps.size() - 2, scope)) {
            out.append(HtmlQueryDocument::Element { child });
        }
        collect(child, steps, scope, out);
    }
}

} // namespace html_query_detail

struct HtmlQueryDocument::Tree
{
    explicit Tree(const QString& html)
        : document(html)
    { }
    html_detail::GumboDocument document;
};

HtmlQueryDocument::HtmlQueryDocument(const QString& html)
    : m_tree(std::make_unique<Tree>(html))
{ }

HtmlQueryDocument::~HtmlQueryDocument() = default;

HtmlQueryDocument::Element HtmlQueryDocument::root() const
{
    return Element { m_tree->document.output->document };
}

QList<HtmlQueryDocument::Element> HtmlQueryDocument::select(const QString& selector, Element scope) const
{
    QList<Element> found;
    const std::optional<QList<html_query_detail::Compound>> steps = html_query_detail::parseSelector(selector);
    if (!steps || !scope.node) {
        return found;
    }
    const auto* node = static_cast<const GumboNode*>(scope.node);
    html_query_detail::collect(node, *steps, node, found);
    return found;
}

QString HtmlQueryDocument::text(Element element) const
{
    return element.node ? html_detail::textContent(static_cast<const GumboNode*>(element.node)).simplified()
                        : QString();
}

QString HtmlQueryDocument::attribute(Element element, const char* name) const
{
    return element.node ? html_detail::attribute(static_cast<const GumboNode*>(element.node), name) : QString();
}

} // namespace corvane
