#include "ui/dashboard/DashboardStatsWidgets.h"
#include "foundation/CountText.h"

#include "ui/kit/ActivityIndicator.h"

#include "text/DisplayFormats.h"
#include "ui/brain/knowledgebase/ConnectedSourcesView.h"
#include "ui/kit/ActivityIndicator.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace corvane::ui::dashboard_view {

using corvane::dashboard::HomeDashboardViewModel;

StatsCard::StatsCard(QWidget* parent)
    : DashboardCard(CorvaneTheme::Primary::subtle(), 12, parent)
{
    setFixedHeight(184);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 24, 20, 20);
    column->setSpacing(12);
    m_title = new DashboardLabel(QString(), 11, QFont::Medium, AssetColor::nonActiveTextLumeno(), 0.8, this);
    column->addWidget(m_title);
    auto* valueRow = new QHBoxLayout;
    valueRow->setSpacing(6);
    m_value = new DashboardLabel(QString(), 36, QFont::Medium, KitColor::gray(), 1.0, this);
    m_value->setObjectName(QStringLiteral("statsValue"));
    m_unit = new DashboardLabel(QString(), 16, QFont::Normal, KitColor::gray(), 1.0, this);
    // The platform's regular spinner (32) at 0.8, in a frame 48 high.
    m_spinner = new ActivityIndicator(this, 26);
    m_spinner->setObjectName(QStringLiteral("statsSpinner"));
    m_spinner->setAnimating(true);
    auto* spinnerFrame = new QVBoxLayout;
    spinnerFrame->setContentsMargins(0, 11, 0, 11);
    spinnerFrame->addWidget(m_spinner);
    valueRow->addWidget(m_value, 0, Qt::AlignBottom);
    valueRow->addWidget(m_unit, 0, Qt::AlignBottom);
    valueRow->addLayout(spinnerFrame);
    valueRow->addStretch();
    column->addLayout(valueRow);
    m_subtitle = new QLabel(this);
    m_subtitle->setTextFormat(Qt::RichText);
    m_subtitle->setWordWrap(true);
    m_subtitle->setFont(dashboardFont(13));
    column->addWidget(m_subtitle);
    m_cta = new DashboardLinkButton(QString(), QStringLiteral("arrow.right"), 12, CorvaneTheme::Primary::p500(), this);
    column->addWidget(m_cta, 0, Qt::AlignLeft);
    column->addStretch();
    connect(m_cta, &QAbstractButton::clicked, this, &StatsCard::ctaClicked);
}

HoverButton* StatsCard::ctaButton() const
{
    return m_cta;
}

QString StatsCard::subtitleHtml() const
{
    QString html;
    for (const corvane::dashboard::TextRun& run : corvane::dashboard::emphasisRuns(m_content.subtitle)) {
        const QString text = run.text.toHtmlEscaped();
        html += run.emphasised ? QStringLiteral("<b>") + text + QStringLiteral("</b>") : text;
    }
    return html;
}

void StatsCard::setContent(Content content)
{
    m_content = std::move(content);
    m_title->setText(m_content.title);
    m_value->setText(m_content.value);
    if (m_content.isIconValue) {
        m_value->setFont(dashboardFont(32, QFont::DemiBold));
        m_value->setColor(m_content.accent);
    } else {
        m_value->setFont(dashboardFont(36, QFont::Medium));
        m_value->setColor(KitColor::gray());
    }
    m_value->setVisible(!m_content.isLoading);
    m_unit->setText(m_content.valueLabel.value_or(QString()));
    m_unit->setVisible(!m_content.isLoading && !m_content.isIconValue && m_content.valueLabel.has_value());
    m_spinner->setVisible(m_content.isLoading);
    m_subtitle->setVisible(!m_content.subtitle.isEmpty());
    QPalette palette = m_subtitle->palette();
    palette.setColor(QPalette::WindowText, tone(CorvaneTheme::Text::tertiary()));
    m_subtitle->setPalette(palette);
    m_subtitle->setText(subtitleHtml());
    m_cta->setVisible(m_content.ctaText.has_value());
    m_cta->setContent(m_content.ctaText.value_or(QString()), QStringLiteral("arrow.right"));
    update();
}

