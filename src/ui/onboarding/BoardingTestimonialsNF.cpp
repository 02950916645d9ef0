/*
 * Builds a page that has a model fetch one user's quote and shows it as a card with stars, author
 * and details. The first show starts the download, and from then on the model drives the page: a
 * change of its quote or of its loading flag runs refresh(), which reads both afresh and picks
 * what is visible. When loading ends without a quote, the page asks the navigation to pass it
 * over. Next moves on without waiting for the model.
 */
#include "ui/onboarding/BoardingTestimonialsNF.h"

#include "onboarding/OnboardingNavigation.h"
#include "onboarding/OnboardingState.h"
#include "onboarding/Testimonials.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/OnboardingKit.h"
#include "ui/theme/CorvaneTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui::onboarding {

using corvane::onboarding::OnboardingState;
using corvane::onboarding::Testimonial;
using corvane::onboarding::TestimonialViewModel;

BoardingTestimonialsNF::BoardingTestimonialsNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(std::make_unique<TestimonialViewModel>(state.http(), state.defaults()))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(60, 0, 60, 40);
    column->setSpacing(16);
    column->addStretch(1);
    // Title and subtitle share one widget so that refresh() can hide both, margins included, with
    // one call.
    m_heading = new QWidget;
    auto* heading = new QVBoxLayout(m_heading);
    heading->setContentsMargins(0, 0, 0, 12);
    heading->setSpacing(16);
    auto* title = onboardingLabel(QStringLiteral("People like you use Corvane"), 36, QFont::Bold,
        onboardingColor(CorvaneTheme::Text::primary()), true);
    title->setAlignment(Qt::AlignCenter);
    heading->addWidget(title);
    auto* subtitle = onboardingLabel(QStringLiteral("Hear from someone who does the same kind of work"), 18,
        QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true);
    subtitle->setAlignment(Qt::AlignCenter);
    heading->addWidget(subtitle);
    column->addWidget(m_heading);
    m_waiting = onboardingLabel(QStringLiteral("Fetching a word from someone who does your kind of work\u2026"), 16,
        QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true);
    m_waiting->setAlignment(Qt::AlignCenter);
    column->addWidget(m_waiting);

    auto* panel = new OnboardingPanel;
    m_card = panel;
    QVBoxLayout* card = panel->contentLayout();
    card->setSpacing(10);
    m_rating = onboardingLabel(QString(), 18, QFont::Normal, onboardingColor(CorvaneTheme::Semantic::warning()));
    card->addWidget(m_rating);
    // The quotes come from the host: shown as plain text, never as markup.
    m_quote = onboardingLabel(QString(), 20, QFont::Normal, onboardingColor(CorvaneTheme::Text::primary()), true);
    m_quote->setTextFormat(Qt::PlainText);
    card->addWidget(m_quote);
    m_author = onboardingLabel(QString(), 15, QFont::DemiBold, onboardingColor(CorvaneTheme::Text::primary()));
    m_author->setTextFormat(Qt::PlainText);
    card->addWidget(m_author);
    m_detail = onboardingLabel(QString(), 14, QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()));
    m_detail->setTextFormat(Qt::PlainText);
    card->addWidget(m_detail);
    // These 60 px come on top of the column's own 60, so the card starts 120 px from the page's
    // edge while the heading starts at 60.
    auto* cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(60, 0, 60, 0);
    cardRow->addWidget(panel);
    column->addLayout(cardRow);
    column->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_next = new OnboardingPrimaryCTA(QStringLiteral("Next"), QStringLiteral("arrow.right"));
    connect(m_next, &QAbstractButton::clicked, this, [this] { m_state.nextPage(); });
    actions->addWidget(m_next);
    column->addLayout(actions);

    // Visibility depends on the quote and the loading flag together, so both subscriptions ignore
    // the value they are handed and let refresh() read the model.
    m_model->currentTestimonial.subscribe(this, [this](const std::optional<Testimonial>&) { refresh(); });
    m_model->isLoading.subscribe(this, [this](const bool&) {
        refresh();
        // An idle model also has no quote and is not loading; m_loaded keeps that state, before
        // the first show, from counting as a download that brought nothing. The timer is bound to
        // this page, so the call is dropped if the page is destroyed first.
        if (m_loaded && !m_model->isLoading.get() && !m_model->currentTestimonial.get()) {
            // After the answer's turn: the page that gives way is this one.
            QTimer::singleShot(0, this,
                [this] { m_state.navigation().passOver(corvane::onboarding::BoardingPageNFEnum::testimonialsPage); });
        }
    });
    refresh();
}

// Defined here because the header only forward-declares the model, and unique_ptr needs the
// complete type to delete it.
BoardingTestimonialsNF::~BoardingTestimonialsNF() = default;

void BoardingTestimonialsNF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A page can be shown more than once, and the flag limits it to one download. It is set before
    // the call because the loading subscription tests it: a load that ended inside the call would
    // otherwise go unnoticed.
    if (!m_loaded) {
        m_loaded = true;
        m_model->loadTestimonials();
    }
}

void BoardingTestimonialsNF::refresh()
{
    const std::optional<Testimonial>& shown = m_model->currentTestimonial.get();
    // A heading over no quote would promise what the page cannot show.
    m_heading->setVisible(shown.has_value());
    m_card->setVisible(shown.has_value());
    m_waiting->setVisible(!shown && m_model->isLoading.get());
    // The labels keep their old texts here; they are hidden with the card and overwritten by the
    // next quote.
    if (!shown) {
        return;
    }
    // Clamped as a 64-bit value before narrowing, so a huge rating cannot wrap and neither repeat
    // count below can be negative. A rating of 3 gives three filled and two empty stars, 9 gives
    // five filled, and -1 gives five empty.
    const int stars = int(std::clamp<qint64>(shown->rating, 0, 5));
    m_rating->setText(QString(stars, QChar(0x2605)) + QString(5 - stars, QChar(0x2606)));
    m_rating->setAccessibleName(QStringLiteral("%1 of 5 stars").arg(stars));
    m_quote->setText(QStringLiteral("\u201C") + shown->text + QStringLiteral("\u201D"));
    m_author->setText(shown->author);
    QStringList detail;
    // Blank parts are dropped so that no separator is left dangling: "Nurse" and "Oslo" give both
    // with a dot between them, "Nurse" and a lone space give just "Nurse". With neither part the
    // line is hidden.
    for (const QString& part : { shown->title, shown->location }) {
        if (!part.trimmed().isEmpty()) {
            detail.append(part.trimmed());
        }
    }
    m_detail->setText(detail.join(QStringLiteral(" \u00B7 ")));
    m_detail->setVisible(!detail.isEmpty());
}

} // namespace corvane::ui::onboarding

#include "moc_BoardingTestimonialsNF.cpp"
