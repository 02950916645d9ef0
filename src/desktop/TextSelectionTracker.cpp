#include "desktop/TextSelectionTracker.h"

#include "text/StringHelpers.h"

#include "desktop/AccessibilityText.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "text/ExpiringFlags.h"

#include <QTimer>

namespace corvane {

FloaterPanels::~FloaterPanels() = default;

bool isDocumentEditor(const QString& host, const QString& bundleId)
{
    return host == u"docs.google.com" || host.contains(u"sharepoint.com") || host.contains(u"onedrive.live.com")
        || bundleId == u"com.microsoft.Word" || bundleId == u"com.apple.iWork.Pages";
}

TextSelectionTracker::TextSelectionTracker(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    m_eventMonitor = std::make_unique<EventMonitor>(
        m_services.monitor, inputEventMask::selectionEnds, [this](std::optional<InputEvent> event) {
            if (!event) {
                return;
            }
            switch (event->type) {
            case InputEventType::leftMouseDragged:
                m_dragging = true;
                break;
            case InputEventType::leftMouseUp:
                onMouseUp(event->location);
                break;
            case InputEventType::flagsChanged:
                onShift(event->shiftDown);
                break;
            default:
                break;
            }
        });
}

TextSelectionTracker::~TextSelectionTracker() = default;

bool TextSelectionTracker::startTracking()
{
    print("Start tracking MONITOR");
    m_tracking = m_eventMonitor->start();
    return m_tracking;
}

void TextSelectionTracker::stopTracking()
{
    print("Stop monitoring");
    ++m_checkGeneration;
    if (m_tracking) {
        print("removing monitor");
        m_eventMonitor->stop();
        // The program's only listener: the desktop-wide watch ends with it.
        if (m_services.monitor) {
            m_services.monitor->stop();
        }
    }
    m_tracking = false;
}

bool TextSelectionTracker::canOpenFloater(const QString& appName) const
{
    const QVariantMap disabled = m_services.settings->dictionaryValue(QStringLiteral("shortcutDisabledApps"));
    const auto it = disabled.constFind(appName);
    if (it != disabled.constEnd() && it->typeId() == QMetaType::Bool && !it->toBool()) {
        print("Disabled app");
        return false;
    }
    return true;
}

void TextSelectionTracker::onMouseUp(QPointF point)
{
    m_lastPoint = point;
    if (m_dragging) {
        m_dragging = false;
        checkSelection(point);
    } else if (m_services.panels->isFloaterVisible()) {
        // A plain click while the floater shows re-checks, so a shorter selection closes it.
        checkSelection(point);
    }
}

void TextSelectionTracker::onShift(bool down)
{
    if (down) {
        m_shiftHeld = true;
    } else if (m_shiftHeld) {
        m_shiftHeld = false;
        checkSelection(m_lastPoint);
    }
}

namespace {

// What a selection check reads of the focused element, on the accessibility service's thread.
struct SelectionReading
{
    bool secure = false;
    std::optional<QString> text;
    bool editable = false;
};

} // namespace

void TextSelectionTracker::checkSelection(QPointF point)
{
    const ReadResult<bool> status = m_services.settings->read<bool>(QStringLiteral("floaterStatus"));
    if (!status.found() || !status.value) {
        return;
    }
    detach(readSelection(point, ++m_checkGeneration), QStringLiteral("Selection check"));
}

QCoro::Task<void> TextSelectionTracker::readSelection(QPointF point, quint64 generation)
{
    QPointer<TextSelectionTracker> self(this);
    Accessibility* accessibility = m_services.accessibility;
    // Each read crosses to the other application; they go together where the service reads, and
    // this thread goes on with its events meanwhile.
    auto reading = readOffThread(*accessibility, [accessibility] {
        SelectionReading read;
        const AccessibleElementPtr element = accessibility->focusedElement();
        if (!element) {
            return read;
        }
        if (isSecureField(*element)) {
            // A password is never read, not even to measure it.
            read.secure = true;
            return read;
        }
        read.text = getTextBeforeCursor(*element);
        if (read.text && !trimTrailingSpaces(*read.text).isEmpty()) {
            read.editable = isEditable2(element.get());
        }
        return read;
    });
    const SelectionReading selection = co_await std::move(reading);
    // A newer selection, or the watch ended, since the read began: its answer is stale.
    if (!self || generation != m_checkGeneration) {
        co_return;
    }
    if (selection.secure) {
        m_services.panels->closeFloater();
        co_return;
    }
    const std::optional<QString>& text = selection.text;
    if (text && !trimTrailingSpaces(*text).isEmpty()) {
        if (splitIntoChunks(*text, 1).size() < minimumSelectionLength) {
            m_services.panels->closeFloater();
            co_return;
        }
        const QString name = m_services.frontApplicationName ? m_services.frontApplicationName() : QString();
        if (m_services.pausedApps && m_services.pausedApps->getBoolean(name)) {
            print("APP DIsabled");
            co_return;
        }
        const ActiveWindowRecord active = m_services.fillActive ? m_services.fillActive() : ActiveWindowRecord {};
        triggerSelectionEvent(point, selection.editable, name, *text, active.bundleId);
        co_return;
    }
    const ActiveWindowRecord active = m_services.fillActive ? m_services.fillActive() : ActiveWindowRecord {};
    const QString host = extractHostName(active.url);
    if (!isDocumentEditor(host, active.bundleId)) {
        co_return;
    }
    print("docs google");
    triggerSelectionEvent(point, true, active.bundleId, QString(), active.bundleId);
}

QRectF TextSelectionTracker::panelFrame(QPointF point, bool rightSelection, double size)
{
    const double x = rightSelection ? point.x() + 30 : point.x() - 30;
    return QRectF(x, point.y() + 60 - size, size, size);
}

void TextSelectionTracker::triggerSelectionEvent(
    QPointF point, bool editable, const QString& appName, const QString& selectedText, const QString& appId)
{
    FloaterPanels* panels = m_services.panels;
    if (panels->isFloaterVisible()) {
        print("Closing panel");
    }
    panels->closeFloater();
    panels->showFloater(FloaterRequest { panelFrame(point, true, 32), appName, editable, selectedText, appId });
    const quint64 generation = ++m_floaterGeneration;
    if (!appName.isEmpty()) {
        // Only the floater shown here closes: a newer one has its own three seconds.
        QTimer::singleShot(m_closeDelay, this, [this, generation] {
            if (generation == m_floaterGeneration) {
                m_services.panels->closeFloater();
            }
        });
    } else {
        print("App name empty, hence calling show popover");
    }
}

QCoro::Task<void> TextSelectionTracker::triggerDiff(QPointF point, QString appName, QString oldText, QString newText)
{
    QPointer<TextSelectionTracker> self(this);
    const QRectF frame = panelFrame(point, true, 36);
    m_services.panels->showDiff(DiffRequest { frame, appName, -1, {}, QString() });
    auto computing = offload([oldText, newText] { return getDiff(oldText, newText); });
    std::vector<WordChange> diffs = co_await computing;
    if (!self) {
        co_return;
    }
    const int count = oldText.isEmpty() ? -1 : static_cast<int>(diffs.size());
    m_services.panels->showDiff(DiffRequest { frame, appName, count, std::move(diffs), oldText });
    print("Shown");
}

} // namespace corvane

#include "moc_TextSelectionTracker.cpp"
