#pragma once

#include "dashboard/HomeDashboardViewModel.h"
#include "ui/dashboard/DashboardPainting.h"

#include <QPointer>
#include <QTimer>

#include <chrono>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace corvane::ui {
class ActivityIndicator;
}

namespace corvane::ui::dashboard_view {

/// One statistics card: a title, a figure (or a spinner while loading), a subtitle whose "**"
/// pieces are bold, a link, a faint watermark symbol; the border lights up while hovered.
class StatsCard : public DashboardCard
{
    Q_OBJECT
public:
    struct Content
    {
        QString title;
        QString value;
        std::optional<QString> valueLabel;
        QString subtitle;
        AdaptiveColor accent;
        bool isLoading = false;
        bool isIconValue = false;
        std::optional<QString> watermarkIcon;
        std::optional<QString> ctaText;
    };

    explicit StatsCard(QWidget* parent = nullptr);
    void setContent(Content content);
    const Content& content() const { return m_content; }
    /// The subtitle as shown: its emphasised pieces in bold.
    QString subtitleHtml() const;
    QLabel* valueLabel() const { return m_value; }
    HoverButton* ctaButton() const;
    bool isHovered() const { return m_hovered; }

Q_SIGNALS:
    void ctaClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Content m_content;
    bool m_hovered = false;
    DashboardLabel* m_title = nullptr;
    DashboardLabel* m_value = nullptr;
    DashboardLabel* m_unit = nullptr;
    ActivityIndicator* m_spinner = nullptr;
    QLabel* m_subtitle = nullptr;
    DashboardLinkButton* m_cta = nullptr;
};

/// "SENSITIVE DATA PROTECTION", "YOUR KNOWLEDGE" and "AI USAGE", side by side.
class DashboardStatsWidget : public QWidget
{
    Q_OBJECT
public:
    DashboardStatsWidget(corvane::dashboard::HomeDashboardViewModel& model, std::function<void()> onOpenKnowledge,
        std::function<void()> onOpenPrivacySettings, QWidget* parent = nullptr);

    StatsCard* protectionCard() const { return m_protection; }
    StatsCard* knowledgeCard() const { return m_knowledge; }
    StatsCard* usageCard() const { return m_usage; }
    /// When the last redaction happened, relative to now; "No activity yet" without one.
    static QString lastActivityText(const std::optional<QDateTime>& lastRedaction, const QDateTime& now);

    /// How long the "Last: …" phrase of a redaction `age` old stays true to the second, the minute
    /// or the hour it names: the page words it again after that while it is shown.
    static std::chrono::milliseconds agingInterval(std::chrono::milliseconds age);
    bool isAging() const { return m_aging.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void followAge();

    QPointer<corvane::dashboard::HomeDashboardViewModel> m_model;
    QTimer m_aging;
    StatsCard* m_protection = nullptr;
    StatsCard* m_knowledge = nullptr;
    StatsCard* m_usage = nullptr;
};

/// "How your data was protected": the total, the four group bars and, on request, every kind by
/// count; an empty state until something was redacted.
class DashboardProtectionActivityWidget : public DashboardCard
{
    Q_OBJECT
public:
    explicit DashboardProtectionActivityWidget(
        corvane::dashboard::HomeDashboardViewModel& model, QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    bool showsFigures() const;
    QString totalText() const;
    /// The bar lengths of the four groups as fractions of their track.
    QList<qreal> barFractions() const;
    /// The breakdown's rows as shown, in order.
    QList<std::pair<QString, qint64>> detailRows() const;
    HoverButton* toggleButton() const;

private:
    void refresh();

    QPointer<corvane::dashboard::HomeDashboardViewModel> m_model;
    bool m_expanded = false;
    QStackedWidget* m_pages = nullptr;
    DashboardLabel* m_subtitle = nullptr;
    DashboardLabel* m_total = nullptr;
    QWidget* m_bars = nullptr;
    QWidget* m_details = nullptr;
    QVBoxLayout* m_detailRows = nullptr;
    DashboardLinkButton* m_toggle = nullptr;
};

} // namespace corvane::ui::dashboard_view
