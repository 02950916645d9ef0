/*
 * Recognises video-site links by their text and pulls the video id out of them. The two tests
 * lower-case the whole link first, so letter case does not matter there, while the id functions
 * read the link as given, because ids are case-sensitive. The combined lookup tries a short link's
 * path before the query parameter.
 */
#include "text/VideoAddresses.h"

#include "foundation/DebugLog.h"

#include <QUrl>
#include <QUrlQuery>

namespace corvane {

bool isYoutubeUrl(const QString& link)
{
    const QString lower = link.toLower();
    return lower.contains(u"youtube") || lower.contains(videoShortLinkHost);
}

bool isYouTubeWatchURL(const QString& link)
{
    const QString lower = link.toLower();
    if (lower.contains(u"watch?v=") && lower.contains(videoSiteDomain)) {
        print("[YouTube Detection] Matched regular YouTube URL");
        return true;
    }
    if (lower.contains(videoShortLinkHost + u'/')) {
        const QUrl url(lower);
        if (url.isValid() && url.path().size() > 1) {
            print("[YouTube Detection] Matched shortened YouTube URL");
            return true;
        }
    }
    print("[YouTube Detection] URL is NOT a YouTube watch URL");
    return false;
}

std::optional<QString> extractVideoId(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        print("Invalid URL string");
        return std::nullopt;
    }
    if (!url.hasQuery()) {
        print("Couldn't create URLComponents from the URL");
        return std::nullopt;
    }
    const QUrlQuery query(url);
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name == u"v") {
            // The first "v" item decides: "?v=&v=abc" gives nothing, as the search ends at the
            // empty one.
            if (value.isEmpty()) {
                return std::nullopt;
            }
            return value;
        }
    }
    return std::nullopt;
}

std::optional<QString> extractYouTubeIDFromShortenedURL(const QString& link)
{
    // QUrl lower-cases the host, so "YouTu.be" still matches.
    const QUrl url(link);
    if (!url.isValid() || url.host() != videoShortLinkHost || url.path().isEmpty()) {
        return std::nullopt;
    }
    // The path of a parsed address never holds its query; "?" can only come from an encoded one.
    return url.path().mid(1).section(u'?', 0, 0);
}

std::optional<QString> videoIdOf(const QString& link)
{
    if (std::optional<QString> shortened = extractYouTubeIDFromShortenedURL(link)) {
        return shortened;
    }
    return extractVideoId(link);
}

} // namespace corvane
