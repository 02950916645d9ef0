/*
 * Builds the classic left sidebar: a header with the brain menu, New Chat and delete-all, the list
 * of thread rows, and a bottom bar that opens the prompt library. The widgets share one
 * ChatThreadOps, which they keep by reference, so it must outlive them; they read the current
 * session and thread list from it and send changes back through it. A row action changes the data
 * and then toggles the list's reloader, which makes the list build new rows on the next turn of
 * the event loop. Actions that may replace the widget they came from are therefore deferred or
 * hold weak pointers. Brain loading and clearing go through optional hooks, tested before each
 * call.
 */
#include "ui/chat/ClassicThreadViews.h"

#include "chat/ThreadListController.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "ui/chat/ChatViewsCommon.h"
#include "ui/chat/screen/SpotlightAnchor.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/KitPainting.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

using namespace chatviews;

namespace {
// Counted in QString's 16-bit units, before trimming.
constexpr int titleLength = 25;

/// A row of text with a symbol, painted: the brain menu's button and its list rows.
class TextRowButton : public HoverButton
{
public:
    TextRowButton(const QString& text, QString trailingSymbol, QWidget* parent)
        : HoverButton(parent)
        , m_symbol(std::move(trailingSymbol))
    {
        setText(text);
        setFont(systemFont(14));
        connect(this, &HoverButton::hoverChanged, this, qOverload<>(&QWidget::update));
    }

    void setSymbol(QString symbol)
    {
        m_symbol = std::move(symbol);
        update();
    }
    void setHighlighted(bool highlighted)
    {
        m_highlighted = highlighted;
        update();
    }
    bool isHighlighted() const { return m_highlighted; }
    // The height follows the font with 12 pixels of air, so the header's 16 pixel font gives a
    // taller button than the 14 pixel list rows.
    QSize sizeHint() const override { return QSize(200, QFontMetrics(font()).height() + 12); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_highlighted) {
            fillRounded(painter, rect(), 4, withOpacity(KitColor::tableBG().current(), 0.3));
        }
        painter.setPen(KitColor::primary4().current());
        painter.setFont(font());
        // Twenty pixels on the right are kept free of text, with or without a symbol. In a row 390
        // wide the area is 370, the text ends by x = 360 at the latest, and the 14 pixel symbol
        // starts at 365.
        const QRect area = rect().adjusted(10, 0, -10, 0);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(text(), Qt::ElideRight, area.width() - 20));
        if (!m_symbol.isEmpty()) {
            const int size = 14;
            painter.drawPixmap(area.right() - size, (height() - size) / 2,
                symbolPixmap(m_symbol, KitColor::primary4().current(), size, devicePixelRatioF()));
        }
    }

private:
    QString m_symbol;
    bool m_highlighted = false;
};
} // namespace

// ---- ThreadView ----

ThreadView::ThreadView(chat::ChatData row, chat::ChatThreadOps& ops, AlertService* alerts, QWidget* parent)
    : QWidget(parent)
    , m_row(std::move(row))
    , m_ops(ops)
    , m_alerts(alerts)
{
    setObjectName(QStringLiteral("threadRow"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_row.title.value_or(chat::untitledThreadTitle));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4 + 3, 5, 4 + 8 + 3, 5);
    // Needs the layout installed just above, which it fetches back through layout().
    showTitleLine();
}

// Brains whose name starts with the automatic prefix have no name to show, so the result is empty
// for them.
QString ThreadView::getBrainName(const QString& name)
{
    return name.startsWith(chat::automaticBrainPrefix) ? QString() : name;
}

QString ThreadView::displayedTitle() const
{
    // Trimmed after the cut, because the cut may fall right behind a word: "Plan for the summer
    // trip to Norway" is cut to 25 characters ending in a space and shows as "Plan for the summer
    // trip".
    return m_row.title.value_or(QString()).left(titleLength).trimmed();
}

// Read from the session at paint time, so a repaint is enough to move the highlight when another
// thread is opened.
bool ThreadView::isHighlighted() const
{
    return m_row.origID == m_ops.session().currentUUID || m_hovered;
}

