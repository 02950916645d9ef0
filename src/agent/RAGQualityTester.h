#pragma once

#include "foundation/Result.h"
#include "foundation/TextStream.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {
class BaseAIProvider;
}

namespace corvane::agent {

class ReActChatAgent;

/// Measures how well agent mode answers questions about brains: reads "test_questions.json",
/// asks each question through a fresh agent on the chosen chat model, and writes
/// "test_results.json" beside it with the answers, retrieved chunks, timings and keyword hits.
/// Progress goes to the program's log only. Runs on the GUI thread, one question at a time.
class RAGQualityTester
{
public:
    struct TestQuestion
    {
        QString id;
        QString question;
        QString brainName;
        QString expectedAnswer;
        QStringList expectedKeywords;
    };
    struct ChunkInfo
    {
        float relevanceScore = 0;
        QString title;
        QString source;
        QString contentPreview;
    };
    struct TestResult
    {
        QString id;
        QString question;
        QString brainName;
        QString expectedAnswer;
        QStringList expectedKeywords;
        QString actualAnswer;
        QList<ChunkInfo> retrievedChunks;
        QString toolUsed;
        QString modelUsed;
        double durationSeconds = 0;
        QString timestamp;
    };
    struct TestReport
    {
        QString testDate;
        QString modelUsed;
        QString brainName;
        int totalQuestions = 0;
        QList<TestResult> results;
    };

    struct Services
    {
        /// The folder holding the question and result files.
        QString testDirectory;
        /// The chat feature's current model choice.
        std::function<ModelPreference()> chatModel;
        /// Whether an on-device model is loaded and can answer.
        std::function<bool(const QString& model)> isOfflineModelLoaded;
        /// A fresh provider for a model choice, system prompt and temperature.
        std::function<QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>>(
            ModelPreference preference, QString systemPrompt, double temperature)>
            makeProvider;
        /// An agent chat entry for one question on a brain, allowed `maxIterations` loop turns.
        std::function<std::unique_ptr<ReActChatAgent>(
            std::shared_ptr<BaseAIProvider> provider, QString brain, int maxIterations)>
            makeAgent;
    };

    explicit RAGQualityTester(Services services);

    /// "Documents/brains/rag_tests" in the user's home folder.
    static QString defaultTestDirectory();
    QString inputPath() const;
    QString outputPath() const;

    /// Runs every question and writes the report; gives up without a report when the questions
    /// cannot be read or the chosen on-device model is not loaded. Never fails.
    QCoro::Task<void> runTests();
    /// One question through a fresh agent; errors become error results.
    QCoro::Task<TestResult> runSingleTest(TestQuestion question);

    /// The answer's pieces joined, read until the stream ends, the fourth identical long piece in
    /// a row, or more than 2000 characters; a failing stream throws and its text is lost.
    static QCoro::Task<QString> readGuardedAnswer(TextStream stream);
    static Result<QList<TestQuestion>> decodeQuestions(const QByteArray& json);
    /// Indented JSON with every object's keys sorted.
    static QByteArray encodeReport(const TestReport& report);
    /// The keywords the answer contains, ignoring case, in their order.
    static QStringList keywordsHit(const QString& answer, const QStringList& keywords);
    /// Keywords as a bracketed list of quoted, escaped texts.
    static QString listNotation(const QStringList& keywords);

private:
    Services m_services;
};

} // namespace corvane::agent
