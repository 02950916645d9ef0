#include "app/CompositionSteps.h"

#include "ai/factory/SharedProviders.h"
#include "brain/BrainViewModel.h"
#include "foundation/DebugLog.h"
#include "store/VisibleModelStore.h"

namespace corvane {

namespace composition_steps {

QCoro::Task<void> nothingToDo()
{
    co_return;
}

// The user's unticked models, read from the main store at each call; nothing is hidden once the
// store has gone with the program.
std::function<std::optional<QStringList>(const QString&)> unselectedModelsIn(
    const std::shared_ptr<VisibleModelStore>& models)
{
    std::weak_ptr<VisibleModelStore> visible = models;
    return [visible](const QString& provider) {
        const std::shared_ptr<VisibleModelStore> store = visible.lock();
        return store ? store->unselectedModels(provider) : std::nullopt;
    };
}

std::function<QStringList(const QString&)> savedModelsIn(const std::shared_ptr<VisibleModelStore>& models)
{
    std::weak_ptr<VisibleModelStore> visible = models;
    return [visible](const QString& provider) {
        const std::shared_ptr<VisibleModelStore> store = visible.lock();
        return store ? store->fetchSelectedModels(provider) : QStringList();
    };
}

// What every model picker of the program lists: the services' adapters as they are now, so a key
// saved a moment ago shows its models at once, and for a provider whose adapter lists nothing (its
// server down at launch) the models its sheet saved.
std::function<ModelListSources()> pickerModelSources(
    std::shared_ptr<SharedProviders> shared, const std::shared_ptr<VisibleModelStore>& models)
{
    return [shared = std::move(shared), unselected = unselectedModelsIn(models), saved = savedModelsIn(models)] {
        ModelListSources sources = shared ? shared->modelListSources(unselected) : ModelListSources();
        sources.savedModels = saved;
        return sources;
    };
}
// A note written for a brain joins it as a note and is indexed; true once its run has started.
QCoro::Task<bool> indexNotesInto(QPointer<BrainViewModel> brains, QUuid brain, QStringList paths)
{
    if (!brains) {
        co_return false;
    }
    auto indexing = brains->fileAdds().indexNotes(brain, std::move(paths));
    const IndexingStartOutcome outcome = co_await std::move(indexing);
    if (outcome.kind != IndexingStartOutcome::Kind::Started) {
        print("A note was not indexed: ", outcome.reason);
    }
    co_return outcome.kind == IndexingStartOutcome::Kind::Started;
}

} // namespace composition_steps

} // namespace corvane
