#pragma once

#include "inplace/QuickActionContent.h"
#include "inplace/SearchTask.h"
#include "ui/overlay/QuickActionBarUtilities.h"

#include <QIcon>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvane::ui {

/// What the quick action bar lists and runs; its owner implements it. GUI thread, except that the
/// answer to a search may come from any thread.
class QuickActionContentSource
{
public:
    virtual ~QuickActionContentSource();
    /// A search starts: hand the entries for `task->searchTerm()` to `task->complete()`, at once or
    /// later, from any thread (or `cancel()` it); a long search may stop once `isCancelled()`.
    virtual void itemsForSearchTermTask(std::shared_ptr<inplace::SearchTask> task) = 0;
    virtual void activated(const inplace::QuickFilter& item, bool openWindow) = 0;
    /// Return on typed text: the field's text as it reads now, and the check box.
    virtual void entered(const QString& instruction, bool openWindow) = 0;
    virtual void cancelled() = 0;
};

/// What an empty list says while nothing is typed: how entries come to be, and a button that leads
/// to where they are made (no title: the line alone). No text: the bar shrinks to its field.
struct QuickActionEmptyHint
{
    QString text;
    QString actionTitle;
    std::function<void()> action;
};

/// The quick action bar: a field ("Quick Actions"), the spinner of a search that takes long, the
/// open-in-window check box and the list of entries for what is typed, searched 0.2 s after the
/// last keystroke; a newer search drops the one before, whose late answer then shows nothing. Up
/// and Down move in the list, Return runs the selected entry or, with none, reports the field's
/// current text (a pending or unanswered search is dropped first, so the last keystrokes are never
/// lost); with shortcuts on, Ctrl+1…9 runs that row. It closes when it stops being the active
/// window, and a close without a run (Escape, a click elsewhere) is reported to the source once.
class QuickActionBarWindow : public EphemeralWindow
{
    Q_OBJECT
public:
    explicit QuickActionBarWindow(QuickActionContentSource& source, QWidget* parent = nullptr);
    ~QuickActionBarWindow() override;

    /// Opens on `placeholder` (empty keeps "Quick Actions") with `initialText` in the field and
    /// searches for it at once.
    void present(const QString& placeholder, bool openWindow, const QString& initialText = QString());
    /// The width of the window and the height the result list takes once it shows.
    void setResultArea(int width, int height);
    void setShowKeyboardShortcuts(bool show) { m_shortcuts = show; }
    /// How many clicks on a row run it.
    void setRunsOnSingleClick(bool single) { m_singleClick = single; }
    /// Replaces the listed entries at once, outside any search.
    void provideResults(const QList<inplace::QuickFilter>& items);
    void setOpenWindow(bool openWindow);
    /// Replaces what the empty list says; shown at the next answer.
    void setEmptyHint(QuickActionEmptyHint hint);

    QLineEdit* field() const { return m_field; }
    QCheckBox* openWindowBox() const { return m_openWindow; }
    QListWidget* results() const { return m_results; }
    /// The entries the list shows, in its order.
    const QList<inplace::QuickFilter>& items() const { return m_items; }
    DelayedSpinner* spinner() const { return m_spinner; }
    /// The empty list's line and its button (hidden while the list has entries or text is typed).
    QLabel* emptyHintLabel() const { return m_emptyText; }
    QPushButton* emptyHintButton() const { return m_emptyAction; }
    /// A search has started and its answer has not arrived.
    bool isSearching() const { return m_task != nullptr; }
    /// The text of the most recent search.
    const QString& currentSearchText() const { return m_currentSearchText; }
    /// An entry ran or typed text was reported: the close is no cancel.
    bool userDidActivateItem() const { return m_ran; }

Q_SIGNALS:
    void openWindowToggled(bool openWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void search();
    void cancelCurrentSearch();
    void showResults(const QList<inplace::QuickFilter>& items);
    void runRow(int row);
    QIcon openWindowMark() const;
    QIcon blankMark() const;

    QuickActionContentSource& m_source;
    QLineEdit* m_field;
    DelayedSpinner* m_spinner;
    QCheckBox* m_openWindow;
    QListWidget* m_results;
    QWidget* m_empty;
    QLabel* m_emptyText;
    QPushButton* m_emptyAction;
    QuickActionEmptyHint m_emptyHint;
    QTimer m_debounce;
    QList<inplace::QuickFilter> m_items;
    std::shared_ptr<inplace::SearchTask> m_task;
    QString m_currentSearchText;
    bool m_shortcuts = false;
    bool m_singleClick = false;
    bool m_ran = false;
};

} // namespace corvane::ui
