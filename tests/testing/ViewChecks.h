#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyleHints>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

// QtGui's entry for mouse input as the window system delivers it (QtTest declares the same).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
    Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

// QtGui's entry for a screen whose size the window system changed (the offscreen platform offers
// one fixed screen; a walk over screen sizes reports the sizes it walks this way).
class Q_GUI_EXPORT QWindowSystemInterface
{
public:
    static void handleScreenGeometryChange(QScreen* screen, const QRect& geometry, const QRect& available);
};

/// Checks every view test can run on what it shows: real pointer input, the layout a user sees,
/// and pictures compared with what matters in them.
namespace corvane::test::view_checks {

/// Lets the event loop run as it does between two things a user does: posted events, deferred
/// deletes and zero timers all get their turn.
inline void letTheLoopRun(int milliseconds = 5)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < milliseconds);
    // What the last pass posted (the layout of rows a view has just rebuilt) is done before the next
    // input arrives, as it is in the time a hand takes between two steps.
    QCoreApplication::sendPostedEvents();
}

namespace detail {
// Input times of our own, far from QtTest's, so two presses meant as one double click are seen as
// one and two clicks meant apart never are.
inline int& inputClock()
{
    static int clock = 500'000'000;
    return clock;
}

inline bool sendToWindow(QWidget* target, QPoint pos, Qt::MouseButton button, Qt::MouseButtons state, QEvent::Type type,
    Qt::KeyboardModifiers mods, int advance)
{
    if (!target || !target->isVisible()) {
        return false;
    }
    QWindow* window = target->window()->windowHandle();
    if (!window) {
        return false;
    }
    const QPoint global = target->mapToGlobal(pos);
    const QPointF local = window->mapFromGlobal(QPointF(global));
    inputClock() += advance;
    qt_handleMouseEvent(window, local, QPointF(global), state, button, type, mods, inputClock());
    return true;
}
} // namespace detail

/// A click as a mouse gives it: the press and the release are separate events through the window,
/// with the event loop running between them, so the release lands on whatever is under the pointer
/// by then (a view that rebuilds itself on press is caught). False when the target is not shown.
inline bool click(QWidget* target, QPoint pos = {}, Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    if (!target) {
        return false;
    }
    const QPoint at = pos.isNull() ? target->rect().center() : pos;
    const QPointer<QWidget> guard(target);
    const QPointer<QWidget> window(target->window());
    const QPoint global = target->mapToGlobal(at);
    if (!detail::sendToWindow(target, at, button, button, QEvent::MouseButtonPress, mods, 10'000)) {
        return false;
    }
    letTheLoopRun();
    // The window takes the release where the press was, even when the pressed widget went away or
    // was taken out of the window meanwhile (a list that rebuilds its rows), as the pointer's
    // release does.
    if (guard && guard->isVisible() && guard->window() == window) {
        detail::sendToWindow(guard, at, button, Qt::NoButton, QEvent::MouseButtonRelease, mods, 40);
    } else if (window && window->windowHandle()) {
        detail::inputClock() += 40;
        qt_handleMouseEvent(window->windowHandle(), window->windowHandle()->mapFromGlobal(QPointF(global)),
            QPointF(global), Qt::NoButton, button, QEvent::MouseButtonRelease, mods, detail::inputClock());
    }
    letTheLoopRun();
    return true;
}

/// A double click as a mouse gives it: press, release, press, release at one place within the
/// desktop's interval, each through the window with the event loop running between them. What is
/// under the pointer at each step takes that step, as it does for a user: a view that replaces the
/// clicked widget after the first click gets the second half on the replacement.
inline bool doubleClick(QWidget* target, QPoint pos = {}, Qt::MouseButton button = Qt::LeftButton)
{
    if (!target) {
        return false;
    }
    QWidget* window = target->window();
    QWindow* handle = window->windowHandle();
    if (!handle || !target->isVisible()) {
        return false;
    }
    const QPoint global = target->mapToGlobal(pos.isNull() ? target->rect().center() : pos);
    const QPointF local = handle->mapFromGlobal(QPointF(global));
    const int gap = qMax(1, QGuiApplication::styleHints()->mouseDoubleClickInterval() / 8);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons state, int advance) {
        detail::inputClock() += advance;
        qt_handleMouseEvent(handle, local, QPointF(global), state, button, type, Qt::NoModifier, detail::inputClock());
        letTheLoopRun();
    };
    send(QEvent::MouseButtonPress, button, 10'000);
    send(QEvent::MouseButtonRelease, Qt::NoButton, gap);
    send(QEvent::MouseButtonPress, button, gap);
    send(QEvent::MouseButtonRelease, Qt::NoButton, gap);
    return true;
}

/// A short readable name of a widget for a fault list: its class, object name and text.
inline QString describe(const QWidget* widget)
{
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text().isEmpty() ? button->toolTip() : button->text();
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
    } else if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        text = line->placeholderText();
    }
    text = text.left(40);
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) {
        name += QLatin1Char('#') + widget->objectName();
    }
    if (!text.isEmpty()) {
        name += QStringLiteral(" \"") + text + QLatin1Char('"');
    }
    return name;
}

