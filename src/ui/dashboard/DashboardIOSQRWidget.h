#pragma once

#include "ui/dashboard/DashboardPainting.h"
#include "ui/kit/WebPageSheet.h"

#include <QImage>
#include <QPointer>
#include <QUrl>

#include <memory>

class QLabel;
class QStackedWidget;

namespace corvane {
class HttpClient;
class KeyValueStore;
} // namespace corvane

namespace corvane::ui::dashboard_view {

/// What the mobile-app card needs.
struct MobileAppCardServices
{
    std::shared_ptr<KeyValueStore> defaults;
    std::shared_ptr<HttpClient> http;
    UrlOpener openUrl;
    /// The QR picture; fetched only over https.
    QUrl imageUrl;
    /// The companion app's store page, for when the picture cannot be shown.
    QUrl storeUrl;
    bool storeEdition = false;
};

/// The card that leads to the mobile companion app: a QR picture to scan (or, in the store edition,
/// how to get the app there), collapsible to one row and dismissable for good. Its two flags live
/// in the user defaults and the card follows their changes.
class DashboardIOSQRWidget : public DashboardCard
{
    Q_OBJECT
public:
    inline static const QString expandedKey = QStringLiteral("dashboard_iOSQRWidget_isExpanded");
    inline static const QString dismissedKey = QStringLiteral("dashboard_iOSQRWidget_dismissed");
    /// Larger answers are not the picture.
    static constexpr qint64 maxImageBytes = 2 * 1024 * 1024;

    enum class Picture
    {
        loading,
        loaded,
        failed,
    };

    explicit DashboardIOSQRWidget(MobileAppCardServices services, QWidget* parent = nullptr);

    bool isExpanded() const;
    Picture picture() const { return m_picture; }
    HoverButton* closeButton() const { return m_close; }
    HoverButton* expandButton() const { return m_expand; }
    HoverButton* storeButton() const { return m_store; }

private:
    void refresh();
    void load();
    void showImage(QImage image);

    MobileAppCardServices m_services;
    Picture m_picture = Picture::loading;
    bool m_requested = false;
    QWidget* m_expanded = nullptr;
    QWidget* m_collapsed = nullptr;
    QStackedWidget* m_square = nullptr;
    QLabel* m_image = nullptr;
    HoverButton* m_close = nullptr;
    HoverButton* m_expand = nullptr;
    HoverButton* m_store = nullptr;
};

} // namespace corvane::ui::dashboard_view
