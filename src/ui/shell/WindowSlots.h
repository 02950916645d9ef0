#pragma once

#include "foundation/UserDefaults.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace corvane::ui {

/// One slot per surface of the program: each opener re-uses its slot's window by its own rule or
/// makes a new one. Windows stay in their slot when closed (closed is hidden, not gone), except
/// the main window, which is torn down so the next request builds a fresh one. While a counted
/// window is open the program counts as a regular application (in the task switcher); closing the
/// last one returns it to the status area alone unless "canStayInDocker" is set. GUI thread.
class WindowSlots : public QObject
{
    Q_OBJECT
public:
    enum class Reuse
    {
        /// Bring the slot's window forward when it is visible; a hidden one is replaced.
        Visible,
        /// Bring the slot's window forward whenever there is one.
        Existing,
        /// Close the slot's window and make a new one.
        Replace,
    };

    struct Opening
    {
        QString slot;
        Reuse reuse = Reuse::Visible;
        QString title;
        QSize size;
        /// Builds the window's content; the slot owns the window made around it.
        std::function<QWidget*()> content;
        /// Opening brings the program into the task switcher (a few small windows do not).
        bool regularMode = true;
        /// Where the window goes; centred on the screen when absent (or where a replaced visible
        /// window was).
        std::optional<QRect> geometry;
        /// Extra window flags (a panel that floats, a tool window).
        Qt::WindowFlags flags;
        /// The window opens maximised, so the window manager keeps its title bar and the panels
        /// of the desktop in view; `size` is what it returns to when made smaller.
        bool maximized = false;
        /// The window takes the keyboard as it opens; without, the window the user was in keeps it.
        bool activate = true;
        /// Escape closes the window, as its close button does, when no control in it takes the key
        /// (a key recorder keeps it).
        bool escapeCloses = false;
    };

    explicit WindowSlots(std::shared_ptr<UserDefaults> defaults, QObject* parent = nullptr);
    ~WindowSlots() override;

    /// The slots of the program's surfaces (the names of its openers' windows).
    static const QStringList& slotNames();
    /// The slots that keep the program a regular application while one is open, in count order.
    static const QStringList& countedSlots();
    static inline const QString mainWindow = QStringLiteral("lumenoWindow");

    /// Runs the reuse-or-create steps; returns the window shown.
    QWidget* open(const Opening& opening);
    QWidget* window(const QString& slot) const { return m_slots.value(slot); }
    bool isWindowVisible(const QString& slot) const;
    int countOfOpenedWindows() const;
    /// Closes and empties the slots a sign-out or reset clears.
    void closeWindows();

    void setRegularMode();
    bool isRegular() const { return m_regular; }

Q_SIGNALS:
    /// The program enters or leaves the task switcher.
    void regularChanged(bool regular);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowShouldClose(QWidget* window);

    std::shared_ptr<UserDefaults> m_defaults;
    QHash<QString, QPointer<QWidget>> m_slots;
    bool m_regular = false;
};

} // namespace corvane::ui