bool ThreadView::showsSpinner() const
{
    return m_row.origID && m_ops.session().activeStreamingMessages.contains(*m_row.origID);
}

bool ThreadView::showsPaperclip() const
{
    return m_row.selectedBrain && m_row.selectedBrain->startsWith(chat::automaticBrainPrefix);
}

// Builds the normal line of the row, at construction and again when an edit ends. It does not
// remove an old line, so m_line must already have been given up, as startEditing() does. The
// spinner and paperclip are decided here, while the line is being built.
void ThreadView::showTitleLine()
{
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    if (m_editor) {
        // This can run inside the editor's own closed() signal, so the editor must live until
        // control has returned to the event loop.
        m_editor->deleteLater();
        m_editor = nullptr;
    }
    m_line = new QWidget(this);
    m_line->setFixedHeight(30);
    auto* line = new QHBoxLayout(m_line);
    line->setContentsMargins(8, 0, 9, 0);
    auto* title = plainLabel(displayedTitle(), systemFont(13), AssetColor::activeTextLumeno(), m_line);
    title->setObjectName(QStringLiteral("title"));
    line->addWidget(title);
    line->addStretch(1);
    if (showsSpinner()) {
        line->addWidget(symbolLabel(QStringLiteral("ellipsis"), AssetColor::activeTextLumeno(), 12, m_line));
    }
    if (showsPaperclip()) {
        line->addWidget(symbolLabel(QStringLiteral("paperclip"), KitColor::iconFlush(), 14, m_line));
    }
    layout->addWidget(m_line);
}

