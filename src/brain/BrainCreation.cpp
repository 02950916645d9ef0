#include "brain/BrainCreation.h"

#include "brain/BrainItemHub.h"
#include "brain/settings/BrainSettingsRules.h"
#include "foundation/DebugLog.h"
#include "store/ObjectStore.h"

#include <utility>

namespace corvane {

const QString BrainCreation::emptyNameMessage = QStringLiteral("Add any text or numbers to Brain name");
const QString BrainCreation::nameTakenMessage = QStringLiteral("Brain name already taken");

BrainCreation::BrainCreation(BrainCreationServices services, Published<std::optional<BrainItemNew>>& selected,
    Published<bool>& newlyAdded, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
    , m_selected(selected)
    , m_newlyAdded(newlyAdded)
    , m_integrationRecords(m_services.store)
{ }

void BrainCreation::addNewBrain()
{
    // A second new brain in hand replaces the first: the brain to go back to stays the stored one.
    if (!m_newlyAdded.get()) {
        const std::optional<BrainItemNew>& before = m_selected.get();
        m_beforeNewBrain = before && !before->objectId.isNull() ? std::optional<QUuid>(before->objectId) : std::nullopt;
    }
    m_newlyAdded.set(true);
    m_selected.set(BrainItemHub::getNewBrain(QString(), m_services.embeddingModel));
    canSaveData.set(false);
}

QString BrainCreation::nameProblem(const std::optional<QString>& name) const
{
    const QString safe = BrainItemHub::removeSpecialCharsFromString(name.value_or(QString()));
    if (!name || !brainsettings::hasLetterOrDigit(*name)) {
        return emptyNameMessage;
    }
    if (!m_services.store) {
        return QString();
    }
    // Every record counts, hidden ones too: the folder name is what must stay unique.
    Result<QList<BrainItemNew>> all = m_services.store->viewContext().fetch<BrainItemNew>();
    if (!all) {
        return all.error().message();
    }
    const std::optional<BrainItemNew>& inHand = m_selected.get();
    for (const BrainItemNew& other : *all) {
        if (inHand && other.objectId == inHand->objectId) {
            continue;
        }
        const bool sameName = other.name && *other.name == *name;
        // A name of another script reduces to nothing; its folder gets the brain's id instead.
        const bool sameFolder
            = !safe.isEmpty() && other.safeName && other.safeName->compare(safe, Qt::CaseInsensitive) == 0;
        if (sameName || sameFolder) {
            return nameTakenMessage;
        }
    }
    return QString();
}

bool BrainCreation::canSaveBrain(const std::optional<QString>& name)
{
    canSaveData.set(nameProblem(name).isEmpty());
    return canSaveData.get();
}

Result<void> BrainCreation::saveBrain(BrainItemNew record)
{
    if (!m_services.store || !m_services.store->isLoaded()) {
        return AppError(QStringLiteral("Corvane.Brain"), 1, QStringLiteral("The brain store is not open."));
    }
    const bool isNew = record.objectId.isNull();
    if (const QString problem = nameProblem(record.name); !problem.isEmpty()) {
        canSaveData.set(false);
        return AppError(QStringLiteral("Corvane.Brain"), 2, problem);
    }
    if (isNew) {
        record.useBM25 = true;
    }
    StoreContext& context = m_services.store->viewContext();
    if (Result<void> saved = BrainItemHub::saveBrain(record, context); !saved) {
        context.rollback();
        return saved;
    }
    if (isNew) {
        // The brain is kept even when its integration records cannot be: each is made again on
        // first use.
        m_integrationRecords.addMissingKinds(record, context);
        if (Result<void> saved = context.save(); !saved) {
            context.rollback();
            print("The new brain's integrations were not saved: ", saved.error());
        }
    }
    m_newlyAdded.set(false);
    canSaveData.set(true);
    m_selected.set(record);
    m_services.host->reloadBrains();
    // Menus and pickers outside the brain surfaces list brains by name.
    if (isNew) {
        m_services.host->buildBrains();
    }
    return {};
}

} // namespace corvane
