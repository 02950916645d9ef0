/*
 * Turns an HTML page into the text of its main content, plain or as Markdown. The parsed body is
 * copied into a tree of its own that the later steps may change, and the element with the best
 * score for its class, id and amount of text becomes the block to keep, or the whole body when no
 * score is high enough. Page furniture is then removed from that block, wrappers are flattened to
 * text, tags are renamed, and the result is written out. The steps depend on this order: scoring
 * and removal need the text lengths, classes and nesting that flattening gives up.
 */
#include "ingest/web/ContentExtractor.h"

#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/Regex.h"
#include "text/HtmlTree.h"

#include <QSet>

namespace corvane {

namespace {

// One node of the working copy. A piece of page text is a node tagged "text"; an element's own
// `text` stays empty until stripTags folds its children into it.
struct ExtractNode
{
    QString tag;
    QString text;
    QList<std::pair<QString, QString>> attributes;
    std::vector<std::unique_ptr<ExtractNode>> children;
    // User-perceived characters of this node's text and everything below it, counted once.
    qsizetype textLength = 0;

    QString attribute(const QString& name) const
    {
        for (const auto& [key, value] : attributes) {
            if (key == name) {
                return value;
            }
        }
        return {};
    }
    // Tells an attribute that is present but empty from a missing one; attribute() gives an empty
    // text for both.
    bool hasAttribute(const QString& name) const
    {
        for (const auto& [key, value] : attributes) {
            if (key == name) {
                return true;
            }
        }
        return false;
    }
    void setOnlyAttribute(const QString& name, const QString& value) { attributes = { { name, value } }; }
};

QSet<QString> setOf(std::initializer_list<const char*> names)
{
    QSet<QString> set;
    for (const char* name : names) {
        set.insert(QString::fromLatin1(name));
    }
    return set;
}

// These go with everything below them however much text they hold; the share of text that
// isUnwanted weighs protects only elements suspected by class, id or role.
const QSet<QString>& removalTags()
{
    static const QSet<QString> tags
        = setOf({ "script", "style", "form", "iframe", "nav", "header", "footer", "menu", "menuitem", "dialog",
            "button", "fieldset", "noframes", "select", "option", "meta", "input", "label", "textarea", "aside" });
    return tags;
}

const QSet<QString>& unwantedRoles()
{
    static const QSet<QString> roles = setOf({ "banner", "complementary", "contentinfo", "form", "navigation", "search",
        "presentation", "note", "alert", "dialog", "log", "marquee", "status", "timer", "tablist", "menuitem" });
    return roles;
}

const QSet<QString>& strippedTags()
{
    static const QSet<QString> tags = setOf({ "span", "div", "font", "center", "main", "section", "aside", "article",
        "noscript", "figure", "figcaption", "picture" });
    return tags;
}

// Tags that writeText sets apart with blank lines. "head", "item" and "list" are names given by
// convertTags, so a change of name there has to be made here too.
const QSet<QString>& blockTags()
{
    static const QSet<QString> tags
        = setOf({ "p", "div", "br", "li", "h1", "h2", "h3", "h4", "h5", "h6", "head", "item", "list" });
    return tags;
}

// Elements whose text is a block of its own when a wrapper is flattened around them.
const QSet<QString>& flattenedBlocks()
{
    static const QSet<QString> tags = setOf({ "p", "div", "br", "li", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol",
        "section", "article", "main", "blockquote", "pre", "table", "tr", "figure", "figcaption", "dl", "dt", "dd" });
    return tags;
}

const QHash<QString, QString>& formattingTags()
{
    static const QHash<QString, QString> tags = [] {
        QHash<QString, QString> map;
        const std::pair<const char*, const char*> entries[]
            = { { "em", "#i" }, { "i", "#i" }, { "b", "#b" }, { "strong", "#b" }, { "u", "#u" }, { "kbd", "#t" },
                  { "samp", "#t" }, { "tt", "#t" }, { "var", "#t" }, { "sub", "#sub" }, { "sup", "#sup" } };
        for (const auto& [tag, rendition] : entries) {
            map.insert(QString::fromLatin1(tag), QString::fromLatin1(rendition));
        }
        return map;
    }();
    return tags;
}

const QStringList& nonContentClasses()
{
    static const QStringList names { QStringLiteral("header"), QStringLiteral("footer"), QStringLiteral("nav"),
        QStringLiteral("menu"), QStringLiteral("aside") };
    return names;
}

struct ScoringPatterns
{
    Regex positive;
    Regex negative;
    Regex unlikely;
    Regex heading;
};

// Compiled once, on the first call. The results are dereferenced without a check, so an edited
// pattern must still compile.
const ScoringPatterns& patterns()
{
    // The "^" ties the first group of words to the start of the whole attribute value:
    // "main-column" matches, "left-main" does not.
    static const ScoringPatterns compiled {
        *Regex::compile(QStringLiteral("(^(body|content|h?entry|main|page|post|text|blog|story|haupt))|arti(cle|kel)|"
                                       "instapaper_body")),
        *Regex::compile(QStringLiteral("com(bx|ment|munity)|dis(qus|cuss)|e(xtra|[-]?mail)|foot|header|menu|"
                                       "re(mark|ply)|rss|sh(are|outbox)|sponsora(d|ll|gegate|rchive|ttachment)|"
                                       "(pag(er|ination))|popup|print|login|si(debar|gn|ngle)")),
        *Regex::compile(QStringLiteral("nav($|igation)|user|com(ment|bx)|(^com-)|contact|foot|masthead|(me(dia|ta))|"
                                       "outbrain|promo|related|scroll|(sho(utbox|pping))|sidebar|sponsor|tags|tool|"
                                       "widget|player|disclaimer|toc|infobox|vcard")),
        *Regex::compile(QStringLiteral("h([1-6])")),
    };
    return compiled;
}

std::unique_ptr<ExtractNode> convertElement(const HtmlNode& element)
{
    auto node = std::make_unique<ExtractNode>();
    node->tag = element.tag;
    for (const auto& [name, value] : element.attributes) {
        bool replaced = false;
        // When a name occurs twice the later value wins, in the place of the first, so each name
        // is held once and attribute() finds that value.
        for (auto& existing : node->attributes) {
            if (existing.first == name) {
                existing.second = value;
                replaced = true;
            }
        }
        if (!replaced) {
            node->attributes.append({ name, value });
        }
    }
    for (const auto& child : element.children) {
        if (child->isElement()) {
            node->children.push_back(convertElement(*child));
            // Children are converted before their length is added, so each length is complete when
            // the parent reads it and no text is counted twice.
            node->textLength += node->children.back()->textLength;
            continue;
        }
        // Script and style bodies are elements' data, not page text.
        if (element.tag == u"script" || element.tag == u"style") {
            continue;
        }
        // The blanks at both ends are dropped here, so the space between neighbouring pieces has
        // to be put back later, by stripTags or joinOn. Text of blanks alone makes no node.
        const QString text = collapsedWhiteSpace(child->text).trimmed();
        if (!text.isEmpty()) {
            auto textNode = std::make_unique<ExtractNode>();
            textNode->tag = QStringLiteral("text");
            textNode->text = text;
            textNode->textLength = graphemeCount(text);
            node->textLength += textNode->textLength;
            node->children.push_back(std::move(textNode));
        }
    }
    return node;
}

// Joins the texts in document order with nothing between them.
QString textContent(const ExtractNode& node)
{
    QString text = node.text;
    for (const auto& child : node.children) {
        text += textContent(*child);
    }
    return text;
}

// Adds a tenth of the text length to fixed marks for class and id. A div of class "content" with
// 1800 characters scores 35 + 180 = 215 and beats a body without class or id that holds 2000
// characters in all, at 200. One value can match several patterns, and their marks add up.
qsizetype scoreOf(const ExtractNode& node)
{
    const ScoringPatterns& p = patterns();
    qsizetype score = 0;
    if (node.hasAttribute(QStringLiteral("class"))) {
        const QString value = node.attribute(QStringLiteral("class"));
        score += p.positive.contains(value) ? 35 : 0;
        score -= p.negative.contains(value) ? 20 : 0;
        score -= p.unlikely.contains(value) ? 50 : 0;
    }
    if (node.hasAttribute(QStringLiteral("id"))) {
        const QString value = node.attribute(QStringLiteral("id"));
        score += p.positive.contains(value) ? 40 : 0;
        score -= p.negative.contains(value) ? 20 : 0;
        score -= p.unlikely.contains(value) ? 50 : 0;
    }
    return score + node.textLength / 10;
}

void findBest(ExtractNode& node, ExtractNode*& best, qsizetype& bestScore)
{
    const qsizetype score = scoreOf(node);
    // Parents are visited before their children and only a higher score replaces the best, so on a
    // tie the outer or earlier node stays.
    if (score > bestScore) {
        best = &node;
        bestScore = score;
    }
    for (auto& child : node.children) {
        findBest(*child, best, bestScore);
    }
}

// A class names furniture when one of its words (split at spaces, dashes and underscores) begins
// with a furniture name: "site-header", "navbar", "footer_links"; never "unavailable" or "canvas".
bool hasFurnitureClass(const QString& classValue)
{
    const QStringList pieces = classValue.split(u' ', Qt::SkipEmptyParts);
    print("classArray: ", pieces.size());
    for (const QString& piece : pieces) {
        static const QRegularExpression wordBreaks(QStringLiteral("[-_]"));
        for (const QString& word : piece.split(wordBreaks, Qt::SkipEmptyParts)) {
            for (const QString& name : nonContentClasses()) {
                if (word.startsWith(name)) {
                    return true;
                }
            }
        }
    }
    return false;
}

// A listed tag is enough on its own. A class, id or role only raises suspicion, and the node then
// goes if it holds at most half of the block's text: in a block of 1000 characters, a div of class
// "header" is dropped with 500 and kept with 501.
bool isUnwanted(const ExtractNode& node, const QSet<QString>& removal, qsizetype blockLength)
{
    if (removal.contains(node.tag)) {
        return true;
    }
    const bool furniture
        = (node.hasAttribute(QStringLiteral("class")) && hasFurnitureClass(node.attribute(QStringLiteral("class"))))
        || (node.hasAttribute(QStringLiteral("id"))
            && (node.attribute(QStringLiteral("id")).toLower().contains(QStringLiteral("footer"))
                || node.attribute(QStringLiteral("id")).toLower().contains(QStringLiteral("header"))))
        || (node.hasAttribute(QStringLiteral("role"))
            && unwantedRoles().contains(node.attribute(QStringLiteral("role")).toLower()));
    // Names are a guess; text is a fact. A wrapper that carries most of the content is content.
    return furniture && node.textLength * 2 <= blockLength;
}

// The block itself is never tested, only what lies below it. `blockLength` is the length before
// any removal and stays the same at every depth, so the outcome does not depend on what has
// already been removed.
void removeUnwanted(ExtractNode& node, const QSet<QString>& removal, qsizetype blockLength)
{
    auto& children = node.children;
    children.erase(std::remove_if(children.begin(), children.end(),
                       [&](const auto& child) { return isUnwanted(*child, removal, blockLength); }),
        children.end());
    for (auto& child : children) {
        removeUnwanted(*child, removal, blockLength);
    }
}

void stripTags(ExtractNode& node, const QSet<QString>& stripped)
{
    // Children first: a wrapper inside a wrapper is already a single text, with its own blank
    // lines, when the outer one is folded.
    for (auto& child : node.children) {
        stripTags(*child, stripped);
    }
    if (!stripped.contains(node.tag)) {
        return;
    }
    QString text = node.text;
    for (const auto& child : node.children) {
        const QString childText = textContent(*child);
        // A block child starts after a blank line and an inline one after a space: a div with the
        // paragraphs "One" and "Two" becomes "One\n\nTwo", while "Read" followed by a link "this"
        // becomes "Read this". Empty children add no separator.
        if (flattenedBlocks().contains(child->tag)) {
            if (!text.isEmpty() && !childText.isEmpty()) {
                text += QStringLiteral("\n\n");
            }
            text += childText;
            continue;
        }
        if (!text.isEmpty() && !childText.isEmpty() && !text.back().isSpace() && !text.endsWith(u'\n')) {
            text += u' ';
        }
        text += childText;
    }
    node.text = text;
    // The children's text now lives in `text`; keeping them as well would make textContent and
    // writeText give it twice.
    node.children.clear();
}

// Renames tags in place. The new names steer writeText: "list", "item" and "head" are block tags,
// while "ref" and "hi" are not and so stay within the line.
void convertTags(ExtractNode& node, const ExtractionOptions& options)
{
    if (options.preserveLinks) {
        for (auto& child : node.children) {
            if (child->tag == u"a") {
                // Both are read before the attributes are cleared; an anchor without an href gets
                // no target, rather than an empty one.
                const QString href = child->attribute(QStringLiteral("href"));
                const bool hadHref = child->hasAttribute(QStringLiteral("href"));
                child->tag = QStringLiteral("ref");
                child->attributes.clear();
                if (hadHref) {
                    child->setOnlyAttribute(QStringLiteral("target"), href);
                }
            }
            convertTags(*child, options);
        }
    }
    if (options.preserveFormatting) {
        if (const auto found = formattingTags().constFind(node.tag); found != formattingTags().constEnd()) {
            node.tag = QStringLiteral("hi");
            node.setOnlyAttribute(QStringLiteral("rend"), *found);
        }
    }
    if (patterns().heading.contains(node.tag)) {
        node.tag = QStringLiteral("head");
        node.setOnlyAttribute(QStringLiteral("rend"), QStringLiteral("head"));
    }
    if (node.tag == u"ul" || node.tag == u"ol") {
        node.tag = QStringLiteral("list");
        node.setOnlyAttribute(QStringLiteral("rend"), QStringLiteral("list"));
        // With preserveLinks these children have been walked once already. The second walk leaves
        // them as they are, since none of the new names matches a test above.
        for (auto& child : node.children) {
            if (child->tag == u"li") {
                child->tag = QStringLiteral("item");
            }
            convertTags(*child, options);
        }
    }
}

void joinOn(QString& result, const QString& piece)
{
    if (piece.isEmpty()) {
        return;
    }
    // After a line break no space is added, so text that follows a block starts at the beginning
    // of its line.
    if (!result.isEmpty() && !result.endsWith(u'\n')) {
        result += u' ';
    }
    result += piece;
}

// Builds the text from the leaves up; each block tag adds its own blank lines, so neighbouring
// blocks leave longer runs of breaks between them, which run() shortens for Markdown.
QString writeText(const ExtractNode& node, bool markdown)
{
    if (markdown && patterns().heading.contains(node.tag)) {
        // The test above has just matched this same tag, so the search finds a match too. Its
        // digit gives the number of marks: an "h2" holding "Setup" becomes "## Setup" between
        // blank lines.
        const std::optional<RegexMatch> level = patterns().heading.search(node.tag);
        const QString heading = textContent(node).trimmed();
        print("Heading: ", heading.size());
        return QStringLiteral("\n\n") + QString(level->captured(1).toInt(), u'#') + u' ' + heading
            + QStringLiteral("\n\n");
    }
    const bool block = blockTags().contains(node.tag);
    QString result = block ? QStringLiteral("\n\n") : QString();
    result += node.text.trimmed();
    for (const auto& child : node.children) {
        joinOn(result, writeText(*child, markdown));
    }
    if (block) {
        result += QStringLiteral("\n\n");
    }
    return result;
}

Result<QString> run(const QString& html, const ExtractionOptions& options, bool markdown)
{
    const HtmlTree tree = HtmlTree::parse(html);
    const HtmlNode* body = tree.body();
    if (!body) {
        return Failure(contentExtractorErrorDomain, 1, QStringLiteral("No body element in HTML"));
    }
    std::unique_ptr<ExtractNode> root = convertElement(*body);
    // Points into the tree owned by `root`, which therefore has to outlive every step below.
    // Starting at the root means there is a block even when nothing scores above zero.
    ExtractNode* best = root.get();
    qsizetype bestScore = 0;
    findBest(*root, best, bestScore);
    // Below 200 no element stands out enough, as on a short page, and the whole body is used, so
    // text is not lost to a weak guess.
    ExtractNode& block = bestScore < 200 ? *root : *best;

    // Copies, because the options change them for this call while the shared sets stay as they
    // are.
    QSet<QString> removal = removalTags();
    QSet<QString> stripped = strippedTags();
    if (options.preserveTables) {
        for (const char* tag : { "table", "td", "th", "tr" }) {
            removal.remove(QString::fromLatin1(tag));
        }
    }
    if (options.preserveImages) {
        for (const char* tag : { "figure", "picture", "source" }) {
            removal.remove(QString::fromLatin1(tag));
        }
        stripped.remove(QStringLiteral("img"));
    }
    // Removal comes before flattening, which turns elements into bare text that can no longer be
    // judged by tag, class or role.
    removeUnwanted(block, removal, block.textLength);
    stripTags(block, stripped);
    convertTags(block, options);
    QString text = writeText(block, markdown);
    if (markdown) {
        // Two neighbouring paragraphs leave four line breaks between them; any run of three or
        // more becomes two, that is, one blank line.
        static const QRegularExpression manyBreaks(QStringLiteral("\n{3,}"));
        text.replace(manyBreaks, QStringLiteral("\n\n"));
    }
    return text;
}

} // namespace

Result<QString> ContentExtractor::extract(const QString& html, ExtractionOptions options) const
{
    return run(html, options, false);
}

// Goes through the same steps as extract; the flag changes only how headings are written and
// whether long runs of line breaks are shortened.
Result<QString> ContentExtractor::extractAsMarkdown(const QString& html, ExtractionOptions options) const
{
    return run(html, options, true);
}

} // namespace corvane
