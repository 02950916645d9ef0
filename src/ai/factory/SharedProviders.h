#pragma once

#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/ModelFacts.h"
#include "ai/factory/ModelLists.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <map>
#include <memory>
#include <vector>

namespace corvane {

/// Tells that the model lists the services' adapters hold may have changed: a set-up ended, which
/// fills a service's lists or empties them. A picker open meanwhile offers the new lists. GUI
/// thread.
class ModelListsNotice : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
    /// A boot has made (or given up making) the adapter of one service it was to set up.
    void adapterSettled();
};

/// The program-wide adapter of each service, kept in step with the saved connections: set up from
/// them at launch and after every catalogue fetch (`boot`), and again when the user saves a key
/// (`addUpdateProviders`). Their set-up checks the key and fills the model lists the pickers offer.
///
/// Adapters are made by the factory, so each carries only its own service's key and address.
/// Owned by the application's environment; calls run on the GUI thread.
class SharedProviders
{
public:
    /// `stores` are what the factory reads through plain pointers (connection stores, settings,
    /// the HTTP client): a save still running when the environment goes away keeps them until it
    /// ends, instead of reading freed memory.
    SharedProviders(std::shared_ptr<const AIProviderFactory> factory, bool tovaloEdition,
        std::vector<std::shared_ptr<const void>> stores = {});

    /// Sets up every service that has a saved connection, and the local servers and the maker
    /// service with an empty one. A service with nothing saved keeps the adapter it had. Set-ups
    /// run side by side; the task ends when all have answered. A boot still running when this
    /// object goes stops at its next step and keeps none of `stores` alive: launch work must not
    /// hold the keychain or the client past the program.
    QCoro::Task<void> boot() const;
    /// Ends once no boot still running has yet to make the adapter of `kind` (at once when none
    /// has): what is asked of the service meanwhile finds the adapter its saved connection makes.
    QCoro::Task<void> adapterArrival(AIProviderEnum kind) const;
    /// A boot is on its way (launch starts one once the catalogue is fetched): until it runs and
    /// settles, `adapterArrival` waits for it as for a running one. One `boot` meets each call.
    void expectBoot() const;
    /// Saves a connection and sets up its service's adapter with it; true when the service accepted
    /// it. The connection is saved even when the check fails (the user may be offline). The maker
    /// services have no connection to save and answer false.
    QCoro::Task<bool> addUpdateProviders(AIProviderEnum type, ProviderMeta meta) const;
    /// As `addUpdateProviders`, telling a connection the secret store refused (so it would be gone
    /// after a relaunch, and no adapter is set up with it) from one the service refused.
    enum class SaveOutcome
    {
        Accepted,
        Refused,
        NotKept,
    };
    QCoro::Task<SaveOutcome> saveProvider(AIProviderEnum type, ProviderMeta meta) const;

    /// The service's program-wide adapter as it stands (model, history and lists untouched);
    /// nothing for a name outside the table, a service never set up, or the on-device runtime
    /// where it is not allowed.
    std::shared_ptr<BaseAIProvider> getProvider(const ModelPreference& preference) const;
    /// A copy of the service's adapter with an empty history, set to the preference's model: what a
    /// chat talks on, so its conversation and its model are its own. Nothing when `getProvider` has
    /// nothing.
    std::shared_ptr<BaseAIProvider> chatCopy(const ModelPreference& preference) const;

    /// The model-list sources read from the adapters at each call. `unselected` is the user's
    /// unticked models (nothing hidden without it); whether an OpenAI key is known is taken as it
    /// is now.
    ModelListSources modelListSources(std::function<std::optional<QStringList>(const QString&)> unselected = {}) const;
    /// Announces every set-up's end, at launch and after a saved key alike.
    std::shared_ptr<ModelListsNotice> modelListsNotice() const;

    /// Where the width of a model's vectors is learnt besides the built-in answers: the local
    /// servers' probed widths, the on-device catalogue and the remote model catalogue (may be
    /// null). Read from the adapters at each call; a picker or search that outlives the
    /// environment gets the built-in answers only.
    EmbedDimensionSources embedDimensionSources(std::shared_ptr<const DynamicAIVM> catalogue) const;
    /// `getEmbedModelDimension` over `embedDimensionSources`.
    std::optional<int> embedModelDimension(
        const ModelPreference& preference, std::shared_ptr<const DynamicAIVM> catalogue) const;
    /// Asks the local server of each of `embedders` that runs on one (Custom AI, Offline AI) for the
    /// width of its model's vectors, once per model, so the width is the server's own rather than
    /// the one the model's name suggests. A server that does not answer keeps that guess.
    QCoro::Task<void> learnEmbeddingWidths(QList<ModelPreference> embedders) const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace corvane
