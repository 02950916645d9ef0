/*
 * Runs a search bar over a content source. Typing restarts a 0.2 s timer, its timeout starts a
 * search, and the answer travels through the application's event loop into the list. The bar holds
 * at most one task, in m_task, and lets go of it when a new search starts, a row runs or the bar
 * closes. m_items and the list rows share one order, so a row number is also an index into the
 * entries. m_ran tells the close handler whether to report a cancel.
 */
#include "ui/overlay/QuickActionBarWindow.h"

#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::ui {

QuickActionContentSource::~QuickActionContentSource() = default;

namespace quick_bar_detail {

// Takes the text colour from the application's palette at the call, so the colour is that of the
// moment the rows are built.
QIcon markOf(const QString& symbol)
{
    return symbolIcon(symbol, QGuiApplication::palette().color(QPalette::Text), 16);
}

} // namespace quick_bar_detail

QIcon QuickActionBarWindow::openWindowMark() const
{
    return quick_bar_detail::markOf(QStringLiteral("app.badge"));
}

QIcon QuickActionBarWindow::blankMark() const
{
    QPixmap blank(16, 16);
    // A new QPixmap starts with undefined pixels, so it has to be filled before it can serve as an
    // invisible mark.
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

void QuickActionBarWindow::paintEvent(QPaintEvent*)
{
    // A rounded panel on the window's own colour, its edge a shade darker.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::Window));
    // The half pixel on each side puts the middle of the 1 px pen on pixel centres: at a width of
    // 640 the edge runs from 0.5 to 639.5, which keeps it sharp and inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

// The source is kept by reference and called on searches, runs and closes, so it must outlive the
// bar.
QuickActionBarWindow::QuickActionBarWindow(QuickActionContentSource& source, QWidget* parent)
    : EphemeralWindow(parent)
    , m_source(source)
    , m_field(new QLineEdit(this))
    , m_spinner(new DelayedSpinner(this))
    , m_openWindow(new QCheckBox(this))
    , m_results(new QListWidget(this))
    , m_empty(new QWidget(this))
    , m_emptyText(new QLabel(m_empty))
    , m_emptyAction(new QPushButton(m_empty))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* row = new QHBoxLayout;
    // The magnifier left of the field, in the text's colour.
    auto* magnifier = new QLabel(this);
    magnifier->setFixedSize(24, 28);
    magnifier->setPixmap(symbolPixmap(
        QStringLiteral("magnifyingglass"), palette().color(QPalette::PlaceholderText), 22, devicePixelRatioF()));
    row->addWidget(magnifier);
    m_field->setPlaceholderText(QStringLiteral("Quick Actions"));
    // A screen reader names the field by what the bar is for, which only its placeholder says.
    m_field->setAccessibleName(m_field->placeholderText());
    m_field->setFont(corvaneFont(TextStyleType::lightText, 24));
    m_field->setFrame(false);
    m_openWindow->setToolTip(QStringLiteral("Open in window"));
    m_openWindow->setAccessibleName(m_openWindow->toolTip());
    row->addWidget(m_field, 1);
    row->addWidget(m_spinner);
    row->addWidget(m_openWindow);
    layout->addLayout(row);
    layout->addWidget(m_results);
    auto* emptyRow = new QHBoxLayout(m_empty);
    emptyRow->setContentsMargins(32, 4, 8, 8);
    m_emptyText->setObjectName(QStringLiteral("quickActionEmptyHint"));
    m_emptyText->setTextFormat(Qt::PlainText);
    m_emptyText->setWordWrap(true);
    m_emptyText->setFont(corvaneFont(TextStyleType::regularText, 13));
    m_emptyText->setForegroundRole(QPalette::PlaceholderText);
    m_emptyAction->setObjectName(QStringLiteral("quickActionEmptyAction"));
    m_emptyAction->setCursor(Qt::PointingHandCursor);
    emptyRow->addWidget(m_emptyText, 1);
    emptyRow->addWidget(m_emptyAction, 0, Qt::AlignVCenter);
    layout->addWidget(m_empty);
    m_empty->hide();
    connect(m_emptyAction, &QPushButton::clicked, this, [this] {
        // The bar gives way first: what the button opens takes the front.
        const std::function<void()> action = m_emptyHint.action;
        close();
        if (action) {
            action();
        }
    });
    m_results->setFrameShape(QFrame::NoFrame);
    m_results->setIconSize(QSize(16, 16));
    m_results->setSpacing(5);
    m_results->hide();
    // Checked before the connection is made, so the starting state emits no openWindowToggled.
    m_openWindow->setChecked(true);
    connect(m_openWindow, &QCheckBox::toggled, this, &QuickActionBarWindow::openWindowToggled);
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(200);
    connect(&m_debounce, &QTimer::timeout, this, &QuickActionBarWindow::search);
    // textEdited reports the user's edits only, not setText(). Each keystroke restarts the full
    // 200 ms: keys at 0, 150 and 300 ms lead to one search at about 500 ms.
    connect(m_field, &QLineEdit::textEdited, this, [this] { m_debounce.start(); });
    connect(m_results, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Read at the click, so the setting can change at any time; the double click below runs
        // the row under either setting.
        if (m_singleClick) {
            runRow(m_results->row(item));
        }
    });
    connect(m_results, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { runRow(m_results->row(item)); });
    // Every way the bar goes away without a run is one cancel for the source.
    connect(this, &EphemeralWindow::closedOnce, this, [this] {
        // Without this a timer started by the last keystroke could still fire and open a search
        // for a bar that is already closed.
        m_debounce.stop();
        cancelCurrentSearch();
        if (!m_ran) {
            m_source.cancelled();
        }
    });
    // The filter sees the keys before the field does, so the list can be steered while the focus
    // and the cursor stay in the field.
    m_field->installEventFilter(this);
    resize(640, 100);
}

