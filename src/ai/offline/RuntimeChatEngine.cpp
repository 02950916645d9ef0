/*
 * Runs chat on an engine of the runtime plug-in, giving whole or streamed replies and keeping
 * reasoning blocks out of the answer. Requests made of messages are bracketed by beginGuarded and
 * endGuarded, which write and clear the crash marker and count the generation; plain prompts are
 * only counted. Where the bridge cannot stream, a whole reply is generated and cut into pieces.
 * The coroutines hold a shared pointer to the engine, so it must be owned by a shared_ptr, as
 * create arranges. Telemetry, tracker and crash guard are reached through hooks(), asked again
 * after each wait.
 */
#include "ai/offline/RuntimeChatEngine.h"

#include "ai/offline/OfflineCompatMatrix.h"
#include "ai/offline/OfflineCrashGuard.h"
#include "ai/offline/OfflineTelemetry.h"
#include "foundation/DebugLog.h"

#include <QCoro/QCoroTimer>

#include <mutex>

namespace corvane {

namespace {

using Phase = OfflineTelemetry::Phase;

// The code tells which entry point the bridge lacks: 2002 for loading, 2003 for prompts, 2004 for
// messages.
AppError engineError(int code, const char* text)
{
    return AppError(runtimeErrorDomain, code, QString::fromUtf8(text));
}

/// Reads a streamed reply that may open with a reasoning block: that block never reaches the
/// stream, and everything else is passed on as it arrives.
class ThinkingFilter
{
public:
    /// What to deliver for this piece, possibly nothing.
    QString take(const QString& piece)
    {
        // Once past the opening, pieces go through untouched, so a tag later in the reply is
        // delivered as ordinary text.
        if (m_mode == Mode::passThrough) {
            return piece;
        }
        // Tags may be split between pieces, so text is gathered until it can be judged. With
        // "<thi", "nk>plan</th" and "ink>Hello", the first piece could still become the tag and is
        // held, the second opens the block, and the third closes it and delivers "Hello".
        m_pending += piece;
        if (m_mode == Mode::undecided) {
            const QString lead = trimmedStart(m_pending);
            if (lead.startsWith(openTag)) {
                m_mode = Mode::thinking;
            } else if (openTag.startsWith(lead)) {
                // Blank text lands here too, since an empty lead is a prefix of the tag: leading
                // spaces wait until something follows them.
                return {};
            } else {
                m_mode = Mode::passThrough;
                // Hands back everything held, including the leading white space that was skipped
                // only for the comparison.
                return std::exchange(m_pending, QString());
            }
        }
        const qsizetype close = m_pending.indexOf(closeTag);
        if (close < 0) {
            return {};
        }
        const QString after = m_pending.mid(close + closeTag.size());
        m_pending.clear();
        m_mode = Mode::passThrough;
        // Blank text right after the block is dropped; otherwise the remainder keeps its leading
        // line breaks.
        return after.trimmed().isEmpty() ? QString() : after;
    }

