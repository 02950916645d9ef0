#pragma once

#include <QString>

#include <optional>

namespace corvane {

/// The video site whose addresses the program recognises, and its short-link host.
inline const QString videoSiteDomain = QStringLiteral("youtube.com");
inline const QString videoShortLinkHost = QStringLiteral("youtu.be");

/// Any address that names the video site or its short-link host.
bool isYoutubeUrl(const QString& link);
/// A watch address ("watch?v=" on the site, in any letter case) or a short link with a path.
bool isYouTubeWatchURL(const QString& link);
/// The "v" query parameter of an address; nothing for anything else (a short link's id is in its
/// path, not in a parameter).
std::optional<QString> extractVideoId(const QString& address);
/// The video of a short link (its path without the leading "/", cut at "?"); nothing for any other link.
std::optional<QString> extractYouTubeIDFromShortenedURL(const QString& link);
/// The video an address plays: a short link's path, else its first "v" query item, as written.
std::optional<QString> videoIdOf(const QString& link);

} // namespace corvane
