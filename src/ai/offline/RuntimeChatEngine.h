#pragma once

#include "ai/offline/ChatEngine.h"
#include "ai/offline/RuntimePlugin.h"

#include <memory>
#include <optional>

namespace corvane {

class OfflineCompatMatrix;
class OfflineCrashGuard;
class OfflineTelemetry;

/// A chat model of the on-device runtime plug-in.
///
/// Every generation, one-shot or streamed, from a prompt or from messages, counts as in flight
/// for its model from its start to its end, so the idle watchdog never unloads a model under it.
/// Generations from messages also leave the crash marker while they run.
class RuntimeChatEngine : public ChatEngine, public std::enable_shared_from_this<RuntimeChatEngine>
{
public:
    struct Hooks
    {
        OfflineCrashGuard* crashGuard = nullptr;
        OfflineTelemetry* telemetry = nullptr;
        GenerationTracker* tracker = nullptr;
        /// The owner of the three, when they have one: a generation that ends after it went (the
        /// program quitting under an answer) touches none of them.
        std::optional<std::weak_ptr<const void>> owner;
    };

    RuntimeChatEngine(std::shared_ptr<RuntimeEngineBridge> bridge, QString modelId, Hooks hooks);

    /// An unloaded engine, or nothing when the matrix blocks the model or the runtime makes no
    /// engine for it (both logged).
    static std::shared_ptr<RuntimeChatEngine> create(RuntimeInterop& runtime, const OfflineCompatMatrix& matrix,
        const QString& modelId, const QString& modelPath, qint64 contextWindow, qint64 maxTokens, Hooks hooks);

    QCoro::Task<Result<void>> loadModel() override;
    void unloadModel() override;
    QCoro::Task<Result<QString>> generateResponse(QString prompt, double temperature, bool useHistory) override;
    TextStream generateStreamingResponse(QString prompt, double temperature, bool useHistory) override;
    QCoro::Task<Result<QString>> generateResponseForMessages(
        std::vector<wire::Message> messages, double temperature) override;
    TextStream generateStreamingResponseForMessages(std::vector<wire::Message> messages, double temperature) override;
    void clearHistory() override;

    const QString& modelId() const { return m_modelId; }

    /// The answer after a reasoning block ("<think>…</think>"), or before an unfinished one.
    static QString stripThinkingTags(const QString& text);
    /// Messages as one prompt in the model family's chat template.
    QString formatMessagesForModel(const std::vector<wire::Message>& messages) const;

private:
    static QCoro::Task<Result<QString>> promptReply(
        std::shared_ptr<RuntimeChatEngine> self, QString prompt, double temperature, bool useHistory);
    static QCoro::Task<Result<QString>> guardedMessages(
        std::shared_ptr<RuntimeChatEngine> self, std::vector<wire::Message> messages, double temperature);
    static TextStream piecesOf(std::shared_ptr<RuntimeChatEngine> self, QString prompt, double temperature,
        bool useHistory, bool countsItself);
    void beginGuarded();
    void endGuarded();

    std::shared_ptr<RuntimeEngineBridge> m_bridge;
    QString m_modelId;
    /// The hooks while their owner lives; none after.
    Hooks hooks() const;

    Hooks m_hooks;
};

} // namespace corvane
