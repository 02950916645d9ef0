#include "ui/shell/WindowSlots.h"

#include "foundation/DebugLog.h"
#include "ui/kit/ScreenRoom.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace corvane::ui {

WindowSlots::WindowSlots(std::shared_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(std::move(defaults))
{ }

WindowSlots::~WindowSlots()
{
    for (const QPointer<QWidget>& window : std::as_const(m_slots)) {
        delete window.data();
    }
}

const QStringList& WindowSlots::slotNames()
{
    static const QStringList names { QStringLiteral("preferencesWindow"), QStringLiteral("emailWindow"),
        QStringLiteral("blogWindow"), QStringLiteral("errorWindow"), QStringLiteral("presetWindow"),
        QStringLiteral("snippetWindow"), QStringLiteral("audioCaptureWindow"), QStringLiteral("commandWindow"),
        QStringLiteral("explainWindow"), QStringLiteral("bookWindow"), QStringLiteral("presentWindow"),
        QStringLiteral("copyWindow"), QStringLiteral("repurposeWindow"), QStringLiteral("replyEmailWindow"),
        QStringLiteral("genericWindow"), QStringLiteral("lumenoWindow"), QStringLiteral("tryCorvaneWindow"),
        QStringLiteral("modernErrorWindow"), QStringLiteral("progressLoader"), QStringLiteral("diffWindow"),
        QStringLiteral("superCommand"), QStringLiteral("onboardingWindow"), QStringLiteral("onboardingVideosWindow") };
    return names;
}

const QStringList& WindowSlots::countedSlots()
{
    static const QStringList names { QStringLiteral("preferencesWindow"), QStringLiteral("lumenoWindow"),
        QStringLiteral("presentWindow"), QStringLiteral("bookWindow"), QStringLiteral("explainWindow"),
        QStringLiteral("commandWindow"), QStringLiteral("audioCaptureWindow"), QStringLiteral("snippetWindow"),
        QStringLiteral("presetWindow"), QStringLiteral("errorWindow"), QStringLiteral("blogWindow"),
        QStringLiteral("emailWindow"), QStringLiteral("diffWindow"), QStringLiteral("tryCorvaneWindow"),
        QStringLiteral("superCommand"), QStringLiteral("genericWindow"), QStringLiteral("replyEmailWindow"),
        QStringLiteral("repurposeWindow"), QStringLiteral("copyWindow"), QStringLiteral("onboardingWindow"),
        QStringLiteral("onboardingVideosWindow") };
    return names;
}

namespace {

/// The window property that marks a window Escape closes.
const char* const escapeClosesProperty = "corvaneEscapeCloses";

/// Fits `window` to its screen's room, never smaller than its content can be laid out in (a window
/// whose content cannot shrink so far stays whole and moves to lie on the screen as best it can).
void fitWithinScreen(QWidget* window)
{
    fitOnScreen(window);
    const QSize least = window->minimumSizeHint();
    if (least.isValid() && (window->width() < least.width() || window->height() < least.height())) {
        window->resize(window->size().expandedTo(least));
        keepOnScreen(window);
    }
}

} // namespace

QWidget* WindowSlots::open(const Opening& opening)
{
    if (opening.regularMode) {
        setRegularMode();
    }
    QPointer<QWidget>& slot = m_slots[opening.slot];
    std::optional<QRect> previousGeometry;
    bool previousMaximized = false;
    if (slot) {
        const bool reuse = opening.reuse == Reuse::Existing
            || (opening.reuse == Reuse::Visible && (slot->isVisible() || slot->isMinimized()));
        if (reuse) {
            // Brought back as it was: a maximised window stays maximised.
            slot->setWindowState(slot->windowState() & ~Qt::WindowMinimized);
            slot->show();
            slot->raise();
            slot->activateWindow();
            return slot;
        }
        // A replaced window that was on screen hands its place to the new one (a maximised one
        // its state, so the new one is not sized to the whole screen).
        if (slot->isVisible()) {
            previousMaximized = slot->isMaximized();
            previousGeometry = previousMaximized ? slot->normalGeometry() : slot->geometry();
        }
        slot->removeEventFilter(this);
        slot->close();
        delete slot.data();
    }
    auto* window = new QWidget(nullptr, Qt::Window | opening.flags);
    window->setObjectName(opening.slot);
    window->setWindowTitle(opening.title);
    window->resize(opening.size);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    if (opening.content) {
        layout->addWidget(opening.content());
    }
    if (opening.geometry) {
        window->setGeometry(*opening.geometry);
    } else if (previousGeometry) {
        window->setGeometry(*previousGeometry);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(opening.size.width() / 2, opening.size.height() / 2));
    }
    window->installEventFilter(this);
    window->setAttribute(Qt::WA_ShowWithoutActivating, !opening.activate);
    window->setProperty(escapeClosesProperty, opening.escapeCloses);
    slot = window;
    if ((opening.maximized && !previousGeometry) || previousMaximized) {
        window->showMaximized();
    } else {
        window->show();
    }
    // A window sized for a larger screen takes the room there is once the screen's room shrinks
    // under it (a laptop leaving its wide display).
    if (QScreen* screen = window->screen()) {
        connect(screen, &QScreen::availableGeometryChanged, window, [window] {
            if (window->isVisible() && !window->isMaximized() && !window->isFullScreen()) {
                fitWithinScreen(window);
            }
        });
    }
    window->raise();
    if (opening.activate) {
        window->activateWindow();
    }
    return window;
}

