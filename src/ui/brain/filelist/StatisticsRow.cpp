/*
 * Shows a source's file counts and sync state, the footer's file count and the disconnect button.
 * The statistics widgets take their values in the constructor, while the footer and the button are
 * updated in place through setCounts() and setSelectedFileIDs(). A click on the button starts a
 * coroutine that asks for confirmation and then calls one of two callbacks, depending on whether
 * files were selected at the moment of the click.
 */
#include "ui/brain/filelist/StatisticsRow.h"

#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/NamedColors.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::ui {

namespace filelist_statistics_detail {

QFrame* separator()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(40);
    // The file list repaints its lines in a new appearance by this name.
    line->setObjectName(QStringLiteral("fileListDivider"));
    line->setStyleSheet(QStringLiteral("color: %1;").arg(CorvaneTheme::border().current().name(QColor::HexArgb)));
    return line;
}

} // namespace filelist_statistics_detail

StatisticItem::StatisticItem(const QString& label, qint64 count, AdaptiveColor color, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_count = new CorvaneText(QString::number(count), TextStyleType::semiBold, 24, color);
    m_label = new CorvaneText(label, TextStyleType::regularText, 11, AssetColor::nonActiveTextLumeno(), 0.5);
    column->addWidget(m_count);
    column->addWidget(m_label);
}

QString StatisticItem::label() const
{
    return m_label->text();
}

QString StatisticItem::countText() const
{
    return m_count->text();
}

AutoSyncStatusView::AutoSyncStatusView(std::optional<QDateTime> lastSynced, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* dot = new QLabel;
    dot->setFixedSize(8, 8);
    const QColor green = CorvaneTheme::Semantic::success().current();
    // A radius of 4 on the 8 pixel square makes a circle.
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(green.name()));
    row->addWidget(dot);
    m_texts << QStringLiteral("Auto-sync on");
    // The age is measured against the clock once, here, so the text does not advance while the
    // view stays up. Without a sync time only "Auto-sync on" is shown.
    if (lastSynced) {
        m_texts << QStringLiteral("\u00B7")
                << QStringLiteral("Last: ") + filelist::timeAgoString(*lastSynced, QDateTime::currentDateTimeUtc());
    }
    for (const QString& text : std::as_const(m_texts)) {
        row->addWidget(new CorvaneText(text, TextStyleType::regularText, 11, AssetColor::nonActiveTextLumeno()));
    }
}

QString AutoSyncStatusView::text() const
{
    return m_texts.join(u' ');
}

StatisticsRow::StatisticsRow(filelist::SourceStatistics statistics, std::optional<bool> isAutoSyncEnabled,
    std::optional<QDateTime> lastSynced, QWidget* parent)
    : QWidget(parent)
{
    using filelist_statistics_detail::separator;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(30, 10, 30, 10);
    row->setSpacing(10);
    const auto addSeparator = [&] {
        row->addSpacing(16);
        row->addWidget(separator());
        row->addSpacing(16);
        ++m_separators;
    };
    row->addWidget(new StatisticItem(QStringLiteral("Total"), statistics.total, AssetColor::activeTextLumeno()));
    addSeparator();
    row->addWidget(new StatisticItem(QStringLiteral("Indexed"), statistics.indexed, CorvaneTheme::Semantic::success()));
    // Processing and failed files share one figure: 2 processing and 1 failed read as "Unindexed"
    // 3. At zero the item is left out along with its separator, whereas Total and Indexed appear
    // even at 0.
    if (statistics.processing + statistics.failed >= 1) {
        addSeparator();
        row->addWidget(new StatisticItem(
            QStringLiteral("Unindexed"), statistics.processing + statistics.failed, CorvaneTheme::Semantic::warning()));
    }
    if (statistics.unsupported >= 1) {
        addSeparator();
        row->addWidget(
            new StatisticItem(QStringLiteral("Unsupported"), statistics.unsupported, CorvaneTheme::Semantic::error()));
    }
    row->addStretch();
    // An unset flag counts as off.
    if (isAutoSyncEnabled.value_or(false)) {
        m_autoSync = new AutoSyncStatusView(lastSynced);
        row->addWidget(m_autoSync);
    }
}