void StatsCard::paintEvent(QPaintEvent* event)
{
    DashboardCard::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(1, 1, -1, -2);
    QPainterPath clip;
    clip.addRoundedRect(shape, 12, 12);
    painter.setClipPath(clip);
    painter.fillRect(QRectF(shape.left(), shape.top(), shape.width(), 4), tone(m_content.accent, 0.4));
    if (m_content.watermarkIcon) {
        const int size = 80;
        painter.drawPixmap(QRect(int(shape.right()) - size - 12, int(shape.center().y()) - size / 2, size, size),
            symbolPixmap(*m_content.watermarkIcon, tone(m_content.accent, 0.08), size, devicePixelRatioF()));
    }
    painter.setClipping(false);
    painter.setPen(QPen(m_hovered ? tone(m_content.accent, 0.3) : tone(AssetColor::nonActiveIconLumeno(), 0.1), 1));
    painter.drawRoundedRect(shape, 12, 12);
}

void StatsCard::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    DashboardCard::enterEvent(event);
}

void StatsCard::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    DashboardCard::leaveEvent(event);
}

DashboardStatsWidget::DashboardStatsWidget(HomeDashboardViewModel& model, std::function<void()> onOpenKnowledge,
    std::function<void()> onOpenPrivacySettings, QWidget* parent)
    : QWidget(parent)
    , m_model(&model)
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* row = new DashboardFoldingRow(16, this);
    frame->addWidget(row);
    m_protection = new StatsCard(row);
    m_protection->setObjectName(QStringLiteral("protectionCard"));
    m_knowledge = new StatsCard(row);
    m_knowledge->setObjectName(QStringLiteral("knowledgeCard"));
    m_usage = new StatsCard(row);
    m_usage->setObjectName(QStringLiteral("usageCard"));
    row->addWidget(m_protection, 1);
    row->addWidget(m_knowledge, 1);
    row->addWidget(m_usage, 1);
    connect(m_protection, &StatsCard::ctaClicked, this, [onOpenPrivacySettings] {
        if (onOpenPrivacySettings) {
            onOpenPrivacySettings();
        }
    });
    connect(m_knowledge, &StatsCard::ctaClicked, this, [onOpenKnowledge] {
        if (onOpenKnowledge) {
            onOpenKnowledge();
        }
    });
    connect(&model, &ObservableObject::objectWillChange, this,
        [this] { QMetaObject::invokeMethod(this, &DashboardStatsWidget::refresh, Qt::QueuedConnection); });
    // The figures publish only when they change; the last redaction's age changes on its own while
    // the page stays open.
    m_aging.setSingleShot(true);
    connect(&m_aging, &QTimer::timeout, this, &DashboardStatsWidget::refresh);
    refresh();
}

std::chrono::milliseconds DashboardStatsWidget::agingInterval(std::chrono::milliseconds age)
{
    using namespace std::chrono_literals;
    if (age < 1min) {
        return 1s;
    }
    return age < 1h ? 10s : 1min;
}

void DashboardStatsWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

void DashboardStatsWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_aging.stop();
}

void DashboardStatsWidget::followAge()
{
    m_aging.stop();
    if (!m_model || !isVisible() || !m_model->redactionEnabled.get()) {
        return;
    }
    const std::optional<QDateTime>& last = m_model->redactionStats.get().lastRedactionDate;
    if (!last) {
        return;
    }
    const std::chrono::milliseconds age { std::max<qint64>(0, last->msecsTo(m_model->now())) };
    m_aging.start(agingInterval(age));
}

QString DashboardStatsWidget::lastActivityText(const std::optional<QDateTime>& lastRedaction, const QDateTime& now)
{
    if (!lastRedaction) {
        return QStringLiteral("No activity yet");
    }
    return connected_source_text::relativeTime(*lastRedaction, now);
}

