#include "rag/AdaptiveRetrieval.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "redaction/ProgramText.h"
#include "store/BrainRecords.h"

namespace corvane {

// ---- complexity ----

RAGClassifier::RAGClassifier(std::shared_ptr<BaseAIProvider> api, std::chrono::milliseconds limit)
    : m_api(std::move(api))
    , m_limit(limit)
{ }

QString RAGClassifier::prompt(const QString& query)
{
    return QStringLiteral("Classify the following query into one of the following categories: MODERATE, or COMPLEX. "
                          "\n\nQuery: ")
        + query + QStringLiteral(". Return only the category name, nothing else.");
}

QCoro::Task<QueryComplexityLevel> RAGClassifier::classify(QString query, CancelToken token)
{
    std::shared_ptr<BaseAIProvider> copy = m_api->copyWithFreshHistory();
    copy->setRedactionBrainId(m_api->redactionBrainId());
    try {
        auto sending = sendPrompt(copy, prompt(query), m_limit, token);
        const QString reply = co_await std::move(sending);
        co_return reply.contains(QStringLiteral("MODERATE")) ? QueryComplexityLevel::moderate
                                                             : QueryComplexityLevel::complex;
    } catch (const AppException& e) {
        if (isRagError(e.error(), RagError::Cancelled)) {
            throw;
        }
        print(QStringLiteral("Error classifying query: ") + e.error().describe());
    }
    co_return QueryComplexityLevel::moderate;
}

// ---- model calls ----

AdaptiveRAGClient::AdaptiveRAGClient(
    std::shared_ptr<BaseAIProvider> api, std::chrono::milliseconds limit, std::function<QDateTime()> now)
    : m_api(std::move(api))
    , m_limit(limit)
    , m_now(std::move(now))
{ }

QString AdaptiveRAGClient::dateHeader(const QString& brainName) const
{
    if (brainName != BrainContextService::webSearchBrain) {
        return QString();
    }
    const QDateTime now = m_now();
    return QStringLiteral("Here are some meta information,\nCurrent Date and Time: ")
        + now.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + u'\n' + QStringLiteral("Current Day: ")
        + QLocale::c().toString(now, QStringLiteral("dddd")) + QStringLiteral("\n\n");
}

QString AdaptiveRAGClient::answerPrompt(
    const QString& question, const std::optional<QString>& context, const QString& brainName) const
{
    const QString header = dateHeader(brainName);
    if (context && !context->isEmpty()) {
        // Every word around the passages and the question is the program's, so the question is
        // redacted as it is alone in the turn's other requests.
        return programText::ours(QStringLiteral("Use the following contexts to answer.\n<Context>")) + *context
            + programText::ours(QStringLiteral("</Context>\n\nNow, ") + header + QStringLiteral("Here is the query: "))
            + question;
    }
    return programText::ours(header + QStringLiteral("Here is the query: ")) + question;
}

QCoro::Task<QString> AdaptiveRAGClient::oneShot(QString prompt, CancelToken token)
{
    // A copy with no history: these prompts never enter, nor read, the chat's conversation.
    std::shared_ptr<BaseAIProvider> copy = m_api->copyWithFreshHistory();
    copy->setRedactionBrainId(m_api->redactionBrainId());
    auto sending = sendPrompt(copy, std::move(prompt), m_limit, token);
    co_return co_await std::move(sending);
}

QCoro::Task<QString> AdaptiveRAGClient::generateResponse(
    QString question, std::optional<QString> context, QString brainName, CancelToken token)
{
    return oneShot(answerPrompt(question, context, brainName), std::move(token));
}

QCoro::Task<QString> AdaptiveRAGClient::generateIntermediateAnswer(
    QString subQuestion, QString context, QString brainName, CancelToken token)
{
    print("Generating intermediate answer for a sub-query");
    return oneShot(programText::ours(QStringLiteral("Use the following contexts to answer.\n<Context>")) + context
            + programText::ours(QStringLiteral("</Context>\n\nNow, ") + dateHeader(brainName)
                + QStringLiteral("Answer the following. Here is the sub-query: "))
            + subQuestion,
        std::move(token));
}

QCoro::Task<QString> AdaptiveRAGClient::generateSubQuery(QString prompt, CancelToken token)
{
    return oneShot(std::move(prompt), std::move(token));
}

QCoro::Task<std::pair<bool, QString>> AdaptiveRAGClient::checkQueryCompletion(QString prompt, CancelToken token)
{
    try {
        auto asking = oneShot(std::move(prompt), token);
        const QString reply = co_await std::move(asking);
        const bool complete = reply.contains(QStringLiteral("TRUE"));
        print(QStringLiteral("Check query completion result, isComplete: ")
            + (complete ? QStringLiteral("true") : QStringLiteral("false")));
        co_return std::pair<bool, QString> { complete, reply };
    } catch (const AppException& e) {
        if (isRagError(e.error(), RagError::Cancelled)) {
            throw;
        }
        print(QStringLiteral("Error checking query completion: ") + e.error().describe());
        co_return std::pair<bool, QString> { false, QStringLiteral("Error: ") + e.error().message() };
    }
}

QCoro::Task<QString> AdaptiveRAGClient::synthesizeFinalAnswer(QString prompt, CancelToken token)
{
    print("DEBUG:Synthesizing final answer....");
    return oneShot(std::move(prompt), std::move(token));
}

QCoro::Task<TextStream> AdaptiveRAGClient::generateResponseStream(
    QString question, std::optional<QString> context, QString brainName)
{
    std::shared_ptr<BaseAIProvider> copy = m_api->copyWithFreshHistory();
    copy->setRedactionBrainId(m_api->redactionBrainId());
    return copy->sendMessageStream(answerPrompt(question, context, brainName));
}

// ---- the run ----

struct AdaptiveRAG::State
{
    std::shared_ptr<QueryComplexityClassifier> classifier;
    std::shared_ptr<LLMClient> client;
    std::function<QCoro::Task<BrainContextResult>(QString, CancelToken)> retrieve;
    QString brainName;
    QString question;
    QString brainContexts;
    std::chrono::milliseconds completionCheckLimit { std::chrono::seconds(15) };
};

AdaptiveRAG::AdaptiveRAG(std::shared_ptr<QueryComplexityClassifier> classifier, std::shared_ptr<LLMClient> client,
    std::function<QCoro::Task<BrainContextResult>(QString, CancelToken)> retrieve, AdaptiveRequest request)
    : m_state(std::make_shared<State>())
{
    m_state->classifier = std::move(classifier);
    m_state->client = std::move(client);
    m_state->retrieve = std::move(retrieve);
    m_state->brainName = removeSpecialCharsFromString(request.brainName);
    m_state->question = std::move(request.question);
}

QString AdaptiveRAG::brainName() const
{
    return m_state->brainName;
}

QString AdaptiveRAG::getContexts() const
{
    return QStringLiteral("<Context>") + m_state->brainContexts + QStringLiteral("</Context>");
}

QString AdaptiveRAG::formatSubQueryPrompt(const QString& question, const QStringList& findings)
{
    const QString gathered
        = findings.isEmpty() ? QString() : QStringLiteral("\n\nInformation gathered so far:\n") + findings.join(u'\n');
    return QStringLiteral("You are an expert research assistant helping break down complex questions into manageable "
                          "sub-questions, specifically for a RAG application.\n\nOriginal complex question: ")
        + question + u'\n' + gathered
        + QStringLiteral(
            "\n\nYour task is to generate the next logical sub-question that will help answer the original complex "
            "question.\n\nThe sub-question should:\n1. Be focused on a specific piece of information we still need\n2. "
            "Build upon what we already know\n3. Be answerable from a knowledge base or document collection\n4. Move "
            "us one step closer to answering the original question\n5. Be clear and specific (not vague or "
            "general)\n\nBased on what we know so far, what is the next most important sub-question we should "
            "investigate?\n\nGenerate only the sub-question, nothing else.");
}

QString AdaptiveRAG::formatCompletionCheckPrompt(const QString& question, const QStringList& findings)
{
    return QStringLiteral("Check if we have enough information to answer the following question: ") + question
        + QStringLiteral("\n\nIntermediate findings: ") + findings.join(u'\n')
        + QStringLiteral(". \n\nReturn 'TRUE' if we have enough information, otherwise return 'FALSE'. Return nothing "
                         "else.");
}

QString AdaptiveRAG::formatSynthesisPrompt(const QString& question, const QStringList& findings)
{
    return QStringLiteral("Synthesize the following intermediate findings into a coherent answer for the following "
                          "question: ")
        + question + QStringLiteral("\n\nIntermediate findings: ") + findings.join(u'\n');
}

namespace adaptive_detail {

using Status = std::function<void(const QString&)>;

void say(const Status& status, const QString& text)
{
    if (status) {
        status(QStringLiteral("<Thinking>") + text + QStringLiteral("</Thinking>"));
    }
}

QCoro::Task<QString> singleContext(std::shared_ptr<AdaptiveRAG::State> state, CancelToken token)
{
    print("Fetch single context for the question");
    auto retrieving = state->retrieve(state->question, token);
    const BrainContextResult result = co_await std::move(retrieving);
    state->brainContexts += result.context;
    if (result.error) {
        throw AppException(*result.error);
    }
    co_return result.context;
}

QCoro::Task<QString> multiStep(
    std::shared_ptr<AdaptiveRAG::State> state, QString question, Status status, CancelToken token)
{
    QStringList findings;
    for (int step = 0; step < AdaptiveRAG::maxSteps; ++step) {
        say(status,
            QStringLiteral("Performing retrieval step %1 of maximum %2...").arg(step + 1).arg(AdaptiveRAG::maxSteps));
        auto asking = state->client->generateSubQuery(AdaptiveRAG::formatSubQueryPrompt(question, findings), token);
        const QString subQuestion = co_await std::move(asking);
        say(status, QStringLiteral("Generated sub-query: ") + subQuestion);
        auto retrieving = state->retrieve(subQuestion, token);
        const BrainContextResult retrieved = co_await std::move(retrieving);
        if (retrieved.error) {
            if (isRagError(*retrieved.error, RagError::Cancelled)) {
                throw AppException(*retrieved.error);
            }
            // A failed step adds no context; it is never answered from an error's text.
            print(QStringLiteral("Sub-query retrieval failed: ") + retrieved.error->describe());
        }
        say(status, QStringLiteral("Retrieved context for sub-query. Generating intermediate answer..."));
        state->brainContexts += retrieved.context;
        auto answering
            = state->client->generateIntermediateAnswer(subQuestion, retrieved.context, state->brainName, token);
        const QString answer = co_await std::move(answering);
        say(status, QStringLiteral("**Intermediate answer generated:** ") + answer);
        say(status, QStringLiteral("Checking if we have enough information..."));
        findings.append(answer);

        std::pair<bool, QString> verdict { false, QStringLiteral("Timeout occurred") };
        try {
            auto checking = state->client->checkQueryCompletion(
                AdaptiveRAG::formatCompletionCheckPrompt(question, findings), token);
            auto bounded = guarded(std::move(checking), state->completionCheckLimit, token);
            verdict = co_await std::move(bounded);
        } catch (const AppException& e) {
            if (isRagError(e.error(), RagError::Cancelled)) {
                throw;
            }
            print("Warning: checkIfAnswerComplete timed out, continuing with next step");
        }
        if (verdict.first) {
            say(status, QStringLiteral("We have enough information. Synthesizing final answer..."));
            co_return QStringLiteral("Intermediate findings:\n") + findings.join(u'\n');
        }
        say(status, QStringLiteral("Need more information. Continuing to next step..."));
    }
    auto synthesizing
        = state->client->synthesizeFinalAnswer(AdaptiveRAG::formatSynthesisPrompt(question, findings), token);
    co_return co_await std::move(synthesizing);
}

QCoro::Task<TextStream> run(std::shared_ptr<AdaptiveRAG::State> state, QString query, bool forceSimple, Status status,
    std::chrono::milliseconds multiStepLimit, CancelToken token)
{
    say(status, QStringLiteral("Detecting the query complexity..."));
    QueryComplexityLevel level = QueryComplexityLevel::moderate;
    if (!forceSimple) {
        auto classifying = state->classifier->classify(query, token);
        level = co_await std::move(classifying);
    }
    QString context;
    if (level == QueryComplexityLevel::complex) {
        say(status,
            QStringLiteral("Identified as complex query, hence will have to make multiple queries to the datastore"));
        say(status, QStringLiteral("Beginning multi-step retrieval process..."));
        try {
            auto stepping = multiStep(state, query, status, token);
            auto bounded = guarded(std::move(stepping), multiStepLimit, token);
            context = co_await std::move(bounded);
        } catch (const AppException& e) {
            if (e.error().domain() == QStringLiteral("timeout")) {
                throw AppException(AppError(QStringLiteral("AdaptiveRAG"), -1, QStringLiteral("Operation timed out")));
            }
            throw;
        }
        say(status, QStringLiteral("Multi-step retrieval complete. Generating final response..."));
    } else {
        say(status, QStringLiteral("Identified as moderate query, will perform single retrieval"));
        say(status, QStringLiteral("Retrieving relevant context from knowledge base..."));
        auto retrieving = singleContext(state, token);
        context = co_await std::move(retrieving);
        say(status, QStringLiteral("Context retrieved. Generating response..."));
    }
    auto streaming = state->client->generateResponseStream(query, context, state->brainName);
    co_return co_await std::move(streaming);
}

} // namespace adaptive_detail

QCoro::Task<TextStream> AdaptiveRAG::processQueryStream(
    QString query, bool forceSimple, std::function<void(const QString&)> statusUpdate, CancelToken token)
{
    m_state->completionCheckLimit = completionCheckLimit;
    return adaptive_detail::run(
        m_state, std::move(query), forceSimple, std::move(statusUpdate), multiStepLimit, std::move(token));
}

} // namespace corvane
