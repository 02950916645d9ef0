#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QWidget>

class QGraphicsOpacityEffect;
class QAbstractButton;
class QLabel;
class QVariantAnimation;

namespace corvane::onboarding {
class OnboardingState;
}

namespace corvane::ui::onboarding {

class BoardingPrimaryButton;
class BoardingPreviousButtonView;
class ChoiceBanner;
class OnboardingPrimaryCTA;
class OnboardingSecondaryCTA;

/// Introduces the brain: three value cards of equal width and height, and what redaction does
/// for what leaves the computer.
class BoardingMeetDuzevAriziNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingMeetDuzevAriziNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);

    const QList<QWidget*>& cards() const { return m_cards; }
    ChoiceBanner* banner() const { return m_banner; }
    OnboardingSecondaryCTA* backButton() const { return m_back; }
    /// Makes the starter brains (the state's `brainNameArray`) and goes on.
    OnboardingSecondaryCTA* starterBrainsButton() const { return m_starterBrains; }
    OnboardingPrimaryCTA* continueButton() const { return m_continue; }

private:
    QList<QWidget*> m_cards;
    ChoiceBanner* m_banner = nullptr;
    OnboardingSecondaryCTA* m_back = nullptr;
    OnboardingSecondaryCTA* m_starterBrains = nullptr;
    OnboardingPrimaryCTA* m_continue = nullptr;
};

/// The bar under the classic text column: "I'll do it later" goes on; the primary button goes on
/// once the program may read other applications, else asks for that access (on the click only:
/// laying the bar out never prompts) and, where the desktop has no settings page for it, shows how
/// to turn it on.
class BoardingBottomView : public QWidget
{
    Q_OBJECT
public:
    BoardingBottomView(
        corvane::onboarding::OnboardingState& state, const QString& pageTitle, QWidget* parent = nullptr);

    BoardingPreviousButtonView* laterButton() const { return m_later; }
    BoardingPrimaryButton* primaryButton() const { return m_primary; }
    /// Refreshes the primary title from the state's trust answer.
    void refresh();

Q_SIGNALS:
    /// The desktop has no settings page to open: the user needs the steps.
    void instructionsNeeded();

private:
    corvane::onboarding::OnboardingState& m_state;
    BoardingPreviousButtonView* m_later = nullptr;
    BoardingPrimaryButton* m_primary = nullptr;
};

/// The classic page with a text column and a picture; shown for the global command's access step.
class BoardingTextAndImageViewNF : public QWidget
{
    Q_OBJECT
public:
    BoardingTextAndImageViewNF(corvane::onboarding::OnboardingState& state, const QString& title,
        const QString& description, QWidget* parent = nullptr);

    QLabel* caption() const { return m_caption; }
    BoardingBottomView* bottomView() const { return m_bottom; }
    /// The steps to turn access on, shown once the desktop could not open its settings.
    QLabel* instructions() const { return m_instructions; }

private:
    QLabel* m_caption = nullptr;
    BoardingBottomView* m_bottom = nullptr;
    QLabel* m_instructions = nullptr;
};

/// A switch drawn as a capsule with a knob.
class OnboardingToggle : public QAbstractButton
{
    Q_OBJECT
public:
    explicit OnboardingToggle(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(44, 24); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// Whether the assistant may read the browser's address: a switch read from the stored choice on
/// every showing, stored on Continue, off on Skip. Where this desktop cannot read the address the
/// page says so, the switch is disabled and nothing is stored.
class BoardingBrowserPermissionNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingBrowserPermissionNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);

    OnboardingToggle* toggle() const { return m_toggle; }
    QLabel* unavailableNote() const { return m_unavailable; }
    /// Where the desktop's automation settings would open: Linux has no permission to grant for
    /// one application to script another, so the row says so and takes no clicks.
    QAbstractButton* settingsLink() const { return m_settingsLink; }
    QLabel* caption() const { return m_caption; }
    QAbstractButton* skipButton() const { return m_skip; }
    BoardingPrimaryButton* continueButton() const { return m_continue; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    corvane::onboarding::OnboardingState& m_state;
    QLabel* m_caption = nullptr;
    OnboardingToggle* m_toggle = nullptr;
    QLabel* m_unavailable = nullptr;
    QAbstractButton* m_settingsLink = nullptr;
    QAbstractButton* m_skip = nullptr;
    BoardingPrimaryButton* m_continue = nullptr;
};

/// The emblem springing up from half size over a ring of twelve dots flying out and fading, all
/// drawn from one clock.
class CelebrationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CelebrationWidget(QWidget* parent = nullptr);

    static constexpr int particleCount = 12;
    /// Purple, pink, blue, indigo, mint, cyan, by index modulo 6.
    static QColor particleColor(int index);
    /// The unit direction dot `index` flies in: 0 up, then clockwise in steps of 30°.
    static QPointF particleDirection(int index);
    /// The emblem's scale at `seconds` after the start (0.5 at 0, 1 once settled).
    static qreal emblemScale(qreal seconds);

    /// Starts the burst; with `reduceMotion` it shows the last frame at once.
    void start(bool reduceMotion);
    qreal elapsedSeconds() const { return m_seconds; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_clock = nullptr;
    qreal m_seconds = 0;
};

/// The last page: the celebration, then the words and "Proceed" fade in; "Proceed" completes.
/// While the onboarding's answers fail, the words say what is not set up yet and offer the AI
/// Providers sheet; while private mode's on-device model failed to load, they name it and offer its
/// install again.
class BoardingCompletionNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingCompletionNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);

    CelebrationWidget* celebration() const { return m_celebration; }
    BoardingPrimaryButton* proceedButton() const { return m_proceed; }
    /// The opacity of the words and the button (0 until they fade in).
    qreal textOpacity() const;
    QLabel* headline() const { return m_headline; }
    QLabel* sentence() const { return m_sentence; }
    /// What is not set up yet (hidden when everything answers).
    QLabel* notSetUpLabel() const { return m_notSetUp; }
    QAbstractButton* setupButton() const { return m_setup; }
    /// Back to the model's install, shown while the on-device model of private mode failed to load.
    QAbstractButton* retryModelButton() const { return m_retryModel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    corvane::onboarding::OnboardingState& m_state;
    void refreshSetup();

    CelebrationWidget* m_celebration = nullptr;
    QLabel* m_headline = nullptr;
    QLabel* m_sentence = nullptr;
    QLabel* m_notSetUp = nullptr;
    QAbstractButton* m_setup = nullptr;
    QAbstractButton* m_retryModel = nullptr;
    BoardingPrimaryButton* m_proceed = nullptr;
    QList<QGraphicsOpacityEffect*> m_fades;
    bool m_started = false;
};

} // namespace corvane::ui::onboarding