    /// What is still held when the reply ends: a reply that was only the start of a tag, or a
    /// reasoning block that never closed.
    QString rest() { return std::exchange(m_pending, QString()); }

private:
    enum class Mode
    {
        undecided,
        thinking,
        passThrough,
    };
    static QString trimmedStart(const QString& text)
    {
        qsizetype i = 0;
        while (i < text.size() && text.at(i).isSpace()) {
            ++i;
        }
        return text.mid(i);
    }
    const QString openTag = QStringLiteral("<think>");
    const QString closeTag = QStringLiteral("</think>");
    Mode m_mode = Mode::undecided;
    QString m_pending;
};

} // namespace

RuntimeChatEngine::RuntimeChatEngine(std::shared_ptr<RuntimeEngineBridge> bridge, QString modelId, Hooks hooks)
    : m_bridge(std::move(bridge))
    , m_modelId(std::move(modelId))
    , m_hooks(hooks)
{ }

std::shared_ptr<RuntimeChatEngine> RuntimeChatEngine::create(RuntimeInterop& runtime, const OfflineCompatMatrix& matrix,
    const QString& modelId, const QString& modelPath, qint64 contextWindow, qint64 maxTokens, Hooks hooks)
{
    // Judged before the bridge is made, so a blocked model never reaches the plug-in. A verdict
    // without a note sends an empty message, for which emit puts the phase name.
    const OfflineCompatVerdict verdict = matrix.evaluate(modelId);
    if (verdict.level == OfflineCompatVerdict::Level::block) {
        if (hooks.telemetry) {
            hooks.telemetry->emit(Phase::compatBlocked, modelId, verdict.note.value_or(QString()));
        }
        print(QStringLiteral("Offline compat matrix blocked ") + modelId + QStringLiteral(": ")
            + verdict.note.value_or(QStringLiteral("unspecified")));
        return nullptr;
    }
    std::shared_ptr<RuntimeEngineBridge> bridge = runtime.createEngine(modelId, modelPath, contextWindow, maxTokens);
    if (!bridge) {
        print("Failed to create on-device engine");
        return nullptr;
    }
    return std::make_shared<RuntimeChatEngine>(std::move(bridge), modelId, hooks);
}

QCoro::Task<Result<void>> RuntimeChatEngine::loadModel()
{
    if (!m_bridge->hasLoad()) {
        co_return engineError(2002, "MLX bridge does not implement loadModelWithCompletion:");
    }
    auto loading = m_bridge->load();
    co_return co_await std::move(loading);
}

void RuntimeChatEngine::unloadModel()
{
    m_bridge->unload();
}

void RuntimeChatEngine::clearHistory()
{
    m_bridge->clearHistory();
}

// Not a coroutine itself: the static one it calls keeps `self` in its frame, so the engine
// survives until the reply is in, even if the caller lets go of it.
QCoro::Task<Result<QString>> RuntimeChatEngine::generateResponse(QString prompt, double temperature, bool useHistory)
{
    return promptReply(shared_from_this(), std::move(prompt), temperature, useHistory);
}

QCoro::Task<Result<QString>> RuntimeChatEngine::promptReply(
    std::shared_ptr<RuntimeChatEngine> self, QString prompt, double temperature, bool useHistory)
{
    // Checked before the tracker is told of a start, so returning here leaves no generation
    // counted without an end.
    if (!self->m_bridge->hasPrompt()) {
        co_return engineError(2003,
            "MLX bridge does not implement generateResponseForPrompt:temperature:useHistory:"
            "completion:");
    }
    // In flight like every other generation: the canary and the one-shot sends use this path.
    if (GenerationTracker* tracker = self->hooks().tracker) {
        tracker->noteGenerateStart(self->m_modelId);
        tracker->touch(self->m_modelId);
    }
    auto generating = self->m_bridge->generatePrompt(std::move(prompt), temperature, useHistory);
    const RuntimeReply reply = co_await std::move(generating);
    // Asked again: the state manager may have gone while the model answered.
    if (GenerationTracker* tracker = self->hooks().tracker) {
        tracker->noteGenerateEnd(self->m_modelId);
        tracker->touch(self->m_modelId);
    }
    // An error wins over text, and a reply with neither becomes noResponse, so a caller never
    // mistakes silence for an empty answer.
    if (reply.error) {
        co_return *reply.error;
    }
    if (!reply.text) {
        co_return runtimeError(RuntimeError::noResponse);
    }
    co_return stripThinkingTags(*reply.text);
}

TextStream RuntimeChatEngine::generateStreamingResponse(QString prompt, double temperature, bool useHistory)
{
    return piecesOf(shared_from_this(), std::move(prompt), temperature, useHistory, false);
}

// With countsItself the caller has already run beginGuarded, and this ends it once the reply is
// in, whether it succeeded or not. promptReply counts the generation as well, so the tracker then
// sees two starts and two ends, nested.
TextStream RuntimeChatEngine::piecesOf(
    std::shared_ptr<RuntimeChatEngine> self, QString prompt, double temperature, bool useHistory, bool countsItself)
{
    auto generating = promptReply(self, std::move(prompt), temperature, useHistory);
    Result<QString> reply = co_await std::move(generating);
    if (countsItself) {
        self->endGuarded();
    }
    if (!reply) {
        // A stream has no result value to carry the error, so the reader meets it as an exception
        // while reading.
        throw AppException(reply.error());
    }
    // A reply of 45 characters goes out as 20, 20 and 5, with a short pause after each; an empty
    // reply yields nothing.
    for (qsizetype at = 0; at < reply->size(); at += 20) {
        co_yield reply->mid(at, 20);
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(10));
        co_await std::move(pause);
    }
}

