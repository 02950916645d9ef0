#pragma once

#include "onboarding/OnboardingPages.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QScreen;

class QAbstractButton;
class QScrollArea;

namespace corvane::ui {
class FocusRing;
}

namespace corvane::onboarding {
class OnboardingState;
}

namespace corvane::ui::onboarding {

/// The white card the card pages sit on: at most 1250 × 720 and never larger than the window, so
/// its buttons stay in view on small screens (the page scrolls inside it).
class OnboardingWhiteCard : public QWidget
{
    Q_OBJECT
public:
    explicit OnboardingWhiteCard(QWidget* page, QWidget* parent = nullptr);
    QWidget* page() const { return m_page; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_page;
};

/// The onboarding's root view: shows the page of the state's current page, full window or on the
/// white card, always in the light appearance. A page is built anew each time it becomes current.
class BoardingNewDesignNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingNewDesignNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);

    static constexpr int cardWidth = 1250;
    static constexpr int cardHeight = 720;
    /// The smallest the onboarding may be made: every page keeps its controls and texts whole at
    /// this size, scrolling what does not fit.
    static constexpr int smallestWidth = 800;
    static constexpr int smallestHeight = 600;
    /// On a screen narrower than `smallestWidth` the pages keep them whole down to the screen's
    /// width, and at least this wide.
    static constexpr int narrowestWidth = 640;

    /// The page on screen (inside the card for card pages).
    QWidget* currentPageView() const { return m_page; }
    /// The card around a card page; null for full-window pages.
    OnboardingWhiteCard* card() const { return m_card; }
    corvane::onboarding::OnboardingState& state() const { return m_state; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private Q_SLOTS:
    /// The floor of the window's width, lowered on a screen narrower than `smallestWidth`.
    void fitFloorToScreen(QScreen* screen);
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The page's way on: its primary button in the bar at its foot (or its only one), when shown
    /// and enabled.
    QAbstractButton* primaryButton() const;
    /// Gives the keyboard to the page's way on when nothing of the page holds it yet.
    void focusPage();
    void showPage(corvane::onboarding::BoardingPageNFEnum page, bool animated);
    QWidget* makePage(corvane::onboarding::BoardingPageNFEnum page);
    void placeCard();

    corvane::onboarding::OnboardingState& m_state;
    QPointer<QWidget> m_slot;
    FocusRing* m_ring = nullptr;
    /// The key press a field of the page received first, while it goes up to the page.
    const QEvent* m_fieldKey = nullptr;
    QPointer<QWidget> m_page;
    QPointer<OnboardingWhiteCard> m_card;
    QImage m_cardShadow;
    QSize m_cardShadowSize;
};

} // namespace corvane::ui::onboarding
