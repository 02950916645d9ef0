/*
 * Builds a chat endpoint from a typed server root by normalising only the path, so a port or query
 * survives.
 */
#include "ai/provider/ProviderRecipe.h"

namespace corvane::providerFactory {

std::optional<QUrl> chatEndpointForRoot(const QString& root)
{
    QUrl url(root.trimmed(), QUrl::StrictMode);
    // A root without a scheme fails here: "localhost:8080" parses with "localhost" as its scheme
    // and no host.
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        return std::nullopt;
    }
    if (url.path().endsWith(u"/chat/completions")) {
        return url;
    }
    url.setPath(serverRootWithoutVersion(url.path()) + QStringLiteral("/v1/chat/completions"));
    return url;
}

QString serverRootWithoutVersion(const QString& root)
{
    QString trimmed = root.trimmed();
    while (trimmed.endsWith(u'/')) {
        trimmed.chop(1);
    }
    // Slashes must go first, or "/api/v1/" would keep its version and gain a second one.
    if (trimmed.endsWith(QStringLiteral("/v1"))) {
        trimmed.chop(3);
    }
    return trimmed;
}

} // namespace corvane::providerFactory
