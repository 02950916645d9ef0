/*
 * Carries out what the overlay asks for, by way of the palette, a new stored chat or the writing
 * engine. Palette requests open the palette first and then drive its model, which exists only once
 * the palette could be built. A chat is saved before a signal announces it, and a failed save is
 * announced by a different signal. Writing requests either run detached or return the engine's
 * text to the caller.
 */
#include "ui/shell/OverlayWiring.h"

#include "ai/engine/AIEngine.h"
#include "ai/engine/AIEntries.h"
#include "ai/factory/FeatureModelStorage.h"
#include "chat/ChatThreadStore.h"
#include "chat/ChatThreads.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "host/OverlayHost.h"
#include "palette/SuperCommandVM.h"
#include "process/DynamicMenus.h"
#include "text/Edition.h"
#include "ui/shell/PaletteOpening.h"

namespace corvane::ui {

ShellOverlayRoutes::ShellOverlayRoutes(OverlayHost& delegate, PaletteOpening& palette, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_palette(palette)
{ }

void ShellOverlayRoutes::runPaletteCommand(const overlay::OverlayPaletteCommand& command)
{
    // Opening comes first because it is what builds the model. While the main store is not loaded
    // no model is made, and the command is dropped.
    m_palette.open(command.content.value_or(QString()));
    palette::SuperCommandVM* model = m_palette.model();
    if (!model) {
        return;
    }
    palette::SuperCommandItem item;
    item.name = command.name;
    item.imageName = command.symbol;
    item.brainName = QString();
    item.outPuttype = command.showPreview ? palette::OutputType::showPreview : palette::OutputType::showView;
    item.superCommandCategory = palette::SuperCommandCategory::smartSuggestion;
    item.content = command.content;
    // Run as if the user had chosen it: the answer shows in the palette that just opened.
    model->onEnter(QString(), QStringLiteral("default"), item);
}

void ShellOverlayRoutes::openPalette(const QString& text, const QString& filter)
{
    m_palette.open(text, filter);
}

void ShellOverlayRoutes::openPaletteAndEnter(const QString& text, const QString& hint)
{
    m_palette.open(text);
    palette::SuperCommandVM* model = m_palette.model();
    if (!model) {
        return;
    }
    // The hint is the typed request: the highlighted first row must not run in its place.
    model->selectedId.set(std::nullopt);
    // The typed text is the request and no entry is passed, the reverse of runPaletteCommand(),
    // which passes an entry and empty text.
    model->onEnter(hint, QStringLiteral("default"), std::nullopt);
}

void ShellOverlayRoutes::openChat(const QString& title, const QString& content)
{
    // Read once and used for both the stored thread and the opening, so the two name the same
    // model.
    const ModelPreference model = featureModels().getDefaultChatModel();
    chat::ChatThreadStore& threads = m_delegate.chatThreads().store();
    BrainMessages thread;
    thread.id = QUuid::createUuid();
    thread.title = title;
    thread.descriptiontext = QString();
    thread.dateUpdated = QDateTime::currentDateTimeUtc();
    thread.selectedBrain = chat::defaultBrainName;
    thread.systemMsg = m_delegate.defaults()->stringValue(QStringLiteral("systemMessageDefault"));
    thread.modelPreference = model;
    threads.insertThread(thread);
    // Stored before the window opens it: the thread is there with its settings, or nothing opens.
    if (Result<bool> saved = threads.saveIfNeeded(); !saved) {
        print(QStringLiteral("The overlay's chat could not be stored: ") + saved.error().message());
        // A call ends in one of the two signals: after a failed save chatRequested is not sent, so
        // no window opens on a thread that was not stored.
        Q_EMIT chatFailed(QStringLiteral("The chat could not be opened: ") + saved.error().message());
        return;
    }
    ChatOpening opening;
    // The question travels only in the opening; the thread stored above holds settings and a
    // title, not the text.
    opening.question = content;
    opening.model = model.model;
    opening.provider = model.provider;
    opening.brainName = chat::defaultBrainName;
    opening.threadId = thread.id;
    opening.threadTitle = title;
    Q_EMIT chatRequested(opening);
}

void ShellOverlayRoutes::runWritingCommand(const WritingAction& action, const QString& text)
{
    const std::shared_ptr<AIEntries> entries = m_delegate.aiEntries();
    // Started without waiting: nothing comes back to the caller, who uses writeOnly() when the
    // text itself is wanted.
    detach(entries->engine().getCompletion(QString(), text, action, featureModels().getDefaultContentModel()),
        QStringLiteral("Overlay writing command"));
}

FeatureModelStorage ShellOverlayRoutes::featureModels() const
{
    // Built for each call over the program's stores, so this object keeps no model choice of its
    // own.
    return FeatureModelStorage(*m_delegate.synced(), m_delegate.defaults().get(), isTovalo());
}

QCoro::Task<Result<QString>> ShellOverlayRoutes::writeOnly(WritingAction action, QString text)
{
    // Kept in the coroutine's frame so the engine outlives the wait for its answer.
    const std::shared_ptr<AIEntries> entries = m_delegate.aiEntries();
    // The parts are joined with nothing between them: prompt "Fix: ", text "teh cat" and out " Be
    // brief." give "Fix: teh cat Be brief.", so any spacing must be in the action's own strings.
    auto asking = entries->engine().getCompletionDataAsync(featureModels().getDefaultContentModel(),
        action.prompt + text + action.out, action.temperature, action.title, action.maxTokens, action.title);
    co_return co_await std::move(asking);
}

QString ShellOverlayRoutes::firstToneExamples()
{
    // Without menus, or with an empty tone list, the result is an empty string; the check also
    // protects first(), which requires a non-empty list.
    DynamicMenus* menus = m_delegate.dynamicMenus();
    if (!menus || menus->rewriteTones().isEmpty()) {
        return QString();
    }
    return DynamicMenus::toneRewriteAction(menus->rewriteTones().first()).prompt;
}

} // namespace corvane::ui

#include "moc_OverlayWiring.cpp"