bool WindowSlots::isWindowVisible(const QString& slot) const
{
    const QWidget* window = m_slots.value(slot);
    return window && (window->isVisible() || window->isMinimized());
}

int WindowSlots::countOfOpenedWindows() const
{
    int count = 0;
    for (const QString& slot : countedSlots()) {
        count += isWindowVisible(slot) ? 1 : 0;
    }
    return count;
}

void WindowSlots::closeWindows()
{
    print(QStringLiteral("CLose windows"));
    for (const char* name :
        { "replyEmailWindow", "snippetWindow", "preferencesWindow", "presetWindow", "genericWindow" }) {
        QPointer<QWidget> window = m_slots.take(QString::fromLatin1(name));
        if (window) {
            window->removeEventFilter(this);
            window->close();
            window->deleteLater();
        }
    }
}

void WindowSlots::setRegularMode()
{
    if (!m_regular) {
        m_regular = true;
        Q_EMIT regularChanged(true);
    }
}

bool WindowSlots::eventFilter(QObject* watched, QEvent* event)
{
    // A key press reaches the window itself only when no control in it took the key.
    if (event->type() == QEvent::KeyPress && watched->property(escapeClosesProperty).toBool()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            static_cast<QWidget*>(watched)->close();
            return true;
        }
    }
    if (event->type() == QEvent::Close) {
        if (auto* window = qobject_cast<QWidget*>(watched)) {
            windowShouldClose(window);
        }
    }
    // A window is centred for the size it asks for, and its content may then make it larger (the
    // book window's form): one that grew past the screen's edge moves back in whole.
    // The window manager's frame is known only once it hands the window the keyboard, some time
    // after the window shows: a window whose frame is then larger than the screen's room, as one
    // sized to a small screen's whole height is, gives up the excess so its foot stays on the screen.
    // A size the user or a view gives the window later is theirs; only its place is kept on the screen.
    const bool activated = event->type() == QEvent::WindowActivate;
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize || activated) {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window && window->isVisible() && !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            const QScreen* screen = window->screen();
            const QSize room = screen ? screen->availableGeometry().size() : QSize();
            const QSize frame = window->frameGeometry().size();
            // Only the frame's own part of an excess is given up: a window whose content alone is
            // larger than the screen keeps the size its content needs.
            const bool frameOverflows = (frame.width() > room.width() && window->width() <= room.width())
                || (frame.height() > room.height() && window->height() <= room.height());
            if (event->type() != QEvent::Resize && screen && frameOverflows) {
                fitWithinScreen(window);
            } else if (!activated) {
                keepOnScreen(window);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void WindowSlots::windowShouldClose(QWidget* window)
{
    const int count = countOfOpenedWindows();
    print(QStringLiteral("Window should close called"));
    const QString title = window->windowTitle();
    if (title == QLatin1String("Corvane Error") || title == QLatin1String("Warning: Status menu hidden")
        || title == QLatin1String("Test Drive Corvane")) {
        return;
    }
    // The main window's view and chat session go with it: the next request starts afresh.
    if (m_slots.value(mainWindow) == window) {
        m_slots.remove(mainWindow);
        window->removeEventFilter(this);
        window->deleteLater();
    }
    if (count < 2 && !m_defaults->boolValue(QStringLiteral("canStayInDocker")) && m_regular) {
        QTimer::singleShot(0, this, [this] {
            if (m_regular && countOfOpenedWindows() == 0) {
                m_regular = false;
                Q_EMIT regularChanged(false);
            }
        });
    }
}

} // namespace corvane::ui

#include "moc_WindowSlots.cpp"