// The hooks point to objects this engine does not own. When an owner was named and has expired,
// empty hooks are returned and callers skip their bookkeeping; with no owner named, the hooks are
// used as given.
RuntimeChatEngine::Hooks RuntimeChatEngine::hooks() const
{
    return m_hooks.owner && m_hooks.owner->expired() ? Hooks {} : m_hooks;
}

// Each call needs one matching endGuarded: until then the crash marker names this model as
// generating and the tracker counts it as busy.
void RuntimeChatEngine::beginGuarded()
{
    const Hooks live = hooks();
    if (live.crashGuard) {
        live.crashGuard->write(m_modelId, OfflineCrashGuard::Phase::generate);
    }
    if (live.telemetry) {
        live.telemetry->emit(Phase::generateStart, m_modelId);
    }
    if (live.tracker) {
        live.tracker->noteGenerateStart(m_modelId);
        live.tracker->touch(m_modelId);
    }
}

// Asks for the hooks afresh, as their owner may have gone since beginGuarded.
void RuntimeChatEngine::endGuarded()
{
    const Hooks live = hooks();
    if (live.crashGuard) {
        live.crashGuard->clear();
    }
    if (live.tracker) {
        live.tracker->noteGenerateEnd(m_modelId);
        live.tracker->touch(m_modelId);
    }
}

QCoro::Task<Result<QString>> RuntimeChatEngine::generateResponseForMessages(
    std::vector<wire::Message> messages, double temperature)
{
    return guardedMessages(shared_from_this(), std::move(messages), temperature);
}

QCoro::Task<Result<QString>> RuntimeChatEngine::guardedMessages(
    std::shared_ptr<RuntimeChatEngine> self, std::vector<wire::Message> messages, double temperature)
{
    self->beginGuarded();
    RuntimeReply reply;
    if (self->m_bridge->hasMessages()) {
        auto generating = self->m_bridge->generateMessages(std::move(messages), temperature);
        reply = co_await std::move(generating);
    } else {
        // Filled in as a reply instead of returning early, so a missing entry point still passes
        // through the telemetry and endGuarded below.
        reply.error = engineError(2004,
            "MLX bridge does not implement generateResponseForMessages:temperature:"
            "completion:");
    }
    Result<QString> outcome = reply.error ? Result<QString>(*reply.error)
        : reply.text                      ? Result<QString>(stripThinkingTags(*reply.text))
                                          : Result<QString>(runtimeError(RuntimeError::noResponse));
    // Success sends only the length of the answer, measured after the reasoning was removed.
    if (OfflineTelemetry* telemetry = self->hooks().telemetry) {
        if (outcome) {
            telemetry->emit(
                Phase::generateComplete, self->m_modelId, QString(), { { QStringLiteral("length"), outcome->size() } });
        } else {
            telemetry->emit(Phase::generateFailed, self->m_modelId, outcome.error().message());
        }
    }
    self->endGuarded();
    co_return outcome;
}

