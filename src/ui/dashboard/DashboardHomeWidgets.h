#pragma once

#include "dashboard/HomeDashboardViewModel.h"
#include "ui/dashboard/DashboardPainting.h"
#include "ui/kit/WebPageSheet.h"

#include <QPointer>

#include <functional>

class QGridLayout;
class QStackedWidget;
class QVBoxLayout;

namespace corvane::ui {
class PrimaryPurpleButton;
class ShortcutGlassButtonLumeno;
} // namespace corvane::ui

namespace corvane::ui::dashboard_view {

using corvane::dashboard::BrainCardItem;
using corvane::dashboard::HomeDashboardViewModel;
using corvane::dashboard::RecentChatItem;
using corvane::dashboard::SuggestionItem;

/// A capsule with the privacy status's symbol and label; a click asks for the privacy settings.
class PrivacyStatusPill : public HoverButton
{
    Q_OBJECT
public:
    explicit PrivacyStatusPill(corvane::dashboard::PrivacyStatus status, QWidget* parent = nullptr);
    void setStatus(corvane::dashboard::PrivacyStatus status);
    corvane::dashboard::PrivacyStatus status() const { return m_status; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    corvane::dashboard::PrivacyStatus m_status;
};

/// The headline, the subtitle or the Accessibility call to action, the privacy pill and the quick
/// buttons.
class DashboardGreetingWidget : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> onNewBrain;
        std::function<void()> onSuperCommand;
        std::function<void()> onOpenPrivacySettings;
        /// Opens the desktop's accessibility settings; false when it cannot.
        std::function<bool()> openAccessibilitySettings;
        UrlOpener openUrl;
        QUrl learnMoreUrl;
        QStringList shortcutIcons;
        QString shortcutText;
    };

    DashboardGreetingWidget(HomeDashboardViewModel& model, Actions actions, QWidget* parent = nullptr);

    PrivacyStatusPill* pill() const { return m_pill; }
    PrimaryPurpleButton* accessibilityButton() const { return m_enable; }
    ShortcutGlassButtonLumeno* paletteButton() const { return m_palette; }
    PrimaryPurpleButton* createBrainButton() const { return m_create; }
    HoverButton* learnMoreButton() const { return m_learnMore; }
    bool showsCallToAction() const;
    /// True while the buttons stand under the titles, where the page is too narrow for one row.
    bool stacksButtons() const;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void arrangeForWidth(int width);

    QBoxLayout* m_row = nullptr;
    QBoxLayout* m_titles = nullptr;
    QBoxLayout* m_buttons = nullptr;

    QPointer<HomeDashboardViewModel> m_model;
    Actions m_actions;
    PrivacyStatusPill* m_pill = nullptr;
    DashboardLabel* m_headline = nullptr;
    QLabel* m_subtitle = nullptr;
    DashboardLabel* m_ask = nullptr;
    QWidget* m_callToAction = nullptr;
    PrimaryPurpleButton* m_enable = nullptr;
    ShortcutGlassButtonLumeno* m_palette = nullptr;
    PrimaryPurpleButton* m_create = nullptr;
    HoverButton* m_learnMore = nullptr;
};

/// "Continue Where You Left Off": placeholders while the first load runs, the newest chats, or an
/// empty state.
class DashboardRecentChatsWidget : public DashboardCard
{
    Q_OBJECT
public:
    DashboardRecentChatsWidget(
        HomeDashboardViewModel& model, std::function<void(RecentChatItem)> onChatSelect, QWidget* parent = nullptr);

    enum class Shown
    {
        placeholders,
        rows,
        empty,
    };
    Shown shown() const { return m_shown; }
    /// The rows shown, in order.
    QList<HoverButton*> rows() const;

private:
    void refresh();

    QPointer<HomeDashboardViewModel> m_model;
    std::function<void(RecentChatItem)> m_onChatSelect;
    Shown m_shown = Shown::placeholders;
    QVBoxLayout* m_content = nullptr;
};

/// One brain: its icon, name, counts and connected sources; "Add Knowledge" while hovered, except
/// for a brain someone else shared.
class BrainCard : public HoverButton
{
    Q_OBJECT
public:
    BrainCard(BrainCardItem brain, QWidget* parent = nullptr);
    void setBrain(BrainCardItem brain);
    const BrainCardItem& brain() const { return m_brain; }
    HoverButton* addKnowledgeButton() const { return m_add; }
    QString shownName() const;
    QString countsText() const;
    /// Placeholder rows drawn while the sources were not counted yet.
    int placeholderRows() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void addKnowledgeClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    BrainCardItem m_brain;
    HoverButton* m_add = nullptr;
};

/// "Your Duzev Arizis": nine cards a page in three columns and "Show More", or an empty state.
class DashboardBrainsWidget : public DashboardCard
{
    Q_OBJECT
public:
    static constexpr int brainsPerPage = 9;

    DashboardBrainsWidget(HomeDashboardViewModel& model, std::function<void(BrainCardItem)> onBrainSelect,
        std::function<void(QUuid)> onAddKnowledge, QWidget* parent = nullptr);

    QList<BrainCard*> cards() const;
    HoverButton* showMoreButton() const { return m_more; }
    bool showsEmptyState() const;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void layOutCards();

    QPointer<HomeDashboardViewModel> m_model;
    std::function<void(BrainCardItem)> m_onBrainSelect;
    std::function<void(QUuid)> m_onAddKnowledge;
    int m_page = 0;
    QWidget* m_empty = nullptr;
    QWidget* m_gridHost = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<BrainCard*> m_cards;
    /// The columns the cards are laid in now; 0 before they are laid.
    int m_columns = 0;
    HoverButton* m_more = nullptr;
};

/// "Suggested Questions": one row per kept question, or what to do to get some.
class DashboardSuggestionsWidget : public DashboardCard
{
    Q_OBJECT
public:
    DashboardSuggestionsWidget(HomeDashboardViewModel& model, std::function<void(SuggestionItem)> onSuggestionSelect,
        std::function<void()> onCreateBrain, QWidget* parent = nullptr);

    enum class Shown
    {
        createBrain,
        waiting,
        questions,
    };
    Shown shown() const { return m_shown; }
    QList<HoverButton*> rows() const;
    HoverButton* createBrainButton() const { return m_create; }

private:
    void refresh();

    QPointer<HomeDashboardViewModel> m_model;
    std::function<void(SuggestionItem)> m_onSelect;
    Shown m_shown = Shown::createBrain;
    QStackedWidget* m_pages = nullptr;
    QVBoxLayout* m_rows = nullptr;
    HoverButton* m_create = nullptr;
};

} // namespace corvane::ui::dashboard_view
