#pragma once

#include "brain/BrainIntegrationRecords.h"
#include "foundation/Observable.h"
#include "foundation/Result.h"
#include "store/Entities.h"
#include "vocabulary/ModelPreference.h"

#include <QPointer>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

namespace corvane {

class ObjectStore;

/// What a save of a brain tells the brain controller.
class BrainCreationHost
{
public:
    virtual ~BrainCreationHost() = default;
    /// Reloads the brain list after a save, keeping the selection by record.
    virtual void reloadBrains() = 0;
    /// Rebuilds the application-wide list of brain names, after a brain was created.
    virtual void buildBrains() = 0;
};

/// What making and saving brains is built over.
struct BrainCreationServices
{
    QPointer<ObjectStore> store;
    /// The embedding model a new brain starts with.
    ModelPreference embeddingModel;
    /// The brain controller; every save tells it, so it must be given.
    std::shared_ptr<BrainCreationHost> host;
};

/// The brain in hand as it is made and saved: a new, unsaved brain put in hand, the check of a
/// name against every stored brain, and the save that gives a new brain its folder name and its
/// integration records. New brains and renames obey the same name rule. GUI thread.
class BrainCreation : public ObservableObject
{
    Q_OBJECT
public:
    static const QString emptyNameMessage;
    static const QString nameTakenMessage;

    /// `selected` and `newlyAdded`: the brain controller's selection, which outlives this; the
    /// brain in hand is the selected one.
    BrainCreation(BrainCreationServices services, Published<std::optional<BrainItemNew>>& selected,
        Published<bool>& newlyAdded, QObject* parent = nullptr);

    /// The verdict of the last name check.
    Published<bool> canSaveData { this, false };

    /// Puts a new, unsaved brain in hand and selects it.
    void addNewBrain();
    /// The stored brain that was selected when the new brain in hand was put there, so a
    /// creation given up can return to it; none when none was.
    std::optional<QUuid> selectionBeforeNewBrain() const { return m_beforeNewBrain; }

    /// Why `name` cannot be given to the brain in hand, or an empty text when it can: a name
    /// without any letter or digit (in any script) is refused, and so is one that another brain
    /// already has, or whose safe form is another brain's folder name. A name whose safe form is
    /// empty gets a folder name of its own on save.
    QString nameProblem(const std::optional<QString>& name) const;
    /// `nameProblem` as a verdict; also sets `canSaveData`.
    bool canSaveBrain(const std::optional<QString>& name);

    /// Saves `record` (the brain in hand, possibly renamed) after the name check. A new brain gets
    /// full-text search and its folder name through the one collision rule. Selects the saved brain.
    Result<void> saveBrain(BrainItemNew record);

private:
    BrainCreationServices m_services;
    Published<std::optional<BrainItemNew>>& m_selected;
    Published<bool>& m_newlyAdded;
    BrainIntegrationRecords m_integrationRecords;
    std::optional<QUuid> m_beforeNewBrain;
};

} // namespace corvane
