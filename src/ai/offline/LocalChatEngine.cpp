#include "ai/offline/LocalChatEngine.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"

#include <QFileInfo>
#include <QTextBoundaryFinder>

#include <QCoro/QCoroTimer>

#include <cstring>

namespace corvane {

namespace {

/// FNV-1a over bytes: the same value in every run, unlike the library hashes that are seeded.
quint64 stableHash(const QByteArray& bytes)
{
    quint64 hash = 14695981039346656037ULL;
    for (const char byte : bytes) {
        hash ^= quint8(byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}

qint64 characters(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qint64 count = 0;
    while (finder.toNextBoundary() >= 0) {
        ++count;
    }
    return count;
}

bool looksLikeStaleCache(const QString& description)
{
    return description.contains(u"cannot open input file") || description.contains(u"No such file or directory");
}

/// The compilation with its one retry, off the GUI thread.
struct Compiled
{
    Result<QString> location;
    bool retried = false;
};

Compiled compileWithRetry(
    const std::shared_ptr<ModelRunner>& runner, const std::shared_ptr<std::mutex>& gate, const QString& source)
{
    std::lock_guard lock(*gate);
    Result<QString> first = runner->compileModel(source);
    if (first) {
        return Compiled { first, false };
    }
    print(QStringLiteral("Model compilation failed: ") + first.error().message());
    if (!looksLikeStaleCache(first.error().message())) {
        return Compiled { chatEngineError(ChatEngineError::modelLoadFailed,
                              QStringLiteral("Model compilation failed: ") + first.error().message()),
            false };
    }
    print("Detected cache issue, clearing cached path and retrying compilation");
    Result<QString> second = runner->compileModel(source);
    if (second) {
        print("Model compilation retry succeeded");
        return Compiled { second, true };
    }
    print(QStringLiteral("Model compilation retry also failed: ") + second.error().message());
    // The first failure is the one that explains what went wrong.
    return Compiled { chatEngineError(ChatEngineError::modelLoadFailed,
                          QStringLiteral("Model compilation failed: ") + first.error().message()),
        true };
}

} // namespace

AppError chatEngineError(ChatEngineError kind, const QString& payload)
{
    switch (kind) {
    case ChatEngineError::modelNotFound:
        return AppError(chatEngineErrorDomain, int(kind), QStringLiteral("Chat model not found: ") + payload);
    case ChatEngineError::modelLoadFailed:
        return AppError(chatEngineErrorDomain, int(kind), QStringLiteral("Failed to load chat model: ") + payload);
    case ChatEngineError::invalidModelFormat:
        return AppError(chatEngineErrorDomain, int(kind), QStringLiteral("Invalid model format: ") + payload);
    case ChatEngineError::generationFailed:
        return AppError(chatEngineErrorDomain, int(kind), QStringLiteral("Text generation failed: ") + payload);
    case ChatEngineError::modelNotLoaded:
        return AppError(chatEngineErrorDomain, int(kind), QStringLiteral("Chat model is not loaded"));
    }
    return AppError(chatEngineErrorDomain, int(kind), payload);
}

LocalChatEngine::LocalChatEngine(std::shared_ptr<ModelRunner> runner, KeyValueStore* settings, QString modelPath,
    qint64 contextWindow, qint64 maxTokens)
    : m_runner(std::move(runner))
    , m_settings(settings)
    , m_modelPath(std::move(modelPath))
    , m_contextWindow(contextWindow)
    , m_maxTokens(maxTokens)
{ }

QString LocalChatEngine::createCacheKey(const QString& path)
{
    const QDateTime modified = QFileInfo(path).lastModified();
    const double seconds
        = double((modified.isValid() ? modified : QDateTime::currentDateTimeUtc()).toMSecsSinceEpoch()) / 1000.0;
    QByteArray timeBytes(sizeof(double), Qt::Uninitialized);
    std::memcpy(timeBytes.data(), &seconds, sizeof(double));
    return QStringLiteral("model_") + QString::number(stableHash(path.toUtf8()) & 0x7fffffffffffffffULL) + u'_'
        + QString::number(stableHash(timeBytes) & 0x7fffffffffffffffULL);
}

QCoro::Task<Result<void>> LocalChatEngine::loadModel()
{
    std::shared_ptr<LocalChatEngine> self = shared_from_this();
    print("Loading chat model");
    if (!QFileInfo::exists(m_modelPath)) {
        co_return chatEngineError(
            ChatEngineError::modelNotFound, QStringLiteral("Model not found at path: ") + m_modelPath);
    }
    QString location = m_modelPath;
    if (m_modelPath.endsWith(u".mlpackage")) {
        const QString key = cacheKeyPrefix + createCacheKey(m_modelPath);
        const QString cached = m_settings ? m_settings->stringValue(key) : QString();
        if (!cached.isEmpty() && QFileInfo::exists(cached)) {
            print("Using cached compiled model");
            location = cached;
        } else {
            auto compiling = offload([runner = m_runner, gate = m_runnerMutex, source = m_modelPath] {
                return compileWithRetry(runner, gate, source);
            });
            Compiled compiled = co_await std::move(compiling);
            if (compiled.retried && self->m_settings) {
                self->m_settings->remove(key);
                print("Cleared cached compiled model path");
            }
            if (!compiled.location) {
                co_return compiled.location.error();
            }
            location = *compiled.location;
            if (self->m_settings) {
                self->m_settings->setValue(key, location);
            }
        }
    }
    auto loading = offload([runner = self->m_runner, gate = self->m_runnerMutex, location] {
        std::lock_guard lock(*gate);
        return runner->load(location);
    });
    Result<void> loaded = co_await std::move(loading);
    if (!loaded) {
        co_return loaded.error();
    }
    self->m_loaded = true;
    print("Chat model loaded successfully");
    co_return Result<void> {};
}

void LocalChatEngine::unloadModel()
{
    {
        std::lock_guard lock(*m_runnerMutex);
        m_runner->unload();
    }
    m_loaded = false;
    m_history.clear();
    print("Chat model unloaded");
}

void LocalChatEngine::clearHistory()
{
    m_history.clear();
    print("Cleared conversation history and model states");
}

std::vector<wire::Message> LocalChatEngine::history() const
{
    return m_history;
}

qint64 LocalChatEngine::estimateTokenCount(const QString& text)
{
    return characters(text) / 4;
}

std::vector<wire::Message> LocalChatEngine::truncateHistory(
    const std::vector<wire::Message>& history, qint64 targetTokens)
{
    std::vector<wire::Message> kept;
    qint64 total = 0;
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        total += characters(it->role + QStringLiteral(": ") + it->content) / 4;
        if (total > targetTokens) {
            break;
        }
        kept.insert(kept.begin(), *it);
    }
    return kept;
}

QString LocalChatEngine::preparePromptWithHistory(const QString& prompt)
{
    QStringList lines;
    for (const wire::Message& message : m_history) {
        lines << message.role + QStringLiteral(": ") + message.content;
    }
    const qint64 historyTokens = estimateTokenCount(lines.join(u'\n'));
    const qint64 budget = m_contextWindow - characters(prompt) / 4 - m_maxTokens;
    if (budget < historyTokens) {
        m_history = truncateHistory(m_history, budget);
    }
    QString text = QStringLiteral("You are a helpful assistant. Please provide accurate and helpful responses.\n\n");
    for (const wire::Message& message : m_history) {
        const QString role = message.role.left(1).toUpper() + message.role.mid(1).toLower();
        text += role + QStringLiteral(": ") + message.content + u'\n';
    }
    return text + QStringLiteral("User: ") + prompt + QStringLiteral("\nAssistant: ");
}

QCoro::Task<Result<QString>> LocalChatEngine::generateResponse(QString prompt, double temperature, bool useHistory)
{
    return generateKept(shared_from_this(), std::move(prompt), temperature, useHistory);
}

QCoro::Task<Result<QString>> LocalChatEngine::generateKept(
    std::shared_ptr<LocalChatEngine> self, QString prompt, double temperature, bool useHistory)
{
    if (!self->m_loaded) {
        co_return chatEngineError(ChatEngineError::modelNotLoaded);
    }
    const QString text = useHistory ? self->preparePromptWithHistory(prompt) : prompt;
    // The generation runs off the GUI thread: a whole reply takes seconds.
    auto generating = offload(
        [runner = self->m_runner, gate = self->m_runnerMutex, text, temperature, maxTokens = self->m_maxTokens] {
            std::lock_guard lock(*gate);
            return runner->generate(text, temperature, maxTokens);
        });
    Result<QString> reply = co_await std::move(generating);
    if (!reply) {
        const QString lowered = reply.error().message().toLower();
        if (lowered.contains(u"mlstate") || lowered.contains(u"cache")) {
            co_return chatEngineError(ChatEngineError::modelLoadFailed,
                QStringLiteral("Model requires MLState inputs (keyCache/valueCache). This is not currently supported. "
                               "Please use a non-stateful model variant."));
        }
        co_return reply.error();
    }
    if (reply->trimmed().isEmpty()) {
        co_return chatEngineError(ChatEngineError::generationFailed, QStringLiteral("the model produced no text"));
    }
    if (useHistory) {
        self->m_history.emplace_back(QStringLiteral("user"), prompt);
        self->m_history.emplace_back(QStringLiteral("assistant"), *reply);
    }
    co_return *reply;
}

QStringList LocalChatEngine::chunksOf(const QString& reply)
{
    const QStringList words = reply.split(u' ');
    QStringList chunks;
    QString buffer;
    for (qsizetype i = 0; i < words.size(); ++i) {
        buffer += words[i];
        if (i % 3 == 0 || i == words.size() - 1) {
            chunks << buffer + u' ';
            buffer.clear();
        } else {
            buffer += u' ';
        }
    }
    return chunks;
}

TextStream LocalChatEngine::generateStreamingResponse(QString prompt, double temperature, bool useHistory)
{
    return chunked(shared_from_this(), std::move(prompt), temperature, useHistory);
}

TextStream LocalChatEngine::chunked(
    std::shared_ptr<LocalChatEngine> self, QString prompt, double temperature, bool useHistory)
{
    auto generating = generateKept(self, std::move(prompt), temperature, useHistory);
    Result<QString> reply = co_await std::move(generating);
    if (!reply) {
        throw AppException(reply.error());
    }
    for (QString chunk : chunksOf(*reply)) {
        co_yield chunk;
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(50));
        co_await std::move(pause);
    }
}

} // namespace corvane
