#pragma once

#include "foundation/Observable.h"
#include "store/Entities.h"

#include <QList>
#include <QPointer>
#include <QUuid>

#include <memory>
#include <optional>

namespace corvane {

class BrainDirectorySnapshot;
class ObjectStore;
struct StoreChanges;

/// The brains the surfaces list and the one selected, kept to the store: the list is read again
/// when a brain record comes or goes, the selection follows its record rather than its place in
/// the list, and redaction is handed every stored brain, hidden ones too. Main thread.
class BrainSelection : public ObservableObject
{
    Q_OBJECT
public:
    /// `redactionBrains`: the brains redaction decides by; refreshed whenever the list is read.
    BrainSelection(QPointer<ObjectStore> store, std::shared_ptr<BrainDirectorySnapshot> redactionBrains,
        QObject* parent = nullptr);

    Published<QList<BrainItemNew>> brain { this };
    Published<std::optional<BrainItemNew>> selectedBrain { this };
    /// The brain in hand was just made and is not saved yet.
    Published<bool> newlyAddedBrain { this, false };
    /// The answer to a request for a brain the store does not hold, or when none is selected.
    static const QString brainNotLoadedMessage;

    /// Reloads the brain list (keeping the selection by record) and refreshes the redaction directory.
    void getBrain();
    /// Reloads the brain list in a later turn of the event loop; requests made before it runs
    /// share one reload.
    void getBrainAsync();
    /// A brain record inserted or deleted by any save of the store reloads the list; a brain that
    /// was only updated keeps its place, the operation that changed it publishes it itself.
    void followSave(const StoreChanges& changes);
    /// Publishes a brain list: at once on this object's thread, from any other thread once this
    /// thread takes the queued call.
    void updateBrainInUI(QList<BrainItemNew> brainList);
    /// The brain of this record id as the store holds it now.
    std::optional<BrainItemNew> storedBrain(const QUuid& objectId) const;
    /// The stored brain of this brain id, listed or not: the list shows one brain per name, and a
    /// notice about the other one of that name still opens it.
    std::optional<BrainItemNew> storedBrainWithId(const QUuid& brainId) const;

    /// The number of the latest selection; each new selection takes a new one.
    int currentSelectionGeneration() const { return m_selectionGeneration; }
    int incrementSelectionGeneration() { return ++m_selectionGeneration; }

private:
    /// Publishes the stored brains and hands them to redaction; false when they cannot be read.
    bool reloadBrainList();
    void refreshRedactionBrains(const QList<BrainItemNew>& all);

    QPointer<ObjectStore> m_store;
    std::shared_ptr<BrainDirectorySnapshot> m_redactionBrains;
    int m_selectionGeneration = 0;
    bool m_brainReloadPending = false;
};

} // namespace corvane
