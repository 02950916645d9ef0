#pragma once

#include "foundation/Observable.h"
#include "foundation/Result.h"
#include "store/Entities.h"
#include "vocabulary/ModelPreference.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace corvane {

class Analytics;
class BaseAIProvider;
class UserDefaults;

/// A question a user might ask about a brain, with what it helps to find out.
struct GeneratedQuestion
{
    QString title;
    QString subtitle;

    bool operator==(const GeneratedQuestion&) const = default;
};

enum class ArcQuestionGeneratorError
{
    brainNotFound,
    invalidBrainData,
    indexFileNotFound,
    contentExtractionFailed,
    aiGenerationFailed,
    cachingFailed,
};

QString description(ArcQuestionGeneratorError error);

/// What the generator is built over.
struct ArcQuestionGeneratorServices
{
    std::shared_ptr<UserDefaults> defaults;
    /// Where brain index folders live.
    QString brainsDirectory;
    /// A new adapter for a model with this system prompt and temperature.
    std::function<QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>>(ModelPreference, QString, double)> makeProvider;
    /// The chat model chosen for the chat feature, else the general default, read at each call.
    std::function<ModelPreference()> defaultChatModel;
    std::shared_ptr<Analytics> analytics;
};

/// What the generation knows of the brain besides its id and name.
struct QuestionGenerationModels
{
    /// The brain's own chat model, used when both its parts are set.
    std::optional<ModelPreference> preferredModel;
    /// The brain runs on this machine: its text may only reach an on-device model.
    bool onDeviceOnly = false;
    /// The folder name of the brain's index; empty to derive it from the name.
    QString safeName;
};

/// Four short questions about one brain's content, kept per brain in the user defaults so chat
/// screens show them at once. Any failure answers with four general questions, so a caller always
/// gets questions. Main thread.
class ArcQuestionGenerator : public ObservableObject
{
    Q_OBJECT
public:
    static inline const QString cacheKeyPrefix = QStringLiteral("brainQuestions_");
    static constexpr int maxContentLength = 3000;
    static constexpr int chunksToExtract = 5;
    static constexpr int questionCount = 4;
    static const QList<GeneratedQuestion> fallbackQuestions;

    explicit ArcQuestionGenerator(ArcQuestionGeneratorServices services, QObject* parent = nullptr);

    /// Replaced after every cache write, so observers know to read the cache again.
    Published<QUuid> questionsUpdated { this, QUuid::createUuid() };

    /// Nothing when the entry is missing, unreadable or empty.
    std::optional<QList<GeneratedQuestion>> getCachedQuestions(const QUuid& brainId, const QString& brainName) const;
    bool hasGeneratedQuestions(const QUuid& brainId) const;

    using BrainModels = QuestionGenerationModels;

    /// Samples the brain's index, asks a model and caches the reply; every failure ends in the
    /// fallback list.
    QCoro::Task<QList<GeneratedQuestion>> generateQuestions(QUuid brainId, QString brainName, BrainModels models = {});
    /// As above, reported once through `completion` and recorded as a usage event.
    void generateQuestions(QUuid brainId, QString brainName, BrainModels models,
        std::function<void(std::optional<QList<GeneratedQuestion>>)> completion);
    /// Questions built from the names of the files just added, with the default chat model.
    QCoro::Task<QList<GeneratedQuestion>> generateQuestionsForOnboarding(
        QUuid brainId, QString brainName, QStringList fileNames);

    void clearQuestions(const QUuid& brainId, const QString& brainName);
    /// Removes every cached entry; returns how many.
    int clearAllQuestions();
    /// The newest brains with cached questions, each with its first question.
    QList<std::pair<BrainItemNew, GeneratedQuestion>> getLatestBrainsWithQuestions(
        const QList<BrainItemNew>& brains, int limit = 3) const;

    // The steps, open for tests.
    static QString cacheKey(const QUuid& brainId);
    static QString buildPrompt(const QString& content);
    static QList<GeneratedQuestion> parseJSONResponse(const QString& response);
    /// Up to four sources, five chunks each, cut at `maxContentLength` characters; empty when the
    /// brain has no index.
    static QString extractBrainContent(const QString& indexFolder);
    QString indexFolder(const QString& brainName, const QString& safeName) const;

private:
    QCoro::Task<QList<GeneratedQuestion>> generateFromContent(
        QUuid brainId, QString brainName, QString content, ModelPreference model);
    Result<void> saveToCacheInternal(const QList<GeneratedQuestion>& questions, const QUuid& brainId);

    ArcQuestionGeneratorServices m_services;
};

} // namespace corvane
