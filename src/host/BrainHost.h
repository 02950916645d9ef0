#pragma once

#include "host/HostServices.h"

#include <memory>

namespace corvane {

class ArcQuestionGenerator;
class AutoSyncService;
class BrainViewModel;
class IndexingHub;
class IntegrationSources;
class ProviderHealth;
class StoreStacks;
struct BrainSettingsServices;
namespace mainwindow {
class IndexingMenuModel;
} // namespace mainwindow

/// What the brain panes ask of the composition: the brain controller over the stores, its indexing
/// and sync, its integrations and settings sheet, the suggested questions.
class BrainHost : public virtual HostServices
{
public:
    virtual ~BrainHost() = default;

    /// The brain controller over the main and chat stores; null until the main store opened.
    virtual BrainViewModel* brains() const = 0;

    /// The program's object stores, the main and chat stores open once the host is made.
    virtual std::shared_ptr<StoreStacks> storeStacks() const = 0;

    /// The folder sync of the brains (also the user's "Sync Now"); null without indexing.
    virtual AutoSyncService* autoSync() const = 0;

    /// Where indexing runs queue and which files they leave out.
    virtual std::shared_ptr<IndexingHub> indexingHub() const = 0;

    /// The progress of the indexing run in hand, as the indexing card shows it; null in a program
    /// composed without it.
    virtual std::shared_ptr<mainwindow::IndexingMenuModel> indexingProgress() const = 0;

    /// The services a brain's integrations connect through.
    virtual std::shared_ptr<IntegrationSources> integrationSources() const = 0;

    /// Whether a provider's key and an embedding service can be used; null in a program composed
    /// without it.
    virtual std::shared_ptr<ProviderHealth> providerHealth() const = 0;

    /// The suggested questions over the brains; null until the main store opened.
    virtual ArcQuestionGenerator* questionGenerator() const = 0;

    /// What the brain settings sheet is built over.
    virtual BrainSettingsServices brainSettingsServices() = 0;

protected:
    BrainHost() = default;
    BrainHost(const BrainHost&) = default;
    BrainHost& operator=(const BrainHost&) = default;
};

} // namespace corvane
