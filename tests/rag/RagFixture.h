/*
 * Sets up a complete question-answering run for tests: a brain of 58 chunks on disk, the retrieval
 * that searches it and a scripted server in place of the chat and rerank services. A test calls
 * buildFixtureBrain first, scripts the server's replies, then hands pipelineServices() and
 * runRequest() to a pipeline. What happened is read back from `progress` and `askedModels`. The
 * service callbacks point into the fixture, so it has to outlive the pipeline and its running
 * tasks.
 */
#pragma once

#include "RagTestSupport.h"
#include "brain/IndexingSessions.h"
#include "index/vector/HybridRetrieval.h"
#include "rag/BrainContext.h"
#include "rag/BrainStoreSearch.h"
#include "rag/RAGPipeline.h"
#include "rag/ReRankService.h"
#include "store/BrainRecords.h"

#include <QDir>
#include <QTemporaryDir>

namespace corvane::test {

// Records the preference before building the provider, so `asked` lists the models in the order of
// the calls. The provider is the OpenAI kind whatever preference.provider says; just the model
// name is taken from it. Both pointers must stay valid until the task has run.
inline QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> scriptedProvider(
    ProviderFixtureBase* fixture, ModelPreference preference, QString systemPrompt, std::vector<ModelPreference>* asked)
{
    asked->push_back(preference);
    auto provider = fixture->provider(AIProviderEnum::openAI, preference.model);
    provider->updateSystemMsg(systemPrompt);
    co_return std::shared_ptr<BaseAIProvider>(provider);
}

/// A brain of three documents in a brains folder, searched through the program's retrieval with a
/// local embedding model, and every AI service (chat, rerank gateway) on the scripted server.
class RagFixture : public ProviderFixtureBase
{
public:
    static inline const QString completions = QStringLiteral("/v1/chat/completions");
    static inline const QString rerankPath = QStringLiteral("/ai/rerank");

    RagFixture()
    {
        brainsDirectory = brains.path();
        brain.safeName = QStringLiteral("work");
        brain.name = QStringLiteral("Work");
        // Members with initialisers are set before the constructor's body runs, so embeddingModel
        // is ready here although it's declared further down.
        brain.provider = embeddingModel.provider;
        brain.model = embeddingModel.model;
        brain.useBM25 = true;
    }

    // Relies on safeName being set, as the constructor does. buildFixtureBrain and runRequest both
    // use this path, so a search looks where the stores were written.
    QString folder() const { return brainsDirectory + u'/' + brainIndexFolderName(*brain.safeName); }

    static inline const QString reportSource = QStringLiteral("/docs/Q3_Report-final.md");

    /// q3_report: sales figures; hiring-plan: people; garden: plants (six chunks each); and forty
    /// meeting notes, so that a search finds more candidates than an answer keeps.
    void buildFixtureBrain()
    {
        QMap<QString, DocumentList> sources;
        // Chunk ids are the stem and the position, such as `q3-0` to `q3-5`. sourceOf is keyed by
        // the text alone, so of two sources with the same text it would keep just the later one.
        const auto add = [&](const QString& source, const QString& stem, const QStringList& texts) {
            for (qsizetype i = 0; i < texts.size(); ++i) {
                sources[source].append(chunkOf(stem + QString::number(i), texts[i], source, i));
                sourceOf.insert(texts[i], source);
            }
        };
        // The running number makes the forty texts distinct, while their words budget, quarter and
        // garden overlap with the other documents.
        QStringList notes;
        for (int i = 0; i < 40; ++i) {
            notes << QStringLiteral("Meeting note %1: the team discussed the kitchen rota, the budget, the plan for "
                                    "next quarter and who waters the garden plants.")
                         .arg(i);
        }
        add(QStringLiteral("/docs/meeting-notes.md"), QStringLiteral("note-"), notes);
        add(reportSource, QStringLiteral("q3-"),
            { QStringLiteral("Quarterly revenue grew to 4.2 million euros in the third quarter."),
                QStringLiteral("Sales in the northern region doubled after the new shop opened."),
                QStringLiteral("Operating costs fell because the warehouse lease was renegotiated."),
                QStringLiteral("The marketing budget for the quarter was 300 thousand euros."),
                QStringLiteral("Customer returns dropped to two percent of orders."),
                QStringLiteral("The board expects revenue growth to continue next quarter.") });
        add(QStringLiteral("/docs/hiring-plan.txt"), QStringLiteral("hire-"),
            { QStringLiteral("We plan to hire four engineers and two designers next year."),
                QStringLiteral("Hiring starts in March with the engineering roles."),
                QStringLiteral("Each new engineer gets a mentor for the first three months."),
                QStringLiteral("Salaries follow the published pay bands for every role."),
                QStringLiteral("Remote candidates are welcome for the design roles."),
                QStringLiteral("The hiring budget is 900 thousand euros for the year.") });
        add(QStringLiteral("/docs/garden.md"), QStringLiteral("garden-"),
            { QStringLiteral("Tomatoes need full sun and regular watering in summer."),
                QStringLiteral("Prune the roses in early spring before new growth starts."),
                QStringLiteral("Compost improves heavy clay soil over a few seasons."),
                QStringLiteral("Basil grows well beside tomatoes and keeps pests away."),
                QStringLiteral("Water the garden in the morning to reduce evaporation."),
                QStringLiteral("Mulch keeps the soil moist during dry weeks.") });
        buildBrain(folder(), sources, embeddingModel, embedder);
    }

