#pragma once

#include "overlay/OverlayActionHandlers.h"
#include "overlay/OverlayStrategies.h"

#include <QObject>
#include <QRect>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>

namespace corvane {
class Accessibility;
class ExpiringFlags;
class KeyValueStore;
class LanguageIdentifier;
} // namespace corvane

namespace corvane::overlay {

/// The badge the tracker asks to show: where, for which field, with which actions.
struct OverlayBadgeRequest
{
    /// Screen coordinates, top-left origin; 36 × 36.
    QRect frame;
    QList<OverlayActionType> actions;
    OverlayField field;
    bool editable = false;
};

/// Shows the overlay badge over other applications; the views implement it. GUI thread.
class OverlayPresenter
{
public:
    virtual ~OverlayPresenter();
    virtual bool isBadgeVisible() const = 0;
    /// Replaces whatever badge showed.
    virtual void showBadge(const OverlayBadgeRequest& request) = 0;
    virtual void closeBadge() = 0;
    /// The height of the first screen, for fields that reach its bottom.
    virtual int screenHeight() const = 0;
};

/// Decides when the overlay badge shows on a text field of another application: after the user
/// stayed 2 s in an application, it reads the focused field (never a password field), asks the
/// strategies which actions fit, leaves out applications the user switched off ("<app>-dynamicFloater")
/// and places the badge at the field's corner. Every application switch cancels the pending look
/// and closes the badge. In a browser the page's address is read from the field's web document
/// (AT-SPI tells it for Firefox and Chromium); a page whose address cannot be read gets no badge.
/// With page reading on ("browserURLReadingEnabled"), a browser is looked at by a page poll
/// instead: every 3 s the page is read again; the same page, once the dwell has passed, is looked
/// at on each tick, and another page closes the badge and starts the count again. Every read of the
/// other application goes through the accessibility service's own thread. GUI thread.
class OverlayTracker : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        Accessibility& accessibility;
        ExpiringFlags& pausedApps;
        OverlayPresenter& presenter;
        const LanguageIdentifier& languages;
        /// Holds "browserURLReadingEnabled".
        const KeyValueStore& settings;
    };

    explicit OverlayTracker(Services services, QObject* parent = nullptr);

    /// `appId` came to the front (its desktop identifier).
    void appChangeTracker(const QString& appId);
    /// Looks at the focused field of `appId`: reads it through the accessibility service's own
    /// thread and shows the badge once the reads are back, unless the user switched meanwhile.
    /// Without a `url`, a browser's page address is read from the field's document.
    void checkEligibility(const QString& appId, const QString& url = QString());

    /// One of this program's own windows came to the front: the badge of the other application
    /// goes (it would lie over the program's windows) and nothing is looked at until the next switch.
    void ownWindowsInFront();

    /// The dwell before a look (2 s); also how long a browser must stay on a page.
    void setDwell(std::chrono::milliseconds dwell) { m_dwell.setInterval(dwell); }
    /// The interval of the browser page poll (3 s).
    void setPagePoll(std::chrono::milliseconds interval) { m_pagePoll.setInterval(interval); }
    bool isWaiting() const { return m_dwell.isActive() || m_pagePoll.isActive(); }
    bool isPollingPage() const { return m_pagePoll.isActive(); }
    const QString& currentInstance() const { return m_currentInstance; }

    /// This program and the desktop's own shell get no badge.
    static bool isSystemApp(const QString& appId);
    /// The key of the switch-off the badge's menu stores for `appId`.
    static QString switchOffKey(const QString& appId) { return appId + QStringLiteral("-dynamicFloater"); }

private:
    /// The address of the page the focused field belongs to; empty when none can be read.
    QCoro::Task<QString> focusedPageAddress() const;
    /// The browser's instance once the page it shows is known.
    QCoro::Task<void> followPage(QString browser, quint64 generation);
    void pollPage();
    QCoro::Task<void> pollPageOnce(quint64 generation);
    QCoro::Task<void> look(QString appId, QString url, quint64 generation);

    Services m_services;
    /// Counts switches; a look that began before the last one shows nothing.
    quint64 m_lookGeneration = 0;
    /// A page poll's read is out.
    bool m_pageReading = false;
    QTimer m_dwell;
    QTimer m_pagePoll;
    /// The browser the page poll follows, and how long it has stayed on the same page.
    QString m_browser;
    std::chrono::milliseconds m_timeOnPage { 0 };
    QString m_currentInstance;
    QString m_lastInstance;
};

} // namespace corvane::overlay
