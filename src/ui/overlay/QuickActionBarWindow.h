#pragma once

#include "inplace/QuickActionContent.h"

#include <QTimer>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace corvane::ui {

/// What the quick action bar lists and runs; its owner implements it. GUI thread.
class QuickActionContentSource
{
public:
    virtual ~QuickActionContentSource();
    virtual QList<inplace::QuickFilter> itemsFor(const QString& term) = 0;
    virtual void activated(const inplace::QuickFilter& item, bool openWindow) = 0;
    /// Return on typed text: the field's text as it reads now, and the check box.
    virtual void entered(const QString& instruction, bool openWindow) = 0;
    virtual void cancelled() = 0;
};

/// The quick action bar: a field ("Quick Actions"), the open-in-window check box and the list of
/// entries for what is typed, searched 0.2 s after the last keystroke. Up and Down move in the
/// list, Return runs the selected entry or, with none, reports the field's current text (a pending
/// search is dropped first, so the last keystrokes are never lost); Escape cancels.
class QuickActionBarWindow : public QWidget
{
    Q_OBJECT
public:
    explicit QuickActionBarWindow(QuickActionContentSource& source, QWidget* parent = nullptr);

    /// Opens on `placeholder` and searches at once.
    void present(const QString& placeholder, bool openWindow);
    QLineEdit* field() const { return m_field; }
    QCheckBox* openWindowBox() const { return m_openWindow; }
    QListWidget* results() const { return m_results; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();

    QuickActionContentSource& m_source;
    QLineEdit* m_field;
    QCheckBox* m_openWindow;
    QListWidget* m_results;
    QTimer m_debounce;
    QList<inplace::QuickFilter> m_items;
};

} // namespace corvane::ui