void QuickActionBarWindow::present(const QString& placeholder, bool openWindow, const QString& initialText)
{
    if (!placeholder.isEmpty()) {
        m_field->setPlaceholderText(placeholder);
        m_field->setAccessibleName(placeholder);
    }
    m_openWindow->setChecked(openWindow);
    m_field->setText(initialText);
    // Called directly because setText() does not start the timer. An empty text is searched as
    // well, and that is the search whose empty answer may bring up the hint. The answer is queued,
    // so it is shown once the event loop runs again, even if the source replies within the call.
    search();
    show();
    raise();
    activateWindow();
    m_field->setFocus();
}

void QuickActionBarWindow::setResultArea(int width, int height)
{
    // With the width fixed, the adjustSize() in showResults() changes the height alone.
    setFixedWidth(width);
    m_results->setFixedHeight(height);
}

void QuickActionBarWindow::setOpenWindow(bool openWindow)
{
    m_openWindow->setChecked(openWindow);
}

void QuickActionBarWindow::setEmptyHint(QuickActionEmptyHint hint)
{
    m_emptyHint = std::move(hint);
    m_emptyText->setText(m_emptyHint.text);
    m_emptyAction->setText(m_emptyHint.actionTitle);
    // The button needs both a title and an action; with one of them missing the hint is its text
    // alone. The block around it stays as the last showResults() left it.
    m_emptyAction->setVisible(!m_emptyHint.actionTitle.isEmpty() && m_emptyHint.action);
}

QuickActionBarWindow::~QuickActionBarWindow()
{
    // Covers a bar destroyed without a close. The child widgets still exist at this point, since
    // QWidget deletes them later in its own destructor, so the spinner can be stopped.
    cancelCurrentSearch();
}

// May be called with no search under way: the task part is then skipped and the spinner simply
// stays hidden. Afterwards m_task is null, which is what isSearching() and the Return key go by.
void QuickActionBarWindow::cancelCurrentSearch()
{
    if (m_task) {
        m_task->drop();
        m_task.reset();
    }
    m_spinner->stop();
}

