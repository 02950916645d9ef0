/*
 * Builds an owned node tree from HTML and answers simple selector queries on it. HtmlTree::parse
 * first estimates the nesting depth: a normal page goes through Gumbo, whose output is copied and
 * then freed, while one nested too deep becomes a small fixed tree with a single text node. Both
 * ways leave the same outline, an html node under a "#document" root, which body() relies on.
 * Selectors are split at commas, parsed into Compound values and tested against the nodes in
 * document order, and HtmlTree::remove walks that result backwards. Parents own their children;
 * the link back to the parent is a plain pointer.
 */
#include "text/HtmlTree.h"

#include "foundation/Regex.h"

#include <gumbo.h>

#include <QSet>

#include <algorithm>
#include <optional>

namespace corvane {

namespace {

// Gumbo names only the tags it knows. For others, such as custom elements, the name is cut out of
// the source text, which is why the parsed buffer must outlive this call. Lower case lets
// selectors compare tags directly.
QString elementName(const GumboElement& element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
    }
    // A copy, because the next call narrows the piece from the whole tag to its name in place.
    GumboStringPiece original = element.original_tag;
    gumbo_tag_from_original_text(&original);
    return QString::fromUtf8(original.data, static_cast<qsizetype>(original.length)).toLower();
}

// Copies the children of source, not source itself, so the caller fills in the tag and attributes
// of target. The source must be an element or template node, since v.element is read unchecked.
void convert(const GumboNode* source, HtmlNode& target)
{
    const GumboVector& children = source->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        auto node = std::make_unique<HtmlNode>();
        // The address stays good because nodes live on the heap: moving the unique_ptr into the
        // children list does not move the node.
        node->parent = &target;
        switch (child->type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement& element = child->v.element;
            node->tag = elementName(element);
            for (unsigned a = 0; a < element.attributes.length; ++a) {
                const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[a]);
                node->attributes.append(
                    { QString::fromUtf8(attribute->name).toLower(), QString::fromUtf8(attribute->value) });
            }
            convert(child, *node);
            break;
        }
        case GUMBO_NODE_TEXT:
        // White space nodes are kept as text; they can be all that separates two words.
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            node->tag = QStringLiteral("#text");
            node->text = QString::fromUtf8(child->v.text.text);
            break;
        default:
            // Continues the for loop, so comments and other node kinds are dropped before they
            // reach the tree.
            continue;
        }
        target.children.push_back(std::move(node));
    }
}

// One bracketed condition of a selector. Equals uses value and Matches uses pattern; Present needs
// neither.
struct AttributeTest
{
    enum class Kind
    {
        Present,
        Equals,
        Matches,
    };
    QString name;
    Kind kind = Kind::Present;
    QString value;
    std::optional<Regex> pattern;
};

// One selector without combinators; every part given must hold for a node. "div.note[lang=en]"
// becomes tag "div", class "note" and one Equals test. An empty tag stands for any element, and
// valid set to false makes it match nothing.
struct Compound
{
    QString tag;
    QStringList classes;
    QString id;
    QList<AttributeTest> attributes;
    bool valid = true;
};

// The colon counts as a name character, so a prefixed tag such as "o:p" is read whole.
bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

