#include "rag/OnDeviceReranker.h"

#include "ai/offline/OfflineModelStateManager.h"
#include "foundation/AppError.h"
#include "foundation/DebugLog.h"
#include "foundation/Numbers.h"

#include <QRegularExpression>

namespace corvane {

QCoro::Task<QString> NoOnDeviceModel::respond(QString instructions, QString prompt)
{
    Q_UNUSED(instructions);
    Q_UNUSED(prompt);
    throw AppException(
        AppError(QStringLiteral("OnDeviceModel"), 1, QStringLiteral("No on-device model is available.")));
    co_return QString();
}

LoadedOfflineChatModel::LoadedOfflineChatModel(OfflineModelStateManager& states)
    : m_states(states)
{ }

OnDeviceModelRunner::Availability LoadedOfflineChatModel::availability() const
{
    const std::vector<ModelRuntimeInfo> loaded = m_states.getLoadedModels(OfflineModelType::chat);
    return !loaded.empty() && m_states.getLoadedChatEngine(loaded.front().modelId) ? Availability::available
                                                                                   : Availability::modelNotReady;
}

QCoro::Task<QString> LoadedOfflineChatModel::respond(QString instructions, QString prompt)
{
    const std::vector<ModelRuntimeInfo> loaded = m_states.getLoadedModels(OfflineModelType::chat);
    std::shared_ptr<ChatEngine> engine
        = loaded.empty() ? nullptr : m_states.getLoadedChatEngine(loaded.front().modelId);
    if (!engine) {
        throw AppException(
            AppError(QStringLiteral("OnDeviceModel"), 1, QStringLiteral("No on-device model is loaded.")));
    }
    // A fresh session each time: the instructions and the prompt, nothing of an earlier answer.
    auto answering = engine->generateResponseForMessages(
        { wire::Message(QStringLiteral("system"), instructions), wire::Message(QStringLiteral("user"), prompt) }, 0.0);
    Result<QString> answer = co_await std::move(answering);
    if (!answer) {
        throw AppException(answer.error());
    }
    co_return QString(*answer);
}

OnDeviceReranker::OnDeviceReranker(std::shared_ptr<OnDeviceModelRunner> runner)
    : m_runner(std::move(runner))
{ }

bool OnDeviceReranker::isAvailable() const
{
    const auto availability = m_runner ? m_runner->availability() : OnDeviceModelRunner::Availability::unavailable;
    switch (availability) {
    case OnDeviceModelRunner::Availability::available:
        print("On-device model: Available");
        return true;
    case OnDeviceModelRunner::Availability::deviceNotEligible:
        print("On-device model: Unavailable - Device not eligible");
        break;
    case OnDeviceModelRunner::Availability::notEnabled:
        print("On-device model: Unavailable - not enabled in System Settings");
        break;
    case OnDeviceModelRunner::Availability::modelNotReady:
        print("On-device model: Unavailable - Model not ready (may be downloading)");
        break;
    case OnDeviceModelRunner::Availability::unavailable:
        print("On-device model: Unavailable - no engine installed");
        break;
    }
    return false;
}

QString OnDeviceReranker::headingOf(const Document& chunk)
{
    static const QRegularExpression tag(QStringLiteral("^\\[.*?\\]\\s*>\\s*"));
    QString heading = chunk.contextText();
    heading.remove(tag);
    heading.replace(QStringLiteral(" > "), QStringLiteral(" / "));
    return trimmingLeadingAndTrailingSpaces(heading, QStringLiteral(" \t"));
}

QString OnDeviceReranker::buildPrompt(const QString& query, const DocumentList& scored)
{
    QString prompt = QStringLiteral("Query: ") + query + QStringLiteral("\n\nScore each item's relevance (0.0-1.0):\n");
    for (qsizetype i = 0; i < scored.size(); ++i) {
        prompt += QString::number(i + 1) + QStringLiteral(". ") + headingOf(scored[i]) + QStringLiteral(": ")
            + scored[i].text().left(200) + u'\n';
    }
    prompt += QStringLiteral("\nReturn ONLY comma-separated scores, e.g.: 0.9,0.3,0.8,...");
    return prompt;
}

DocumentList OnDeviceReranker::parseAndMapScores(const QString& reply, const DocumentList& chunks, int topK)
{
    QList<float> scores;
    for (const QString& piece : reply.split(u',')) {
        const QString trimmed = trimmingLeadingAndTrailingSpaces(piece, QStringLiteral(" \t"));
        // Strict: a piece with anything after its number (a line break included) is no score.
        if (const std::optional<double> value = parseDouble(trimmed)) {
            scores.append(float(*value));
        }
    }
    print(QStringLiteral("   On-device model parsed ") + QString::number(scores.size()) + QStringLiteral(" scores for ")
        + QString::number(chunks.size()) + QStringLiteral(" chunks"));
    DocumentList mapped = chunks;
    for (qsizetype i = 0; i < mapped.size(); ++i) {
        const float score = i < scores.size() ? std::clamp(scores[i], 0.0f, 1.0f) : 0.5f;
        mapped[i].relevanceScore = score;
        mapped[i].absoluteScore = score;
    }
    std::stable_sort(mapped.begin(), mapped.end(),
        [](const Document& a, const Document& b) { return a.relevanceScore > b.relevanceScore; });
    return mapped.mid(0, std::max(0, topK));
}

QCoro::Task<DocumentList> OnDeviceReranker::rerank(RerankRequest request)
{
    if (!m_runner) {
        throw AppException(
            AppError(QStringLiteral("OnDeviceModel"), 1, QStringLiteral("No on-device model is available.")));
    }
    const DocumentList scored = request.chunks.mid(0, maxScored);
    auto responding = m_runner->respond(instructions, buildPrompt(request.query, scored));
    const QString reply = co_await std::move(responding);
    co_return parseAndMapScores(reply, scored, request.topK);
}

} // namespace corvane
