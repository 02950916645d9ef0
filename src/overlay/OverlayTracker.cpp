#include "overlay/OverlayTracker.h"

#include "desktop/AccessibilityText.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "overlay/FieldGeometry.h"
#include "text/ExpiringFlags.h"

#include <QPointer>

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

QCoro::Task<QString> OverlayTracker::focusedPageAddress() const
{
    // Up to 64 containers of the other application are asked for their page; a switch turned off
    // while the poll runs stops the reading at once.
    return readPermittedPageAddress(m_services.accessibility, m_services.settings);
}

QCoro::Task<void> OverlayTracker::followPage(QString browser, quint64 generation)
{
    QPointer<OverlayTracker> self(this);
    auto reading = focusedPageAddress();
    const QString address = co_await std::move(reading);
    if (self && generation == m_lookGeneration) {
        m_currentInstance = browser + QStringLiteral("||") + address;
    }
}

void OverlayTracker::pollPage()
{
    // A tick while the last read is still out waits for the next one.
    if (!m_pageReading) {
        m_pageReading = true;
        detach(pollPageOnce(m_lookGeneration), QStringLiteral("Overlay page poll"));
    }
}

QCoro::Task<void> OverlayTracker::pollPageOnce(quint64 generation)
{
    QPointer<OverlayTracker> self(this);
    auto reading = focusedPageAddress();
    const QString address = co_await std::move(reading);
    if (!self) {
        co_return;
    }
    m_pageReading = false;
    if (generation != m_lookGeneration || !m_pagePoll.isActive()) {
        co_return;
    }
    const QString instance = m_browser + QStringLiteral("||") + address;
    if (instance != m_currentInstance) {
        if (m_services.presenter.isBadgeVisible()) {
            m_services.presenter.closeBadge();
        }
        print(QStringLiteral("User has changed to a new web page in the browser."));
        m_timeOnPage = std::chrono::milliseconds(0);
        m_currentInstance = instance;
        co_return;
    }
    m_timeOnPage += std::chrono::milliseconds(m_pagePoll.interval());
    if (m_timeOnPage > std::chrono::milliseconds(m_dwell.interval())) {
        checkEligibility(m_browser, address);
    }
}

void OverlayTracker::ownWindowsInFront()
{
    ++m_lookGeneration;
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
    ++m_lookGeneration;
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
    if (overlayAppLists().browsers.contains(appId.toLower()) && pageAddressesPermitted(m_services.settings)) {
        // The page, not only the browser, is what the user stays on.
        m_browser = appId;
        m_timeOnPage = std::chrono::milliseconds(0);
        m_currentInstance = appId + QStringLiteral("||");
        m_pagePoll.start();
        detach(followPage(appId, m_lookGeneration), QStringLiteral("Overlay page read"));
        return;
    }
    m_currentInstance = appId;
    m_dwell.start();
}

namespace {

// What a look reads of the focused field, on the accessibility service's thread.
struct FieldReading
{
    AccessibleElementPtr element;
    QString text;
    bool editable = false;
    QString address;
};

// Where the badge would go, read on the same thread once the field qualifies.
struct FieldPlacement
{
    std::optional<BoundsRecord> largest;
    std::optional<QPoint> windowCorner;
};

} // namespace

void OverlayTracker::checkEligibility(const QString& appId, const QString& url)
{
    if (m_services.presenter.isBadgeVisible()) {
        return;
    }
    detach(look(appId, url, m_lookGeneration), QStringLiteral("Overlay look"));
}

QCoro::Task<void> OverlayTracker::look(QString appId, QString url, quint64 generation)
{
    QPointer<OverlayTracker> self(this);
    Accessibility* accessibility = &m_services.accessibility;
    // The page is read only where the user lets the program read browser addresses.
    const bool readsPage
        = overlayAppLists().browsers.contains(appId.toLower()) && pageAddressesPermitted(m_services.settings);
    // The field's text is a walk of up to a few hundred elements of the other application: it runs
    // where the accessibility service reads, and this thread goes on with its events meanwhile.
    auto reading = readOffThread(*accessibility, [accessibility, url, readsPage]() -> std::optional<FieldReading> {
        const AccessibleElementPtr element = accessibility->focusedElement();
        // A password field is left before anything of it is read.
        if (!element || isSecureField(*element)) {
            return std::nullopt;
        }
        return FieldReading { element, getActiveElementText(*element).value_or(QString()).trimmed(),
            isEditable2(element.get()), url.isEmpty() && readsPage ? pageAddress(*element) : url };
    });
    const std::optional<FieldReading> field = co_await std::move(reading);
    // A switch since the look began makes its answer stale.
    if (!self || generation != m_lookGeneration || !field || m_services.presenter.isBadgeVisible()) {
        co_return;
    }
    const std::optional<QList<OverlayActionType>> actions = getOverlayStrategy(
        appId, field->address, field->text, FieldFacts { field->editable, false }, m_services.languages);
    if (!actions || actions->isEmpty()) {
        co_return;
    }
    if (m_services.pausedApps.getBoolean(switchOffKey(appId))) {
        co_return;
    }
    const int screenHeight = m_services.presenter.screenHeight();
    const bool documentEditor = field->address.contains(overlayAppLists().docsHost);
    auto placing = readOffThread(*accessibility, [element = field->element, screenHeight, documentEditor] {
        FieldPlacement placement;
        placement.largest = findLargestElement(boundsForChildren(*element), screenHeight);
        if (placement.largest) {
            const QPoint corner = bottomRightCorner(*placement.largest);
            if (documentEditor || corner.y() >= screenHeight) {
                placement.windowCorner = parentWindowBottomRight(*element);
            }
        }
        return placement;
    });
    const FieldPlacement placement = co_await std::move(placing);
    if (!self || generation != m_lookGeneration || !placement.largest || m_services.presenter.isBadgeVisible()) {
        co_return;
    }
    const QPoint corner = bottomRightCorner(*placement.largest);
    if (!isPlausibleCorner(corner)) {
        co_return;
    }
    print(QStringLiteral("Overlay shown with ") + QString::number(actions->size()) + QStringLiteral(" actions"));
    m_services.presenter.showBadge(
        OverlayBadgeRequest { badgeFrame(corner, screenHeight, documentEditor, placement.windowCorner), *actions,
            { appId, field->address, field->text, field->element }, field->editable });
}

} // namespace corvane::overlay

#include "moc_OverlayTracker.cpp"
