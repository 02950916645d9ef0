#pragma once

#include <QWidget>

#include <memory>

class QPushButton;

namespace corvane::onboarding {
class OnboardingState;
class UserRolesViewModel;
} // namespace corvane::onboarding

namespace corvane::ui::onboarding {

class OnboardingPrimaryCTA;
class UserRoleSelectionView;

/// "What best describes your role?": the role grid over a role model of the page's own (a fresh
/// one each time the page is shown), Skip (stores "No") and Next, enabled only while continuing
/// would settle a role (own words count only with some visible text).
class BoardingUserRoleNF : public QWidget
{
    Q_OBJECT
public:
    explicit BoardingUserRoleNF(corvane::onboarding::OnboardingState& state, QWidget* parent = nullptr);
    ~BoardingUserRoleNF() override;

    corvane::onboarding::UserRolesViewModel& roles() const { return *m_roles; }
    UserRoleSelectionView* grid() const { return m_grid; }
    QPushButton* skipButton() const { return m_skip; }
    OnboardingPrimaryCTA* nextButton() const { return m_next; }

private:
    void refresh();

    corvane::onboarding::OnboardingState& m_state;
    std::unique_ptr<corvane::onboarding::UserRolesViewModel> m_roles;
    UserRoleSelectionView* m_grid = nullptr;
    QPushButton* m_skip = nullptr;
    OnboardingPrimaryCTA* m_next = nullptr;
};

} // namespace corvane::ui::onboarding
