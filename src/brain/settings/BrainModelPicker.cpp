/*
 * Offers the embedding models a brain can use and applies the one picked. A choice fixes the
 * brain's id first, then may wait on up to two questions before it either hands the new model to a
 * re-index or writes it straight into the brain's record. The picker, the selection and the view
 * model can all change during a wait, so each is held weakly or read again afterwards. The label
 * and the panel flag change last, once the brain has taken the model.
 */
#include "brain/settings/BrainModelPicker.h"

#include "brain/BrainFileGraph.h"
#include "brain/BrainFileQueries.h"
#include "brain/BrainViewModel.h"
#include "foundation/DebugLog.h"
#include "platform/AlertService.h"
#include "store/ObjectStore.h"

namespace corvane {

const QString BrainModelPicker::adaModel = QStringLiteral("text-embedding-ada-002");
const QString BrainModelPicker::adaNotice
    = QStringLiteral("The Ada embedding model is less accurate; try using the 'Small' model. Click Proceed to continue "
                     "using 'Ada' model");
const QString BrainModelPicker::reindexQuestion
    = QStringLiteral("This brain's files were indexed with another model. Re-index them with the new model?");

BrainModelPicker::BrainModelPicker(BrainModelPickerServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
{
    // Read once, at construction: later changes of selection do not reach the label from here. A
    // brain with model "m" and no provider shows "m ()".
    if (m_services.brains && m_services.brains->selectedBrain.get()) {
        const BrainItemNew& brain = *m_services.brains->selectedBrain.get();
        if (brain.model) {
            label.set(*brain.model + QStringLiteral(" (") + brain.provider.value_or(QString()) + QStringLiteral(")"));
        }
    }
}

ModelsByProvider BrainModelPicker::choices() const
{
    // The brain's model is its embedding model: chat models never belong here.
    return m_services.modelLists ? modelLists::getAllSaveModels(m_services.modelLists(), ModelType::indexingModel)
                                 : ModelsByProvider();
}

bool BrainModelPicker::canChoose() const
{
    return m_services.brains && m_services.brains->selectedBrain.get().has_value();
}

void BrainModelPicker::hover(const QString& model, const QString& provider)
{
    hoveredText.set(model);
    hoveredProvider.set(provider);
}

bool BrainModelPicker::brainHoldsFiles(const QUuid& objectId) const
{
    // A missing store, a failed read and a brain that is not stored all give the same answer as a
    // brain without files.
    if (!m_services.store) {
        return false;
    }
    StoreContext& context = m_services.store->viewContext();
    Result<std::optional<BrainItemNew>> brain = context.fetchObject<BrainItemNew>(objectId);
    if (!brain || !brain->has_value()) {
        return false;
    }
    // Filled by loadBrain with the keys from which the search for a file starts.
    QList<QUuid> roots;
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, **brain, roots);
    return graph && BrainFileHub::hasAnyFile(*graph, roots);
}

QCoro::Task<bool> BrainModelPicker::choose(QString model, QString provider)
{
    // Turns null if the picker is destroyed while a question is open, so it is tested after each
    // wait before a member is touched.
    QPointer<BrainModelPicker> self(this);
    if (!canChoose()) {
        co_return false;
    }
    // The brain of the click, whatever is selected by the time a question is answered.
    const QUuid objectId = m_services.brains->selectedBrain.get()->objectId;
    if (model == adaModel && m_services.alerts) {
        AlertQuestion question;
        question.title = adaNotice;
        question.buttons = { QStringLiteral("Cancel"), QStringLiteral("Proceed") };
        auto asking = m_services.alerts->ask(question);
        const AlertAnswer answer = co_await std::move(asking);
        // The index follows the order of the buttons, so Proceed is 1 here, while Re-index is 0 in
        // the later question. Any other answer leaves the brain as it was.
        if (!self || answer.index != 1) {
            co_return false;
        }
    }
    if (!m_services.brains) {
        co_return false;
    }
    // Read after the Ada question, so that edits stored while it was open are not overwritten by
    // the save below. Without a stored record there is nothing to change and the choice fails.
    std::optional<BrainItemNew> record;
    if (m_services.store) {
        Result<std::optional<BrainItemNew>> stored
            = m_services.store->viewContext().fetchObject<BrainItemNew>(objectId);
        if (stored) {
            record = *stored;
        }
    }
    if (!record) {
        co_return false;
    }
    // The provider counts too: the same model id from another provider is a change, and a brain
    // with files then goes through a re-index.
    const bool sameModel = record->model == model && record->provider == provider;
    if (!sameModel && brainHoldsFiles(objectId)) {
        if (m_services.alerts) {
            AlertQuestion question;
            question.title = reindexQuestion;
            question.buttons = { QStringLiteral("Re-index"), QStringLiteral("Cancel") };
            auto asking = m_services.alerts->ask(question);
            const AlertAnswer answer = co_await std::move(asking);
            if (!self || answer.index != 0 || !m_services.brains) {
                co_return false;
            }
        }
        print("Brain model picker: re-indexing with another model");
        // The record is not written on this path; the new model travels only in the preference,
        // whose provider comes first. An outcome other than Started counts as a failed choice.
        auto reindexing = m_services.brains->reindexBrain(objectId, ModelPreference { provider, model });
        const IndexingStartOutcome outcome = co_await std::move(reindexing);
        if (!self || outcome.kind != IndexingStartOutcome::Kind::Started) {
            co_return false;
        }
    } else {
        // Only a new model id moves the old one aside. Going from "a" to "b" stores "a" as the
        // previous model; a change of provider alone keeps whatever was there.
        if (!record->model || *record->model != model) {
            record->previousModel = record->model;
        }
        record->model = model;
        record->provider = provider;
        if (!m_services.brains->saveBrain(*record)) {
            co_return false;
        }
    }
    // Reached only when the model was taken, so a declined or failed choice leaves the label and
    // the panel untouched.
    label.set(model + QStringLiteral(" (") + provider + QStringLiteral(")"));
    showDropDown.set(!showDropDown.get());
    co_return true;
}

} // namespace corvane

#include "moc_BrainModelPicker.cpp"