void ThreadView::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ThreadView::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void ThreadView::mouseReleaseEvent(QMouseEvent* event)
{
    // While the title is being edited a click on the row does not open the thread. A release
    // outside the row is no click either.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !isEditing()) {
        Q_EMIT openRequested(m_row);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// The row owns the menu. contextMenuEvent() has it deleted on closing, so menus do not pile up
// under a row that is opened many times.
QMenu* ThreadView::makeContextMenu()
{
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Clear All"), this, &ThreadView::confirmClearAll);
    menu->addAction(QStringLiteral("Edit"), this, &ThreadView::startEditing);
    menu->addAction(QStringLiteral("Delete"), this, &ThreadView::confirmDelete);
    return menu;
}

void ThreadView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ThreadView::confirmClearAll()
{
    // The row's own thread, whichever thread is open.
    const std::optional<QUuid> id = m_row.origID;
    if (!id) {
        return;
    }
    // The callback works on the ops object and a copy of the id and does not touch the row. It
    // still runs only while the row exists, since the row is the guard: if a reload replaces the
    // row before the answer, nothing is cleared.
    chat::ChatThreadOps* ops = &m_ops;
    AlertQuestion question { QStringLiteral("Clear all messages?"),
        QStringLiteral("This will remove all messages from this chat but keep the conversation."),
        { QStringLiteral("Clear"), QStringLiteral("Cancel") }, AlertStyle::Warning };
    confirmThen(
        m_alerts.data(), std::move(question), this,
        [ops, id] {
            // The open thread also has its messages in the session; they are emptied too, or the
            // chat would go on showing what has just been cleared.
            if (ops->session().currentUUID == id) {
                ops->session().messages.clear();
            }
            ops->clearAllMessages(*id);
            ops->list().toggleReloader();
        },
        QStringLiteral("Clear thread confirmation"));
}

void ThreadView::startEditing()
{
    // A second "Edit" while the editor is open must not add another one, and a thread without an
    // id cannot be renamed.
    if (m_editor || !m_row.origID) {
        return;
    }
    m_line->deleteLater();
    // Set to null at once, although the widget itself goes later, so nothing uses a line that is
    // about to be deleted.
    m_line = nullptr;
    m_editor = new EditView(m_ops, *m_row.origID, this);
    connect(m_editor, &EditView::closed, this, &ThreadView::showTitleLine);
    layout()->addWidget(m_editor);
    // Focus goes to the field so the user can type straight away.
    m_editor->field()->setFocus();
}

// Edits one title in place of the row's line. Ok saves and Cancel only emits closed(); the owner
// removes the editor on that signal, so the editor never deletes itself.
EditView::EditView(chat::ChatThreadOps& ops, QUuid thread, QWidget* parent)
    : QWidget(parent)
    , m_ops(ops)
    , m_thread(thread)
    , m_field(new QLineEdit(this))
    , m_ok(new QPushButton(QStringLiteral("Ok"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 0, 0);
    m_field->setPlaceholderText(QStringLiteral("Enter a title..."));
    row->addWidget(m_field, 1);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    connect(m_ok, &QPushButton::clicked, this, &EditView::save);
    connect(m_cancel, &QPushButton::clicked, this, &EditView::closed);
}

void EditView::save()
{
    // The typed title is stored as the user wrote it: no model rewrites a rename.
    const QString typed = m_field->text();
    // The owner answers closed() by scheduling this editor for deletion, not deleting it on the
    // spot, so the members used below are still valid. An owner that deleted it directly would
    // break this. The text is copied beforehand.
    Q_EMIT closed();
    // The list is reloaded only if the call succeeded and also reported true. Until then the row
    // goes on showing its old title.
    if (Result<bool> renamed = m_ops.renameTheard(m_thread, typed); renamed && *renamed) {
        m_ops.list().toggleReloader();
    }
}

void ThreadView::confirmDelete()
{
    const std::optional<QUuid> id = m_row.origID;
    if (!id) {
        return;
    }
    chat::ChatThreadOps* ops = &m_ops;
    // The guard covers the time up to the answer; this weak pointer covers the calls inside the
    // callback, which could remove the row before deleted() is emitted.
    QPointer<ThreadView> self(this);
    AlertQuestion question { QStringLiteral("Delete this chat?"), QString(),
        { QStringLiteral("Delete"), QStringLiteral("Cancel") }, AlertStyle::Warning };
    confirmThen(
        m_alerts.data(), std::move(question), this,
        [ops, id, self] {
            ops->deleteThread(*id);
            ops->list().toggleReloader();
            if (self) {
                Q_EMIT self->deleted();
            }
        },
        QStringLiteral("Delete thread confirmation"));
}

void ThreadView::paintEvent(QPaintEvent*)
{
    // Rows that are neither open nor hovered paint nothing and let the sidebar show through.
    if (!isHighlighted()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(
        painter, QRectF(rect()).adjusted(4, 0, -4, 0), 8, withOpacity(AssetColor::selectedBGLumeno().current(), 0.5));
}

// ---- LeftSidebarChatTitles ----

LeftSidebarChatTitles::LeftSidebarChatTitles(
    chat::ChatThreadOps& ops, AlertService* alerts, ClassicThreadHooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_ops(ops)
    , m_alerts(alerts)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("leftSidebarChatTitles"));
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(0, 1, 0, 0);
    m_rows->setSpacing(2);
    // The stretch at the end holds the rows at the top. It must stay the last item: loadData()
    // removes everything before it and inserts new rows in front of it.
    m_rows->addStretch(1);
    chat::ChatListModel& list = m_ops.list();
    // The value carried by the reloader does not matter; its change is the message.
    list.reloader.subscribe(this, [this](bool) { scheduleLoad(); });
    list.threadDetails.subscribe(this, [this](const QList<BrainMessages>& threads) {
        // Only a change of the first thread's title leads to a reload here, for example when a new
        // chat comes first or gets its title. Changes further down the list have to toggle the
        // reloader.
        const std::optional<QString> first = threads.isEmpty() ? std::nullopt : threads.first().title;
        if (first != m_firstTitle) {
            m_firstTitle = first;
            scheduleLoad();
        }
    });
    // Rows read the open thread when they paint, so a session change needs a repaint and no new
    // rows.
    connect(&m_ops, &chat::ChatThreadOps::sessionChanged, this, qOverload<>(&QWidget::update));
    loadData();
}

void LeftSidebarChatTitles::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    loadData();
}

// Joins several changes in one turn of the event loop into a single load: a rename that sets off
// both subscriptions rebuilds the rows once.
void LeftSidebarChatTitles::scheduleLoad()
{
    if (m_loadPending) {
        return;
    }
    m_loadPending = true;
    // A row may be the one whose action changed the list; it is replaced once that action returns.
    QTimer::singleShot(0, this, [this] {
        // Cleared before loading, so a change reported during the load can schedule another one.
        m_loadPending = false;
        print(QStringLiteral("on change chatlist model"));
        loadData();
    });
}

// Rebuilds m_chatData and the row widgets from the model, keeping just the threads listed under
// the session's brain. Every row is new afterwards, so pointers to old rows, their hover state and
// an open title editor do not survive it.
void LeftSidebarChatTitles::loadData()
{
    const QString& sessionBrain = m_ops.session().selectedBrain;
    const std::optional<QUuid>& sessionBrainId = m_ops.session().selectedBrainId;
    const QUuid selected = m_ops.list().selectedUUID.get();
    m_chatData.clear();
    for (const BrainMessages& thread : m_ops.list().threadDetails.get()) {
        if (!chat::ThreadListController::listedUnder(
                sessionBrain, sessionBrainId, thread.selectedBrain, thread.brainId)) {
            continue;
        }
        chat::ChatData row = chat::ChatData::fromThread(thread);
        // A thread without an id is never marked as selected.
        row.selected = thread.id && *thread.id == selected;
        m_chatData.append(row);
    }
    // Stops at one item, the stretch. takeAt() hands the layout item over to this code, so it is
    // deleted here, while its widget is deleted separately.
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        if (QWidget* widget = item->widget()) {
            // Hidden at once, because a widget waiting for deletion would otherwise stay visible,
            // outside the layout, over the new rows.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    int at = 0;
    for (const chat::ChatData& row : m_chatData) {
        auto* view = new ThreadView(row, m_ops, m_alerts, this);
        connect(view, &ThreadView::openRequested, this, &LeftSidebarChatTitles::open);
        connect(view, &ThreadView::deleted, this, [this] {
            if (m_ops.list().savedThreadCount() == 1) {
                setDontShowTrash(true);
            }
        });
        // Counting up from 0 keeps the model's order and leaves the stretch behind the last row.
        m_rows->insertWidget(at++, view);
    }
}

// The stretch has no widget, so the cast gives null and it is passed over. Old rows waiting for
// deletion have left the layout and are not returned.
QList<ThreadView*> LeftSidebarChatTitles::rows() const
{
    QList<ThreadView*> views;
    for (int i = 0; i < m_rows->count(); ++i) {
        if (auto* view = qobject_cast<ThreadView*>(m_rows->itemAt(i)->widget())) {
            views.append(view);
        }
    }
    return views;
}

// Signals only a real change, so two widgets that pass the flag to each other do not go round in
// circles.
void LeftSidebarChatTitles::setDontShowTrash(bool hide)
{
    if (hide != m_dontShowTrash) {
        m_dontShowTrash = hide;
        Q_EMIT dontShowTrashChanged(hide);
    }
}

void LeftSidebarChatTitles::open(const chat::ChatData& row)
{
    // Deferred, with the row's data copied, because the call comes from inside a row's mouse
    // handler and opening a thread may lead to that row being replaced.
    QTimer::singleShot(0, this, [this, row] {
        for (chat::ChatData& data : m_chatData) {
            data.selected = data.origID == row.origID;
        }
        // A copy, taken before the hook runs, since the hook may change the session's brain.
        const QString previous = m_ops.session().selectedBrain;
        if (m_hooks.clearSelectedBrain) {
            m_hooks.clearSelectedBrain();
        }
        // On leaving a brain with the automatic prefix, its name is dropped from the local list as
        // well.
        if (previous.startsWith(chat::automaticBrainPrefix) && m_brainsLocal.contains(previous)) {
            m_brainsLocal.removeAll(previous);
        }
        // Runs after the old brain was cleared and before the new one is loaded; a different order
        // could let the clearing undo the loading.
        m_ops.openThread(row);
        const QString brain = row.selectedBrain.value_or(chat::defaultBrainName);
        // A thread written under a brain carries its id, whatever the brain is called; only
        // threads written before ids were kept are told by the general chat's name.
        if (!row.brainId && brain == chat::defaultBrainName) {
            return;
        }
        if (m_hooks.loadBrainItem) {
            m_hooks.loadBrainItem(brain);
        }
        // Each name is kept once, however often its threads are opened.
        if (!m_brainsLocal.contains(brain)) {
            m_brainsLocal.append(brain);
        }
    });
}

// ---- ThreadBottomView ----

ThreadBottomView::ThreadBottomView(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10 + 8, 0, 10 + 8, 20);
    auto* button = new SecondaryActionFlush(
        QStringLiteral("Prompt Library"), QStringLiteral("text.book.closed"), QStringLiteral("Ctrl + L"), this);
    button->setObjectName(QStringLiteral("promptLibraryButton"));
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QAbstractButton::clicked, this, [this] { setShowPromptLibrary(true); });
    // The tip waits until the bar has been on screen for a moment, so it never greets a bar that
    // only flashed past.
    attachTip(button, chat::InAppTip::PromptLibraryTip);
    row->addWidget(button);
    m_button = button;
}

