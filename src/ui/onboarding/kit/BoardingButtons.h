#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

namespace corvane {
class ObservableObject;
}

namespace corvane::onboarding {
class OnboardingState;
}

namespace corvane::ui::onboarding {

/// Calls `refresh` once on the turn after `model` announced changes (the new values are readable
/// by then), however many announcements came in between, while `view` lives.
void refreshOnChange(QWidget* view, ObservableObject& model, std::function<void()> refresh);

/// The classic pages' filled button: runs the page's action, then records
/// "User.Onboarding.Primary.Button.tapped.<page title with dots for blanks>" with the page reached.
/// Disabled, it is drawn at 40 % and neither acts nor records.
class BoardingPrimaryButton : public QAbstractButton
{
    Q_OBJECT
public:
    BoardingPrimaryButton(corvane::onboarding::OnboardingState& state, const QString& title, const QString& pageTitle,
        const QString& icon, std::function<void()> action, QWidget* parent = nullptr);

    /// "User.Onboarding.Primary.Button.tapped." and the page title with every blank a dot.
    static QString eventName(const QString& pageTitle);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void run();

    corvane::onboarding::OnboardingState& m_state;
    QString m_pageTitle;
    QString m_icon;
    std::function<void()> m_action;
};

/// The plain text button of the classic pages ("Skip", "I'll do it later"): no frame, no event.
class BoardingPreviousButtonView : public QAbstractButton
{
    Q_OBJECT
public:
    explicit BoardingPreviousButtonView(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The bottom of a card page: `leading` and `trailing` at the two ends of one row.
QWidget* onboardingFooterActions(QWidget* leading, QWidget* trailing);

/// A card page's frame: the subtle background, 44 of padding, its blocks 28 apart (scrolling when
/// the card is short), and the footer always in view at the foot.
class OnboardingCardPage : public QWidget
{
    Q_OBJECT
public:
    explicit OnboardingCardPage(QWidget* parent = nullptr);
    /// Adds a block under the previous ones.
    void addBlock(QWidget* block, int stretch = 0);
    /// Puts the footer at the foot, outside the scrolling blocks.
    void setFooter(QWidget* footer);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_blocks = nullptr;
};

} // namespace corvane::ui::onboarding
