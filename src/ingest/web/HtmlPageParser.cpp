/*
 * Reduces HTML, held in memory or read from a local file, to Markdown, a list of links or page
 * meta. The functions share no state: where a tree is needed it is parsed afresh, so removing
 * elements in one call cannot affect another. `parseFile` is `extractDocument` with a file read in
 * front, while main-content extraction is handed over whole to `ContentExtractor`. Failures travel
 * as `Result` or `ParseOutcome`; the functions that return plain values give an empty string, list
 * or field instead.
 */
#include "ingest/web/HtmlPageParser.h"

#include "foundation/DebugLog.h"
#include "ingest/TextFiles.h"
#include "ingest/web/ContentExtractor.h"
#include "ingest/web/WebAddresses.h"
#include "text/HtmlToMarkdown.h"
#include "text/HtmlTree.h"

#include <QFileInfo>
#include <QUrl>

namespace corvane {

namespace {

const QStringList& pageFurniture()
{
    // Built once on first use and then only read, so concurrent calls can share it. An entry may
    // be a comma-separated group of selectors.
    static const QStringList selectors { QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("svg"),
        QStringLiteral("img"), QStringLiteral("video"), QStringLiteral("audio"), QStringLiteral("iframe"),
        QStringLiteral("canvas"), QStringLiteral("header"), QStringLiteral("footer"), QStringLiteral("nav"),
        QStringLiteral("aside"), QStringLiteral("noscript"), QStringLiteral("form"), QStringLiteral("button"),
        QStringLiteral(".ad, .ads, .advertisement"), QStringLiteral(".sidebar"), QStringLiteral(".comments"),
        QStringLiteral(".related-articles"), QStringLiteral(".social-share, .share-buttons"),
        QStringLiteral(".popup, .modal") };
    return selectors;
}

} // namespace

QString HtmlPageParser::extractDocument(const QString& html)
{
    HtmlTree tree = HtmlTree::parse(html);
    for (const QString& selector : pageFurniture()) {
        tree.remove(selector);
    }
    const QString title = tree.title();
    QString markdown = pageMarkdown(tree, PageMarkdownStyle::Headings);
    // The blank after the single "#" matters: "## Intro" does not count as a title, so a page
    // titled "Guide" that starts with it becomes "# Guide", a blank line, then "## Intro".
    const bool hasTitleHeading = markdown.startsWith(QStringLiteral("# ")) || markdown.contains(QStringLiteral("\n# "));
    if (!hasTitleHeading && !title.isEmpty()) {
        markdown = QStringLiteral("# ") + title + QStringLiteral("\n\n") + markdown;
    }
    print("Markdown", markdown.size());
    return markdown;
}

QString HtmlPageParser::extractDocumentOLD(const QString& response)
{
    // The tag names are left open so that tags with attributes match too. The test is
    // case-sensitive.
    if (!response.contains(u"<body") && !response.contains(u"<div")) {
        return response;
    }
    HtmlTree tree = HtmlTree::parse(response);
    tree.remove(QStringLiteral("header"));
    return pageMarkdown(tree, PageMarkdownStyle::Readable);
}

Result<QString> HtmlPageParser::extractDocumentAsMarkdown(const QString& html)
{
    // Runs with the default options: links and formatting on, tables and images off.
    Result<QString> markdown = ContentExtractor().extractAsMarkdown(html);
    if (!markdown) {
        print("Error extracting markdown", markdown.error());
        return markdown;
    }
    print("Extracted markdown", markdown->size());
    return markdown;
}

QStringList HtmlPageParser::findUrls(const QString& html, const QString& pageAddress)
{
    const QUrl page(pageAddress);
    const HtmlTree tree = HtmlTree::parse(html);
    QStringList links;
    for (const HtmlNode* anchor : tree.select(QStringLiteral("a[href]"))) {
        const QUrl href(anchor->attribute(QStringLiteral("href")).trimmed());
        if (!href.isValid()) {
            continue;
        }
        // Relative links need the page as base: on a page with path /docs/a, "../b" becomes /b.
        const QUrl resolved = page.resolved(href);
        QString candidate = resolved.toString(QUrl::FullyEncoded);
        while (candidate.startsWith(u'#')) {
            candidate.remove(0, 1);
        }
        // An empty fragment would leave a bare "#" at the end; "page#part" keeps its fragment.
        while (candidate.endsWith(u'#')) {
            candidate.chop(1);
        }
        // Taken from the path alone, so a dot in the query does not count. "/v1.2/guide" has no
        // suffix and passes, "/files/a.pdf" is dropped.
        const QString suffix = QFileInfo(resolved.path()).suffix();
        if ((suffix.isEmpty() || suffix == u"html") && isSameSite(page, resolved)) {
            links.append(candidate);
        }
    }
    return links;
}

WebPageMeta HtmlPageParser::findMeta(const QString& html)
{
    const HtmlTree tree = HtmlTree::parse(html);
    WebPageMeta meta;
    meta.title = tree.title();
    // Sets the optional to an empty string, which tells a page without description from one that
    // could not be read.
    meta.description = QString();
    // The order is the priority. The first tag found ends the search, even when its content is
    // empty.
    for (const char* selector :
        { "meta[name=description]", "meta[property=og:description]", "meta[name=twitter:description]" }) {
        const QList<HtmlNode*> found = tree.select(QString::fromLatin1(selector));
        if (!found.isEmpty()) {
            meta.description = found.front()->attribute(QStringLiteral("content"));
            break;
        }
    }
    // The exact property first: "og:image:width" also contains "og:image", and its number is no address.
    QList<HtmlNode*> images = tree.select(QStringLiteral("meta[property=og:image]"));
    if (images.isEmpty()) {
        images = tree.select(QStringLiteral("meta[property~=og:image]"));
    }
    if (!images.isEmpty()) {
        // Kept as the page wrote it, possibly relative; `PageFetching::getURLMeta` resolves it.
        meta.imageAddress = images.front()->attribute(QStringLiteral("content"));
    }
    return meta;
}

ParseOutcome HtmlPageParser::parseFile(const QString& path, qint64 maxBytes)
{
    Result<QString> text = readUtf8File(path, maxBytes);
    if (!text) {
        print("Error reading file at path ", text.error());
        // Only the message is passed on, without the error's domain and code.
        return ParseOutcome::failed(text.error().message());
    }
    return ParseOutcome::fromText(extractDocument(*text));
}

} // namespace corvane