void ThreadBottomView::setShowPromptLibrary(bool show)
{
    // The flag must be set back to false by whoever closes the library, or the next click or
    // shortcut counts as no change and emits nothing.
    if (show == m_showPromptLibrary) {
        return;
    }
    m_showPromptLibrary = show;
    Q_EMIT showPromptLibraryChanged(show);
}

void ThreadBottomView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Watches key presses of the whole application, but only while the bar is shown. The flag
    // pairs each installation with one removal in hideEvent().
    if (!m_monitoring) {
        qApp->installEventFilter(this);
        m_monitoring = true;
    }
    QTimer::singleShot(
        promptLibraryTipDelayMs, this, [] { chat::tipParameters::setCanShow(chat::InAppTip::PromptLibraryTip, true); });
}

void ThreadBottomView::hideEvent(QHideEvent* event)
{
    if (m_monitoring) {
        qApp->removeEventFilter(this);
        m_monitoring = false;
    }
    QWidget::hideEvent(event);
}

// One key press can pass here more than once on its way from the window to the widgets;
// setShowPromptLibrary() ignores the repeats.
bool ThreadBottomView::eventFilter(QObject* watched, QEvent* event)
{
    // Matched by key, not by the characters typed, so other keyboard layouts work; the event goes
    // on to its target either way.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out, then Ctrl must be the sole modifier: Ctrl+Shift+L does
        // not match. Holding the keys down counts once, as auto-repeats are skipped.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_L && modifiers == Qt::ControlModifier && !key->isAutoRepeat()) {
            setShowPromptLibrary(true);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- BrainAfterPopUpView2 ----

BrainAfterPopUpView2::BrainAfterPopUpView2(QStringList brainArray, QString selectedBrain, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_brains(std::move(brainArray))
    , m_selectedBrain(std::move(selectedBrain))
{
    setObjectName(QStringLiteral("brainList"));
    setFixedWidth(400);
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(0);
    for (const QString& brain : m_brains) {
        auto* row = new TextRowButton(brain, QString(), this);
        connect(row, &QAbstractButton::clicked, this, [this, brain] {
            highlight(brain);
            Q_EMIT chosen(brain, true);
        });
        column->addWidget(row);
        // One row is added for each brain in the same order, so an index means the same in m_rows
        // and m_brains; highlight() depends on that.
        m_rows.append(row);
    }
    highlight(m_selectedBrain);
}

void BrainAfterPopUpView2::highlight(const QString& brain)
{
    m_selectedBrain = brain;
    for (int i = 0; i < m_rows.size(); ++i) {
        // The cast relies on the constructor putting nothing but TextRowButton objects in m_rows.
        static_cast<TextRowButton*>(m_rows.at(i))->setHighlighted(m_brains.at(i) == brain);
    }
}

void BrainAfterPopUpView2::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
        if (std::optional<QString> next
            = chat::brainAfterMove(m_brains, m_selectedBrain, event->key() == Qt::Key_Down)) {
            highlight(*next);
        }
        // The arrow keys choose without closing, so the chat follows the highlight while the list
        // stays open. If there is no brain to move to, the present one is sent again.
        Q_EMIT chosen(m_selectedBrain, false);
        return;
    }
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Return confirms the highlighted brain and asks for the list to be closed, as a click
        // does.
        Q_EMIT chosen(m_selectedBrain, true);
        return;
    }
    QFrame::keyPressEvent(event);
}

