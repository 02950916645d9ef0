/*
 * Turns the state of an on-device model into what the user sees: a download offer, a progress
 * notice, an error after a failed load, or nothing. Both checks look the model up, read its state
 * and switch on it; they part ways at `downloaded`, where the indexing check loads the model and
 * the chat check returns. Each dialog goes through the `alerts` service, and a coroutine that
 * finds none ends quietly. The checks and the two notice coroutines read `m_services`, so this
 * object must outlive them, while the download prompt works on its own copy.
 */
#include "chat/ChatOfflineReadiness.h"

#include "foundation/DebugLog.h"
#include "platform/AlertService.h"

namespace corvane::chat {

namespace chat_offline_detail {

const QChar quoteMark = u'"';

// The word used inside the dialog sentences, hence lower case. Users read "indexing" there,
// although dialog titles and log lines say "embedding".
QString kindOf(OfflineModelType type)
{
    return type == OfflineModelType::chat ? QStringLiteral("chat") : QStringLiteral("indexing");
}

QString capitalKind(OfflineModelType type)
{
    return type == OfflineModelType::chat ? QStringLiteral("Chat") : QStringLiteral("Embedding");
}

// Builds the questions that inform or offer something. Failures are built directly with the
// critical style instead.
AlertQuestion notice(QString title, QString message, QStringList buttons)
{
    return AlertQuestion { std::move(title), std::move(message), std::move(buttons), AlertStyle::Informational };
}

// Shown both when loading an already downloaded model fails and when a model fetched after the
// prompt does not start.
const QString embeddingLoadFailure
    = QStringLiteral("Failed to load the embedding model. Please try again or check Preferences → Offline tab.");

} // namespace chat_offline_detail

using namespace chat_offline_detail;

// This label must stay first in the prompt's button list, because `showDownloadPrompt` recognises
// acceptance by index 0 and not by text.
const QString ChatOfflineReadiness::downloadButton = QStringLiteral("Download & Start");

ChatOfflineReadiness::ChatOfflineReadiness(OfflineModelReadinessServices services)
    : m_services(std::move(services))
{ }

// `inProgressText` puts these labels, lower-cased, in the middle of a sentence, so a new wording
// has to read well there too.
QString ChatOfflineReadiness::stateLabel(OfflineModelState state)
{
    switch (state) {
    case OfflineModelState::notDownloaded:
        return QStringLiteral("Not Downloaded");
    case OfflineModelState::downloading:
        return QStringLiteral("Downloading...");
    case OfflineModelState::downloaded:
        return QStringLiteral("Downloaded");
    case OfflineModelState::compiling:
        return QStringLiteral("Compiling...");
    case OfflineModelState::loading:
        return QStringLiteral("Loading...");
    case OfflineModelState::loaded:
        return QStringLiteral("Loaded");
    // Leaves the switch for the final return, which also gives "Error" for a value outside the
    // enum. With no default case, a compiler can still warn about an unhandled new state.
    case OfflineModelState::error:
        break;
    }
    return QStringLiteral("Error");
}

QString ChatOfflineReadiness::downloadPromptText(const OfflineModel& model, OfflineModelType type)
{
    return QStringLiteral("The ") + kindOf(type) + QStringLiteral(" model ") + quoteMark + model.name + quoteMark
        + QStringLiteral(" needs to be downloaded and started.\n\nThis model is approximately ")
        + OfflineModelReadiness::sizeText(model.fileSizeBytes)
        + QStringLiteral(" and will be downloaded to your local machine.\n\nYou can monitor the progress in "
                         "Preferences → Offline tab.");
}

QString ChatOfflineReadiness::downloadStartedText(const QString& name, OfflineModelType type)
{
    return QStringLiteral("The ") + kindOf(type) + QStringLiteral(" model ") + quoteMark + name + quoteMark
        + QStringLiteral(" is now downloading.\n\nYou can check the progress in Preferences → Offline tab.\n\nThe "
                         "model will be automatically loaded once the download completes.");
}

// Only the states between `notDownloaded` and `loaded` that mean work is under way reach this from
// the checks. For a chat model that is compiling, the text says it "is currently compiling" and
// asks the user to wait before "starting a chat."
QString ChatOfflineReadiness::inProgressText(const QString& name, OfflineModelType type, OfflineModelState state)
{
    const QString waitFor = type == OfflineModelType::chat ? QStringLiteral("starting a chat.")
                                                           : QStringLiteral("using this brain for search.");
    return QStringLiteral("The ") + kindOf(type) + QStringLiteral(" model ") + quoteMark + name + quoteMark
        + QStringLiteral(" is currently ") + stateLabel(state).toLower()
        + QStringLiteral(".\n\nYou can check the progress in Preferences → Offline tab.\n\nPlease wait for the "
                         "process to complete before ")
        + waitFor;
}

QString ChatOfflineReadiness::embeddingErrorText(const QString& name, const QString& error)
{
    return QStringLiteral("Failed to load the indexing model ") + quoteMark + name + quoteMark + QStringLiteral(".\n\n")
        + error;
}

// The first model whose id or name equals `modelName` wins. The result is a copy, so it stays
// valid after the local list is gone. Without a `getAllModels` service the list is empty, which
// ends like an unknown name: one log line and no value, and the checks then return without a
// dialog.
std::optional<OfflineModel> ChatOfflineReadiness::find(const QString& modelName, OfflineModelType type) const
{
    const std::vector<OfflineModel> models
        = m_services.getAllModels ? m_services.getAllModels(type) : std::vector<OfflineModel>();
    for (const OfflineModel& model : models) {
        if (model.id == modelName || model.name == modelName) {
            return model;
        }
    }
    print(capitalKind(type) + QStringLiteral(" model ") + modelName
        + QStringLiteral(" not found in offline model configuration"));
    return std::nullopt;
}

// The name is taken by value because the coroutine can suspend while a dialog is open, and a
// reference to the caller's string could dangle by then.
QCoro::Task<void> ChatOfflineReadiness::checkOfflineChatModelReadiness(QString modelName, PreparationWatch watch)
{
    const std::optional<OfflineModel> found = find(modelName, OfflineModelType::chat);
    if (!found) {
        co_return;
    }
    // Without a `getState` service the model counts as not downloaded, so the user is offered the
    // download.
    const OfflineModelState state
        = m_services.getState ? m_services.getState(found->id) : OfflineModelState::notDownloaded;
    switch (state) {
    case OfflineModelState::notDownloaded:
    case OfflineModelState::error: {
        auto asking = showDownloadPrompt(m_services, *found, OfflineModelType::chat, std::move(watch));
        co_await std::move(asking);
        co_return;
    }
    case OfflineModelState::downloaded:
        co_return;
    case OfflineModelState::loaded:
        print(QStringLiteral("Chat model ") + modelName + QStringLiteral(" is already loaded and ready for ViewModel"));
        co_return;
    case OfflineModelState::downloading:
    case OfflineModelState::compiling:
    case OfflineModelState::loading: {
        print(QStringLiteral("Chat model ") + modelName + QStringLiteral(" is in progress: ") + stateLabel(state));
        // The dialog names the model as the configuration does, while the log keeps the name the
        // caller passed, which may be an id.
        auto telling = showInProgress(found->name, OfflineModelType::chat, state);
        co_await std::move(telling);
        co_return;
    }
    }
}

QCoro::Task<void> ChatOfflineReadiness::checkOfflineEmbeddingModelReadiness(QString modelName, PreparationWatch watch)
{
    const std::optional<OfflineModel> found = find(modelName, OfflineModelType::embedding);
    if (!found) {
        co_return;
    }
    const OfflineModelState state
        = m_services.getState ? m_services.getState(found->id) : OfflineModelState::notDownloaded;
    switch (state) {
    case OfflineModelState::notDownloaded:
    case OfflineModelState::error: {
        auto asking = showDownloadPrompt(m_services, *found, OfflineModelType::embedding, std::move(watch));
        co_await std::move(asking);
        co_return;
    }
    case OfflineModelState::downloaded: {
        print(QStringLiteral("Loading embedding model ") + modelName + QStringLiteral(" in background..."));
        // Starts as false so that a missing `loadModel` service takes the same failure path as a
        // load that reports false: a log line, then the error dialog.
        bool loaded = false;
        if (m_services.loadModel) {
            auto loading = m_services.loadModel(*found);
            loaded = co_await std::move(loading);
        }
        if (loaded) {
            print(QStringLiteral("Embedding model ") + modelName + QStringLiteral(" loaded successfully"));
            co_return;
        }
        print(QStringLiteral("Failed to load embedding model ") + modelName);
        auto telling = showOfflineEmbeddingModelError(found->name, embeddingLoadFailure);
        co_await std::move(telling);
        co_return;
    }
    case OfflineModelState::loaded:
        print(QStringLiteral("Embedding model ") + modelName
            + QStringLiteral(" is already loaded and ready for ViewModel"));
        co_return;
    case OfflineModelState::downloading:
    case OfflineModelState::compiling:
    case OfflineModelState::loading: {
        print(QStringLiteral("Embedding model ") + modelName + QStringLiteral(" is in progress: ") + stateLabel(state));
        auto telling = showInProgress(found->name, OfflineModelType::embedding, state);
        co_await std::move(telling);
        co_return;
    }
    }
}

// Asks first, then fetches and starts the model, and speaks again only if it could not be started.
// All parameters are values, so the coroutine frame owns what it needs across each await.
QCoro::Task<void> ChatOfflineReadiness::showDownloadPrompt(
    OfflineModelReadinessServices services, OfflineModel model, OfflineModelType type, PreparationWatch watch)
{
    if (!services.alerts) {
        co_return;
    }
    const QString title = type == OfflineModelType::chat ? QStringLiteral("Offline Model Required")
                                                         : QStringLiteral("Offline Embedding Model Required");
    auto asking = services.alerts->ask(
        notice(title, downloadPromptText(model, type), { downloadButton, QStringLiteral("Cancel") }));
    const AlertAnswer answer = co_await std::move(asking);
    // Index 0 is the download button and "Cancel" is index 1. Any answer other than 0 ends here,
    // before anything is fetched.
    if (answer.index != 0) {
        co_return;
    }
    // `services` and `model` are passed without a move because the failure dialog below still
    // reads them. `watch` is not used again and can be moved.
    auto preparing = OfflineModelReadiness::fetchAndStart(services, model, type, std::move(watch));
    const OfflineModelReadiness::PreparationEnd end = co_await std::move(preparing);
    // Only `notStarted` leads to a dialog. Every other end of the preparation returns silently
    // here.
    if (end != OfflineModelReadiness::PreparationEnd::notStarted || !services.alerts) {
        co_return;
    }
    const AlertQuestion failed = type == OfflineModelType::chat
        ? AlertQuestion { QStringLiteral("Model Loading Failed"),
              OfflineModelReadiness::loadFailedText(model.name, type), { QStringLiteral("OK") }, AlertStyle::Critical }
        : AlertQuestion { QStringLiteral("Embedding Model Loading Failed"),
              embeddingErrorText(model.name, embeddingLoadFailure), { QStringLiteral("OK") }, AlertStyle::Critical };
    auto telling = services.alerts->ask(failed);
    co_await std::move(telling);
}

QCoro::Task<void> ChatOfflineReadiness::showInProgress(QString name, OfflineModelType type, OfflineModelState state)
{
    if (!m_services.alerts) {
        co_return;
    }
    const QString title = type == OfflineModelType::chat ? QStringLiteral("Model In Progress")
                                                         : QStringLiteral("Embedding Model In Progress");
    auto asking = m_services.alerts->ask(notice(title, inProgressText(name, type, state), { QStringLiteral("OK") }));
    co_await std::move(asking);
}

// The caller logs the failure before coming here, so it leaves a trace even when there is no alert
// service to show it.
QCoro::Task<void> ChatOfflineReadiness::showOfflineEmbeddingModelError(QString name, QString error)
{
    if (!m_services.alerts) {
        co_return;
    }
    auto asking = m_services.alerts->ask(AlertQuestion { QStringLiteral("Embedding Model Loading Failed"),
        embeddingErrorText(name, error), { QStringLiteral("OK") }, AlertStyle::Critical });
    co_await std::move(asking);
}

} // namespace corvane::chat