/// Whether the widget is something a user works with (and so must be able to reach).
inline bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget)
        || qobject_cast<const QComboBox*>(widget)
        || (qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget))
        || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

/// Whether the widget and every parent up to its window is shown (not merely not hidden).
inline bool isShown(const QWidget* widget)
{
    return widget->isVisible() && widget->width() > 0 && widget->height() > 0;
}

/// The widget's rectangle in its window's coordinates.
inline QRect inWindow(const QWidget* widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

/// Whether `widget` lies inside one of the widgets built for a part of a control (a combo box's
/// own line edit, a spin box's buttons): those are judged with their control.
inline bool insideControl(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) || (isControl(up) && !qobject_cast<const QAbstractScrollArea*>(up))) {
            return true;
        }
    }
    return false;
}

/// The shown controls under `root` (itself included) a user can reach by keyboard or by a screen
/// reader's pointer, whose accessible name is empty: what a screen reader would announce as a bare
/// "button" or "text field". Parts built inside a control are judged with it.
inline QStringList namelessControls(QWidget* root)
{
    QStringList nameless;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : std::as_const(widgets)) {
        if (!isControl(widget) || !isShown(widget) || !widget->isEnabled() || insideControl(widget, root)
            || (widget->focusPolicy() == Qt::NoFocus && !qobject_cast<QAbstractButton*>(widget))) {
            continue;
        }
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
        if (!reader || reader->text(QAccessible::Name).trimmed().isEmpty()) {
            nameless << describe(widget);
        }
    }
    return nameless;
}

/// The rectangle moved (and cut if larger) to lie inside `frame`: where a scrolled-to control shows.
inline QRect broughtInto(QRect rect, const QRect& frame)
{
    rect.setWidth(qMin(rect.width(), frame.width()));
    rect.setHeight(qMin(rect.height(), frame.height()));
    rect.moveLeft(qBound(frame.left(), rect.left(), frame.right() - rect.width() + 1));
    rect.moveTop(qBound(frame.top(), rect.top(), frame.bottom() - rect.height() + 1));
    return rect;
}

/// Whether a turn of a plain mouse wheel over the area moves it sideways (a strip of cards that
/// scrolls without a bar): what it cuts at its sides is then in reach. The area is left where it
/// was.
inline bool wheelScrollsSideways(QAbstractScrollArea* area)
{
    QScrollBar* bar = area->horizontalScrollBar();
    if (bar->maximum() <= 0) {
        return false;
    }
    QScrollBar* upright = area->verticalScrollBar();
    const int before = bar->value();
    const int uprightBefore = upright->value();
    const QPoint at = area->viewport()->rect().center();
    for (const int turn : { -120, 120 }) {
        QWheelEvent wheel(QPointF(at), QPointF(area->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, turn),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(area->viewport(), &wheel);
        const bool moved = bar->value() != before;
        bar->setValue(before);
        upright->setValue(uprightBefore);
        if (moved) {
            return true;
        }
    }
    return false;
}

/// Where each control a user can work with is out of reach: outside a scroll area's viewport in a
/// direction the area cannot scroll, clipped by a parent that does not scroll, or outside its window
/// even once every scroll area around it is scrolled to it. One line per fault, naming the window
/// and the control.
inline QStringList unreachableControls(QWidget* window)
{
    QStringList faults;
    const QString where = window->windowTitle().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                          : window->windowTitle();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!isControl(widget) || !isShown(widget) || !widget->isEnabled() || insideControl(widget, window)
            || widget->window() != window) {
            continue;
        }
        QRect rect = inWindow(widget);
        bool cut = false;
        for (QWidget* up = widget->parentWidget(); up && up != window && !cut; up = up->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget());
            const QRect held = inWindow(up);
            if (held.contains(rect)) {
                continue;
            }
            if (area && area->viewport() == up) {
                const bool sideways = rect.left() < held.left() || rect.right() > held.right();
                const bool upright = rect.top() < held.top() || rect.bottom() > held.bottom();
                const bool canSideways = area->horizontalScrollBar()->maximum() > 0
                    && (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff
                        || (sideways && wheelScrollsSideways(area)));
                const bool canUpright = area->verticalScrollBar()->maximum() > 0;
                if ((sideways && !canSideways) || (upright && !canUpright)) {
                    faults << where + QStringLiteral(": ") + describe(widget)
                            + QStringLiteral(" (%1,%2 %3x%4)")
                                  .arg(rect.x())
                                  .arg(rect.y())
                                  .arg(rect.width())
                                  .arg(rect.height())
                            + QStringLiteral(" is cut by ") + describe(area)
                            + QStringLiteral(", which cannot scroll to it (a view of %1x%2, scrolling %3x%4)")
                                  .arg(up->width())
                                  .arg(up->height())
                                  .arg(area->horizontalScrollBar()->maximum())
                                  .arg(area->verticalScrollBar()->maximum());
                    cut = true;
                }
                rect = broughtInto(rect, held);
                continue;
            }
            // A scroll area's content is larger than its viewport by design.
            auto* outer = up->parentWidget() ? qobject_cast<QScrollArea*>(up->parentWidget()->parentWidget()) : nullptr;
            if (outer && outer->widget() == up) {
                continue;
            }
            faults << where + QStringLiteral(": ") + describe(widget)
                    + QStringLiteral(" (%1x%2) is cut by ").arg(rect.width()).arg(rect.height()) + describe(up)
                    + QStringLiteral(" (%1x%2)").arg(held.width()).arg(held.height());
            cut = true;
        }
        if (!cut && !window->rect().contains(rect)) {
            faults << where + QStringLiteral(": ") + describe(widget) + QStringLiteral(" lies outside its window");
        }
    }
    return faults;
}

