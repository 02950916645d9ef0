#include "ui/overlay/QuickActionBarWindow.h"

#include "ui/kit/CorvaneText.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

namespace corvane::ui {

QuickActionContentSource::~QuickActionContentSource() = default;

QuickActionBarWindow::QuickActionBarWindow(QuickActionContentSource& source, QWidget* parent)
    : QWidget(parent)
    , m_source(source)
    , m_field(new QLineEdit(this))
    , m_openWindow(new QCheckBox(this))
    , m_results(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_field->setPlaceholderText(QStringLiteral("Quick Actions"));
    m_field->setFont(corvaneFont(TextStyleType::lightText, 24));
    m_field->setFrame(false);
    row->addWidget(m_field, 1);
    row->addWidget(m_openWindow);
    layout->addLayout(row);
    layout->addWidget(m_results);
    m_results->hide();
    m_openWindow->setChecked(true);
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(200);
    connect(&m_debounce, &QTimer::timeout, this, &QuickActionBarWindow::search);
    connect(m_field, &QLineEdit::textEdited, this, [this] { m_debounce.start(); });
    connect(m_results, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_results->row(item);
        if (row >= 0 && row < m_items.size()) {
            cancelCurrentSearch();
            m_source.activated(m_items[row], m_openWindow->isChecked());
            close();
        }
    });
    m_field->installEventFilter(this);
    resize(640, 320);
}

void QuickActionBarWindow::present(const QString& placeholder, bool openWindow)
{
    if (!placeholder.isEmpty()) {
        m_field->setPlaceholderText(placeholder);
    }
    m_openWindow->setChecked(openWindow);
    search();
    show();
}

QuickActionBarWindow::~QuickActionBarWindow()
{
    cancelCurrentSearch();
}

void QuickActionBarWindow::cancelCurrentSearch()
{
    if (m_task) {
        m_task->drop();
        m_task.reset();
    }
}

void QuickActionBarWindow::search()
{
    m_debounce.stop();
    cancelCurrentSearch();
    QPointer<QuickActionBarWindow> self(this);
    auto task = std::make_shared<inplace::SearchTask>(
        m_field->text(), [self](std::optional<QList<inplace::QuickFilter>> results) {
            // Only passed on here: the list is shown on the bar's own thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, results = std::move(results)] {
                    if (self && self->m_task) {
                        self->cancelCurrentSearch();
                        self->showResults(results.value_or(QList<inplace::QuickFilter>()));
                    }
                },
                Qt::QueuedConnection);
        });
    m_task = task;
    m_source.itemsForSearchTermTask(std::move(task));
}

void QuickActionBarWindow::showResults(const QList<inplace::QuickFilter>& items)
{
    m_items = items;
    m_results->clear();
    for (const inplace::QuickFilter& item : m_items) {
        // Titles and instructions are the user's own: plain text in the rows.
        m_results->addItem(inplace::quickFilterRowText(item));
    }
    m_results->setVisible(!m_items.isEmpty());
    if (!m_items.isEmpty()) {
        m_results->setCurrentRow(0);
    }
}

bool QuickActionBarWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (m_results->count() > 0) {
            const int step = key->key() == Qt::Key_Down ? 1 : -1;
            m_results->setCurrentRow(std::clamp(m_results->currentRow() + step, 0, m_results->count() - 1));
        }
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Whatever was typed since the last search counts: the pending search is dropped.
        const bool typedSinceSearch = m_debounce.isActive() || m_task;
        m_debounce.stop();
        cancelCurrentSearch();
        const int row = m_results->currentRow();
        if (!typedSinceSearch && row >= 0 && row < m_items.size()) {
            m_source.activated(m_items[row], m_openWindow->isChecked());
        } else {
            m_source.entered(m_field->text(), m_openWindow->isChecked());
        }
        close();
        return true;
    }
    case Qt::Key_Escape:
        m_debounce.stop();
        cancelCurrentSearch();
        m_source.cancelled();
        close();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace corvane::ui

#include "moc_QuickActionBarWindow.cpp"
