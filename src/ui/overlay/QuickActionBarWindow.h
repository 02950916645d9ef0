#pragma once

#include "inplace/QuickActionContent.h"
#include "inplace/QuickActionSearch.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;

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

/// The quick action bar: a field ("Quick Actions"), the open-in-window check box and the list of
/// entries for what is typed, searched 0.2 s after the last keystroke; a newer search drops the
/// one before, whose late answer then shows nothing. Up and Down move in the list, Return runs
/// the selected entry or, with none, reports the field's current text (a pending or unanswered
/// search is dropped first, so the last keystrokes are never lost); Escape cancels.
class QuickActionBarWindow : public QWidget
{
    Q_OBJECT
public:
    explicit QuickActionBarWindow(QuickActionContentSource& source, QWidget* parent = nullptr);
    ~QuickActionBarWindow() override;

    /// Opens on `placeholder` and searches at once.
    void present(const QString& placeholder, bool openWindow);
    QLineEdit* field() const { return m_field; }
    QCheckBox* openWindowBox() const { return m_openWindow; }
    QListWidget* results() const { return m_results; }
    /// A search has started and its answer has not arrived.
    bool isSearching() const { return m_task != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void cancelCurrentSearch();
    void showResults(const QList<inplace::QuickFilter>& items);

    QuickActionContentSource& m_source;
    QLineEdit* m_field;
    QCheckBox* m_openWindow;
    QListWidget* m_results;
    QTimer m_debounce;
    QList<inplace::QuickFilter> m_items;
    std::shared_ptr<inplace::SearchTask> m_task;
};

} // namespace corvane::ui
