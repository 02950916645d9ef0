#pragma once

#include "platform/Accessibility.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace corvane {

class KeyValueStore;

/// The selected text of an element; when its plain selection is missing or blank, the selection
/// read through text markers (web content), else "". Nothing without an element.
std::optional<QString> selectedText(const AccessibleElement* element);
/// A selection of non-zero length exists.
bool isTextSelected(const AccessibleElement& element);
/// A selection range can be read (of any length).
bool hasTextSelection(const AccessibleElement& element);
/// The selected text when it can be read (even empty), else a non-empty value, else "".
QString getText(const AccessibleElement& element);
/// The selection through text markers, or "".
QString getTextMarker(const AccessibleElement& element);
/// The text up to the end of the selection: in practice the selected text; nothing when the
/// selection range cannot be read. Never reads past the end of the element's text.
std::optional<QString> getTextBeforeCursor(const AccessibleElement& element);
/// The most elements one text read visits, as many as the overlay's geometry walk.
inline constexpr int activeTextNodeLimit = 400;
/// The readable text of an element and its descendants (tables give ""), at most 100 levels deep
/// and `activeTextNodeLimit` elements in all.
/// A top-level value of more than 120 characters is taken as is; a shorter one is replaced by
/// the text of the descendants, each of which contributes its own value without looking further.
std::optional<QString> getActiveElementText(const AccessibleElement& element, bool child = false, int count = 0);
/// A password entry, known by its role alone; callers check it before reading any of the element's
/// text. (An element whose role cannot be read gives no text either: the layer withholds it.)
bool isSecureField(const AccessibleElement& element);
/// A text field or text area (static text and everything else is not editable).
bool isEditable2(const AccessibleElement* element);
/// The window title starts a reply ("Re:", "回复:", "返信:").
bool isMailComposeWindow(const AccessibleElement& element);
/// The file name of the program that owns the element (from its process); nothing when unknown.
/// `processRoot` is where process entries live ("/proc").
std::optional<QString> appName(const AccessibleElement& element, const QString& processRoot = QStringLiteral("/proc"));
/// The address of the web page that holds the element: the first document address of the
/// element or of its containers (at most 64 levels up); "" when none says one.
QString pageAddress(const AccessibleElement& element);
/// The page address of the element in focus, read where `service` reads (the caller's thread
/// goes on meanwhile); "" for a password field, of which nothing is read, not even its page.
/// `service` must outlive the read.
QCoro::Task<QString> readFocusedPageAddress(Accessibility& service);
/// Whether the user lets the program read the page address of the browser in front
/// ("browserURLReadingEnabled", on by default).
bool pageAddressesPermitted(const KeyValueStore& settings);
/// `readFocusedPageAddress` where `settings` permit it; "" at once, with nothing asked of the
/// desktop, where they do not.
QCoro::Task<QString> readPermittedPageAddress(Accessibility& service, const KeyValueStore& settings);
/// The frame of the character before the cursor (or of the selection when the cursor is at 0).
std::optional<QRectF> cursorBounds(const AccessibleElement& element);
/// The bottom-right corner of the frame of the range (0, 0).
std::optional<QPointF> getBottomRightCorner(const AccessibleElement& element);

} // namespace corvane