TextStream RuntimeChatEngine::generateStreamingResponseForMessages(
    std::vector<wire::Message> messages, double temperature)
{
    // Done before the choice of path, so both are guarded: piecesOf ends it on one, the stream
    // handler on the other.
    beginGuarded();
    std::shared_ptr<RuntimeChatEngine> self = shared_from_this();
    if (!m_bridge->hasStreaming()) {
        // The messages already carry the conversation, so the bridge is told not to use its own
        // history.
        return piecesOf(self, formatMessagesForModel(messages), temperature, false, true);
    }
    TextStreamPair pair = openTextStream();
    struct HandlerState
    {
        std::mutex mutex;
        ThinkingFilter filter;
    };
    // Shared with the handler, which outlives this call. The mutex makes its calls take turns, as
    // the filter's held text depends on the order of the pieces.
    auto state = std::make_shared<HandlerState>();
    TextStreamWriter writer = pair.writer;
    m_bridge->streamMessages(std::move(messages), temperature,
        [self, state, writer](std::optional<QString> chunk, bool finished, std::optional<AppError> error) {
            std::lock_guard lock(state->mutex);
            // The bookkeeping ends before the reader hears of the end, which may be at once.
            if (error) {
                self->endGuarded();
                writer.fail(*error);
                return;
            }
            // A reader that stopped listening (the user pressed Stop) ends the generation, so the
            // model is free for the next request instead of writing a reply nobody reads.
            if (!finished && writer.isAbandoned()) {
                self->m_bridge->stop();
            }
            // A piece that comes with the final call is part of the answer too.
            if (chunk && !chunk->isEmpty()) {
                if (QString deliver = state->filter.take(*chunk); !deliver.isEmpty()) {
                    writer.send(deliver);
                }
            }
            if (finished) {
                // Releases what the filter still holds: a reply that was just "<th" would
                // otherwise be lost. A block that never closed is delivered as it stands, unlike
                // in stripThinkingTags.
                if (QString rest = state->filter.rest(); !rest.isEmpty()) {
                    writer.send(rest);
                }
                self->endGuarded();
                writer.finish();
            }
        });
    return std::move(pair.stream);
}

// For replies that are complete. "<think>a</think> Hi" has the closing tag at 8, so the answer
// starts at 16 and is trimmed to "Hi". When nothing follows the closing tag, the whole text is
// returned with its tags, so the reader is not left with a blank reply. A block that opens but
// never closes is cut off, which may leave an empty text.
QString RuntimeChatEngine::stripThinkingTags(const QString& text)
{
    const qsizetype close = text.indexOf(u"</think>");
    if (close >= 0) {
        const QString after = text.mid(close + 8).trimmed();
        return after.isEmpty() ? text : after;
    }
    const qsizetype open = text.indexOf(u"<think>");
    if (open >= 0) {
        return text.left(open).trimmed();
    }
    return text;
}

QString RuntimeChatEngine::formatMessagesForModel(const std::vector<wire::Message>& messages) const
{
    const QString id = m_modelId.toLower();
    // The id was lowered first, so these matches ignore case. This form ends with an open
    // assistant header, which leaves the model to write the next turn.
    if (id.contains(u"llama3") || id.contains(u"chatqa")) {
        QString prompt = QStringLiteral("<|begin_of_text|>");
        for (const wire::Message& message : messages) {
            prompt += QStringLiteral("<|start_header_id|>") + message.role + QStringLiteral("<|end_header_id|>\n")
                + message.flattenedText() + QStringLiteral("<|eot_id|>\n");
        }
        return prompt + QStringLiteral("<|start_header_id|>assistant<|end_header_id|>\n");
    }
    QStringList lines;
    for (const wire::Message& message : messages) {
        // Roles other than these three keep their own name as the label. A system message "Be
        // brief" and a user message "Hi" become "System: Be brief" and "User: Hi" on two lines; an
        // empty list gives an empty prompt.
        QString label = message.role == u"system" ? QStringLiteral("System")
            : message.role == u"user"             ? QStringLiteral("User")
            : message.role == u"assistant"        ? QStringLiteral("Assistant")
                                                  : message.role;
        lines << label + QStringLiteral(": ") + message.flattenedText();
    }
    return lines.join(u'\n');
}

} // namespace corvane
