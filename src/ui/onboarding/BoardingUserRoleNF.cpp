/*
 * Builds a page that asks for the user's role through a grid and lets them go on by Skip or Next.
 * Grid and buttons work on one role model owned by the page: the grid reports each change,
 * refresh() then asks the model whether Next may be pressed, and both buttons settle the model
 * before the onboarding state turns the page.
 */
#include "ui/onboarding/BoardingUserRoleNF.h"

#include "foundation/UsageLog.h"
#include "onboarding/OnboardingState.h"
#include "onboarding/UserRolesViewModel.h"
#include "ui/onboarding/UserRoleSelectionView.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/OnboardingKit.h"
#include "ui/theme/CorvaneTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane::ui::onboarding {

using corvane::onboarding::OnboardingState;
using corvane::onboarding::UserRolesViewModel;

BoardingUserRoleNF::BoardingUserRoleNF(OnboardingState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_roles(std::make_unique<UserRolesViewModel>(state.defaults()))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    auto* heading = new QVBoxLayout;
    heading->setContentsMargins(60, 0, 60, 0);
    heading->setSpacing(16);
    auto* title = onboardingLabel(QStringLiteral("What best describes your role?"), 36, QFont::Bold,
        onboardingColor(CorvaneTheme::Text::primary()), true);
    title->setAlignment(Qt::AlignCenter);
    heading->addWidget(title);
    auto* subtitle
        = onboardingLabel(QStringLiteral("Help us personalize your experience by telling us about your role"), 18,
            QFont::Normal, onboardingColor(CorvaneTheme::Text::secondary()), true);
    subtitle->setAlignment(Qt::AlignCenter);
    heading->addWidget(subtitle);
    column->addLayout(heading);
    column->addStretch(1);
    // The grid gets the page's own model by reference, the same one Skip and Next settle, so a
    // choice made in it needs no copying back.
    m_grid = new UserRoleSelectionView(*m_roles);
    auto* gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(100, 0, 100, 0);
    gridRow->addWidget(m_grid);
    column->addLayout(gridRow);
    column->addStretch(1);
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(100, 0, 100, 40);
    actions->setSpacing(12);
    m_skip = new QPushButton(QStringLiteral("Skip"));
    m_skip->setFlat(true);
    m_skip->setCursor(Qt::PointingHandCursor);
    m_skip->setFont(onboardingFont(14));
    // The model is settled before the page turns, so whatever page comes next finds the answer
    // already given.
    connect(m_skip, &QPushButton::clicked, this, [this] {
        m_roles->skip();
        m_state.nextPage();
    });
    actions->addWidget(m_skip);
    actions->addStretch(1);
    m_next = new OnboardingPrimaryCTA(QStringLiteral("Next"), QStringLiteral("arrow.right"));
    // The callback given to handleContinue captures the onboarding state and the flag but not this
    // page, and the log call after it uses the same local reference. Neither reads a member of the
    // page once navigation may have begun.
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        OnboardingState& onboarding = m_state;
        // Read before handleContinue so that the flag tells what was selected at the click. It is
        // false when the model can continue without a selected role, and then noteRoleChosen() is
        // left out while the page still turns.
        const bool chosen = m_roles->selectedRole.get().has_value();
        m_roles->handleContinue([&onboarding, chosen] {
            if (chosen) {
                onboarding.role().noteRoleChosen();
            }
            onboarding.nextPage();
        });
        trackLog(QStringLiteral("User.Onboarding.Primary.Button.tapped.What's.your.role?"),
            { { QStringLiteral("info"), corvane::onboarding::rawValue(onboarding.navigation().currentPage.get()) } });
    });
    actions->addWidget(m_next);
    column->addLayout(actions);
    // The signal covers later changes only; the direct call after it sets the button's state for
    // the model as it stands now.
    connect(m_grid, &UserRoleSelectionView::changed, this, &BoardingUserRoleNF::refresh);
    refresh();
}

// Out of line because the role model is an incomplete type in the header, where unique_ptr could
// not delete it.
BoardingUserRoleNF::~BoardingUserRoleNF() = default;

void BoardingUserRoleNF::refresh()
{
    // Disabled, the button draws itself faded and takes no clicks.
    m_next->setEnabled(m_roles->canContinue());
}

} // namespace corvane::ui::onboarding

#include "moc_BoardingUserRoleNF.cpp"
