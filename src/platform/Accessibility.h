#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace corvane {

/// A range of an element's text, in UTF-16 code units (the unit of every range in the program).
struct TextRange
{
    qint64 location = 0;
    qint64 length = 0;
    bool operator==(const TextRange&) const = default;
};

/// The text attributes an element is asked for.
enum class AXAttribute
{
    SelectedText,
    Value,
    Role,
    Title,
    /// The address of the page a web document shows (read on the document element of a browser).
    DocumentAddress,
};

/// Roles, as the program names them whatever the toolkit calls them.
namespace AXRole {
inline const QString textField = QStringLiteral("AXTextField");
/// A password entry: nothing of it but its role is ever read.
inline const QString secureTextField = QStringLiteral("AXSecureTextField");
inline const QString textArea = QStringLiteral("AXTextArea");
inline const QString staticText = QStringLiteral("AXStaticText");
inline const QString table = QStringLiteral("AXTable");
inline const QString webArea = QStringLiteral("AXWebArea");
inline const QString window = QStringLiteral("AXWindow");
inline const QString scrollArea = QStringLiteral("AXScrollArea");
inline const QString menu = QStringLiteral("AXMenu");
inline const QString menuBar = QStringLiteral("AXMenuBar");
inline const QString menuBarItem = QStringLiteral("AXMenuBarItem");
inline const QString menuItem = QStringLiteral("AXMenuItem");
inline const QString splitGroup = QStringLiteral("AXSplitGroup");
inline const QString outline = QStringLiteral("AXOutline");
inline const QString column = QStringLiteral("AXColumn");
inline const QString heading = QStringLiteral("AXHeading");
} // namespace AXRole

/// One element of another application's user interface. Every read is synchronous, may block
/// briefly (the implementation bounds it), and fails soft: nothing, an empty list or false. A read
/// from another thread than the service's own waits for that thread; walks of many elements go
/// through `Accessibility::runReads` instead.
class AccessibleElement
{
public:
    virtual ~AccessibleElement();

    /// The attribute as text; nothing when the read fails or the value is not text.
    virtual std::optional<QString> text(AXAttribute attribute) const = 0;
    virtual std::optional<TextRange> selectedRange() const = 0;
    /// The selection read through text markers (web content whose plain attributes stay empty);
    /// nothing when the element has none.
    virtual std::optional<QString> markerSelectedText() const = 0;
    virtual QList<std::shared_ptr<AccessibleElement>> children() const = 0;
    /// The on-screen frame of a text range, top-left origin; nothing when unknown.
    virtual std::optional<QRectF> bounds(TextRange range) const = 0;
    virtual bool setValue(const QString& value) = 0;
    virtual std::optional<qint64> processId() const = 0;
    /// The element's own on-screen frame, top-left origin; nothing when unknown.
    virtual std::optional<QRectF> frame() const { return std::nullopt; }
    /// The element that contains it; null at the top or when unknown.
    virtual std::shared_ptr<AccessibleElement> parent() const { return nullptr; }
    /// Whether `other` stands for the same element of the other application (two reads of one
    /// field give two objects).
    virtual bool isSameElement(const AccessibleElement& other) const { return this == &other; }
};

using AccessibleElementPtr = std::shared_ptr<AccessibleElement>;

/// The desktop's accessibility service: the focused element of the front application.
class Accessibility
{
public:
    virtual ~Accessibility();
    /// Whether this process may read other applications at all; "unavailable" is false.
    virtual bool isTrusted(bool prompt) = 0;
    /// The focused element; null when there is none or it cannot be read.
    virtual AccessibleElementPtr focusedElement() = 0;
    /// Runs `reads` on the thread this service reads on and resumes the awaiting coroutine on its
    /// own thread once they returned, so a long walk of another application's tree never holds up
    /// the caller's events. A service without a thread of its own runs them at once.
    virtual QCoro::Task<void> runReads(std::function<void()> reads);
};

namespace detail {
template<typename R> QCoro::Task<R> awaitRead(QCoro::Task<void> running, std::shared_ptr<std::optional<R>> result)
{
    co_await std::move(running);
    // A service that stopped runs nothing: its reads answer empty, as a failed read does.
    co_return *result ? R(std::move(**result)) : R();
}
} // namespace detail

/// What `read` returns, read through `service.runReads`; an empty value when the service ran
/// nothing. `read` is copied to that thread: capture elements and plain values, never state of the
/// caller's thread.
template<typename Fn, typename R = std::invoke_result_t<Fn>>
QCoro::Task<R> readOffThread(Accessibility& service, Fn read)
{
    auto result = std::make_shared<std::optional<R>>();
    auto running = service.runReads([result, read = std::move(read)]() mutable { result->emplace(read()); });
    return detail::awaitRead<R>(std::move(running), std::move(result));
}

/// Answers that nothing can be read: where no accessibility service runs.
class UnavailableAccessibility final : public Accessibility
{
public:
    bool isTrusted(bool) override { return false; }
    AccessibleElementPtr focusedElement() override { return nullptr; }
};

} // namespace corvane
