#pragma once

#include "ui/overlay/TamselQuickActionBar.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace corvane::ui {

/// Where a bound bar is centred.
enum class QuickActionBarLocation
{
    /// Over the window that holds the host widget.
    window,
    /// On the primary screen.
    screen,
};

/// Shows the quick action bar through a visibility flag instead of `present`: `visible` turning
/// true opens one bar (a second true changes nothing), turning false closes it on the next turn
/// of the event loop, and the bar closing by any road turns it false. An activated entry lands in
/// `selectedItem`, and the text of the last search in `currentSearchText`, before `visible` turns
/// false. The caller's search fills the list; Return on typed text reports nothing here. GUI thread.
class QuickActionBarBinding : public QObject, private QuickActionContentSource
{
    Q_OBJECT
public:
    using Search = std::function<void(std::shared_ptr<inplace::SearchTask>)>;

    /// `host` gives the window the bar centres over (with `location` `window`).
    QuickActionBarBinding(QWidget* host, Search itemsForSearchTerm, QObject* parent = nullptr);
    ~QuickActionBarBinding() override;

    QuickActionBarLocation location = QuickActionBarLocation::window;
    QString placeholderText;
    bool showKeyboardShortcuts = false;
    RequiredClickCount requiredClickCount = RequiredClickCount::doubleClick;
    /// The width of the result area; none: the bar's default.
    std::optional<int> barWidth;
    /// What the list says while it is empty and nothing is typed.
    QuickActionEmptyHint emptyHint;
    /// Told when the list's selection moves to an entry.
    std::function<void(const inplace::QuickFilter&)> itemSelected;

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    const std::optional<inplace::QuickFilter>& selectedItem() const { return m_selectedItem; }
    /// The initial search text of the next opening; after an activation, the text searched last.
    const QString& currentSearchText() const { return m_currentSearchText; }
    void setCurrentSearchText(const QString& text) { m_currentSearchText = text; }

    TamselQuickActionBar& quickActionBar() { return m_bar; }

Q_SIGNALS:
    void visibleChanged(bool visible);
    void selectedItemChanged();

private:
    void update();
    void itemsForSearchTermTask(std::shared_ptr<inplace::SearchTask> task) override;
    void activated(const inplace::QuickFilter& item, bool openWindow) override;
    void entered(const QString&, bool) override { }
    void cancelled() override;

    QPointer<QWidget> m_host;
    Search m_itemsForSearchTerm;
    TamselQuickActionBar m_bar;
    bool m_visible = false;
    std::optional<inplace::QuickFilter> m_selectedItem;
    QString m_currentSearchText;
};

} // namespace corvane::ui