void DashboardStatsWidget::refresh()
{
    if (!m_model) {
        return;
    }
    const HomeDashboardViewModel& model = *m_model;
    const bool enabled = model.redactionEnabled.get();
    StatsCard::Content protection;
    protection.title = QStringLiteral("SENSITIVE DATA PROTECTION");
    protection.value = enabled ? QStringLiteral("Active") : QStringLiteral("Not Active");
    protection.subtitle = enabled ? QStringLiteral("Across **") + numberInKsOrMillions(model.protectedDocsCount.get())
            + QStringLiteral(" documents** · Last: ")
            + lastActivityText(model.redactionStats.get().lastRedactionDate, model.now())
                                  : QString();
    protection.accent = enabled ? CorvaneTheme::Semantic::success() : KitColor::gray();
    protection.isIconValue = true;
    protection.watermarkIcon = enabled ? QStringLiteral("checkmark.shield.fill") : QStringLiteral("shield.slash.fill");
    protection.ctaText = QStringLiteral("View details");
    m_protection->setContent(std::move(protection));

    StatsCard::Content knowledge;
    knowledge.title = QStringLiteral("YOUR KNOWLEDGE");
    knowledge.value = numberInKsOrMillions(model.knowledgeIndexed.get().docsCount);
    knowledge.valueLabel = QStringLiteral("docs");
    knowledge.subtitle = QStringLiteral("Across **%1 knowledge spaces**").arg(model.knowledgeIndexed.get().brainCount);
    knowledge.accent = CorvaneTheme::Primary::p500();
    knowledge.ctaText = QStringLiteral("Open your knowledge");
    m_knowledge->setContent(std::move(knowledge));

    StatsCard::Content usage;
    usage.title = QStringLiteral("AI USAGE");
    usage.value = numberInKsOrMillions(model.questionsAnswered.get().count);
    usage.subtitle = QStringLiteral("~**")
        + countText(qint64(std::trunc(model.questionsAnswered.get().hoursSaved)), QStringLiteral("hour"))
        + QStringLiteral("** of research saved");
    usage.accent = AdaptiveColor::fixed(withOpacity(QColor(0xFF, 0x95, 0x00), 0.7));
    usage.isLoading = model.isLoadingAnalytics.get();
    m_usage->setContent(std::move(usage));
    followAge();
}

namespace {

/// The four group rows: symbol, label, a capsule bar scaled to the largest group, the count.
class ProtectionBars : public QWidget
{
public:
    explicit ProtectionBars(QWidget* parent)
        : QWidget(parent)
    {
        setMinimumHeight(4 * 48);
    }

    void setRows(QList<std::pair<corvane::dashboard::ProtectionRow, qint64>> rows, QList<qreal> fractions)
    {
        m_rows = std::move(rows);
        m_fractions = std::move(fractions);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using corvane::dashboard::ProtectionRow;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < m_rows.size(); ++i) {
            const auto& [row, count] = m_rows.at(i);
            const QRectF line(0, i * 48, width(), 48);
            painter.drawPixmap(QRect(0, int(line.center().y()) - 8, 16, 16),
                symbolPixmap(corvane::dashboard::protectionRow::symbol(row), tone(AssetColor::nonActiveIconLumeno()),
                    16, devicePixelRatioF()));
            painter.setFont(dashboardFont(14, QFont::Medium));
            painter.setPen(tone(AssetColor::activeTextLumeno()));
            painter.drawText(line.adjusted(34, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                corvane::dashboard::protectionRow::label(row));
            const qreal trackWidth = std::min<qreal>(160, std::max<qreal>(40, width() - 34 - 110 - 40));
            const QRectF track(width() - 40 - 12 - trackWidth, line.center().y() - 3, trackWidth, 6);
            fillRounded(painter, track, 3, tone(AssetColor::nonActiveIconLumeno(), 0.18));
            const AdaptiveColor tint = row == ProtectionRow::names ? CorvaneTheme::Primary::p500()
                : row == ProtectionRow::contact                    ? CorvaneTheme::Semantic::success()
                : row == ProtectionRow::financial                  ? AdaptiveColor::fixed(QColor(0x34, 0xC7, 0x59))
                                                                   : KitColor::gray();
            fillRounded(
                painter, QRectF(track.left(), track.top(), track.width() * m_fractions.value(i), 6), 3, tone(tint));
            painter.setFont(dashboardFont(15, QFont::DemiBold));
            painter.drawText(QRectF(width() - 40, line.top(), 40, line.height()), Qt::AlignRight | Qt::AlignVCenter,
                QString::number(count));
            if (row != ProtectionRow::other) {
                painter.fillRect(
                    QRectF(0, line.bottom() - 1, width(), 1), tone(AssetColor::nonActiveIconLumeno(), 0.15));
            }
        }
    }

private:
    QList<std::pair<corvane::dashboard::ProtectionRow, qint64>> m_rows;
    QList<qreal> m_fractions;
};

} // namespace

