#pragma once

#include "foundation/Result.h"

#include <QString>
#include <QUrl>

namespace corvane::providerUrl {

/// One path segment as it must appear in an address: every character but letters, digits and
/// "-._~" is percent-encoded (as UTF-8). A deployment name or model id taken from the settings
/// then names exactly one segment: a "/", "?" or "#" in it can neither reach another resource nor
/// start a query. An empty name, "." and ".." cannot be one segment (addresses and servers fold
/// them away) and are refused.
Result<QString> encodedPathSegment(const QString& segment);

/// `base` with `encodedPath` (segments already encoded, joined by "/") appended to its path, with
/// one "/" between them. The query and fragment of `base` stay; nothing already encoded is decoded.
QUrl appendingEncodedPath(const QUrl& base, const QString& encodedPath);

} // namespace corvane::providerUrl