/// The part of the widget a user sees: clipped by every parent up to the window.
inline QRect visiblePart(const QWidget* widget)
{
    QRect rect = inWindow(widget);
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        rect &= inWindow(up);
        if (up->isWindow()) {
            break;
        }
    }
    return rect;
}

/// Whether `ancestor` holds `widget` somewhere below it.
inline bool isAncestor(const QWidget* ancestor, const QWidget* widget)
{
    for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (up == ancestor) {
            return true;
        }
    }
    return false;
}

/// The controls of `window` (buttons, fields, choosers, tab bars) that `area`, in the window's
/// coordinates, lies over where they show, named; those inside `layer` (the thing laid over them)
/// are its own.
inline QStringList controlsUnder(const QWidget* window, const QRect& area, const QWidget* layer)
{
    QStringList covered;
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        const bool isControl = qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QLineEdit*>(control)
            || qobject_cast<const QComboBox*>(control) || qobject_cast<const QTabBar*>(control);
        if (isControl && control->isVisible() && control != layer && !isAncestor(layer, control)
            && !(visiblePart(control) & area).isEmpty()) {
            covered << describe(control);
        }
    }
    return covered;
}

/// The labels of `window` whose words `area`, in the window's coordinates, lies over where they
/// show, named: a layer there cuts what the user reads. Those inside `layer` are its own.
inline QStringList wordsUnder(const QWidget* window, const QRect& area, const QWidget* layer)
{
    QStringList covered;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().trimmed().isEmpty() || !label->isVisible() || isAncestor(layer, label)) {
            continue;
        }
        const QRect room
            = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect words = label->fontMetrics().boundingRect(room, flags, label->text()) & room;
        const QRect shown = QRect(label->mapTo(window, words.topLeft()), words.size()) & visiblePart(label);
        if (!(shown & area).isEmpty()) {
            covered << describe(label);
        }
    }
    return covered;
}

/// The nearest widget from `widget` up to (not including) `window` that floats over its parent
/// rather than being laid out in it (a tip bubble, a drawer, a toast): such a layer covers what is
/// under it by design. Null when the widget sits in the laid-out page.
inline const QWidget* floatingLayer(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* at = widget; at && at != window; at = at->parentWidget()) {
        const QWidget* parent = at->parentWidget();
        if (!parent || at->isWindow()) {
            return nullptr;
        }
        const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        const bool scrolled
            = (area && area->viewport() == parent) || qobject_cast<const QAbstractScrollArea*>(parent) != nullptr;
        if (!scrolled && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(at)) < 0) {
            return at;
        }
    }
    return nullptr;
}

