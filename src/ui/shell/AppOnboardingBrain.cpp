#include "ui/shell/AppOnboardingBrain.h"

#include "brain/BrainViewModel.h"
#include "brain/indexing/BrainPaths.h"
#include "brain/indexing/IndexingHub.h"
#include "mainwindow/IndexingMenuModel.h"
#include "store/StoreStacks.h"
#include "ui/shell/AppDelegate.h"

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
    QList<OnboardingProgressEntry> entries;
    for (const mainwindow::FileIndexing& file : m_progress->progressingBrainfile.get()) {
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

std::unique_ptr<onboarding::OnboardingBrainBackend> AppDelegate::makeOnboardingBrain()
{
    onboarding::StoreOnboardingBrainServices services;
    // The onboarding makes its brain's suggested questions itself, and only once the user chose on
    // the privacy-mode page that they may be made by the cloud: its indexing runs ask for none.
    BrainViewModelServices controllerServices = brainControllerServices();
    controllerServices.questions.reset();
    // The onboarding's runs are announced on its own pages, not by a notification: asking here
    // to notify "once the indexing completes" would ask about a run that has ended by the time
    // the question is read. The first files added outside the onboarding ask instead.
    controllerServices.filesUploadStarted = nullptr;
    services.controller = std::make_shared<BrainViewModel>(std::move(controllerServices));
    services.store = &m_environment.stores->main();
    services.brainsDirectory = m_environment.brainPaths->getBrainsDirectory();
    services.dataFolder = m_environment.brainPaths->getAppDirectory();
    services.hub = m_environment.indexing->hub;
    services.context = m_environment.brainContext;
    services.questions = m_questions;
    services.chooser = m_environment.platform.fileChooser;
    return std::make_unique<AppOnboardingBrain>(std::move(services), m_environment.indexingProgress);
}

} // namespace corvane
