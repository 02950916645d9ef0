#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace corvane {

/// True for a text that, trimmed, is an http or https address with a host.
bool isWebAddress(const QString& text);

/// The host of an address ("" when the text is no URL or has no host, as a bare host name).
QString hostOf(const QString& address);
/// Scheme, "://" and host ("" when any of them is missing).
QString schemeAndHost(const QString& address);

/// The part of a host name that one owner registers: "news.example.co.uk" → "example.co.uk",
/// "www.example.com" → "example.com". An IP address or a one-label host is its own domain. Without
/// the public-suffix list this is a close reading (two-letter country domains with a short second
/// level such as "co", "com", "org", "ac" keep three labels); it never joins two different owners
/// of ordinary domains.
QString registrableDomain(const QString& host);

/// Whether `address` may be followed from a page of `site`: http or https, and the same host or
/// (when `sameDomain`) the same registrable domain. Everything else (other sites, "file:",
/// "javascript:", "mailto:") is refused.
bool isSameSite(const QUrl& site, const QUrl& address, bool sameDomain = true);

/// An address with its fragment dropped and "/" trimmed from both ends: the key under which the
/// crawl remembers a page, so "a/", "a" and "a#top" are one page.
QString pageKey(const QString& address);

/// The addresses with "/" trimmed from both ends, each once (first occurrence kept, order kept),
/// without those whose key is in `seen`.
QStringList deduplicatedAddresses(const QStringList& addresses, const QSet<QString>& seen);

} // namespace corvane
