#pragma once

#include "desktop/WindowAutomation.h"
#include "platform/Accessibility.h"
#include "platform/EventMonitor.h"
#include "platform/GlobalInput.h"
#include "text/WordDiff.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace corvane {

class ExpiringFlags;
class KeyValueStore;

/// The floater button shown beside a fresh selection.
struct FloaterRequest
{
    /// Global screen frame, top-left origin.
    QRectF frame;
    /// The application the selection is in; empty when unknown (the floater then opens its menu
    /// at once instead of showing its icon).
    QString appName;
    bool editable = false;
    /// The selected text; empty when the application exposes none (document editors).
    QString selectedText;
    /// The front application's identifier, when known.
    QString appId;
};

/// The diff floater shown after an in-place rewrite.
struct DiffRequest
{
    QRectF frame;
    QString appName;
    /// -1 while the differences are being computed, else their number.
    int count = -1;
    std::vector<WordChange> diffs;
    QString oldText;
};

/// The two small panels the tracker places over other applications; the views implement them.
/// GUI thread.
class FloaterPanels
{
public:
    virtual ~FloaterPanels();
    virtual bool isFloaterVisible() const = 0;
    /// Replaces whatever the floater showed.
    virtual void showFloater(const FloaterRequest& request) = 0;
    virtual void closeFloater() = 0;
    /// Replaces whatever the diff panel showed.
    virtual void showDiff(const DiffRequest& request) = 0;
};

/// Watches the desktop for finished text selections (a left drag released, a Shift-extended
/// selection when Shift is let go) and shows the floater beside the pointer when the focused
/// element holds a selection of at least 7 characters and the floating button is on
/// ("floaterStatus") and not paused for the application. Document editors that expose no
/// selection (Google Docs, SharePoint and OneDrive pages, Word, Pages) get the floater with no
/// text. A floater shown for a known application closes itself after 3 s, unless a newer one
/// replaced it. GUI thread.
class TextSelectionTracker : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        const KeyValueStore* settings = nullptr;
        ExpiringFlags* pausedApps = nullptr;
        Accessibility* accessibility = nullptr;
        GlobalInputMonitor* monitor = nullptr;
        FloaterPanels* panels = nullptr;
        /// The front application's display name ("" when none).
        std::function<QString()> frontApplicationName;
        /// Refreshes and returns the record of the front window (its application and address).
        std::function<ActiveWindowRecord()> fillActive;
    };

    explicit TextSelectionTracker(Services services, QObject* parent = nullptr);
    ~TextSelectionTracker() override;

    /// Starts watching; false when the desktop does not allow global watching.
    bool startTracking();
    void stopTracking();
    bool isTracking() const { return m_tracking; }

    /// False only when "shortcutDisabledApps" holds false for the application.
    bool canOpenFloater(const QString& appName) const;

    /// Reads the focused element through the accessibility service's own thread and shows or
    /// closes the floater once the read is back, unless a newer check began or the watch ended
    /// meanwhile; `point` is the pointer.
    void checkSelection(QPointF point);
    void triggerSelectionEvent(QPointF point, bool editable, const QString& appName, const QString& selectedText,
        const QString& appId = QString());
    /// Shows the diff floater waiting at once, then with the word differences once computed.
    QCoro::Task<void> triggerDiff(QPointF point, QString appName, QString oldText, QString newText);

    /// Where a panel of `size` goes for a selection ending at `point`: 30 points to the side of
    /// the pointer (right for a selection running right) with its bottom edge 60 points below it.
    static QRectF panelFrame(QPointF point, bool rightSelection, double size);

    static constexpr int minimumSelectionLength = 7;
    /// How long a floater for a known application stays (3 s).
    void setFloaterCloseDelay(std::chrono::milliseconds delay) { m_closeDelay = delay; }

private:
    void onMouseUp(QPointF point);
    void onShift(bool down);
    QCoro::Task<void> readSelection(QPointF point, quint64 generation);

    Services m_services;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_shiftHeld = false;
    QPointF m_lastPoint;
    std::unique_ptr<EventMonitor> m_eventMonitor;
    quint64 m_floaterGeneration = 0;
    /// Counts selection checks; a check whose read comes back after a newer one began shows nothing.
    quint64 m_checkGeneration = 0;
    std::chrono::milliseconds m_closeDelay { 3000 };
};

/// Whether an address or application is a document editor that shows no readable selection.
bool isDocumentEditor(const QString& host, const QString& bundleId);

} // namespace corvane
