#include "app/DemoSupportBrainJob.h"
#include "app/AppDelegate.h"
#include "app/BrainWiring.h"

#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/DemoSupportBrain.h"
#include "brain/FileAdds.h"
#include "brain/indexing/FilePathHub.h"
#include "foundation/DebugLog.h"
#include "foundation/SafePath.h"
#include "foundation/Tasks.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "vocabulary/ModelPreference.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

namespace corvane {

namespace demo_brain_detail {

/// The articles written into `folder` as files; the paths of those there. A file already there (an
/// earlier, cut-short run) is taken as it is.
QStringList writeArticles(const QString& folder)
{
    QStringList written;
    if (!QDir().mkpath(folder)) {
        print(QStringLiteral("[Onboarding] Demo support brain: its folder could not be made"));
        return written;
    }
    for (const DemoSupportBrain::Article& article : DemoSupportBrain::articles()) {
        const Result<QString> target = childPath(folder, article.fileName);
        QFile shipped(article.resource);
        if (!target || !shipped.open(QIODevice::ReadOnly)) {
            print(QStringLiteral("[Onboarding] Demo support brain: an article is missing"));
            continue;
        }
        if (!QFileInfo::exists(*target)) {
            QSaveFile out(*target);
            if (!out.open(QIODevice::WriteOnly) || out.write(shipped.readAll()) < 0 || !out.commit()) {
                print(QStringLiteral("[Onboarding] Demo support brain: an article could not be written"));
                continue;
            }
        }
        written.append(*target);
    }
    return written;
}

QCoro::Task<void> addDemoPages(QPointer<DemoSupportBrainJob> job, std::shared_ptr<BrainViewModel> controller,
    QStringList paths, std::shared_ptr<UserDefaults> defaults)
{
    // The rows are saved by the time the start is known; only then does the brain count as made.
    auto onOutcome = [defaults](IndexingStartOutcome outcome) {
        if (outcome.kind == IndexingStartOutcome::Kind::Started) {
            defaults->setValue(AppDelegate::demoSupportBrainCreatedKey, true);
        }
    };
    auto adding = controller->fileAdds().startIndexing(std::move(paths), onOutcome);
    const IndexingStartOutcome outcome = co_await std::move(adding);
    const bool started = outcome.kind == IndexingStartOutcome::Kind::Started;
    print(QStringLiteral("[Onboarding] Demo support brain run ended, started: "), started);
    if (job) {
        Q_EMIT job->finished(started);
    }
}

} // namespace demo_brain_detail

DemoSupportBrainJob::DemoSupportBrainJob(std::shared_ptr<UserDefaults> defaults, std::shared_ptr<FilePathHub> paths,
    StoreStacks& stores, BrainWiring& brains)
    : m_defaults(std::move(defaults))
    , m_paths(std::move(paths))
    , m_stores(stores)
    , m_brains(brains)
{ }

void DemoSupportBrainJob::createDemoSupportBrainIfNeeded()
{
    const std::shared_ptr<UserDefaults> defaults = m_defaults;
    if (defaults->boolValue(AppDelegate::demoSupportBrainCreatedKey) || !m_stores.main().isLoaded()) {
        return;
    }
    StoreContext& context = m_stores.main().viewContext();
    Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(context);
    if (!brains) {
        print(QStringLiteral("[Onboarding] Demo support brain: the brains could not be read"));
        return;
    }
    // The chat and its suggested questions take any brain this rule matches for the example brain,
    // so a brain it matches is one already made, whatever its exact spelling.
    for (const BrainItemNew& brain : *brains) {
        if (DemoSupportBrain::isDemoBrain(brain.name)) {
            defaults->setValue(AppDelegate::demoSupportBrainCreatedKey, true);
            return;
        }
    }
    // A controller of its own, so the program's selected brain stays as the user left it. Its
    // save gives the brain a folder name no other brain has, and its integration rows.
    BrainViewModelServices services = m_brains.brainControllerServices();
    // The example brain is the program's doing, not files the user added: asking here whether the
    // end of "the indexing" may be announced would put that question, and with it the window's
    // only modal, over whatever the user is doing when its run starts, and take the ask from the
    // user's own first files. Those ask instead.
    services.filesUploadStarted = nullptr;
    auto controller = std::make_shared<BrainViewModel>(std::move(services));
    const BrainItemNew record = BrainItemHub::getNewBrain(
        DemoSupportBrain::name(), ModelPreference { QStringLiteral("Corvane"), modelPreference::bm25ModelId });
    if (Result<void> saved = controller->saveBrain(record); !saved) {
        print(QStringLiteral("[Onboarding] Demo support brain not saved: "), saved.error().code());
        return;
    }
    // Beside the brains' data, under a name no brain folder takes.
    const Result<QString> folder = childPath(m_paths->getAppDirectory(), QStringLiteral("example_brain_articles"));
    QStringList paths = folder ? demo_brain_detail::writeArticles(*folder) : QStringList();
    if (paths.isEmpty()) {
        return;
    }
    detach(demo_brain_detail::addDemoPages(
               QPointer<DemoSupportBrainJob>(this), std::move(controller), std::move(paths), defaults),
        QStringLiteral("Demo support brain"));
}

} // namespace corvane