QList<StatisticItem*> StatisticsRow::items() const
{
    // No list of items is kept; they are found as children, which they became when the layout took
    // them.
    return findChildren<StatisticItem*>();
}

void StatisticsRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), withOpacity(AssetColor::LumenoBgColor().current(), 0.5));
}

FileCountFooter::FileCountFooter(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_text = new CorvaneText(
        filelist::footerText(0, 0), TextStyleType::regularText, 12, AssetColor::nonActiveTextLumeno(), 0.5);
    row->addWidget(m_text);
}

void FileCountFooter::setCounts(int displayedCount, int totalCount)
{
    m_text->setText(filelist::footerText(displayedCount, totalCount));
}

QString FileCountFooter::text() const
{
    return m_text->text();
}

DisconnectSourceButton::DisconnectSourceButton(indexing::BrainFileType kind, AlertService* alerts, QWidget* parent)
    : QPushButton(parent)
    , m_kind(kind)
    , m_alerts(alerts)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFont(corvaneFont(TextStyleType::mediumText, 13));
    setText(filelist::disconnectButtonText(0));
    setMinimumHeight(34);
    connect(this, &QPushButton::clicked, this, [this] { detach(confirm(m_selected), QStringLiteral("Disconnect")); });
}

void DisconnectSourceButton::setSelectedFileIDs(QSet<QUuid> ids)
{
    m_selected = std::move(ids);
    // ids has been moved from by now, so the count must come from m_selected.
    setText(filelist::disconnectButtonText(int(m_selected.size())));
    // The text is drawn centred, so the extra 40 leaves at least 20 pixels on either side.
    setMinimumWidth(fontMetrics().horizontalAdvance(text()) + 40);
}

// The set is taken by value so that it lives in the coroutine across the wait. Later selection
// changes therefore affect neither the question nor the files passed on.
QCoro::Task<void> DisconnectSourceButton::confirm(QSet<QUuid> ids)
{
    // The button may be destroyed while the question is open; the pointer is tested after the
    // wait, before any member is touched.
    QPointer<DisconnectSourceButton> self(this);
    // Without an alert service nothing can be confirmed, so nothing is disconnected.
    if (!m_alerts) {
        co_return;
    }
    AlertQuestion question;
    question.title = filelist::disconnectAlertTitle(int(ids.size()));
    question.message = filelist::disconnectAlertMessage(int(ids.size()), m_kind);
    // The order matters: the answer is checked by position, with Cancel at 0 and Disconnect at 1.
    // Any index other than 1 ends without a change.
    question.buttons = { QStringLiteral("Cancel"), QStringLiteral("Disconnect") };
    question.style = AlertStyle::Critical;
    auto asked = m_alerts->ask(question);
    const AlertAnswer answer = co_await std::move(asked);
    if (!self || answer.index != 1) {
        co_return;
    }
    // The inner check is kept separate on purpose: joined with &&, a selection without a handler
    // would fall through to onDisconnect(), the call meant for no selection.
    if (!ids.isEmpty()) {
        if (onDisconnectSelected) {
            onDisconnectSelected(ids);
        }
    } else if (onDisconnect) {
        onDisconnect();
    }
}

void DisconnectSourceButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor red = CorvaneTheme::Semantic::error().current();
    painter.setPen(QPen(withOpacity(red, 0.7), 1));
    painter.setBrush(Qt::NoBrush);
    // A 1 pixel pen is centred on its path, so half a pixel of inset keeps the outline whole: at a
    // width of 100 the path runs from 0.5 to 99.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setPen(red);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace corvane::ui

#include "moc_StatisticsRow.cpp"
