#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

/// The fixed addresses the preference panes open: the maker's support mail (the only mail link
/// the panes may open), community, support site, tutorial playlist and web pages.
namespace preferenceLinks {
inline const QString supportMail = QStringLiteral("mailto:support@corvane.app?subject=Corvane%20Question");
inline const QString community = QStringLiteral("https://discord.gg/invite/corvane");
inline const QString supportSite = QStringLiteral("https://support.corvane.app");
inline const QString playlist
    = QStringLiteral("https://www.youtube.com/playlist?list=PLcorvaneTutorials&si=corvanePrefs");
inline const QString website = QStringLiteral("https://corvane.app");
inline const QString termsOfUse = QStringLiteral("https://corvane.app/terms-of-use");
inline const QString privacy = QStringLiteral("https://corvane.app/privacy");
inline const QString dataProtection = QStringLiteral("https://support.corvane.app/support/privacy-data-protection/");
inline const QString ollamaHelp = QStringLiteral(
    "https://support.corvane.app/features-walkthrough/wdkRih4NAYRnhae7GV2P66/how-to-run-corvane-offline-with-ollama-/"
    "4a1robciRWC4poe66JJZec");
inline const QString mobileApp = QStringLiteral("https://apps.apple.com/us/app/corvane/id6478237834");
inline const QString mobileHelp = QStringLiteral("https://support.corvane.app/overview/corvane-on-iphone");
inline const QString mobileQrCode = QStringLiteral("https://assets.corvane.app/iOSAppStore.png");
} // namespace preferenceLinks

/// The rows of the Support pane, in order.
enum class PermissionType
{
    version,
    anonymousID,
    iCloudID,
    support,
    community,
    supportDocs,
    youtube,
    website,
};

const QList<PermissionType>& allSupportRows();
QString rawValue(PermissionType row);
/// The row of a raw value, exactly.
std::optional<PermissionType> supportRowFromRaw(const QString& raw);
QString title(PermissionType row);
/// Empty for the version and the web site.
QString description(PermissionType row);
/// The address the row opens; empty for the identifier rows.
QString urlString(PermissionType row);

} // namespace corvane