DashboardProtectionActivityWidget::DashboardProtectionActivityWidget(HomeDashboardViewModel& model, QWidget* parent)
    : DashboardCard(AssetColor::contentCardLumeno(), 16, parent)
    , m_model(&model)
{
    setObjectName(QStringLiteral("dashboardProtection"));
    setBorder(CorvaneTheme::Semantic::success(), 0.15);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(24, 18, 24, 18);
    header->setSpacing(10);
    header->addWidget(new SymbolView(QStringLiteral("lock.fill"), 22, KitColor::gray(), 1.0, this));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(new DashboardLabel(
        QStringLiteral("How your data was protected"), 16, QFont::DemiBold, AssetColor::activeTextLumeno(), 1.0, this));
    m_subtitle = new DashboardLabel(QStringLiteral("On device redaction keeps sensitive data safe"), 12, QFont::Normal,
        AssetColor::nonActiveTextLumeno(), 0.8, this);
    titles->addWidget(m_subtitle);
    header->addLayout(titles);
    header->addStretch();
    column->addLayout(header);

    m_pages = new QStackedWidget(this);
    auto* figures = new QWidget(m_pages);
    auto* figureColumn = new QVBoxLayout(figures);
    figureColumn->setContentsMargins(0, 0, 0, 0);
    figureColumn->setSpacing(0);
    auto* heroRow = new QHBoxLayout;
    heroRow->setContentsMargins(24, 20, 24, 20);
    heroRow->setSpacing(24);
    auto* hero = new QVBoxLayout;
    hero->setSpacing(8);
    hero->addWidget(new DashboardLabel(
        QStringLiteral("TOTAL PROTECTED"), 10, QFont::Bold, AssetColor::nonActiveTextLumeno(), 0.7, figures));
    m_total = new DashboardLabel(QString(), 56, QFont::Bold, CorvaneTheme::Primary::p500(), 1.0, figures);
    m_total->setObjectName(QStringLiteral("protectionTotal"));
    hero->addWidget(m_total);
    hero->addWidget(new DashboardLabel(
        QStringLiteral("sensitive items"), 13, QFont::Medium, AssetColor::nonActiveTextLumeno(), 1.0, figures));
    hero->addWidget(new DashboardLabel(
        QStringLiteral("● On device"), 11, QFont::DemiBold, CorvaneTheme::Semantic::success(), 1.0, figures));
    auto* heroBox = new QWidget(figures);
    heroBox->setLayout(hero);
    heroBox->setFixedWidth(150);
    heroRow->addWidget(heroBox);
    m_bars = new ProtectionBars(figures);
    heroRow->addWidget(m_bars, 1);
    figureColumn->addLayout(heroRow);
    m_details = new QWidget(figures);
    auto* detailsColumn = new QVBoxLayout(m_details);
    detailsColumn->setContentsMargins(0, 0, 0, 0);
    detailsColumn->setSpacing(0);
    detailsColumn->addWidget(new DashboardDivider(0.15, m_details));
    auto* detailsBody = new QWidget(m_details);
    m_detailRows = new QVBoxLayout(detailsBody);
    m_detailRows->setContentsMargins(24, 16, 24, 16);
    m_detailRows->setSpacing(10);
    detailsColumn->addWidget(detailsBody);
    figureColumn->addWidget(m_details);
    figureColumn->addWidget(new DashboardDivider(0.15, figures));
    m_toggle = new DashboardLinkButton(
        QStringLiteral("View details"), QStringLiteral("chevron.down"), 13, CorvaneTheme::Primary::p500(), figures);
    m_toggle->setObjectName(QStringLiteral("protectionToggle"));
    auto* toggleRow = new QHBoxLayout;
    toggleRow->setContentsMargins(24, 12, 24, 12);
    toggleRow->addWidget(m_toggle);
    figureColumn->addLayout(toggleRow);
    m_pages->addWidget(figures);

    auto* empty = new QWidget(m_pages);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(24, 32, 24, 32);
    emptyColumn->setSpacing(14);
    emptyColumn->addWidget(
        new SymbolView(QStringLiteral("shield.lefthalf.filled"), 28, CorvaneTheme::Semantic::success(), 0.6, empty), 0,
        Qt::AlignHCenter);
    auto* emptyTitle = new DashboardLabel(
        QStringLiteral("Ready to protect your data"), 15, QFont::DemiBold, AssetColor::activeTextLumeno(), 1.0, empty);
    emptyTitle->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(emptyTitle);
    auto* emptyLine = new DashboardLabel(QStringLiteral("Start chatting with your knowledge to see privacy stats"), 12,
        QFont::Normal, AssetColor::nonActiveTextLumeno(), 0.8, empty);
    emptyLine->setAlignment(Qt::AlignHCenter);
    emptyLine->setWordWrap(true);
    emptyColumn->addWidget(emptyLine);
    m_pages->addWidget(empty);
    column->addWidget(m_pages);

    connect(m_toggle, &QAbstractButton::clicked, this, [this] {
        m_expanded = !m_expanded;
        refresh();
    });
    model.redactionStats.subscribe(this, [this](const AggregatedRedactionStats&) { refresh(); });
    refresh();
}

