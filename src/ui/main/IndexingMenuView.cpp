#include "ui/main/IndexingMenuView.h"

#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace corvane::ui {

InfiniteLoadingView::InfiniteLoadingView(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QVariantAnimation(this))
{
    setFixedHeight(5);
    m_animation->setStartValue(-1.0);
    m_animation->setEndValue(1.5);
    m_animation->setDuration(1500);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_offset = value.toDouble();
        update();
    });
}

bool InfiniteLoadingView::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void InfiniteLoadingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = CorvaneTheme::isDarkAppearance();
    QPainterPath clip;
    clip.addRoundedRect(rect(), 2.5, 2.5);
    painter.setClipPath(clip);
    painter.fillRect(rect(), KitColor::primary31().resolve(dark));
    const QColor ink = AssetColor::activeTextLumeno().resolve(dark);
    const double bandWidth = width() / 2.0;
    const double x = m_offset * width();
    QLinearGradient gradient(x, 0, x + bandWidth, 0);
    QColor faint = ink;
    faint.setAlphaF(0.3);
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(0.25, faint);
    gradient.setColorAt(0.5, ink);
    gradient.setColorAt(0.75, faint);
    gradient.setColorAt(1, Qt::transparent);
    painter.fillRect(QRectF(x, 0, bandWidth, height()), gradient);
}

void InfiniteLoadingView::showEvent(QShowEvent*)
{
    m_offset = -1.0;
    m_animation->start();
}

void InfiniteLoadingView::hideEvent(QHideEvent*)
{
    m_animation->stop();
    m_offset = -1.0;
}

IndexingMenuView::IndexingMenuView(mainwindow::IndexingMenuModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("indexingMenu"));
    setMaximumWidth(480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(8);

    auto* headerRow = new QHBoxLayout;
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("indexingHeader"));
    m_header->setTextFormat(Qt::PlainText);
    QFont headerFont = corvaneBaseFont();
    headerFont.setPixelSize(14);
    headerFont.setWeight(QFont::DemiBold);
    m_header->setFont(headerFont);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->installEventFilter(this);
    m_chevron = new QToolButton(this);
    m_chevron->setObjectName(QStringLiteral("indexingChevron"));
    m_chevron->setAutoRaise(true);
    m_chevron->setCursor(Qt::PointingHandCursor);
    connect(m_chevron, &QToolButton::clicked, this, [this] { m_model.toggleExpanded(); });
    headerRow->addWidget(m_header);
    headerRow->addStretch();
    headerRow->addWidget(m_chevron);
    layout->addLayout(headerRow);

    m_filter = new QWidget(this);
    m_filter->setObjectName(QStringLiteral("indexingFilter"));
    auto* filterRow = new QHBoxLayout(m_filter);
    filterRow->setContentsMargins(8, 4, 8, 4);
    auto* glass = new QLabel(m_filter);
    glass->setPixmap(symbolPixmap(QStringLiteral("magnifyingglass"),
        AssetColor::nonActiveTextLumeno().resolve(CorvaneTheme::isDarkAppearance()), 12, devicePixelRatioF()));
    m_search = new QLineEdit(m_filter);
    m_search->setObjectName(QStringLiteral("indexingSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search files..."));
    m_search->setFrame(false);
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.searchText.set(text); });
    m_clear = new QToolButton(m_filter);
    m_clear->setObjectName(QStringLiteral("indexingClear"));
    m_clear->setAutoRaise(true);
    m_clear->setIcon(symbolIcon(
        QStringLiteral("xmark"), AssetColor::dimHeaderTextLumeno().resolve(CorvaneTheme::isDarkAppearance()), 12));
    connect(m_clear, &QToolButton::clicked, this, [this] { m_model.searchText.set(QString()); });
    filterRow->addWidget(glass);
    filterRow->addWidget(m_search, 1);
    filterRow->addWidget(m_clear);
    layout->addWidget(m_filter);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(280);
    m_listArea = scroll;
    auto* host = new QWidget;
    m_list = new QVBoxLayout(host);
    m_list->setSpacing(10);
    m_list->setContentsMargins(8, 8, 8, 8);
    scroll->setWidget(host);
    scroll->viewport()->setAutoFillBackground(false);
    host->setAutoFillBackground(false);
    layout->addWidget(scroll);

    connect(&m_model, &ObservableObject::objectWillChange, this, [this] {
        if (m_pending) {
            return;
        }
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            refresh();
        });
    });
    refresh();
}

