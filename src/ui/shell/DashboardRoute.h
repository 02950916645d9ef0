#pragma once

#include "ui/main/MainContentView.h"

namespace corvane {
class DashboardHost;
}

namespace corvane::ui {

/// The settings that point the dashboard's usage read-back at the maker's services. Without a base
/// address (the default) the dashboard reads this computer's own usage-event file instead.
namespace dashboardSettings {
inline const QString analyticsBaseUrl = QStringLiteral("dashboardAnalyticsBaseURL");
inline const QString analyticsQueryUrl = QStringLiteral("dashboardAnalyticsQueryURL");
inline const QString analyticsProxyKey = QStringLiteral("dashboardAnalyticsProxyKey");
inline const QString superCommandLearnMoreUrl = QStringLiteral("superCommandLearnMoreURL");
inline const QString defaultSuperCommandLearnMoreUrl = QStringLiteral(
    "https://help.corvane.app/features-walkthrough/wdkRih4NAYRnhae7GV2P66/super-command/rxtWKzSoKP4yJbX1cSfu1p");
/// How to turn on the desktop's accessibility service (AT-SPI), through which the selected text of
/// other applications is read.
inline const QString accessibilityHowTo = QStringLiteral(
    "Corvane reads the text you select in other applications through the desktop's accessibility service. "
    "Turn on assistive technologies in your desktop's accessibility settings (on GNOME you can also run: "
    "gsettings set org.gnome.desktop.interface toolkit-accessibility true), then log out and back in.");
inline const QString mobileAppQRImageUrl = QStringLiteral("mobileAppQRImageURL");
inline const QString mobileAppStoreUrl = QStringLiteral("mobileAppStoreURL");
inline const QString defaultMobileAppQRImageUrl = QStringLiteral("https://corvane.app/iOSAppStore.png");
inline const QString defaultMobileAppStoreUrl = QStringLiteral("https://apps.apple.com/us/search?term=Corvane");
} // namespace dashboardSettings

/// The main window's dashboard screen over the program's stores and settings. The window's one
/// dashboard model is made with the first page and lives as long as the window's model; each
/// return to the route makes a new page over it, which refreshes it.
MainScreenFactory::Make dashboardScreen(DashboardHost& delegate);

} // namespace corvane::ui
