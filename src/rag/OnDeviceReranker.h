#pragma once

#include "index/fulltext/ChunkReranker.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

namespace corvane {

/// The on-device language model, behind a layer of our own: no engine ships on this platform, so
/// the program's runner answers "unavailable" and tests script one.
class OnDeviceModelRunner
{
public:
    enum class Availability
    {
        available,
        deviceNotEligible,
        notEnabled,
        modelNotReady,
        unavailable,
    };

    virtual ~OnDeviceModelRunner() = default;
    virtual Availability availability() const = 0;
    /// One answer in a fresh session with these instructions. Throws `AppException` on failure.
    virtual QCoro::Task<QString> respond(QString instructions, QString prompt) = 0;
};

/// The runner of a machine without an on-device engine.
class NoOnDeviceModel : public OnDeviceModelRunner
{
public:
    Availability availability() const override { return Availability::unavailable; }
    QCoro::Task<QString> respond(QString instructions, QString prompt) override;
};

class OfflineModelStateManager;

/// The chat model the on-device runtime has loaded, as the on-device language model: ready while a
/// model is loaded, and "not ready" while none is.
class LoadedOfflineChatModel : public OnDeviceModelRunner
{
public:
    explicit LoadedOfflineChatModel(OfflineModelStateManager& states);
    Availability availability() const override;
    QCoro::Task<QString> respond(QString instructions, QString prompt) override;

private:
    OfflineModelStateManager& m_states;
};

/// Ranks chunks with the on-device model: one relevance score per chunk for the first 15, the best
/// `topK` of them returned. The chunks never leave the machine. A failure of the model reaches
/// the caller; a reply without usable numbers leaves the scored chunks in their own order.
class OnDeviceReranker : public ChunkReranker
{
public:
    static constexpr qsizetype maxScored = 15;
    static inline const QString instructions = QStringLiteral(
        "You are a document relevance scorer. Score each item 0.0-1.0 based on relevance to the query.");

    explicit OnDeviceReranker(std::shared_ptr<OnDeviceModelRunner> runner);

    /// Whether the model can be used now; logs why not.
    bool isAvailable() const;
    QCoro::Task<DocumentList> rerank(RerankRequest request) override;

    static QString headingOf(const Document& chunk);
    static QString buildPrompt(const QString& query, const DocumentList& scored);
    /// Scores mapped onto `chunks` in order (0.5 where none is left), sorted, cut to `topK`.
    static DocumentList parseAndMapScores(const QString& reply, const DocumentList& chunks, int topK);

private:
    std::shared_ptr<OnDeviceModelRunner> m_runner;
};

} // namespace corvane