/// Pairs of shown buttons whose seen parts overlap by more than a sliver: one would take the other's
/// clicks. Buttons inside one another (a close cross on a chip) are meant to be so, and so is a
/// floating layer over the page.
inline QStringList overlappingButtons(QWidget* window)
{
    QStringList faults;
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (isShown(button) && button->window() == window && !insideControl(button, window)
            && !visiblePart(button).isEmpty()) {
            buttons << button;
        }
    }
    const QString where = window->windowTitle().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                          : window->windowTitle();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        for (qsizetype j = i + 1; j < buttons.size(); ++j) {
            QAbstractButton* a = buttons[i];
            QAbstractButton* b = buttons[j];
            if (isAncestor(a, b) || isAncestor(b, a) || floatingLayer(a, window) != floatingLayer(b, window)) {
                continue;
            }
            const QRect shared = visiblePart(a) & visiblePart(b);
            if (shared.width() > 2 && shared.height() > 2) {
                faults << where + QStringLiteral(": ") + describe(a) + QStringLiteral(" overlaps ") + describe(b);
            }
        }
    }
    return faults;
}

/// The words the shown labels under `root` read, in the order the widgets were made.
inline QStringList shownWords(const QWidget* root)
{
    QStringList words;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().trimmed().isEmpty()) {
            words << label->text();
        }
    }
    return words;
}

/// Labels and push buttons shown on one line whose text does not fit their width, so the user
/// reads a cut or elided text.
inline QStringList cutTexts(QWidget* window)
{
    QStringList faults;
    const QString where = window->windowTitle().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                          : window->windowTitle();
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!isShown(widget) || widget->window() != window || visiblePart(widget).isEmpty()) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const QString text = label->text();
            if (!text.isEmpty() && label->wordWrap() && label->pixmap().isNull()) {
                const int needed = label->heightForWidth(label->width());
                if (needed > label->height() + 1) {
                    faults << where + QStringLiteral(": ") + describe(label)
                            + QStringLiteral(" loses lines (needs %1 px, has %2)").arg(needed).arg(label->height());
                }
                continue;
            }
            if (text.isEmpty() || label->wordWrap() || Qt::mightBeRichText(text) || text.contains(QLatin1Char('\n'))
                || label->textFormat() == Qt::RichText) {
                continue;
            }
            const int needed = label->fontMetrics().horizontalAdvance(text) + 2 * label->margin() + label->indent();
            if (needed > label->contentsRect().width() + 1) {
                faults << where + QStringLiteral(": ") + describe(label)
                        + QStringLiteral(" is cut (needs %1 px, has %2)")
                              .arg(needed)
                              .arg(label->contentsRect().width());
            }
        }
    }
    return faults;
}

/// Pages that show a sideways scroll bar: a column of rows wider than the room the window gives
/// it, read through a slot the user has to scroll back and forth. One line per page.
inline QStringList sidewaysScrollingPages(QWidget* window)
{
    QStringList faults;
    const QString where = window->windowTitle().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                          : window->windowTitle();
    for (QScrollArea* page : window->findChildren<QScrollArea*>()) {
        if (isShown(page) && page->window() == window && page->horizontalScrollBar()->isVisible()) {
            faults << where + QStringLiteral(": ") + describe(page)
                    + QStringLiteral(" scrolls sideways (a view of %1 px, content of %2 px)")
                          .arg(page->viewport()->width())
                          .arg(page->widget() ? page->widget()->width() : 0);
        }
    }
    return faults;
}

/// Every layout fault of one window: unreachable controls, overlapping buttons and cut texts.
inline QStringList layoutFaults(QWidget* window)
{
    return unreachableControls(window) + overlappingButtons(window) + cutTexts(window);
}

/// Whether the window fits on a screen of `screen` size.
inline bool fitsOn(const QWidget* window, QSize screen)
{
    const QSize size = window->size();
    return size.width() <= screen.width() && size.height() <= screen.height();
}

/// The primary screen at the size a walk gives it, as a monitor of that size reports it; the screen
/// the test found comes back when this goes.
class ScreenOfSize
{
public:
    ScreenOfSize()
        : m_screen(QGuiApplication::primaryScreen())
        , m_geometry(m_screen ? m_screen->geometry() : QRect())
        , m_available(m_screen ? m_screen->availableGeometry() : QRect())
    { }
    ScreenOfSize(const ScreenOfSize&) = delete;
    ScreenOfSize& operator=(const ScreenOfSize&) = delete;
    ~ScreenOfSize()
    {
        if (m_screen) {
            QWindowSystemInterface::handleScreenGeometryChange(m_screen, m_geometry, m_available);
            letTheLoopRun(20);
        }
    }

    /// Makes the screen `size`; true once the program sees it so.
    bool set(QSize size)
    {
        if (!m_screen) {
            return false;
        }
        const QRect area(QPoint(0, 0), size);
        QWindowSystemInterface::handleScreenGeometryChange(m_screen, area, area);
        QElapsedTimer timer;
        timer.start();
        while (m_screen->geometry() != area && timer.elapsed() < 2000) {
            letTheLoopRun(5);
        }
        return m_screen->geometry() == area && m_screen->availableGeometry() == area;
    }

private:
    QPointer<QScreen> m_screen;
    QRect m_geometry;
    QRect m_available;
};