QWidget* IndexingMenuView::makeRow(const mainwindow::FileIndexing& entry)
{
    const bool dark = CorvaneTheme::isDarkAppearance();
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("indexingRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 7, 6, 7);
    auto* icon = new QLabel(row);
    icon->setPixmap(symbolPixmap(
        QStringLiteral("doc.text"), AssetColor::activeTextLumeno().resolve(dark), 20, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignTop);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    auto* name
        = new CorvaneText(entry.shownName(), TextStyleType::regularText, 12, AssetColor::activeTextLumeno(), 0.8, row);
    name->setObjectName(QStringLiteral("indexingName"));
    column->addWidget(name);
    auto* progress = new QHBoxLayout;
    const double p = entry.progressPercentage();
    if (p >= 0.5 && p < 1.0) {
        auto* band = new InfiniteLoadingView(row);
        band->setObjectName(QStringLiteral("infinite_") + entry.path);
        progress->addWidget(band, 1);
    } else {
        auto* bar = new QProgressBar(row);
        bar->setObjectName(QStringLiteral("indexingBar"));
        bar->setRange(0, 100);
        bar->setValue(int(p * 100));
        bar->setTextVisible(false);
        bar->setFixedHeight(5);
        progress->addWidget(bar, 1);
        auto* percent = new CorvaneText(QString::number(int(p * 100)) + QLatin1Char('%'), TextStyleType::mediumText, 11,
            AssetColor::activeTextLumeno(), 1.0, row);
        percent->setObjectName(QStringLiteral("indexingPercent"));
        progress->addWidget(percent);
    }
    column->addLayout(progress);
    layout->addLayout(column, 1);
    return row;
}

bool IndexingMenuView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease) {
        m_model.toggleExpanded();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void IndexingMenuView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    painter.fillPath(card, AssetColor::contentCardLumeno().resolve(CorvaneTheme::isDarkAppearance()));
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.drawPath(card);
}

void IndexingMenuView::refresh()
{
    const bool dark = CorvaneTheme::isDarkAppearance();
    const bool expanded = m_model.isExpanded.get();
    m_header->setText(m_model.headerText());
    m_chevron->setIcon(symbolIcon(expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.up"),
        AssetColor::nonActiveTextLumeno().resolve(dark), 14));
    m_filter->setVisible(expanded);
    m_listArea->setVisible(expanded);
    if (m_search->text() != m_model.searchText.get()) {
        m_search->setText(m_model.searchText.get());
    }
    m_clear->setVisible(!m_model.searchText.get().isEmpty());
    for (QWidget* row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    while (QLayoutItem* item = m_list->takeAt(0)) {
        delete item;
    }
    for (const mainwindow::FileIndexing& entry : m_model.filteredBrainFiles()) {
        QWidget* row = makeRow(entry);
        m_list->addWidget(row);
        m_rows.append(row);
    }
    m_list->addStretch();
    setMaximumHeight(expanded ? 382 : 50);
}

IndexingCardSlot::IndexingCardSlot(
    mainwindow::IndexingMenuModel& model, std::function<bool()> runsForShownBrain, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_runsForShownBrain(std::move(runsForShownBrain))
{
    setObjectName(QStringLiteral("indexingCardSlot"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    model.progressingBrainfile.subscribe(this, [this](const QList<mainwindow::FileIndexing>&) { reevaluate(); });
    reevaluate();
}

void IndexingCardSlot::reevaluate()
{
    const bool wanted = !m_model.progressingBrainfile.get().isEmpty() && m_runsForShownBrain && m_runsForShownBrain();
    if (!wanted) {
        if (m_card) {
            m_card->hide();
            m_card->deleteLater();
            m_card = nullptr;
        }
        setVisible(false);
        return;
    }
    if (!m_card) {
        m_model.searchText.set(QString());
        m_model.isExpanded.set(true);
        m_card = new IndexingMenuView(m_model, this);
        layout()->addWidget(m_card);
    }
    setVisible(true);
}

} // namespace corvane::ui

#include "moc_IndexingMenuView.cpp"