void QuickActionBarWindow::search()
{
    m_debounce.stop();
    cancelCurrentSearch();
    m_currentSearchText = m_field->text();
    // The task's callback can run after the bar is destroyed, and the pointer is null by then. It
    // is tested inside the queued call, not on the thread that delivers the answer.
    QPointer<QuickActionBarWindow> self(this);
    auto task = std::make_shared<inplace::SearchTask>(
        m_currentSearchText, [self](std::optional<QList<inplace::QuickFilter>> results) {
            // Only passed on here: the list is shown on the bar's own thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, results = std::move(results)] {
                    if (self && self->m_task) {
                        self->cancelCurrentSearch();
                        // An answer without a value counts as an empty list, so the previous
                        // entries disappear.
                        self->showResults(results.value_or(QList<inplace::QuickFilter>()));
                    }
                },
                Qt::QueuedConnection);
        });
    // Stored before the hand-over below, which moves the local pointer away and leaves it empty.
    m_task = task;
    m_spinner->start();
    m_source.itemsForSearchTermTask(std::move(task));
}

// Leaves a running search alone, so its answer can still replace these entries later.
void QuickActionBarWindow::provideResults(const QList<inplace::QuickFilter>& items)
{
    showResults(items);
}

void QuickActionBarWindow::showResults(const QList<inplace::QuickFilter>& items)
{
    m_items = items;
    m_results->clear();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // Titles and instructions are the user's own: plain text in the rows.
        QString text = inplace::quickFilterRowText(m_items[i]);
        // Index 0 is labelled Ctrl+1 and index 8 Ctrl+9; a tenth row gets no label. The labels are
        // made with the rows, so a change of the setting shows when the list is next filled.
        if (m_shortcuts && i < 9) {
            text += QStringLiteral("    Ctrl+") + QString::number(i + 1);
        }
        // Entries that open the main window carry its mark; the others keep the same room.
        auto* row = new QListWidgetItem(text, m_results);
        row->setIcon(m_items[i].openInWindow ? openWindowMark() : blankMark());
    }
    m_results->setVisible(!m_items.isEmpty());
    // A search for typed text that finds nothing is no sign that there is nothing at all.
    m_empty->setVisible(m_items.isEmpty() && m_currentSearchText.isEmpty() && !m_emptyHint.text.isEmpty());
    if (!m_items.isEmpty()) {
        // Selecting the first row means that Return runs it without any arrow key being pressed.
        m_results->setCurrentRow(0);
    }
    // Fits the window to what is now shown; with list and hint both hidden, only the field's row
    // remains.
    adjustSize();
}

void QuickActionBarWindow::runRow(int row)
{
    // The list reports -1 when it has no such row, which ends here like any number past the last
    // entry.
    if (row < 0 || row >= m_items.size()) {
        return;
    }
    m_debounce.stop();
    cancelCurrentSearch();
    // Set before the source is called: if the entry opens another window, the bar may lose
    // activation and close within that call, and this close must not count as a cancel.
    m_ran = true;
    m_source.activated(m_items[row], m_openWindow->isChecked());
    close();
}

bool QuickActionBarWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_field || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (m_shortcuts && key->modifiers().testFlag(Qt::ControlModifier) && key->key() >= Qt::Key_1
        && key->key() <= Qt::Key_9) {
        // The digit keys are consecutive, so Ctrl+3 gives row 2. If only two entries are listed,
        // the key is not consumed and goes on to the field.
        const int row = key->key() - Qt::Key_1;
        if (row < m_items.size()) {
            runRow(row);
            return true;
        }
        return false;
    }
    switch (key->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (m_results->count() > 0) {
            const int step = key->key() == Qt::Key_Down ? 1 : -1;
            // Stops at both ends instead of wrapping: in a list of 5, Down on row 4 gives 5,
            // clamped to 4. With no current row (-1), either key lands on row 0.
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
        // While a search is waiting or unanswered, the rows belong to an older text, so the
        // selected one is not run. Typing "foo" and pressing Return within 200 ms therefore
        // reports "foo" through entered(), even with a row selected.
        if (!typedSinceSearch && row >= 0 && row < m_items.size()) {
            runRow(row);
            return true;
        }
        m_ran = true;
        m_source.entered(m_field->text(), m_openWindow->isChecked());
        close();
        return true;
    }
    case Qt::Key_Escape:
        // m_ran stays false on this path, so the close handler tells the source that the bar was
        // cancelled.
        close();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace corvane::ui

#include "moc_QuickActionBarWindow.cpp"
