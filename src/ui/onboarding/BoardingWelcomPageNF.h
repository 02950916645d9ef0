#pragma once

#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QTimer;
class QVariantAnimation;

namespace corvane::onboarding {
class OnboardingState;
}

namespace corvane::ui::onboarding {

class OnboardingPrimaryCTA;

/// One placeholder of the redaction demonstration: a dashed empty slot until revealed, then the
/// token grown in from 85 %. Slot and token share one size, so the rows never move.
class TokenChip : public QWidget
{
    Q_OBJECT
public:
    explicit TokenChip(const QString& token, QWidget* parent = nullptr);
    void setRevealed(bool revealed, bool animated);
    bool isRevealed() const { return m_revealed; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_token;
    bool m_revealed = false;
    /// 0 hidden … 1 shown; the animation runs it along the reveal.
    qreal m_amount = 0;
    QPointer<QVariantAnimation> m_animation;
};

/// The first page: the privacy promise, a comparison with two other services and the redaction
/// demonstration whose tokens appear one by one, then Continue.
class BoardingWelcomPageNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingWelcomPageNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);

    static constexpr int totalTokens = 4;
    static constexpr int holdTicks = 4;
    static constexpr int tickMs = 450;

    int revealed() const { return m_revealed; }
    int step() const { return m_step; }
    /// One tick of the reveal loop (the page's timer calls it every 0.45 s while shown).
    void tick();
    bool isLoopRunning() const;
    QWidget* statusPill() const { return m_pill; }
    QWidget* leftColumn() const { return m_left; }
    OnboardingPrimaryCTA* continueButton() const { return m_continue; }
    const QList<TokenChip*>& tokenChips() const { return m_tokens; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setRevealed(int revealed, bool animated);
    QWidget* makeLeftColumn();
    QWidget* makeDemonstration();
    /// The page's scrolling frame around `content`, with the bar and its Continue at the foot.
    QWidget* makeFooter(QWidget* content);

    corvane::onboarding::OnboardingState& m_state;
    int m_revealed = 0;
    int m_step = 0;
    QTimer* m_timer = nullptr;
    QWidget* m_left = nullptr;
    QWidget* m_demo = nullptr;
    QBoxLayout* m_body = nullptr;
    QWidget* m_pill = nullptr;
    OnboardingPrimaryCTA* m_continue = nullptr;
    QList<TokenChip*> m_tokens;
};

} // namespace corvane::ui::onboarding