    RAGPipelineServices pipelineServices()
    {
        RAGPipelineServices services;
        services.search = search;
        // Each provider asked for through here is noted in askedModels; the third argument is
        // ignored.
        services.providers = [this](ModelPreference preference, QString systemPrompt, double) {
            return scriptedProvider(this, std::move(preference), std::move(systemPrompt), &askedModels);
        };
        services.reranker = reranker;
        // Read at each call, so a test can change the setting after the services were handed over.
        services.highlyConfidential = [this] {
            return highlyConfidential.load();
        };
        return services;
    }

    RAGRunRequest runRequest(const QString& question)
    {
        RAGRunRequest request;
        request.uniqueName = *brain.safeName;
        request.indexFolder = folder();
        request.question = question;
        // The same preference the brain was built with; the chat model goes in separately below.
        request.modelPreference = embeddingModel;
        request.chatModelPref = chatModel;
        request.brainName = brain.name;
        request.allowedTokens = 4000;
        // One recorder serves the whole fixture, so a second run's calls follow the first's.
        request.progressDelegate = progress;
        return request;
    }

    /// A rerank reply ordering the request's documents by `indexes`, scores falling from 0.9.
    static QByteArray rerankReply(const QList<int>& indexes)
    {
        nlohmann::json data = nlohmann::json::array();
        // Falls by 0.05 an entry: three indexes get 0.9, 0.85 and 0.8, and eighteen still end
        // above zero at about 0.05.
        float score = 0.9f;
        for (int index : indexes) {
            data.push_back({ { "index", index }, { "relevance_score", score } });
            score -= 0.05f;
        }
        return QByteArray::fromStdString(nlohmann::json { { "object", "list" }, { "data", data } }.dump());
    }

    // Declared ahead of `sessions`, whose initialiser takes its path; the folder is deleted with
    // the fixture.
    QTemporaryDir brains;
    QString brainsDirectory;
    BrainItemNew brain;
    // A local server's model: each search returns its hits as they are, so the pipeline's own
    // stages decide the shape of the answer.
    ModelPreference embeddingModel { QStringLiteral("Custom AI"), QStringLiteral("nomic-embed-text") };
    /// The source of each chunk text of the fixture brain.
    QHash<QString, QString> sourceOf;
    // With this provider a ranking of more chunks than wanted goes to the gateway even while
    // rankingSetting is unset.
    ModelPreference chatModel { QStringLiteral("Corvane"), QStringLiteral("gpt-4o") };
    std::shared_ptr<HashingEmbedder> embedder = std::make_shared<HashingEmbedder>();
    /// The program's lookup of each brain's stored width, over the fixture's brains folder.
    std::shared_ptr<IndexingSessions> sessions = std::make_shared<IndexingSessions>(
        brains.path(), [](const ModelPreference&) { return std::shared_ptr<Embedder>(); });
    // Members are initialised in declaration order: this one takes `embedder` and `sessions` and
    // is itself taken by `search`, so the order has to stay. The last argument drops the errors
    // reported to it.
    std::shared_ptr<HybridRetrieval> retrieval
        = std::make_shared<HybridRetrieval>(embedder, sessions, [](const AppError&) {});
    std::shared_ptr<BrainStoreSearch> search = std::make_shared<BrainStoreSearch>(retrieval);
    std::optional<bool> rankingSetting;
    std::shared_ptr<ReRankService> reranker = std::make_shared<ReRankService>(ReRankService::Services { httpHandle,
        server.baseUrl(), []() -> QCoro::Task<QString> { co_return QStringLiteral("gateway-key"); }, redactorHandle,
        [this] { return rankingSetting; }, false, std::chrono::seconds(30) });
    std::shared_ptr<RecordingProgress> progress = std::make_shared<RecordingProgress>();
    std::vector<ModelPreference> askedModels;
};

} // namespace corvane::test
