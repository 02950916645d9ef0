#include "desktop/AccessibilityText.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "text/StringHelpers.h"
#include "vocabulary/UserDefaultsKey.h"

#include <QFileInfo>

namespace corvane {

std::optional<QString> selectedText(const AccessibleElement* element)
{
    if (!element) {
        return std::nullopt;
    }
    const std::optional<QString> raw = element->text(AXAttribute::SelectedText);
    if (raw && !trimmingLeadingAndTrailingSpaces(*raw).isEmpty()) {
        return raw;
    }
    return element->markerSelectedText().value_or(QString());
}

bool isTextSelected(const AccessibleElement& element)
{
    const std::optional<TextRange> range = element.selectedRange();
    return range && range->length != 0;
}

bool hasTextSelection(const AccessibleElement& element)
{
    return element.selectedRange().has_value();
}

QString getText(const AccessibleElement& element)
{
    if (const auto selected = element.text(AXAttribute::SelectedText)) {
        return *selected;
    }
    const QString value = element.text(AXAttribute::Value).value_or(QString());
    return value;
}

QString getTextMarker(const AccessibleElement& element)
{
    return element.markerSelectedText().value_or(QString());
}

std::optional<QString> getTextBeforeCursor(const AccessibleElement& element)
{
    const QString text = getText(element);
    if (trimTrailingSpaces(text).isEmpty()) {
        const QString marker = getTextMarker(element);
        if (!trimTrailingSpaces(marker).isEmpty()) {
            return marker;
        }
    }
    const std::optional<TextRange> range = element.selectedRange();
    if (!range) {
        return std::nullopt;
    }
    if (range->location == 0 && range->length == 0) {
        return QString();
    }
    const qint64 end = range->location + range->length;
    if (end >= text.size() || end < 0) {
        return text;
    }
    return text.left(end);
}

namespace {

std::optional<QString> activeElementText(const AccessibleElement& element, bool child, int count, int& budget)
{
    if (count > 99 || budget <= 0) {
        return std::nullopt;
    }
    // Every element read is a round trip to the other application: a huge tree reads its first
    // elements only.
    --budget;
    if (!child && element.text(AXAttribute::Role) == AXRole::table) {
        return QString();
    }
    const QString value = element.text(AXAttribute::Value).value_or(QString());
    if (!value.isEmpty() && (child || value.size() > 120)) {
        return value;
    }
    QString collected;
    for (const AccessibleElementPtr& kid : element.children()) {
        if (budget <= 0) {
            break;
        }
        if (!kid) {
            continue;
        }
        if (const auto text = activeElementText(*kid, true, count + 1, budget)) {
            collected += *text;
        }
    }
    return trimmingLeadingAndTrailingSpaces(collected);
}

} // namespace

std::optional<QString> getActiveElementText(const AccessibleElement& element, bool child, int count)
{
    int budget = activeTextNodeLimit;
    return activeElementText(element, child, count, budget);
}

bool isSecureField(const AccessibleElement& element)
{
    return element.text(AXAttribute::Role) == AXRole::secureTextField;
}

bool isEditable2(const AccessibleElement* element)
{
    if (!element) {
        return false;
    }
    const std::optional<QString> role = element->text(AXAttribute::Role);
    return role == AXRole::textField || role == AXRole::textArea;
}

QCoro::Task<QString> readFocusedPageAddress(Accessibility& service)
{
    return readOffThread(service, [accessibility = &service] {
        const AccessibleElementPtr element = accessibility->focusedElement();
        return element && !isSecureField(*element) ? pageAddress(*element) : QString();
    });
}

namespace {

QCoro::Task<QString> noPageAddressRead()
{
    co_return QString();
}

} // namespace

bool pageAddressesPermitted(const KeyValueStore& settings)
{
    // On until the user turns it off, as the launch registers it.
    return settings.boolValue(userDefaultsKey::rawValue(UserDefaultsKey::browserURLReadingEnabled), true);
}

QCoro::Task<QString> readPermittedPageAddress(Accessibility& service, const KeyValueStore& settings)
{
    if (!pageAddressesPermitted(settings)) {
        return noPageAddressRead();
    }
    return readFocusedPageAddress(service);
}

QString pageAddress(const AccessibleElement& element)
{
    if (const std::optional<QString> own = element.text(AXAttribute::DocumentAddress); own && !own->isEmpty()) {
        return *own;
    }
    AccessibleElementPtr up = element.parent();
    // A tree that loops or runs deep gives no address rather than a hang.
    for (int level = 0; up && level < 64; ++level) {
        if (const std::optional<QString> address = up->text(AXAttribute::DocumentAddress);
            address && !address->isEmpty()) {
            return *address;
        }
        up = up->parent();
    }
    return QString();
}

bool isMailComposeWindow(const AccessibleElement& element)
{
    const QString title = element.text(AXAttribute::Title).value_or(QString());
    return title.startsWith(u"Re:") || title.startsWith(u"回复:") || title.startsWith(u"返信:");
}

std::optional<QString> appName(const AccessibleElement& element, const QString& processRoot)
{
    const std::optional<qint64> pid = element.processId();
    if (!pid || *pid <= 0) {
        return std::nullopt;
    }
    const QFileInfo executable(processRoot + u'/' + QString::number(*pid) + u"/exe");
    const QString target = executable.symLinkTarget();
    if (target.isEmpty()) {
        return std::nullopt;
    }
    return QFileInfo(target).fileName();
}

std::optional<QRectF> cursorBounds(const AccessibleElement& element)
{
    const std::optional<TextRange> range = element.selectedRange();
    if (!range) {
        return std::nullopt;
    }
    if (range->location > 0) {
        return element.bounds({ range->location - 1, 1 });
    }
    return element.bounds(*range);
}

std::optional<QPointF> getBottomRightCorner(const AccessibleElement& element)
{
    const std::optional<QRectF> frame = element.bounds({ 0, 0 });
    if (!frame) {
        return std::nullopt;
    }
    return QPointF(frame->right(), frame->bottom());
}

} // namespace corvane