QString unquoted(QString value)
{
    value = value.trimmed();
    // The size check keeps a lone quote, which is both first and last character, from being taken
    // for a pair.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

Compound parseCompound(const QString& text)
{
    Compound compound;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Advances the shared position i and returns an empty name, without moving, when no name
    // character follows. An empty tag is fine, but an empty class or id makes the selector
    // invalid.
    auto readName = [&]() -> QString {
        const qsizetype start = i;
        while (i < n && isNameCharacter(text[i])) {
            ++i;
        }
        return text.mid(start, i - start);
    };
    if (i < n && text[i] == u'*') {
        ++i;
    } else {
        compound.tag = readName().toLower();
    }
    while (i < n && compound.valid) {
        // Consumes the marker character at once, so each round moves forward and the loop ends.
        const QChar c = text[i++];
        if (c == u'.') {
            const QString name = readName();
            compound.valid = !name.isEmpty();
            compound.classes.append(name);
        } else if (c == u'#') {
            compound.id = readName();
            compound.valid = !compound.id.isEmpty();
        } else if (c == u'[') {
            const qsizetype close = text.indexOf(u']', i);
            if (close < 0) {
                compound.valid = false;
                break;
            }
            const QString inside = text.mid(i, close - i);
            i = close + 1;
            AttributeTest test;
            // Must be tried before the plain "=", which it contains: "[href~=x]" would otherwise
            // become an Equals test on an attribute called "href~". The value is a regular
            // expression searched for in the attribute.
            if (const qsizetype at = inside.indexOf(QStringLiteral("~=")); at >= 0) {
                test.name = inside.left(at).trimmed().toLower();
                test.kind = AttributeTest::Kind::Matches;
                Result<Regex> compiled = Regex::compile(unquoted(inside.mid(at + 2)));
                compound.valid = compiled.ok();
                if (compiled.ok()) {
                    test.pattern = std::move(*compiled);
                }
            } else if (const qsizetype eq = inside.indexOf(u'='); eq >= 0) {
                test.name = inside.left(eq).trimmed().toLower();
                test.kind = AttributeTest::Kind::Equals;
                test.value = unquoted(inside.mid(eq + 1));
            } else {
                test.name = inside.trimmed().toLower();
            }
            // Keeps the earlier result in the condition, so a pattern that failed to compile is
            // not made valid again by a good name.
            compound.valid = compound.valid && !test.name.isEmpty();
            compound.attributes.append(std::move(test));
        } else {
            // A combinator or a pseudo-class: not understood, so the selector matches nothing
            // rather than something wider than was asked for.
            compound.valid = false;
        }
    }
    return compound;
}

// Validity is tested first, since the attribute tests below count on a fully parsed compound. Tags
// were lowered on both sides; classes and ids compare by exact case.
bool matches(const Compound& compound, const HtmlNode& node)
{
    if (!compound.valid || !node.isElement() || (!compound.tag.isEmpty() && compound.tag != node.tag)) {
        return false;
    }
    if (!compound.classes.isEmpty()) {
        const QStringList classes = node.attribute(QStringLiteral("class")).split(u' ', Qt::SkipEmptyParts);
        for (const QString& wanted : compound.classes) {
            if (!classes.contains(wanted)) {
                return false;
            }
        }
    }
    if (!compound.id.isEmpty() && node.attribute(QStringLiteral("id")) != compound.id) {
        return false;
    }
    for (const AttributeTest& test : compound.attributes) {
        // attribute() gives the same empty text for a missing and for an empty attribute, so
        // presence needs its own test. Without it, an Equals test with an empty value would match
        // elements that lack the attribute.
        if (!node.hasAttribute(test.name)) {
            return false;
        }
        const QString value = node.attribute(test.name);
        if (test.kind == AttributeTest::Kind::Equals && value != test.value) {
            return false;
        }
        // The pattern is set here: a Matches test without one comes only from a compound marked
        // invalid, which has already returned.
        if (test.kind == AttributeTest::Kind::Matches && !test.pattern->contains(value)) {
            return false;
        }
    }
    return true;
}

// Commas inside brackets do not split: "a[title=x,y], p" gives "a[title=x,y]" and "p".
QStringList splitSelectors(const QString& selectors)
{
    QStringList parts;
    QString current;
    int depth = 0;
    for (const QChar c : selectors) {
        if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            --depth;
        }
        if (c == u',' && depth == 0) {
            parts.append(current.trimmed());
            current.clear();
        } else {
            current += c;
        }
    }
    parts.append(current.trimmed());
    // An empty part would parse to a compound without conditions, which matches every element.
    parts.removeAll(QString());
    return parts;
}

// Appends a node before its descendants, the order HtmlTree::remove depends on. The starting node
// itself is not tested.
void collect(HtmlNode& node, const QList<Compound>& compounds, QList<HtmlNode*>& found)
{
    for (const auto& child : node.children) {
        for (const Compound& compound : compounds) {
            if (matches(compound, *child)) {
                found.append(child.get());
                // One match is enough; going on would list a node twice when two selectors fit it,
                // and HtmlTree::remove would then use a pointer already deleted.
                break;
            }
        }
        collect(*child, compounds, found);
    }
}

