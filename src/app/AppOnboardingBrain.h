#pragma once

#include "onboarding/StoreOnboardingBrain.h"

#include <memory>

namespace corvane {

namespace mainwindow {
class IndexingMenuModel;
}

/// The onboarding brain of the program: its progress card lists the files of the indexing run the
/// main window's indexing menu shows.
class AppOnboardingBrain final : public onboarding::StoreOnboardingBrain
{
public:
    AppOnboardingBrain(
        onboarding::StoreOnboardingBrainServices services, std::shared_ptr<mainwindow::IndexingMenuModel> progress);

    QList<onboarding::OnboardingProgressEntry> progressEntries() const override;

private:
    std::shared_ptr<mainwindow::IndexingMenuModel> m_progress;
};

} // namespace corvane