HoverButton* DashboardProtectionActivityWidget::toggleButton() const
{
    return m_toggle;
}

bool DashboardProtectionActivityWidget::showsFigures() const
{
    return m_model && m_model->redactionStats.get().totalRedactions >= 1;
}

QString DashboardProtectionActivityWidget::totalText() const
{
    return m_total->text();
}

QList<qreal> DashboardProtectionActivityWidget::barFractions() const
{
    QList<qreal> fractions;
    if (!m_model) {
        return fractions;
    }
    const auto grouped = corvane::dashboard::groupedCounts(m_model->redactionStats.get().categoryCounts);
    const qint64 largest = corvane::dashboard::maxRowCount(grouped);
    for (const auto& [row, count] : grouped) {
        fractions.append(std::max<qreal>(0, qreal(count) / qreal(largest)));
    }
    return fractions;
}

QList<std::pair<QString, qint64>> DashboardProtectionActivityWidget::detailRows() const
{
    return m_model ? corvane::dashboard::detailedCounts(m_model->redactionStats.get().categoryCounts)
                   : QList<std::pair<QString, qint64>>();
}

void DashboardProtectionActivityWidget::refresh()
{
    if (!m_model) {
        return;
    }
    const AggregatedRedactionStats& stats = m_model->redactionStats.get();
    const bool figures = showsFigures();
    m_subtitle->setVisible(figures);
    m_pages->setCurrentIndex(figures ? 0 : 1);
    // The card is as tall as the page it shows, not as its tallest page.
    for (int i = 0; i < m_pages->count(); ++i) {
        const QSizePolicy::Policy policy = i == m_pages->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_pages->widget(i)->setSizePolicy(policy, policy);
    }
    m_total->setText(numberInKsOrMillions(stats.totalRedactions));
    static_cast<ProtectionBars*>(m_bars)->setRows(
        corvane::dashboard::groupedCounts(stats.categoryCounts), barFractions());
    // The figure shrinks, down to 0.6 of its size, to stay within its column.
    int size = 56;
    while (size > 34 && QFontMetrics(dashboardFont(size, QFont::Bold)).horizontalAdvance(m_total->text()) > 128) {
        --size;
    }
    m_total->setFont(dashboardFont(size, QFont::Bold));
    while (QLayoutItem* item = m_detailRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_details->setVisible(figures && m_expanded);
    if (m_expanded) {
        QWidget* body = m_detailRows->parentWidget();
        m_detailRows->addWidget(new DashboardLabel(
            QStringLiteral("DETAILED BREAKDOWN"), 10, QFont::Bold, AssetColor::nonActiveTextLumeno(), 0.7, body));
        // The entries sit edge to edge, a rule between each two, as the category rows above do.
        auto* entries = new QWidget(body);
        entries->setObjectName(QStringLiteral("protectionBreakdown"));
        auto* list = new QVBoxLayout(entries);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(0);
        const QList<std::pair<QString, qint64>> rows = detailRows();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            auto* row = new QWidget(entries);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 8, 0, 8);
            line->addWidget(
                new DashboardLabel(rows.at(i).first, 13, QFont::Normal, AssetColor::activeTextLumeno(), 1.0, row));
            line->addStretch();
            line->addWidget(new DashboardLabel(
                QString::number(rows.at(i).second), 13, QFont::DemiBold, CorvaneTheme::Primary::p500(), 1.0, row));
            list->addWidget(row);
            if (i + 1 < rows.size()) {
                list->addWidget(new DashboardDivider(0.4, entries));
            }
        }
        m_detailRows->addWidget(entries);
    }
    m_toggle->setContent(m_expanded ? QStringLiteral("Show less") : QStringLiteral("View details"),
        m_expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"));
}

} // namespace corvane::ui::dashboard_view

#include "moc_DashboardStatsWidgets.cpp"