// Depth first, so the result is the first such element in document order. The tag is compared as
// is and has to be given in lower case.
HtmlNode* findElement(const HtmlNode& node, const QString& tag)
{
    for (const auto& child : node.children) {
        if (child->tag == tag) {
            return child.get();
        }
        if (HtmlNode* below = findElement(*child, tag)) {
            return below;
        }
    }
    return nullptr;
}

bool treeHoldsData(const HtmlNode& node)
{
    return node.tag == u"script" || node.tag == u"style" || node.tag == u"template";
}

// Joins text nodes with no separator and keeps their white space. Called on a script, style or
// template node itself, it adds nothing.
void appendText(const HtmlNode& node, QString& out)
{
    if (node.isText()) {
        out += node.text;
        return;
    }
    if (treeHoldsData(node)) {
        return;
    }
    for (const auto& child : node.children) {
        appendText(*child, out);
    }
}

// The HTML parser needs time and memory that grow with the square of the nesting depth (twenty
// thousand nested elements, 100 KB of markup, take gigabytes), so a page nested deeper than any real
// page is read as text instead. The depth is estimated from the markup: elements that are void or
// usually left unclosed do not count.
constexpr int maxNestingDepth = 1500;

// One pass over the markup before any parsing. The limit also bounds the recursion of convert,
// collect, findElement and appendText, which go one call deeper per tree level, so raising it
// costs stack as well.
bool nestsTooDeep(const QString& html)
{
    static const QSet<QString> uncounted = [] {
        QSet<QString> set;
        for (const char* tag : { "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
                 "track", "wbr", "p", "li", "dt", "dd", "option", "optgroup", "tr", "td", "th", "tbody", "thead",
                 "tfoot", "colgroup", "rb", "rt", "rp", "param", "keygen" }) {
            set.insert(QString::fromLatin1(tag));
        }
        return set;
    }();
    int depth = 0;
    const qsizetype n = html.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (html[i] != u'<') {
            continue;
        }
        const QChar next = html[i + 1];
        if (next == u'/') {
            // Held at zero, so stray closing tags cannot offset elements opened later.
            depth = std::max(0, depth - 1);
            continue;
        }
        // Passes over comments, the doctype and a bare "<" in text.
        if (!next.isLetter()) {
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && (html[end].isLetterOrNumber() || html[end] == u'-')) {
            ++end;
        }
        const QString name = html.mid(i + 1, end - i - 1).toLower();
        const qsizetype close = html.indexOf(u'>', end);
        // With no ">" left, no further tag can be completed.
        if (close < 0) {
            break;
        }
        // The order of the conditions matters: depth rises only for a counted tag that is not
        // self-closed. Depth 1500 still passes; 1501 returns true.
        if (!uncounted.contains(name) && html[close - 1] != u'/' && ++depth > maxNestingDepth) {
            return true;
        }
        // Jumps to the end of the tag, so the name and attributes are not scanned again.
        i = close;
    }
    return false;
}

QString withoutMarkup(const QString& html)
{
    QString text;
    text.reserve(html.size());
    bool inTag = false;
    for (const QChar c : html) {
        if (c == u'<') {
            inTag = true;
            // The space keeps words on either side of a tag apart.
            text += u' ';
        } else if (c == u'>') {
            inTag = false;
        } else if (!inTag) {
            text += c;
        }
    }
    return text;
}

} // namespace

bool HtmlNode::hasAttribute(const QString& name) const
{
    for (const auto& [key, value] : attributes) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// The first attribute of that name wins, whatever its case. A missing one gives an empty text, so
// use hasAttribute to tell it from an empty value.
QString HtmlNode::attribute(const QString& name) const
{
    for (const auto& [key, value] : attributes) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

QString HtmlNode::textContent() const
{
    QString text;
    appendText(*this, text);
    return text;
}

// Destroys this node and everything below it, because the parent's list owns it; no pointer to any
// of them may be used afterwards. A node without a parent, such as the root, is left alone.
void HtmlNode::remove()
{
    if (!parent) {
        return;
    }
    auto& siblings = parent->children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            siblings.erase(it);
            // Must leave at once: the erase has deleted this object and invalidated the iterator.
            return;
        }
    }
}

