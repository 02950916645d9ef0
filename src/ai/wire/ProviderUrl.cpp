/*
 * Prepares names and paths for service addresses and joins them to a base URL, working on
 * percent-encoded text throughout.
 */
#include "ai/wire/ProviderUrl.h"

namespace corvane::providerUrl {

Result<QString> encodedPathSegment(const QString& segment)
{
    if (segment.isEmpty() || segment == u"." || segment == u"..") {
        return Failure(QStringLiteral("AIProvider"), 2,
            QStringLiteral("\"%1\" cannot be used as a name in a service address. Check the provider settings.")
                .arg(segment));
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

QUrl appendingEncodedPath(const QUrl& base, const QString& encodedPath)
{
    // Read in encoded form, since a decoded path would turn a "%2F" in the base into a separator.
    QString path = base.path(QUrl::FullyEncoded);
    if (!path.endsWith(u'/')) {
        path += u'/';
    }
    // Drops one leading "/": "/v1" and "/chat" give "/v1/chat".
    path += encodedPath.startsWith(u'/') ? encodedPath.mid(1) : encodedPath;
    QUrl url = base;
    // Tolerant mode keeps the percent-encodings as given, so an encoded "/" stays inside its segment.
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

} // namespace corvane::providerUrl
