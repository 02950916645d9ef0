#include "app/DemoSupportBrainJob.h"
#include "app/AppDelegate.h"
#include "app/BrainWiring.h"

#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/DemoSupportBrain.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "vocabulary/ModelPreference.h"

#include <QPointer>

namespace corvane {

namespace demo_brain_detail {

QCoro::Task<void> addDemoPages(QPointer<AppDelegate> delegate, std::shared_ptr<BrainViewModel> controller,
    QStringList urls, QString mainDomain, std::shared_ptr<UserDefaults> defaults)
{
    // The rows are saved by the time the start is known; only then does the brain count as made.
    auto onOutcome = [defaults](IndexingStartOutcome outcome) {
        if (outcome.kind == IndexingStartOutcome::Kind::Started) {
            defaults->setValue(AppDelegate::demoSupportBrainCreatedKey, true);
        }
    };
    auto adding
        = controller->webAdds().addWebAddresses(std::move(urls), std::move(mainDomain), std::nullopt, onOutcome);
    const IndexingStartOutcome outcome = co_await std::move(adding);
    const bool started = outcome.kind == IndexingStartOutcome::Kind::Started;
    print(QStringLiteral("[Onboarding] Demo support brain run ended, started: "), started);
    if (delegate) {
        Q_EMIT delegate->demoSupportBrainFinished(started);
    }
}

} // namespace demo_brain_detail

void DemoSupportBrainJob::createDemoSupportBrainIfNeeded()
{
    const std::shared_ptr<UserDefaults> defaults = m_app.environment().defaults;
    if (defaults->boolValue(AppDelegate::demoSupportBrainCreatedKey)
        || !m_app.environment().stores->main().isLoaded()) {
        return;
    }
    StoreContext& context = m_app.environment().stores->main().viewContext();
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
    auto controller = std::make_shared<BrainViewModel>(m_app.brainWiring().brainControllerServices());
    const BrainItemNew record = BrainItemHub::getNewBrain(
        DemoSupportBrain::name(), ModelPreference { QStringLiteral("Corvane"), modelPreference::bm25ModelId });
    if (Result<void> saved = controller->saveBrain(record); !saved) {
        print(QStringLiteral("[Onboarding] Demo support brain not saved: "), saved.error().code());
        return;
    }
    const QString host = defaults->stringValue(AppDelegate::demoSupportHostKey);
    QStringList urls = DemoSupportBrain::onHost(DemoSupportBrain::urls(), host);
    const QString mainDomain = DemoSupportBrain::onHost({ DemoSupportBrain::mainDomain() }, host).value(0);
    detach(demo_brain_detail::addDemoPages(
               QPointer<AppDelegate>(&m_app), std::move(controller), std::move(urls), mainDomain, defaults),
        QStringLiteral("Demo support brain"));
}

} // namespace corvane
