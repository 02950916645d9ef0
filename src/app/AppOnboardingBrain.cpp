/*
 * Turns the indexing menu's file list into the entries of the onboarding progress card. Each call
 * reads the menu model and the indexing lock afresh and builds a new list, so the result describes
 * the moment of the call.
 */
#include "app/AppOnboardingBrain.h"

#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/FilePathHub.h"
#include "brain/indexing/IndexingHub.h"
#include "mainwindow/IndexingMenuModel.h"
#include "store/StoreStacks.h"

namespace corvane {

using onboarding::OnboardingFileStatus;
using onboarding::OnboardingProgressEntry;

AppOnboardingBrain::AppOnboardingBrain(
    onboarding::StoreOnboardingBrainServices services, std::shared_ptr<mainwindow::IndexingMenuModel> progress)
    : StoreOnboardingBrain(std::move(services))
    , m_progress(std::move(progress))
{ }

QList<OnboardingProgressEntry> AppOnboardingBrain::progressEntries() const
{
    if (!m_progress || !services().hub) {
        return {};
    }
    // The progress card lists the files of the run in progress; the lock says whose run it is.
    const QString brainKey = services().hub->isAcquired() ? services().hub->getprogressingBrainID() : QString();
    // A free lock leaves brainKey empty; files still in the model are listed all the same, under
    // that empty key.
    QList<OnboardingProgressEntry> entries;
    for (const mainwindow::FileIndexing& file : m_progress->progressingBrainfile.get()) {
        // Any state but the two tested below counts as queued: a done, a started and a waiting
        // file give indexingDone, beginIndexing and queued, in the model's order.
        OnboardingFileStatus status = OnboardingFileStatus::queued;
        if (file.status == mainwindow::FileIndexing::Status::beginIndexing) {
            status = OnboardingFileStatus::beginIndexing;
        } else if (file.status == mainwindow::FileIndexing::Status::indexingDone) {
            status = OnboardingFileStatus::indexingDone;
        }
        entries.append({ brainKey, file.path, file.displayName, status });
    }
    return entries;
}

} // namespace corvane