/// Whether a popup, sheet or window lies wholly on the screen it opened on.
inline bool staysOnScreen(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen && screen->availableGeometry().contains(window->frameGeometry());
}

/// The share of pixels of `actual` that differ from `expected` by more than `tolerance` in any
/// channel (1.0 when the sizes differ).
inline double differingShare(const QImage& actual, const QImage& expected, int tolerance)
{
    if (actual.size() != expected.size() || actual.isNull()) {
        return 1.0;
    }
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = rowA[x];
            const QRgb q = rowB[x];
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance || std::abs(qAlpha(p) - qAlpha(q)) > tolerance) {
                ++differing;
            }
        }
    }
    return double(differing) / double(qint64(a.width()) * a.height());
}

/// The share of the rectangle's pixels within `tolerance` of `color` in the picture.
inline double shareOfColor(const QImage& picture, const QRect& rect, const QColor& color, int tolerance = 12)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRect area = rect.intersected(image.rect());
    if (area.isEmpty()) {
        return 0.0;
    }
    qint64 matching = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - color.red()) <= tolerance && std::abs(qGreen(p) - color.green()) <= tolerance
                && std::abs(qBlue(p) - color.blue()) <= tolerance) {
                ++matching;
            }
        }
    }
    return double(matching) / double(qint64(area.width()) * area.height());
}

/// How many distinct colours (to the nearest 16 per channel) the rectangle shows: a blank or
/// single-colour area shows one or two, drawn content shows many.
inline int distinctColors(const QImage& picture, const QRect& rect)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRect area = rect.intersected(image.rect());
    QSet<QRgb> seen;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            seen.insert(qRgb(qRed(p) & 0xf0, qGreen(p) & 0xf0, qBlue(p) & 0xf0));
        }
    }
    return int(seen.size());
}

/// The mean lightness of the picture's opaque pixels, 0 to 255: a dark look reads far below its
/// light one.
inline double meanLightness(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    qint64 count = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 255) {
                sum += pixel.lightness();
                ++count;
            }
        }
    }
    return count ? sum / double(count) : 0.0;
}

/// Where a test keeps a picture for a reader to look at: "artifacts/<name>" beside the test binary.
inline QString artifactPath(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

/// The widget's picture as shown, kept at `path`, after checking that its window keeps every
/// control in reach, no two buttons overlapping and no text cut (each fault fails the test).
inline QImage checkedShot(QWidget* shown, const QString& path)
{
    // A popup may close while the loop runs: that fails the test rather than reading a window
    // that went.
    const QPointer<QWidget> widget(shown);
    letTheLoopRun(20);
    if (!widget) {
        ADD_FAILURE() << path.toStdString() << ": the window closed before its picture was taken";
        return {};
    }
    // A fault that a layout still due would mend (a card added just before) is not one the user
    // sees: only what stays wrong once the window settled counts.
    QStringList faults = layoutFaults(widget->window());
    for (int turn = 0; widget && !faults.isEmpty() && turn < 10; ++turn) {
        letTheLoopRun(100);
        faults = widget ? layoutFaults(widget->window()) : QStringList();
    }
    if (!widget) {
        ADD_FAILURE() << path.toStdString() << ": the window closed before its picture was taken";
        return {};
    }
    const QImage picture = widget->grab().toImage();
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
    EXPECT_TRUE(faults.isEmpty()) << path.toStdString() << ": " << faults.join(QLatin1Char('\n')).toStdString();
    return picture;
}

/// The widget's pictures in the light and the dark look `applyLook(dark)` sets, each checked as
/// `checkedShot` does and kept as "<name>-light.png" and "<name>-dark.png"; the test fails unless
/// the dark one reads plainly darker, so a view that keeps a fixed light colour there is caught.
inline std::pair<QImage, QImage> bothLooks(
    QWidget* widget, const QString& name, const std::function<void(bool dark)>& applyLook)
{
    applyLook(false);
    const QImage light = checkedShot(widget, artifactPath(name + QStringLiteral("-light.png")));
    applyLook(true);
    const QImage dark = checkedShot(widget, artifactPath(name + QStringLiteral("-dark.png")));
    EXPECT_LT(meanLightness(dark) + 60, meanLightness(light))
        << name.toStdString() << " reads as light in the dark look";
    return { light, dark };
}

} // namespace corvane::test::view_checks