HtmlTree HtmlTree::parse(const QString& html)
{
    if (nestsTooDeep(html)) {
        HtmlTree tree;
        tree.m_root = std::make_unique<HtmlNode>();
        tree.m_root->tag = QStringLiteral("#document");
        auto element = [](const char* tag, HtmlNode* parent) {
            auto node = std::make_unique<HtmlNode>();
            node->tag = QString::fromLatin1(tag);
            node->parent = parent;
            // Taken before the move; the pointer stays good because only ownership passes to the
            // parent.
            HtmlNode* raw = node.get();
            parent->children.push_back(std::move(node));
            return raw;
        };
        HtmlNode* root = element("html", tree.m_root.get());
        element("head", root);
        HtmlNode* body = element("body", root);
        HtmlNode* text = element("#text", body);
        text->text = withoutMarkup(html);
        return tree;
    }
    // Needs to live until the tree is copied: Gumbo's original_tag pieces point into this buffer.
    const QByteArray utf8 = html.toUtf8();
    GumboOutput* output
        = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), static_cast<size_t>(utf8.size()));
    HtmlTree tree;
    tree.m_root = std::make_unique<HtmlNode>();
    tree.m_root->tag = QStringLiteral("#document");
    auto html_ = std::make_unique<HtmlNode>();
    html_->tag = QStringLiteral("html");
    html_->parent = tree.m_root.get();
    const GumboElement& rootElement = output->root->v.element;
    // The attributes of the html element are copied here because convert fills in only the
    // children of its target.
    for (unsigned a = 0; a < rootElement.attributes.length; ++a) {
        const auto* attribute = static_cast<const GumboAttribute*>(rootElement.attributes.data[a]);
        html_->attributes.append({ QString::fromUtf8(attribute->name).toLower(), QString::fromUtf8(attribute->value) });
    }
    convert(output->root, *html_);
    tree.m_root->children.push_back(std::move(html_));
    // Can go only after convert, which has copied every string it needs into the tree.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return tree;
}

// Looks only at direct children of the html node, which must still be the first child of the root.
// Null when there is no body, as on a frameset page.
HtmlNode* HtmlTree::body() const
{
    for (const auto& child : m_root->children.front()->children) {
        if (child->tag == u"body") {
            return child.get();
        }
    }
    return nullptr;
}

QString HtmlTree::title() const
{
    const HtmlNode* title = findElement(*m_root, QStringLiteral("title"));
    return title ? collapsedWhiteSpace(title->textContent()).trimmed() : QString();
}

// The nodes stay owned by the tree, so the pointers last only until a node or one of its ancestors
// is removed. Results come in document order, each node once.
QList<HtmlNode*> HtmlTree::select(const QString& selectors) const
{
    QList<Compound> compounds;
    for (const QString& selector : splitSelectors(selectors)) {
        compounds.append(parseCompound(selector));
    }
    QList<HtmlNode*> found;
    collect(*m_root, compounds, found);
    return found;
}

int HtmlTree::remove(const QString& selectors)
{
    const QList<HtmlNode*> found = select(selectors);
    // A match inside another match goes with its ancestor; removing it first keeps every pointer
    // valid until its own turn, because descendants come after ancestors in document order.
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        (*it)->remove();
    }
    // Nested matches count as well: a matching p inside a matching div gives 2, the p being
    // removed first.
    return int(found.size());
}

// Collapses only the five white space characters listed, so a non-breaking space stays. The ends
// are not trimmed: "  a \n b " becomes " a b ".
QString collapsedWhiteSpace(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool inSpace = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f') {
            if (!inSpace) {
                out += u' ';
            }
            inSpace = true;
        } else {
            out += c;
            inSpace = false;
        }
    }
    return out;
}

} // namespace corvane
