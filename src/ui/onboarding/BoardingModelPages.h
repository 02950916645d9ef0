#pragma once

#include "onboarding/OnboardingPages.h"

#include <QList>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace corvane::onboarding {
class OnboardingState;
}

namespace corvane::ui::onboarding {

class ChoiceCard;
class OnboardingMetricBarRow;
class OnboardingPrimaryCTA;
class OnboardingSecondaryCTA;
class SymbolView;

/// How answers are made: private (on this computer) or hybrid (a cloud model answers). Choosing
/// private where no on-device engine is installed warns that the computer goes hybrid.
class BoardingPrivacyModeNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingPrivacyModeNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);

    ChoiceCard* card(corvane::onboarding::OnboardingPrivacyMode mode) const;
    /// The badge a card shows ("Recommended", "Flexible"), empty when it shows none.
    QString badge(corvane::onboarding::OnboardingPrivacyMode mode) const;
    bool isWarningShown() const;
    /// The symbol of the panel under the cards.
    QString panelIcon() const;
    OnboardingSecondaryCTA* backButton() const { return m_back; }
    OnboardingPrimaryCTA* continueButton() const { return m_continue; }

private:
    void refresh();

    corvane::onboarding::OnboardingState& m_state;
    QList<ChoiceCard*> m_cards;
    QList<QWidget*> m_badges;
    QList<QWidget*> m_tiles;
    QList<SymbolView*> m_icons;
    QWidget* m_warning = nullptr;
    QWidget* m_explanation = nullptr;
    SymbolView* m_explanationIcon = nullptr;
    QLabel* m_explanationText = nullptr;
    OnboardingSecondaryCTA* m_back = nullptr;
    OnboardingPrimaryCTA* m_continue = nullptr;
};

/// How ready this computer is for an on-device model: processor, memory, free storage and system,
/// each with a bar, and the model it is best paired with. Measures again each time it is shown.
class BoardingDeviceCheckNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingDeviceCheckNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);

    /// The rows, top to bottom: processor, memory, free storage, system.
    const QList<OnboardingMetricBarRow*>& rows() const { return m_rows; }
    QLabel* headline() const { return m_headline; }
    OnboardingSecondaryCTA* backButton() const { return m_back; }
    OnboardingPrimaryCTA* chooseButton() const { return m_choose; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    corvane::onboarding::OnboardingState& m_state;
    QList<OnboardingMetricBarRow*> m_rows;
    QLabel* m_headline = nullptr;
    QLabel* m_body = nullptr;
    OnboardingSecondaryCTA* m_back = nullptr;
    OnboardingPrimaryCTA* m_choose = nullptr;
};

/// The on-device models to install, described by what they are good at, the recommended one
/// marked; "Install model" prepares the chosen one.
class BoardingLocalModelChoiceNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingLocalModelChoiceNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);

    const QList<ChoiceCard*>& cards() const { return m_cards; }
    /// The model id of each card, in card order.
    const QStringList& cardModelIds() const { return m_ids; }
    /// Whether the card shows the "Recommended" badge.
    bool isRecommendedShown(int card) const;
    /// The size pill of a card ("1.6 GB").
    QString sizeText(int card) const;
    OnboardingSecondaryCTA* backButton() const { return m_back; }
    OnboardingPrimaryCTA* installButton() const { return m_install; }
    /// Shown in place of the cards when no model can be had.
    QLabel* noModelNotice() const { return m_noModel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    corvane::onboarding::OnboardingState& m_state;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_noModel = nullptr;
    QList<ChoiceCard*> m_cards;
    QStringList m_ids;
    QList<QWidget*> m_badges;
    QList<QLabel*> m_sizes;
    QList<QWidget*> m_tiles;
    QList<SymbolView*> m_icons;
    OnboardingSecondaryCTA* m_back = nullptr;
    OnboardingPrimaryCTA* m_install = nullptr;
};

/// The install bar of the download page: a rounded track filled to the progress.
class InstallProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit InstallProgressBar(QWidget* parent = nullptr);
    void setProgress(double progress);
    double progress() const { return m_progress; }
    QSize sizeHint() const override { return QSize(200, 10); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_progress = 0;
};

/// The chosen on-device model being obtained and loaded; the user may go on at once. Asks for the
/// preparation each time it is shown.
class BoardingLocalModelDownloadNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingLocalModelDownloadNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }
    QLabel* statusLine() const { return m_status; }
    QLabel* progressLine() const { return m_bytes; }
    QLabel* footnote() const { return m_footnote; }
    InstallProgressBar* bar() const { return m_bar; }
    OnboardingSecondaryCTA* backButton() const { return m_back; }
    OnboardingSecondaryCTA* goNowButton() const { return m_goNow; }
    OnboardingPrimaryCTA* primaryButton() const { return m_primary; }
    /// Shown once the install failed: it tries the chosen model again.
    OnboardingSecondaryCTA* retryButton() const { return m_retry; }
    /// The heading while the model installs, and the one once its install failed.
    QWidget* installingHeading() const { return m_installing; }
    QWidget* failedHeading() const { return m_failed; }
    /// Who answers the chat until the model is on this computer; hidden once it is.
    QLabel* answererLine() const { return m_answerer; }
    /// What the install promises; hidden once it failed.
    QWidget* promises() const { return m_promises; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    corvane::onboarding::OnboardingState& m_state;
    QWidget* m_installing = nullptr;
    QWidget* m_failed = nullptr;
    QWidget* m_promises = nullptr;
    OnboardingSecondaryCTA* m_retry = nullptr;
    /// Installs asked for on this page: a retry that fails as the first did says it tried again.
    int m_attempts = 1;
    QLabel* m_title = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_bytes = nullptr;
    QLabel* m_footnote = nullptr;
    QLabel* m_answerer = nullptr;
    InstallProgressBar* m_bar = nullptr;
    OnboardingSecondaryCTA* m_back = nullptr;
    OnboardingSecondaryCTA* m_goNow = nullptr;
    OnboardingPrimaryCTA* m_primary = nullptr;
};

} // namespace corvane::ui::onboarding
