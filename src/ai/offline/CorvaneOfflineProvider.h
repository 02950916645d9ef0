#pragma once

#include "ai/offline/CoreMLLimiter.h"
#include "ai/offline/EmbeddingEngine.h"
#include "ai/provider/BaseAIProvider.h"
#include "ai/provider/ProviderRecipe.h"

#include <functional>

namespace corvane {

class OfflineModelCatalogue;
class OfflineModelStateManager;
class RuntimeInterop;

inline const QString corvaneOfflineErrorDomain = QStringLiteral("CorvaneOffline");
/// The words that say an on-device model that can be downloaded is not here yet, in the failure of
/// every request asked of it: where they are said, the download and a provider are offered.
inline const QString onDeviceModelMissingWords
    = QStringLiteral(" is not on this computer yet. Download it from Preferences > Offline AI.");

/// What the on-device provider reaches of the runtime; shared by every provider of the program.
struct OnDeviceServices
{
    const OfflineModelCatalogue* catalogue = nullptr;
    OfflineModelStateManager* states = nullptr;
    RuntimeInterop* runtime = nullptr;
    /// Asks the user to load a model and loads it; true when it ended loaded. `requestScope` is the
    /// conversation asking, so a refusal holds for its other requests only.
    std::function<QCoro::Task<bool>(QString modelId, QString requestScope)> askToLoad;
    std::shared_ptr<CoreMLLimiter> limiter = std::make_shared<CoreMLLimiter>(1);
};

/// "Corvane Offline": chat and embeddings on this computer through the on-device runtime. Sends no
/// HTTP request and nothing leaves the computer.
///
/// Both the one-shot and the streamed reply give the engine the whole conversation (system
/// message, history, new text). A reply that fails adds nothing to the history.
/// Engines are asked of the state manager at every call, never kept, so an unloaded or replaced
/// model is never used.
class CorvaneOfflineProvider : public BaseAIProvider
{
public:
    CorvaneOfflineProvider(std::shared_ptr<const ProviderEnvironment> environment, Options options,
        std::shared_ptr<const OnDeviceServices> services);
    static Options defaults();

    std::shared_ptr<BaseAIProvider> clone() const override;
    AIProviderEnum kind() const override { return AIProviderEnum::corvaneOffline; }
    QString getEndpoint() const override { return QString(); }
    int getMaxtokenFor(const QString& model) const override;
    QStringList availableChatModels() const override { return getChatModels(); }

    /// The models that can be offered: on this computer, or with a download it can fetch.
    QStringList getChatModels() const;
    QStringList getEmbeddingModels() const;
    /// The catalogue lists the model, whether or not it can be had here: a brain indexed by one
    /// earlier keeps its vector width.
    bool isCatalogued(const QString& model) const;
    std::optional<int> getContextWindow(const QString& model) const;
    std::optional<int> getEmbeddingDimension(const QString& model) const;

    QCoro::Task<QString> sendMessage(QString text) override;
    QCoro::Task<TextStream> sendMessageStream(QString text) override;

    /// One vector per text, in order, normalised; one job at a time across the program.
    QCoro::Task<Result<std::vector<EmbeddingVector>>> generateEmbeddings(
        QStringList texts, QString modelId, QString queryType = QStringLiteral("passage"));
    QCoro::Task<Result<EmbeddingVector>> generateEmbedding(QString text, QString modelId);

private:
    CorvaneOfflineProvider(const CorvaneOfflineProvider& other) = default;

    /// The loaded engine, after asking the user to load the model when it is not; or why not.
    static QCoro::Task<Result<std::shared_ptr<class ChatEngine>>> engineFor(
        std::shared_ptr<CorvaneOfflineProvider> self, bool streamed);
    static QCoro::Task<QString> oneShot(std::shared_ptr<CorvaneOfflineProvider> self, QString text);
    static TextStream streamed(std::weak_ptr<CorvaneOfflineProvider> self, std::shared_ptr<class ChatEngine> engine,
        std::vector<wire::Message> messages, bool supportsStreaming, double temperature, QString text);
    AppError offlineError(int code, const QString& message) const;

    std::shared_ptr<const OnDeviceServices> m_services;
};

/// The provider factory's row for "Corvane Offline".
ProviderMaker corvaneOfflineMaker(std::shared_ptr<const OnDeviceServices> services);

} // namespace corvane
