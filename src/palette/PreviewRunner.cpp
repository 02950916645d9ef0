/*
 * Runs one palette answer at a time and reports it through signals. start cancels the run before
 * it, puts a new Active in m_active and launches the coroutine drive, which picks the model,
 * builds the question (with a brain's context if asked), creates the provider and gathers the
 * streamed text. A timer bundles chunks into progressed signals, and ended closes the run with the
 * restored text and any error. Being current means being the Active that m_active points to; drive
 * checks this after its waits, and a cancelled run ends without a signal.
 */
#include "palette/PreviewRunner.h"

#include "ai/engine/BrainContext.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/TextStream.h"
#include "redaction/BrainDirectory.h"
#include "redaction/ProgramText.h"
#include "store/BrainRecords.h"

namespace corvane::palette {

namespace {
// Also compared by value in drive, to tell the program's own system message from the user's.
const QString defaultSystemPrompt = QStringLiteral("You are a helpful assistant.");
}

// The line break appears only between two non-empty parts, so an empty hint or selection leaves no
// blank line.
QString onTwoLines(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty()) {
        return first + second;
    }
    return first + u'\n' + second;
}

QString plainQuestion(const QString& hint, const QString& selectedText)
{
    return hint + QStringLiteral(":\n") + selectedText;
}

// Only the tags are marked as the program's; the passages between them stay unmarked.
QString paletteBrainContext(const QString& context)
{
    return programText::ours(QStringLiteral("<Context>")) + context + programText::ours(QStringLiteral("</Context>"));
}

// The selection comes before the hint here. With "Hi" and "Reply" the context is followed by a
// blank line, "Now, Hi", then "Reply" on its own line.
QString brainQuestion(const QString& context, const QString& selectedText, const QString& hint)
{
    // The joint is the program's: unmarked, "Now, " would be read as the first word of a name the
    // selection opens with, which the palette's other requests send alone.
    return context + programText::ours(QStringLiteral("\n\nNow, ")) + onTwoLines(selectedText, hint) + u'\n';
}

// Shared by the runner and its coroutine, so it outlives m_active being reset while drive is still
// waiting.
struct PreviewRunner::Active
{
    PaletteRun run;
    QString text;
    bool dirty = false;
    // Null until the provider is made; a run that fails earlier ends with its text as it stands.
    std::shared_ptr<BaseAIProvider> provider;
};

PreviewRunner::PreviewRunner(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    m_coalesce.setSingleShot(true);
    m_coalesce.setInterval(m_services.coalesce);
    connect(&m_coalesce, &QTimer::timeout, this, &PreviewRunner::flush);
}

PreviewRunner::~PreviewRunner()
{
    cancel();
}

void PreviewRunner::start(PaletteRun run)
{
    cancel();
    auto active = std::make_shared<Active>();
    active->run = std::move(run);
    // Set before drive is launched, because drive compares m_active with its own Active to see
    // whether it is current.
    m_active = active;
    detach(drive(this, active), QStringLiteral("palette answer"));
}

// Does nothing without a run. Stopping the timer keeps bundled text of the old run from going out,
// and the reset makes drive leave quietly.
void PreviewRunner::cancel()
{
    m_coalesce.stop();
    if (m_active) {
        m_active->run.cancel.cancel();
        m_active.reset();
    }
}

std::optional<quint64> PreviewRunner::currentRun() const
{
    return m_active ? std::optional<quint64>(m_active->run.id) : std::nullopt;
}

void PreviewRunner::flush()
{
    if (m_active && m_active->dirty) {
        // Cleared before emitting, since a slot may cancel the run and leave m_active null. The
        // signal carries the whole text so far, not just the new part.
        m_active->dirty = false;
        Q_EMIT progressed(m_active->run.id, m_active->text);
    }
}

