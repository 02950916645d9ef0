/*
 * Shows a controller's visible threads as a column of clickable rows split by hairlines, plus a
 * header for the selected brain. The column listens to the controller's change signal and refills
 * itself from scratch on a later turn of the event loop, so rows are disposable snapshots. A click
 * travels the other way, from the row's signal to the controller's open. Selection is not stored
 * in a row but compared with the shared session at paint time.
 */
#include "ui/chat/CompactThreadList.h"

#include "foundation/Graphemes.h"
#include "ui/chat/ChatViewsCommon.h"
#include "ui/kit/ActionButtons.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

using namespace chatviews;

ChatListHeaderView::ChatListHeaderView(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(40, 24, 24, 20);
    row->setSpacing(12);
    m_brain = new BrainIconNameView(this);
    row->addWidget(m_brain, 0, Qt::AlignTop);
    // The stretch takes the spare width, which keeps the two buttons at the right edge.
    row->addStretch(1);
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(16);
    buttons->setContentsMargins(0, 0, 4, 0);
    IconButtonLumenoView::Options look;
    look.color = AssetColor::activeIconLumeno();
    look.iconSize = 18;
    m_share = new IconButtonLumenoView(QStringLiteral("square.and.arrow.up"), look, this);
    m_share->setObjectName(QStringLiteral("shareButton"));
    m_more = new IconButtonLumenoView(QStringLiteral("ellipsis"), look, this);
    m_more->setObjectName(QStringLiteral("moreButton"));
    buttons->addWidget(m_share);
    buttons->addWidget(m_more);
    row->addLayout(buttons);
}

void ChatListHeaderView::setSelectedBrain(std::optional<SelectedBrainInfo> brain)
{
    m_brain->setSelectedBrain(std::move(brain));
}

ChatListItemView::ChatListItemView(chat::ChatData row, chat::ChatThreadOps& ops, QWidget* parent)
    : QWidget(parent)
    , m_row(std::move(row))
    , m_ops(ops)
{
    setObjectName(QStringLiteral("compactRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 12, 24, 12);
    column->setSpacing(5);
    // Reads m_row because the parameter has already been moved from. The fallback applies only to
    // an absent title; a present but empty one is shown as it is.
    auto* title = plainLabel(
        m_row.title.value_or(chat::untitledThreadTitle), systemFont(14), AssetColor::activeTextLumeno(), this);
    title->setObjectName(QStringLiteral("title"));
    column->addWidget(title);
    if (std::optional<QString> description = getDescription(m_row.systemMsg)) {
        auto* preview = plainLabel(*description, systemFont(13), AssetColor::secondaryTextLumeno(), this);
        preview->setObjectName(QStringLiteral("preview"));
        preview->setWordWrap(true);
        // Two lines, never squeezed below them.
        const int twoLines = QFontMetrics(preview->font()).lineSpacing() * 2;
        // This is a cap, so a one-line preview stays shorter. With a line spacing of 17 it is 35
        // pixels, and text wrapping further is cut off.
        preview->setMaximumHeight(twoLines + 1);
        column->addWidget(preview);
    }
    // The highlight depends on the session, so the row must repaint when that changes even though
    // its own data has not.
    connect(&m_ops, &chat::ChatThreadOps::sessionChanged, this, qOverload<>(&QWidget::update));
}

// Trimming follows the cut, so the result can be shorter than the limit: three leading spaces
// before 200 letters leave 97 letters.
std::optional<QString> ChatListItemView::getDescription(const QString& systemMsg)
{
    if (systemMsg.isEmpty()) {
        return std::nullopt;
    }
    // 100 characters as the reader counts them: a letter with its accents or an emoji is one.
    return firstGraphemes(systemMsg, 100).trimmed();
}

bool ChatListItemView::isSelected() const
{
    return m_row.origID == m_ops.session().currentUUID;
}

void ChatListItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Selection wins over hover, so the open row looks the same under the pointer.
    if (isSelected()) {
        painter.fillRect(rect(), withOpacity(AssetColor::selectedBGLumeno().current(), 0.3));
    } else if (m_hovered) {
        painter.fillRect(rect(), AssetColor::hoverColorLumeno().current());
    }
}

void ChatListItemView::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ChatListItemView::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void ChatListItemView::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that took the press, so the bounds test lets a user
    // cancel by dragging off the row.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT openRequested(m_row);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

ChatListContentView::ChatListContentView(chat::ThreadListController& controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 8, 0, 0);
    m_column->setSpacing(0);
    connect(&m_controller, &chat::ThreadListController::changed, this, [this] {
        // Several changes in one burst share a single rebuild: three signals before the timer
        // fires queue one.
        if (m_pending) {
            return;
        }
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the rebuild, so a change signalled during it can queue another.
            m_pending = false;
            rebuild();
        });
    });
    rebuild();
}

void ChatListContentView::rebuild()
{
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, so the old row is hidden now to keep it from
            // showing among the new ones. The delay also lets a row finish its own click handler.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands over the layout item, and deleting that does not delete its widget.
        delete item;
    }
    const QList<chat::ChatData>& rows = m_controller.visibleChatData();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        auto* row = new ChatListItemView(rows.at(i), m_controller.ops(), this);
        connect(row, &ChatListItemView::openRequested, &m_controller, &chat::ThreadListController::open);
        m_column->addWidget(row);
        // Hairlines go only between rows: three rows get two, while one row or none gets none.
        if (i + 1 < rows.size()) {
            auto* hairline = new QWidget(this);
            // hairlineCount finds separators by this name, so the two must change together.
            hairline->setObjectName(QStringLiteral("hairline"));
            auto* inset = new QHBoxLayout(hairline);
            inset->setContentsMargins(40, 0, 24, 0);
            auto* line = new QFrame(hairline);
            line->setFixedHeight(1);
            line->setAutoFillBackground(true);
            QPalette palette = line->palette();
            palette.setColor(QPalette::Window, withOpacity(KitColor::gray().current(), 0.2));
            line->setPalette(palette);
            inset->addWidget(line);
            m_column->addWidget(hairline);
        }
    }
    // Keeps the rows at the top. The next rebuild removes this item too, as it empties the whole
    // layout.
    m_column->addStretch(1);
}

QList<ChatListItemView*> ChatListContentView::rows() const
{
    QList<ChatListItemView*> found;
    for (int i = 0; i < m_column->count(); ++i) {
        // The cast gives null for hairlines and for the stretch, which has no widget. Walking the
        // layout instead of the child widgets leaves out old rows still awaiting deletion.
        if (auto* row = qobject_cast<ChatListItemView*>(m_column->itemAt(i)->widget())) {
            found.append(row);
        }
    }
    return found;
}

int ChatListContentView::hairlineCount() const
{
    int count = 0;
    for (int i = 0; i < m_column->count(); ++i) {
        QWidget* widget = m_column->itemAt(i)->widget();
        count += widget && widget->objectName() == QStringLiteral("hairline") ? 1 : 0;
    }
    return count;
}

} // namespace corvane::ui

#include "moc_CompactThreadList.cpp"
