/*
 * Answers whether the chat can be used with a given brain, chat provider and embedding provider,
 * as a message for the user or an empty optional when there is nothing to complain of. Brain
 * checks take the record's facts on the calling thread, then look for the index files on a worker.
 * Provider checks go from cheap to specific: edition and name first, then the saved connection,
 * then the stored status of the last live test. That status counts only while it is fresh, so an
 * old failure stops blocking the chat. The two formatters turn a status code into the message
 * shown.
 */
#include "app/ChatReadinessCheckers.h"

#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "store/BrainRecords.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace corvane {

namespace readiness_checkers_detail {

// Each key is a prefix plus the provider's raw value. Chat and embedding verdicts have separate
// keys, so a refused embedding test does not block chatting with the same provider. Changing a
// prefix makes the verdicts already stored under it unreadable.
const QString chatStatusKeyPrefix = QStringLiteral("chatStatusCode_");
const QString chatLastCheckKeyPrefix = QStringLiteral("chatLastCheck_");
const QString embeddingStatusKeyPrefix = QStringLiteral("embeddingStatusCode_");
const QString embeddingLastCheckKeyPrefix = QStringLiteral("embeddingLastCheck_");
// Six hours, 6 * 3600 seconds.
constexpr qint64 recheckIntervalSeconds = 21600;
const QString fullTextModel = QStringLiteral("bm25-full-text-search");
const QString deprecatedAdaModelSuffix = QStringLiteral("text-embedding-ada-002");
const QString tovaloOnlyMessage = QStringLiteral("Tovalo AI is only available in Tovalo version");

/// A server root the user entered, joined with a path, as an address a request could go to.
bool isUsableServerAddress(const QString& base, const QString& path)
{
    const QUrl url(base + path, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https"));
}

} // namespace readiness_checkers_detail

using namespace readiness_checkers_detail;

const QString ChatReadinessCheckers::tovaloAdaDeprecatedMessage
    = QStringLiteral("The Ada embedding model is no longer supported on Tovalo. Please create a new brain with a "
                     "supported model and re-index your files.");

// The defaults pointer inside the sources is not owned, so that store must outlive the checker.
ChatReadinessCheckers::ChatReadinessCheckers(ChatReadinessSources sources)
    : m_sources(std::move(sources))
{ }

// The two provider checks return no complaint for a name they can't parse, so a caller that must
// tell an unknown provider from a ready one has to ask here.
bool ChatReadinessCheckers::isKnownProvider(const QString& provider) const
{
    return aiProvider::fromRaw(provider).has_value();
}

// Static and fed by value-like facts alone, so it can run on a worker without touching the checker
// or the brain store.
std::optional<QString> ChatReadinessCheckers::brainFolderVerdict(
    const QString& brainsDirectory, const ChatBrainFileFacts& facts)
{
    if (facts.instructionOnly) {
        return std::nullopt;
    }
    const QDir folder(QDir(brainsDirectory).filePath(brainIndexFolderName(facts.safeName)));
    // An empty stem is refused even if the folder path built from it happens to exist.
    if (facts.safeName.isEmpty() || !folder.exists()) {
        return QStringLiteral("Brain directory is missing. Please re-index this brain.");
    }
    // Full-text brains need one file, all other models need the pair. An empty model, as when no
    // record was found, also falls to the pair.
    const QStringList required = facts.model == fullTextModel
        ? QStringList { QStringLiteral("docs.sqlite") }
        : QStringList { QStringLiteral("index.faiss"), QStringLiteral("index.json") };
    // The first missing file ends the search: with both files of the pair gone, the message names
    // index.faiss only.
    for (const QString& file : required) {
        // A directory that bears the file's name counts as missing.
        if (!QFileInfo(folder.filePath(file)).isFile()) {
            return QStringLiteral("Brain file '%1' is missing from brain directory. Please re-index this brain.")
                .arg(file);
        }
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> ChatReadinessCheckers::brainFiles(QString brainName)
{
    // The name "default", in any letter case, passes without a look at the record or the disk.
    if (brainName.compare(QStringLiteral("default"), Qt::CaseInsensitive) == 0) {
        co_return std::nullopt;
    }
    // The record is read here, on the GUI thread that owns the store; only the disk is visited
    // off it.
    std::optional<ChatBrainFileFacts> facts = m_sources.brainFacts ? m_sources.brainFacts(brainName) : std::nullopt;
    // Without a record the folder stem is derived from the name itself, so an index folder on disk
    // is still checked, and a missing one gives the re-index message.
    if (!facts) {
        facts = ChatBrainFileFacts { removeSpecialCharsFromString(brainName), {}, false };
    }
    // The lambda holds its own copies of the directory and the facts, so the worker shares no
    // state with this object.
    auto looking = offload(
        [directory = m_sources.brainsDirectory, facts = *facts] { return brainFolderVerdict(directory, facts); });
    co_return co_await std::move(looking);
}

QCoro::Task<std::optional<ProviderMeta>> ChatReadinessCheckers::connection(AIProviderEnum provider) const
{
    // With no reader set, the provider looks as if nothing was saved.
    if (!m_sources.savedConnection) {
        co_return std::nullopt;
    }
    auto reading = m_sources.savedConnection(provider);
    co_return co_await std::move(reading);
}

std::optional<int> ChatReadinessCheckers::freshStatus(
    const QString& statusPrefix, const QString& lastCheckPrefix, AIProviderEnum provider) const
{
    if (!m_sources.defaults) {
        return std::nullopt;
    }
    const QString raw = aiProvider::rawValue(provider);
    const QDateTime checked = m_sources.defaults->dateValue(lastCheckPrefix + raw);
    // The limit itself is already stale: a test 21599 seconds old still counts, one 21600 seconds
    // old does not. A date that was never stored is invalid and ends here too.
    if (!checked.isValid() || checked.secsTo(m_sources.now()) >= recheckIntervalSeconds) {
        return std::nullopt;
    }
    // A missing code reads as 0 and is dropped below, as are the negative codes for timeouts and
    // network errors. A failure to connect therefore never blocks the chat through this path.
    const qint64 code = m_sources.defaults->integerValue(statusPrefix + raw, 0);
    if (code < 1) {
        return std::nullopt;
    }
    return int(code);
}

QCoro::Task<std::optional<QString>> ChatReadinessCheckers::chatProvider(QString raw)
{
    const std::optional<AIProviderEnum> provider = aiProvider::fromRaw(raw);
    if (!provider) {
        co_return std::nullopt;
    }
    switch (*provider) {
    case AIProviderEnum::tovalo:
        co_return m_sources.tovaloEdition ? std::nullopt : std::optional(tovaloOnlyMessage);
    case AIProviderEnum::corvane:
    case AIProviderEnum::corvaneOffline:
    case AIProviderEnum::offlineAI:
        co_return std::nullopt;
    // This server needs an address but no key, so it leaves before the key check below.
    case AIProviderEnum::lmStudio: {
        auto reading = connection(*provider);
        const std::optional<ProviderMeta> meta = co_await std::move(reading);
        if (!meta || meta->chatURL.trimmed().isEmpty()) {
            co_return QStringLiteral("Custom AI server URL not configured");
        }
        co_return std::nullopt;
    }
    default:
        break;
    }
    auto reading = connection(*provider);
    const std::optional<ProviderMeta> meta = co_await std::move(reading);
    const QString title = aiProvider::title(*provider);
    if (!meta || meta->apiKey.trimmed().isEmpty()) {
        co_return title + QStringLiteral(" API key not found");
    }
    // For the other providers a saved key is enough; no stored status is consulted.
    const bool liveTested = *provider == AIProviderEnum::openAI || *provider == AIProviderEnum::claude
        || *provider == AIProviderEnum::gemini;
    if (liveTested) {
        // No fresh status means no objection. A 401 stored two hours ago gives the invalid key
        // message; the same 401 stored seven hours ago lets the provider pass.
        if (const std::optional<int> status = freshStatus(chatStatusKeyPrefix, chatLastCheckKeyPrefix, *provider);
            status && *status != 200) {
            co_return formatChatErrorMessage(raw, *status);
        }
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ChatReadinessCheckers::embeddingProvider(QString raw, QString model)
{
    // Tested before the provider is parsed, so it applies whatever the provider is. Matching the
    // end of the name also catches the model with a prefix in front.
    if (m_sources.tovaloEdition && model.endsWith(deprecatedAdaModelSuffix)) {
        co_return tovaloAdaDeprecatedMessage;
    }
    const std::optional<AIProviderEnum> provider = aiProvider::fromRaw(raw);
    if (!provider) {
        co_return std::nullopt;
    }
    // Takes the display name as an argument because the message may need another name than the raw
    // value, as for Azure. Its references point to locals of this coroutine, which stay alive
    // across the awaits below.
    const auto cached = [&](const QString& name) -> std::optional<QString> {
        const std::optional<int> status = freshStatus(embeddingStatusKeyPrefix, embeddingLastCheckKeyPrefix, *provider);
        if (status && *status != 200) {
            return formatEmbeddingErrorMessage(name, *status);
        }
        return std::nullopt;
    };
    switch (*provider) {
    case AIProviderEnum::tovalo:
        co_return m_sources.tovaloEdition ? std::nullopt : std::optional(tovaloOnlyMessage);
    case AIProviderEnum::openAI:
    case AIProviderEnum::VoyageAI: {
        auto reading = connection(*provider);
        const std::optional<ProviderMeta> meta = co_await std::move(reading);
        if (!meta || meta->apiKey.trimmed().isEmpty()) {
            co_return raw + QStringLiteral(" API key not found");
        }
        co_return cached(raw);
    }
    case AIProviderEnum::openAIAzure: {
        auto reading = connection(*provider);
        const std::optional<ProviderMeta> meta = co_await std::move(reading);
        // The first gap is the one reported: no connection, then no key, then no address. The
        // stored status is looked at only once all three are in place.
        if (!meta) {
            co_return QStringLiteral("Azure OpenAI is not configured");
        }
        if (meta->apiKey.trimmed().isEmpty()) {
            co_return QStringLiteral("Azure OpenAI API key not found");
        }
        if (meta->chatURL.trimmed().isEmpty()) {
            co_return QStringLiteral("Azure OpenAI Resource URL not configured");
        }
        co_return cached(QStringLiteral("Azure OpenAI"));
    }
    case AIProviderEnum::lmStudio: {
        auto reading = connection(*provider);
        const std::optional<ProviderMeta> meta = co_await std::move(reading);
        // Only a missing connection falls back to the local default. A saved connection with a
        // blank address stays blank and is reported as not configured.
        const QString base = meta ? meta->chatURL.trimmed() : QStringLiteral("http://localhost:1234");
        if (base.isEmpty()) {
            co_return QStringLiteral("LM Studio server URL not configured");
        }
        if (!isUsableServerAddress(base, QStringLiteral("/v1/models"))) {
            co_return QStringLiteral("Invalid LM Studio server URL");
        }
        const std::optional<int> status = freshStatus(embeddingStatusKeyPrefix, embeddingLastCheckKeyPrefix, *provider);
        if (status && *status != 200) {
            co_return QStringLiteral("LM Studio server is not reachable (cached result)");
        }
        co_return std::nullopt;
    }
    case AIProviderEnum::offlineAI: {
        // This address comes from the user defaults, not from a saved connection. With no defaults
        // store the local default address is used, and the status check below finds nothing to
        // object to.
        QString base = m_sources.defaults ? m_sources.defaults->stringValue(QStringLiteral("ollamaKey")) : QString();
        if (base.isEmpty()) {
            base = QStringLiteral("http://localhost:11434");
        }
        if (!isUsableServerAddress(base, QStringLiteral("/api/tags"))) {
            co_return QStringLiteral("Invalid Ollama server URL");
        }
        const std::optional<int> status = freshStatus(embeddingStatusKeyPrefix, embeddingLastCheckKeyPrefix, *provider);
        if (status && *status != 200) {
            co_return QStringLiteral("Ollama server is not active (cached result)");
        }
        co_return std::nullopt;
    }
    // Providers without a case of their own pass unchecked.
    default:
        break;
    }
    co_return std::nullopt;
}

// Expects a failure code: 200 has no case and would read as a failed validation, so the caller
// filters it out first. Each suffix starts with a space, or with its own separator, as the
// provider name is put directly in front.
QString ChatReadinessCheckers::formatChatErrorMessage(const QString& provider, int statusCode)
{
    QString suffix;
    switch (statusCode) {
    case 0:
        suffix = QStringLiteral(" API test failed: Unable to connect to server");
        break;
    case 400:
        suffix = QStringLiteral(" API test failed: Invalid request");
        break;
    case 401:
        suffix = QStringLiteral(" API key is invalid or expired");
        break;
    case 403:
        suffix = QStringLiteral(" API test failed: Access forbidden. Check your API permissions.");
        break;
    case 404:
        suffix = QStringLiteral(" API test failed: Endpoint not found");
        break;
    case 429:
        suffix = QStringLiteral(" API test failed: Rate limit exceeded");
        break;
    case -1:
        suffix = QStringLiteral(" API test timed out. Check your internet connection.");
        break;
    case -2:
        suffix = QStringLiteral(" API test failed: No internet connection");
        break;
    case -3:
        suffix = QStringLiteral(" API test failed: Network error occurred");
        break;
    default:
        // For example, 503 gives "Server error (503)", while 418 gives "API key validation failed
        // (418)".
        suffix = statusCode >= 500 && statusCode <= 599
            ? QStringLiteral(" API test failed: Server error (%1)").arg(statusCode)
            : QStringLiteral(" API key validation failed (%1)").arg(statusCode);
        break;
    }
    return provider + suffix;
}

// Worded apart from the chat messages so the user can tell which of the two tests failed. As
// there, 200 must be filtered out by the caller.
QString ChatReadinessCheckers::formatEmbeddingErrorMessage(const QString& provider, int statusCode)
{
    QString suffix;
    switch (statusCode) {
    case 0:
        suffix = QStringLiteral(" embedding test failed: Unable to connect to server");
        break;
    case 400:
        suffix = QStringLiteral(" embedding test failed: Invalid request format");
        break;
    case 401:
        suffix = QStringLiteral(" embedding test failed: Invalid or expired API key");
        break;
    case 403:
        suffix = QStringLiteral(" embedding test failed: Access forbidden. Check your API permissions.");
        break;
    case 404:
        suffix = QStringLiteral(" embedding test failed: Endpoint not found. Check your configuration.");
        break;
    case 429:
        suffix = QStringLiteral(" embedding test failed: Rate limit exceeded. Please try again later.");
        break;
    case 500:
        suffix = QStringLiteral(" embedding test failed: Internal server error");
        break;
    case 502:
        suffix = QStringLiteral(" embedding test failed: Bad gateway");
        break;
    case 503:
        suffix = QStringLiteral(" embedding test failed: Service temporarily unavailable");
        break;
    case 504:
        suffix = QStringLiteral(" embedding test failed: Gateway timeout");
        break;
    case -1:
        suffix = QStringLiteral(" embedding test timed out. Check your internet connection.");
        break;
    case -2:
        suffix = QStringLiteral(" embedding test failed: No internet connection");
        break;
    case -3:
        suffix = QStringLiteral(" embedding test failed: Network error occurred");
        break;
    default:
        // The common server codes have cases above, so this range serves the rest, such as 501 or
        // 520. A code outside it, such as 418, gives "call failed, 418" after the provider name.
        suffix = statusCode >= 500 && statusCode <= 599
            ? QStringLiteral(" embedding test failed: Server error (%1)").arg(statusCode)
            : QStringLiteral(" call failed, %1").arg(statusCode);
        break;
    }
    return provider + suffix;
}

} // namespace corvane
