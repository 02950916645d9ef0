#pragma once

#include "ui/overlay/QuickActionBarWindow.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <optional>

namespace corvane::ui {

/// Clicks on a result row that run it.
enum class RequiredClickCount
{
    single,
    doubleClick,
};

/// The quick action bar a caller keeps and presents: the link to its content source, the settings
/// of the current presentation and the shared open-in-window flag. It owns the window it presents
/// until that window closes, by any road (a run, Escape, a click elsewhere, `cancel()`); then the
/// close action runs. A missing content source makes searches and reports do nothing. GUI thread.
class TamselQuickActionBar : public QObject, private QuickActionContentSource
{
    Q_OBJECT
public:
    static constexpr int DefaultWidth = 640;
    static constexpr int DefaultHeight = 320;
    static inline const QString DefaultPlaceholderString = QStringLiteral("Quick Actions");

    /// One presentation; every field is the caller's choice.
    struct Presentation
    {
        /// The window to centre over; none centres on `screen`.
        QWidget* parentWindow = nullptr;
        /// The screen's frame (the primary screen when none); with neither frame nothing shows.
        std::optional<QRect> screen;
        QString placeholderText;
        QString initialSearchText;
        int width = DefaultWidth;
        int height = DefaultHeight;
        bool showKeyboardShortcuts = false;
        /// What the list says while it is empty and nothing is typed.
        QuickActionEmptyHint emptyHint;
        std::function<void()> didClose;
    };

    explicit TamselQuickActionBar(QObject* parent = nullptr);
    ~TamselQuickActionBar() override;

    /// Not owned: its owner clears it before it goes.
    QuickActionContentSource* contentSource = nullptr;
    RequiredClickCount requiredClickCount = RequiredClickCount::doubleClick;
    /// Kept for callers; the rows take the height of their text.
    qreal rowHeight = 36;
    int width = DefaultWidth;
    int height = DefaultHeight;

    /// Shows the bar; call only while it is not presenting.
    void present(Presentation presentation);
    /// Closes the shown window, if any; the close is reported like any other.
    void cancel();
    /// Replaces the listed entries of the shown window at once; nothing without one.
    void provideResultIdentifiers(const QList<inplace::QuickFilter>& items);

    bool isPresenting() const { return m_window != nullptr; }
    /// The text of the shown window's most recent search; none without a window.
    std::optional<QString> currentSearchText() const;
    QuickActionBarWindow* window() const { return m_window; }

    /// The open-in-window flag: the window's check box writes it, the content source may set it.
    bool checkBoxSelected() const { return m_checkBoxSelected; }
    void setCheckBoxSelected(bool selected);

private:
    void itemsForSearchTermTask(std::shared_ptr<inplace::SearchTask> task) override;
    void activated(const inplace::QuickFilter& item, bool openWindow) override;
    void entered(const QString& instruction, bool openWindow) override;
    void cancelled() override;
    void windowClosed();

    QPointer<QuickActionBarWindow> m_window;
    std::function<void()> m_onCloseCallback;
    bool m_checkBoxSelected = true;
};

} // namespace corvane::ui
