#pragma once

#include "foundation/Result.h"
#include "ingest/ParseOutcome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

/// Title, preview image, description and host of a web page.
struct WebPageMeta
{
    QString title;
    /// The address the page names as its preview image ("og:image"); empty without.
    QString imageAddress;
    /// The image's bytes when they were fetched; empty otherwise.
    QByteArray image;
    /// Empty (not absent) when the page has none of the description tags; absent when the page
    /// could not be read at all.
    std::optional<QString> description;
    /// The host of the page's address (filled by whoever knows the address).
    QString baseURL;
    /// Why the address gave no answer at all, in the connection's words; absent when it answered
    /// (an error page is an answer).
    std::optional<QString> unanswered;
};

/// Reduces HTML pages to text: the cleaned Markdown of a page, the older readable text, the main
/// content, the page's same-site links and its meta. Stateless and thread-safe; it fetches nothing.
class HtmlPageParser
{
public:
    /// The Markdown of a page with its furniture (scripts, media, header, footer, navigation,
    /// forms, buttons, ads, sidebars, comments, related articles, sharing, pop-ups) removed,
    /// headings kept as "#" markers, and the page title as a first-level heading when the page has
    /// none of its own.
    static QString extractDocument(const QString& html);
    /// The older readable form: header, footer, navigation and asides removed, page furniture named
    /// by class left out. A text with neither "<body" nor "<div" (text of a downloaded PDF or
    /// image) comes back unchanged.
    static QString extractDocumentOLD(const QString& response);
    /// The Markdown of the page's main content (`ContentExtractor`).
    static Result<QString> extractDocumentAsMarkdown(const QString& html);

    /// The page's links that stay on its site, as absolute addresses in document order, repeats
    /// kept. Links are resolved against `pageAddress`; "#" is trimmed from both ends; a link is kept
    /// when it is http or https on the same site (`isSameSite`) and its path has no extension or
    /// ends in ".html".
    static QStringList findUrls(const QString& html, const QString& pageAddress);

    /// Title, description (first of "meta[name=description]", "meta[property=og:description]",
    /// "meta[name=twitter:description]", else "") and the first "og:image…" meta content.
    static WebPageMeta findMeta(const QString& html);

    /// An HTML file of a brain: read as UTF-8 (larger than `maxBytes` refused) and reduced with
    /// `extractDocument`. A page that gives no text is a failure.
    static ParseOutcome parseFile(const QString& path, qint64 maxBytes);
};

} // namespace corvane
