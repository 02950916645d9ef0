#pragma once

#include "ai/completions/CompletionsClient.h"
#include "ai/provider/BaseAIProvider.h"
#include "ai/provider/ProviderConnections.h"
#include "ai/provider/ProviderMetaManager.h"
#include "ai/provider/ProviderRecipe.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Result.h"
#include "vocabulary/ModelPreference.h"

#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace corvane {

struct ProviderFactoryServices
{
    std::shared_ptr<const ProviderEnvironment> environment;
    ProviderConnectionStores connections;
    /// Chat addresses by service, replacing the public ones (tests and private gateways).
    std::map<AIProviderEnum, QUrl> endpoints;
    /// Where the providers' live-check verdicts are kept (the user defaults): saving a connection
    /// forgets the verdicts of the one it replaces. None: no verdicts are kept. Guarded, as the
    /// connections are: a save may end after the program went.
    QPointer<KeyValueStore> healthVerdicts;
};

/// Turns a model preference into a new adapter with the key and address saved for that service.
/// Makers are registered per service in one table; services whose adapter is not built yet answer
/// "not available" through the same table, so every call completes, with an error when it must.
///
/// Never attaches one service's key to another's address: a preference that names no service
/// fails with "no model chosen" rather than falling back to a local server.
///
/// Copies share their table. Calls run on the GUI thread (the connection stores live there).
class AIProviderFactory
{
public:
    explicit AIProviderFactory(ProviderFactoryServices services);

    /// The redactor every provider of this factory redacts through (the program's, held weakly).
    std::weak_ptr<ProviderRedactor> redactor() const;

    /// Replaces the row of one service; the adapters of later issues register here.
    void registerMaker(AIProviderEnum kind, ProviderKeySource keySource, ProviderMaker maker);
    bool hasMaker(AIProviderEnum kind) const;

    /// A new adapter owned by the caller, with an empty history, `hideFirst` on and Markdown
    /// formatting off whatever the feature would like (the writing features rely on both).
    QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> createAIProvider(ModelPreference preference,
        QString systemPrompt = QStringLiteral("You are a helpful assistant."), double temperature = 0.5) const;

    /// One request of the completion-style interface through `client`, for the completion-only
    /// models: the preference's model as engine, `prompt` alone (no system prompt), one
    /// completion of at most `tokens` tokens sampled at `temp`, no stop texts, an empty user, no
    /// penalties, best of one. Only OpenAI, the maker's service and Tovalo serve it; any other
    /// preference fails with "not available" and sends nothing.
    static QCoro::Task<Result<std::vector<LegacyCompletion>>> createAIRegularProvider(
        ModelPreference providerMeta, QString prompt, double temp, int tokens, const CompletionsClient& client);

    /// Runs the key check of the service's adapter on a connection (before or after it is saved):
    /// the adapter is made with the connection's key and address, so the key goes to that service
    /// only. False when the service refuses the key, cannot be reached, or has no adapter here.
    QCoro::Task<bool> checkConnection(AIProviderEnum type, ProviderMeta meta) const;
    /// A new adapter for a connection as it stands (saved or about to be), not yet set up: the
    /// connection's key, or the maker-service key for the services that use it.
    QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> makeForConnection(
        AIProviderEnum type, ProviderMeta meta) const;

    QCoro::Task<std::optional<ProviderMeta>> getProviderMeta(AIProviderEnum type) const;
    /// Whether a feature on this service has what it needs to be sent: the maker-service key for
    /// the maker's own service, a saved connection for every other one (of this edition). Reads
    /// the stores only; nothing is sent.
    QCoro::Task<bool> canAnswer(AIProviderEnum type) const;
    /// False when the secret store refused the connection.
    QCoro::Task<bool> saveValues(AIProviderEnum type, ProviderMeta meta) const;
    /// Where the keys of the connections are kept; null without one.
    QPointer<SecretStore> connectionSecrets() const;
    /// The storage keys of the saved connections ("ProviderMetaManager_OpenAI", …).
    QCoro::Task<QStringList> loadProviders() const;

    static QString getName(const ModelPreference& preference) { return preference.provider; }
    /// False only for the completion-only "gpt-3.5-turbo-instruct".
    static bool isChatModel(const ModelPreference& preference);
    /// Whether the on-device runtime may be offered: only when its runtime is installed, which the
    /// launch tells the factory. No until then.
    bool isOfflineCorvaneAllowed() const;
    void setOfflineCorvaneAllowed(std::function<bool()> allowed);

    /// The public chat address of an OpenAI-compatible service; nothing for the others.
    static std::optional<QUrl> publicChatEndpoint(AIProviderEnum kind);
    /// Where the user's OpenAI-compatible local server listens when nothing else is saved.
    static QUrl defaultCustomServerRoot();
    /// Where the Ollama-style server is asked when nothing is saved for it: the address this
    /// factory's services name for it, else port 11434 of this computer. What its maker uses.
    QString defaultOfflineAiRoot() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

namespace providerFactory {
/// The maker of every OpenAI-compatible service: the recipe's endpoint, else the public one; the
/// user's local server ("Custom AI") at its saved root address, else the default one.
Result<std::shared_ptr<BaseAIProvider>> makeCompatibleProvider(ProviderRecipe recipe);
} // namespace providerFactory

} // namespace corvane
