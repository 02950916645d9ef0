#pragma once

#include <QWidget>

#include <memory>

class QLabel;

namespace corvane::onboarding {
class OnboardingState;
class TestimonialViewModel;
} // namespace corvane::onboarding

namespace corvane::ui::onboarding {

class OnboardingPrimaryCTA;

/// "People like you use Corvane": the quote of a user in the stored role, downloaded when the page
/// is shown by a testimonial model of the page's own. The heading comes with the quote: until one
/// has arrived the page says it is fetching one, and when none comes (no network, nothing usable
/// from the host; there is no list of our own) the page gives way to the next one on the user's
/// road, and the road leaves it out from then on. Next goes on at any time.
class BoardingTestimonialsNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingTestimonialsNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);
    ~BoardingTestimonialsNF() override;

    corvane::onboarding::TestimonialViewModel& testimonials() const { return *m_model; }
    /// The heading and its subtitle.
    QWidget* heading() const { return m_heading; }
    QWidget* quoteCard() const { return m_card; }
    /// The line shown while the quote is on its way.
    QLabel* waitingLabel() const { return m_waiting; }
    QLabel* quoteLabel() const { return m_quote; }
    QLabel* ratingLabel() const { return m_rating; }
    QLabel* authorLabel() const { return m_author; }
    QLabel* detailLabel() const { return m_detail; }
    OnboardingPrimaryCTA* nextButton() const { return m_next; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    corvane::onboarding::OnboardingState& m_state;
    std::unique_ptr<corvane::onboarding::TestimonialViewModel> m_model;
    bool m_loaded = false;
    QWidget* m_heading = nullptr;
    QLabel* m_waiting = nullptr;
    QWidget* m_card = nullptr;
    QLabel* m_quote = nullptr;
    QLabel* m_rating = nullptr;
    QLabel* m_author = nullptr;
    QLabel* m_detail = nullptr;
    OnboardingPrimaryCTA* m_next = nullptr;
};

} // namespace corvane::ui::onboarding
