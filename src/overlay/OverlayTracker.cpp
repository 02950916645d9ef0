#include "overlay/OverlayTracker.h"

#include "desktop/AccessibilityText.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "overlay/FieldGeometry.h"
#include "text/ExpiringFlags.h"

namespace corvane::overlay {

OverlayPresenter::~OverlayPresenter() = default;

OverlayTracker::OverlayTracker(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    m_dwell.setSingleShot(true);
    m_dwell.setInterval(std::chrono::seconds(2));
    connect(&m_dwell, &QTimer::timeout, this, [this] {
        checkEligibility(m_currentInstance);
        m_lastInstance = m_currentInstance;
    });
    m_pagePoll.setInterval(std::chrono::seconds(3));
    connect(&m_pagePoll, &QTimer::timeout, this, &OverlayTracker::pollPage);
}

QString OverlayTracker::focusedPageAddress() const
{
    const AccessibleElementPtr element = m_services.accessibility.focusedElement();
    // Nothing of a password field is read, not even the page it is on.
    return element && !isSecureField(*element) ? pageAddress(*element) : QString();
}

void OverlayTracker::pollPage()
{
    const QString address = focusedPageAddress();
    const QString instance = m_browser + QStringLiteral("||") + address;
    if (instance != m_currentInstance) {
        if (m_services.presenter.isBadgeVisible()) {
            m_services.presenter.closeBadge();
        }
        print(QStringLiteral("User has changed to a new web page in the browser."));
        m_timeOnPage = std::chrono::milliseconds(0);
        m_currentInstance = instance;
        return;
    }
    m_timeOnPage += std::chrono::milliseconds(m_pagePoll.interval());
    if (m_timeOnPage > std::chrono::milliseconds(m_dwell.interval())) {
        checkEligibility(m_browser, address);
    }
}

void OverlayTracker::ownWindowsInFront()
{
    m_dwell.stop();
    m_pagePoll.stop();
    if (m_services.presenter.isBadgeVisible()) {
        m_services.presenter.closeBadge();
    }
    m_lastInstance = m_currentInstance;
    m_currentInstance.clear();
}

bool OverlayTracker::isSystemApp(const QString& appId)
{
    static const QStringList system { QStringLiteral("corvane"), QStringLiteral("gnome-shell"),
        QStringLiteral("plasmashell"), QStringLiteral("xfce4-panel"), QStringLiteral("xfdesktop"),
        QStringLiteral("nautilus"), QStringLiteral("org.gnome.nautilus"), QStringLiteral("dolphin") };
    return appId.isEmpty() || system.contains(appId.toLower());
}

void OverlayTracker::appChangeTracker(const QString& appId)
{
    m_dwell.stop();
    m_pagePoll.stop();
    if (m_services.presenter.isBadgeVisible()) {
        m_services.presenter.closeBadge();
    }
    m_lastInstance = m_currentInstance;
    if (isSystemApp(appId)) {
        m_currentInstance.clear();
        return;
    }
    if (overlayAppLists().browsers.contains(appId.toLower())
        && m_services.settings.boolValue(QStringLiteral("browserURLReadingEnabled"))) {
        // The page, not only the browser, is what the user stays on.
        m_browser = appId;
        m_timeOnPage = std::chrono::milliseconds(0);
        m_currentInstance = appId + QStringLiteral("||") + focusedPageAddress();
        m_pagePoll.start();
        return;
    }
    m_currentInstance = appId;
    m_dwell.start();
}

void OverlayTracker::checkEligibility(const QString& appId, const QString& url)
{
    if (m_services.presenter.isBadgeVisible()) {
        return;
    }
    const AccessibleElementPtr element = m_services.accessibility.focusedElement();
    // A password field is left before anything of it is read.
    if (!element || isSecureField(*element)) {
        return;
    }
    const QString text = getActiveElementText(*element).value_or(QString()).trimmed();
    const bool editable = isEditable2(element.get());
    const QString address
        = url.isEmpty() && overlayAppLists().browsers.contains(appId.toLower()) ? pageAddress(*element) : url;
    const std::optional<QList<OverlayActionType>> actions
        = getOverlayStrategy(appId, address, text, FieldFacts { editable, false }, m_services.languages);
    if (!actions || actions->isEmpty()) {
        return;
    }
    if (m_services.pausedApps.getBoolean(switchOffKey(appId))) {
        return;
    }
    const QList<BoundsRecord> records = boundsForChildren(*element);
    const std::optional<BoundsRecord> largest = findLargestElement(records, m_services.presenter.screenHeight());
    if (!largest) {
        return;
    }
    const QPoint corner = bottomRightCorner(*largest);
    if (!isPlausibleCorner(corner)) {
        return;
    }
    const bool documentEditor = address.contains(overlayAppLists().docsHost);
    const int screenHeight = m_services.presenter.screenHeight();
    std::optional<QPoint> windowCorner;
    if (documentEditor || corner.y() >= screenHeight) {
        windowCorner = parentWindowBottomRight(*element);
    }
    print(QStringLiteral("Overlay shown with ") + QString::number(actions->size()) + QStringLiteral(" actions"));
    m_services.presenter.showBadge(OverlayBadgeRequest { badgeFrame(corner, screenHeight, documentEditor, windowCorner),
        *actions, { appId, address, text, element }, editable });
}

} // namespace corvane::overlay

#include "moc_OverlayTracker.cpp"
