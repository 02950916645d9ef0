#pragma once

#include "assistant/queries/BrainMatcher.h"
#include "assistant/queries/BrainOperations.h"
#include "store/Entities.h"

#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace corvane {

class ObjectStore;

struct BrainLookupServices
{
    /// The main store; every call reads its view context afresh.
    QPointer<ObjectStore> store;
    std::shared_ptr<BrainOperations> operations;
    /// Where brain index folders live; a new brain records it as its file path.
    QString brainsDirectory;
    /// The Tovalo edition names its own service as a new brain's provider.
    bool tovalo = false;
};

/// The assistant's one door to brains by the name a user types: finding, listing, creating and
/// deleting brains, listing and removing their files, matching a spoken file reference. It keeps
/// no state; GUI thread.
class BrainLookup
{
public:
    explicit BrainLookup(BrainLookupServices services);

    /// The listed brain whose name equals `name` without regard to case (canonical equivalence,
    /// nothing trimmed or folded).
    std::optional<BrainItemNew> findBrain(const QString& name) const;
    QList<BrainItemNew> allBrains() const;
    QStringList allBrainNames() const;
    /// One candidate per listed brain, with the names of its top-level files.
    QList<BrainCandidate> allBrainCandidates() const;
    /// A new full-text brain with the assistant's defaults, saved; its folder name never collides.
    Result<BrainItemNew> createBrain(const QString& name, const std::optional<QString>& description = {}) const;
    /// Deletes the brain; refused while any brain is being indexed. Errors say why.
    Result<void> deleteBrain(const QString& name) const;
    /// Removes files (and, for a folder, every file below it) with their index entries. Refused for
    /// an unknown brain, an empty list or while any brain is being indexed.
    Result<void> removeFiles(const QStringList& paths, const QString& brainName) const;
    /// Paths of every file of the brain, newest first.
    QStringList filePaths(const QString& brainName) const;

    static QStringList matchFileNames(const QString& reference, const QStringList& candidates);
    /// Runs of "_", "-" and white space become one space; trimmed; case kept.
    static QString foldSeparators(const QString& text);
    /// The brain-name rule: lower-cased, canonically equal.
    static bool sameName(const QString& a, const QString& b);

    static const QString indexingBusyMessage;

    const BrainLookupServices& services() const { return m_services; }

private:
    BrainLookupServices m_services;
};

} // namespace corvane