// ---- ThreadHeaderView ----

ThreadHeaderView::ThreadHeaderView(
    chat::ChatThreadOps& ops, AlertService* alerts, ClassicThreadHooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_ops(ops)
    , m_alerts(alerts)
    , m_hooks(std::move(hooks))
    , m_highlighted(ops.session().selectedBrain)
{
    setObjectName(QStringLiteral("threadHeader"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(6);
    column->setContentsMargins(0, 0, 0, 0);

    auto* menuRow = new QHBoxLayout();
    menuRow->setContentsMargins(18, 8, 10, 0);
    m_menuButton = new TextRowButton(QString(), QStringLiteral("chevron.down"), this);
    m_menuButton->setObjectName(QStringLiteral("brainMenuButton"));
    m_menuButton->setFont(systemFont(16));
    connect(m_menuButton, &QAbstractButton::clicked, this, &ThreadHeaderView::toggleMenu);
    menuRow->addWidget(m_menuButton, 1);
    column->addLayout(menuRow);
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+B")), this);
    // Works while the focus is in the header or one of its children, not in the whole window.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, &ThreadHeaderView::toggleMenu);

    auto* line = new QFrame(this);
    line->setFixedHeight(1);
    // The line is an empty frame one pixel high; its Window colour shows only because the
    // background is filled.
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::Window, withOpacity(KitColor::lineFlush().current(), 0.5));
    line->setPalette(linePalette);
    column->addWidget(line);

    auto* newChat = new SecondaryActionFlush(
        QStringLiteral("New Chat"), QStringLiteral("pencil"), QStringLiteral("Ctrl + n"), this);
    newChat->setObjectName(QStringLiteral("newChatButton"));
    newChat->setCursor(Qt::PointingHandCursor);
    connect(newChat, &QAbstractButton::clicked, this, [this] {
        // Starting a chat changes the list and session that this header listens to, so it waits
        // until the button's click handling is over.
        QTimer::singleShot(0, this, [this] {
            setDontShowTrash(false);
            // A failure is reported if there is an alert service. The steps after it run either
            // way, so the header shows the session as it then is.
            if (Result<BrainMessages> started = m_ops.startNewChat(); !started && m_alerts) {
                m_alerts->showError(QStringLiteral("A new chat could not be started"), started.error().message());
            }
            if (m_hooks.clearSelectedBrain) {
                m_hooks.clearSelectedBrain();
            }
            refresh();
        });
    });
    m_newChat = newChat;
    auto* newChatRow = new QHBoxLayout();
    newChatRow->setContentsMargins(10, 5, 10, 0);
    newChatRow->addWidget(newChat);
    column->addLayout(newChatRow);

    // The button sits in a widget of its own so that hiding the row also gives back its height.
    m_trashRow = new QWidget(this);
    auto* trashRow = new QHBoxLayout(m_trashRow);
    trashRow->setContentsMargins(10, 0, 10, 0);
    trashRow->addStretch(1);
    IconButtonLumenoView::Options trashLook;
    trashLook.color = KitColor::error();
    trashLook.hoverPadding = 5;
    auto* trash = new IconButtonLumenoView(QStringLiteral("trash"), trashLook, m_trashRow);
    trash->setObjectName(QStringLiteral("deleteAllButton"));
    connect(trash, &QAbstractButton::clicked, this, &ThreadHeaderView::confirmDeleteAll);
    trashRow->addWidget(trash);
    m_trash = trash;
    column->addWidget(m_trashRow);

    // Both subscriptions end in refresh(), which works the header out afresh from the ops object
    // and may be called at any time after construction.
    m_ops.list().threadDetails.subscribe(this, [this](const QList<BrainMessages>&) { refresh(); });
    connect(&m_ops, &chat::ChatThreadOps::sessionChanged, this, &ThreadHeaderView::refresh);
    refresh();
}

// Brains with the automatic prefix appear under the default brain's name, so the prefix is not
// shown to the user.
QString ThreadHeaderView::menuTitle() const
{
    const QString& brain = m_ops.session().selectedBrain;
    return brain.startsWith(chat::automaticBrainPrefix) ? chat::defaultBrainName : brain;
}

void ThreadHeaderView::setBrains(QStringList brains)
{
    // An open list keeps the names it was made with; the new ones appear when it is next opened.
    m_brains = std::move(brains);
}

void ThreadHeaderView::setDontShowTrash(bool hide)
{
    if (hide != m_dontShowTrash) {
        m_dontShowTrash = hide;
        Q_EMIT dontShowTrashChanged(hide);
    }
    // Outside the test on purpose: the trash row also depends on the number of saved threads,
    // which may have changed while the flag did not.
    refresh();
}

void ThreadHeaderView::refresh()
{
    m_menuButton->setText(menuTitle());
    static_cast<TextRowButton*>(m_menuButton)
        ->setSymbol(m_popup ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"));
    // Both must hold: with 3 saved threads and the flag set the row is hidden, and with none it is
    // hidden whatever the flag says.
    m_trashRow->setVisible(m_ops.list().savedThreadCount() > 0 && !m_dontShowTrash);
}

// Opens the list of brains, or closes it if it is open. The menu button and Ctrl+B both come here.
void ThreadHeaderView::toggleMenu()
{
    if (m_popup) {
        m_popup->close();
        m_popup->deleteLater();
        m_popup = nullptr;
        refresh();
        return;
    }
    m_popup = new BrainAfterPopUpView2(m_brains, m_highlighted, this);
    m_popup->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_popup, &BrainAfterPopUpView2::chosen, this, [this](const QString& brain, bool close) {
        m_highlighted = brain;
        brainChosen(brain);
        // The brain is switched before the list closes. The pointer is tested again because that
        // switch runs other code, which may have closed the list already.
        if (close && m_popup) {
            m_popup->close();
            m_popup = nullptr;
        }
        refresh();
    });
    // A click outside closes the list without passing through the code above; its destruction is
    // then what brings the header up to date.
    connect(m_popup, &QObject::destroyed, this, [this] { refresh(); });
    // The list is a window of its own, so the button's lower left corner has to be turned into
    // screen coordinates.
    m_popup->move(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
    m_popup->show();
    // The arrow keys and Return are handled by the list itself, which needs the focus for them.
    m_popup->setFocus();
    refresh();
}

// Runs for each arrow step as well as for a final choice, so every brain passed on the way is
// really switched to. The trash row may show again, since the new brain starts without the flag.
void ThreadHeaderView::brainChosen(const QString& brain)
{
    m_ops.switchBrain(brain);
    setDontShowTrash(false);
    if (m_hooks.loadBrainItem) {
        m_hooks.loadBrainItem(brain);
    }
}

void ThreadHeaderView::confirmDeleteAll()
{
    // With nothing saved there is nothing to confirm, so no question is shown.
    if (m_ops.list().savedThreadCount() == 0) {
        print(QStringLiteral("There is no chat to delete"));
        return;
    }
    chat::ChatThreadOps* ops = &m_ops;
    // The header exists when the callback starts, but deleting all threads runs other code before
    // the header is used again, so it is checked once more.
    QPointer<ThreadHeaderView> self(this);
    AlertQuestion question { QStringLiteral("Do you really want to delete all the chat history?"), QString(),
        { QStringLiteral("Yes"), QStringLiteral("No") }, AlertStyle::Warning };
    confirmThen(
        m_alerts.data(), std::move(question), this,
        [ops, self] {
            Result<int> deleted = ops->deleteAllThreads();
            if (!deleted) {
                if (self && self->m_alerts) {
                    self->m_alerts->showError(
                        QStringLiteral("The chat history could not be deleted"), deleted.error().message());
                }
                // After a failure the trash row stays as it was, so the user can try again.
                return;
            }
            if (self) {
                self->setDontShowTrash(true);
            }
        },
        QStringLiteral("Delete all threads confirmation"));
}

} // namespace corvane::ui

#include "moc_ClassicThreadViews.cpp"