QCoro::Task<void> PreviewRunner::drive(QPointer<PreviewRunner> self, std::shared_ptr<Active> active)
{
    const PaletteRun& run = active->run;
    // Copied before the first wait, so the coroutine needn't reach through a runner that may be
    // gone by then.
    const Services services = self->m_services;
    // Tests self first, as the runner can be destroyed during a wait. Needed after a co_await
    // before self is touched again.
    auto current = [&self, &active] {
        return self && self->m_active == active && !active->run.cancel.isCancelled();
    };
    QString error;
    try {
        std::optional<ModelPreference> model;
        if (services.synced) {
            model = FeatureModelStorage(*services.synced, services.defaults, false)
                        .getSelection(QStringLiteral("accuracySuperCommand"));
        }
        if (!model || model->model.isEmpty() || !services.providers) {
            throw AppException(AppError(QStringLiteral("palette"), 1, noModelMessage));
        }
        // One conversation for the whole run: the brain search's helper requests and the answer
        // number each person alike, so the answer's placeholders are those its question was given.
        const QString conversation = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QString question = plainQuestion(run.hint, run.selectedText);
        QString systemPrompt = services.defaults
            ? services.defaults->stringValue(QStringLiteral("systemMessageDefault"), defaultSystemPrompt)
            : defaultSystemPrompt;
        if (run.usesBrain()) {
            if (!services.brainContext) {
                throw AppException(
                    AppError(QStringLiteral("palette"), 2, QStringLiteral("Brains cannot be asked here.")));
            }
            BrainContextRequest request;
            request.brainName = run.brainName;
            // Here the hint goes first, the reverse of brainQuestion.
            request.textSelected = onTwoLines(run.hint, run.selectedText);
            request.brainItem = run.brain;
            // The model that answers sizes the passages and runs the search's helpers.
            request.modelPref = *model;
            request.redactionContextId = conversation;
            auto asking = services.brainContext->getBrainContext(request);
            const Result<QString> found = co_await std::move(asking);
            if (!current()) {
                co_return;
            }
            if (!found) {
                throw AppException(found.error());
            }
            const QString context = paletteBrainContext(*found);
            question = brainQuestion(context, run.selectedText, run.hint);
            // Kept for the chat the run may be followed in, which marks its own words.
            self->m_brainQuestion = programText::unmarked(question);
            self->m_brainBlock = programText::unmarked(context);
            // A brain without instructions gets the built-in prompt; the user's default system
            // message is not used in brain runs.
            systemPrompt = run.brain && run.brain->systemHeadline && !run.brain->systemHeadline->isEmpty()
                ? *run.brain->systemHeadline
                : defaultSystemPrompt;
        }
        auto making = services.providers->createAIProvider(*model, systemPrompt, 0.5);
        Result<std::shared_ptr<BaseAIProvider>> made = co_await std::move(making);
        if (!current()) {
            co_return;
        }
        if (!made) {
            throw AppException(made.error());
        }
        active->provider = *made;
        // The brain's id: a brain named "default" is redacted under its own policy, and its placeholders
        // are those of its chat.
        active->provider->setRedactionBrainId(redactionScopeOf(run.brainName, run.brainId));
        active->provider->setRedactionContextId(conversation);
        // The user's default system message and a brain's own instructions are the user's words.
        active->provider->setSystemMessageIsUsers(
            systemPrompt != defaultSystemPrompt && systemPrompt != genericSystemMessage());
        // A weak pointer, so the cancel callback doesn't keep the provider alive after the run.
        std::weak_ptr<BaseAIProvider> weak = active->provider;
        run.cancel.onCancel(self, [weak] {
            if (std::shared_ptr<BaseAIProvider> provider = weak.lock()) {
                provider->stopStream();
            }
        });
        auto sending = active->provider->sendMessageStream(question);
        TextStream source = co_await std::move(sending);
        if (!current()) {
            co_return;
        }
        TextStream stream = untilCancelled(std::move(source), run.cancel);
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            if (!current()) {
                co_return;
            }
            active->text += *it;
            active->dirty = true;
            // A running timer isn't restarted, so a steady stream can't put off the signal. With a
            // 50 ms interval, chunks at 0, 20 and 40 ms go out together at 50.
            if (!self->m_coalesce.isActive()) {
                self->m_coalesce.start();
            }
            co_await ++it;
        }
    } catch (const AppException& e) {
        // Text received before the failure is kept and sent along with the error.
        error = e.error().message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    // Covers exceptions too: an error raised after cancelling is not reported.
    if (!current()) {
        co_return;
    }
    // Stops a late progressed from following ended, which carries the full text anyway.
    self->m_coalesce.stop();
    // Placeholders are put back on every end, so nothing the user copies or inserts holds them.
    const QString restored = active->provider
        ? active->provider->deAnonymizeIfNeeded(active->text, QStringLiteral("palette"))
        : active->text;
    // Logs the length and the outcome, not the answer itself.
    print(QStringLiteral("Palette answer ended"), restored.size(), error.isEmpty());
    // Reset before the signal, so a slot sees no current run and may start the next one. run stays
    // valid because the coroutine still holds active.
    self->m_active.reset();
    Q_EMIT self->ended(run.id, restored, error);
}

} // namespace corvane::palette

#include "moc_PreviewRunner.cpp"
