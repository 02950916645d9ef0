#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace corvane::onboarding {
class OnboardingState;
}

namespace corvane::ui {
class BrainIconView;
}

namespace corvane::ui::onboarding {

class OnboardingChatPanel;
class OnboardingPanel;
class OnboardingPrimaryCTA;

/// The ask-brain page: the onboarding brain's card with its sources and suggested questions beside
/// the file chat; while the private model loads, a banner says how far it is, and when it failed,
/// says so and offers to retry it or choose another.
class BoardingAskBrainNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingAskBrainNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QWidget* progressBanner() const { return m_banner; }
    QLabel* bannerHeadline() const { return m_bannerHeadline; }
    QLabel* bannerBody() const { return m_bannerBody; }
    QLabel* bannerBadge() const { return m_bannerBadge; }
    /// Shown only for a model that failed to load.
    QAbstractButton* retryModelButton() const { return m_retryModel; }
    QAbstractButton* chooseModelButton() const { return m_chooseModel; }
    QLabel* summaryLabel() const { return m_summary; }
    /// The source names listed on the brain card (at most five).
    QStringList listedSources() const;
    QList<QAbstractButton*> questionButtons() const { return m_questions; }
    QLabel* questionsPlaceholder() const { return m_placeholder; }
    OnboardingChatPanel* chat() const { return m_chat; }
    QAbstractButton* backButton() const { return m_back; }
    OnboardingPrimaryCTA* finishButton() const { return m_finish; }

    int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeBanner();
    QWidget* makeLeftColumn();
    void refresh();

    corvane::onboarding::OnboardingState& m_state;
    QLabel* m_title = nullptr;
    QWidget* m_banner = nullptr;
    QWidget* m_columns = nullptr;
    QLabel* m_bannerHeadline = nullptr;
    QLabel* m_bannerBody = nullptr;
    QLabel* m_bannerBadge = nullptr;
    QProgressBar* m_bannerBar = nullptr;
    QList<QLabel*> m_tips;
    QWidget* m_bannerActions = nullptr;
    QAbstractButton* m_retryModel = nullptr;
    QAbstractButton* m_chooseModel = nullptr;
    BrainIconView* m_icon = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_summary = nullptr;
    QVBoxLayout* m_sourceRows = nullptr;
    QStringList m_listed;
    QVBoxLayout* m_questionColumn = nullptr;
    QList<QAbstractButton*> m_questions;
    QStringList m_questionTitles;
    QLabel* m_placeholder = nullptr;
    OnboardingChatPanel* m_chat = nullptr;
    QAbstractButton* m_back = nullptr;
    OnboardingPrimaryCTA* m_finish = nullptr;
};

} // namespace corvane::ui::onboarding
