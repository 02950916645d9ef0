/*
 * Finds out whether an on-device model can be used and leads the user through downloading and
 * starting it. embeddingReadiness only describes the situation, and its result feeds
 * offerEmbeddingAction; checkOfflineModelReadiness looks the model up and acts on its state
 * itself. Both ways to a download first claim the model in ModelPreparations, then run
 * fetchAndStart, whose steps reach the screens that follow the model, and release the claim when
 * the coroutine ends. Wording that differs between brain settings and chat comes from
 * OfflineReadinessTexts. The coroutines that download work on copies of the services, because the
 * object that began them may be gone first.
 */
#include "brain/settings/OfflineModelReadiness.h"

#include "foundation/DebugLog.h"
#include "platform/AlertService.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace offline_readiness_detail {

const QChar quote = u'"';

AlertQuestion informational(QString title, QString message, QStringList buttons)
{
    return AlertQuestion { std::move(title), std::move(message), std::move(buttons), AlertStyle::Informational };
}

QString chatDownloadText(const OfflineModel& model, OfflineModelType type)
{
    return QStringLiteral("The ") + OfflineModelReadiness::kindWord(type) + QStringLiteral(" model ") + quote
        + model.name + quote + QStringLiteral(" needs to be downloaded and started.\n\nThis model is approximately ")
        + OfflineModelReadiness::sizeText(model.fileSizeBytes)
        + QStringLiteral(" and will be downloaded to your local machine.\n\nYou can monitor the progress in "
                         "Preferences → Offline tab.");
}

QString chatInProgressText(const QString& name, OfflineModelType type, OfflineModelState state)
{
    // The chat keeps the label's three dots, so its full stop makes a fourth.
    const QString waitFor = type == OfflineModelType::chat ? QStringLiteral("starting a chat.")
                                                           : QStringLiteral("using this brain for search.");
    return QStringLiteral("The ") + OfflineModelReadiness::kindWord(type) + QStringLiteral(" model ") + quote + name
        + quote + QStringLiteral(" is currently ") + offlineModelState::displayName(state).toLower()
        + QStringLiteral(".\n\nYou can check the progress in Preferences → Offline tab.\n\nPlease wait for the "
                         "process to complete before ")
        + waitFor;
}

QString chatLoadFailedText(const QString& name, OfflineModelType type)
{
    // A chat model fails to start only after "Download & Start"; the embedding sentence is not its.
    if (type == OfflineModelType::chat) {
        return OfflineModelReadiness::loadFailedText(name, type);
    }
    return QStringLiteral("Failed to load the ") + OfflineModelReadiness::kindWord(type) + QStringLiteral(" model ")
        + quote + name + quote
        + QStringLiteral(".\n\nFailed to load the embedding model. Please try again or check Preferences → Offline "
                         "tab.");
}

QString byKind(OfflineModelType type, const char* chat, const char* embedding)
{
    return QString::fromUtf8(type == OfflineModelType::chat ? chat : embedding);
}

} // namespace offline_readiness_detail

using namespace offline_readiness_detail;

// This factory and chat() both fill all six callbacks. The alerts call them without a null check,
// so another set of texts has to fill each one too. The titles here are the same for both kinds of
// model and ignore their argument.
OfflineReadinessTexts OfflineReadinessTexts::brainSettings()
{
    OfflineReadinessTexts texts;
    texts.downloadTitle = [](OfflineModelType) {
        return QStringLiteral("Offline Model Required");
    };
    texts.downloadText = &OfflineModelReadiness::downloadAlertText;
    texts.inProgressTitle = [](OfflineModelType) {
        return QStringLiteral("Model In Progress");
    };
    texts.inProgressText = &OfflineModelReadiness::inProgressText;
    texts.loadFailedTitle = [](OfflineModelType) {
        return QStringLiteral("Model Loading Failed");
    };
    texts.loadFailedText = &OfflineModelReadiness::loadFailedText;
    return texts;
}

OfflineReadinessTexts OfflineReadinessTexts::chat()
{
    OfflineReadinessTexts texts;
    texts.downloadTitle = [](OfflineModelType type) {
        return byKind(type, "Offline Model Required", "Offline Embedding Model Required");
    };
    texts.downloadText = &chatDownloadText;
    texts.inProgressTitle = [](OfflineModelType type) {
        return byKind(type, "Model In Progress", "Embedding Model In Progress");
    };
    texts.inProgressText = &chatInProgressText;
    texts.loadFailedTitle = [](OfflineModelType type) {
        return byKind(type, "Model Loading Failed", "Embedding Model Loading Failed");
    };
    texts.loadFailedText = &chatLoadFailedText;
    // Alerts about progress and failed loading then show the model's own name, even when the check
    // was asked for with an id.
    texts.namesTheEntry = false;
    // Read for chat models alone: the check leaves a chat model that is on disk but not loaded as
    // it is, while an embedding model in that state is still loaded.
    texts.loadsDownloadedChatModel = false;
    return texts;
}

// Stands first among the download alert's buttons, so answer index 0 means this choice. Reordering
// the buttons would turn Cancel into a download.
const QString OfflineModelReadiness::downloadButton = QStringLiteral("Download & Start");

OfflineModelReadiness::OfflineModelReadiness(OfflineModelReadinessServices services, OfflineReadinessTexts texts)
    : m_services(std::move(services))
    , m_texts(std::move(texts))
{
    // Later code uses `preparations` without a null check, so it must exist from here on. Screens
    // see each other's offers only when their services carry the same ModelPreparations; one made
    // here is known just to this object and the copies of its services.
    if (!m_services.preparations) {
        m_services.preparations = std::make_shared<ModelPreparations>();
    }
}

namespace offline_readiness_claims {

/// Holds a model for one offer until the offer, and any preparation it started, has ended.
struct PreparationClaim
{
    // Create this only after claim() has succeeded for the same id. The destructor releases
    // without asking, so a claim object made after a refusal would release the model while another
    // screen holds it.
    PreparationClaim(std::shared_ptr<ModelPreparations> held, QString id)
        : preparations(std::move(held))
        , modelId(std::move(id))
    { }
    // A copy would release the same model a second time, possibly after someone else had claimed
    // it.
    PreparationClaim(const PreparationClaim&) = delete;
    PreparationClaim& operator=(const PreparationClaim&) = delete;
    // Runs on each way out of the coroutine that holds the claim, early returns included, so no
    // branch has to release the model by hand.
    ~PreparationClaim() { preparations->release(modelId); }
    /// The watch that tells every screen following the model.
    PreparationWatch watch() const
    {
        // Captures the shared pointer and the id by value, not `this`, so the watch stays usable
        // even if a download callback keeps it longer than the claim lives.
        return [preparations = preparations, id = modelId](const ModelPreparation& step) {
            preparations->report(id, step);
        };
    }

    // Shared ownership keeps the record alive until the release, even when the screen that
    // supplied it has closed.
    std::shared_ptr<ModelPreparations> preparations;
    QString modelId;
};

} // namespace offline_readiness_claims

using offline_readiness_claims::PreparationClaim;

QString OfflineModelReadiness::kindWord(OfflineModelType type)
{
    return type == OfflineModelType::chat ? QStringLiteral("chat") : QStringLiteral("indexing");
}

QString OfflineModelReadiness::sizeText(qint64 bytes)
{
    // Decimal units, as file managers count them; megabytes are whole, gigabytes keep a decimal.
    constexpr double megabyte = 1000.0 * 1000.0;
    constexpr double gigabyte = megabyte * 1000.0;
    // A negative size counts as 0, which the next branch then shows as "1 MB".
    const double value = double(std::max<qint64>(0, bytes));
    if (value < gigabyte) {
        // The lower bound of 1 keeps small files from reading "0 MB": 300,000 bytes round to 0 and
        // show as "1 MB", while 1,500,000 bytes show as "2 MB".
        return QString::number(std::max(1.0, std::round(value / megabyte)), 'f', 0) + QStringLiteral(" MB");
    }
    // Rounded to tenths before the decimal is chosen, so that the test sees the number that will
    // be printed: 2,340,000,000 bytes give 2.3 and "2.3 GB", while 2,010,000,000 bytes give 2.0
    // and print as "2 GB", not "2.0 GB".
    const double tenths = std::round(value / gigabyte * 10.0) / 10.0;
    return QString::number(tenths, 'f', tenths == std::floor(tenths) ? 0 : 1) + QStringLiteral(" GB");
}

QString OfflineModelReadiness::downloadAlertText(const OfflineModel& model, OfflineModelType type)
{
    return QStringLiteral("The selected ") + kindWord(type) + QStringLiteral(" model ") + quote + model.name + quote
        + QStringLiteral(" needs to be downloaded and started.\n\nThis model is approximately ")
        + sizeText(model.fileSizeBytes)
        + QStringLiteral(" and will be downloaded to your local machine.\n\nYou can monitor the progress in "
                         "Preferences → Offline tab.");
}

QString OfflineModelReadiness::downloadStartedText(const QString& name, OfflineModelType type)
{
    return QStringLiteral("The ") + kindWord(type) + QStringLiteral(" model ") + quote + name + quote
        + QStringLiteral(" is now downloading.\n\nYou can check the progress in Preferences → Offline tab.\n\nThe "
                         "model will be automatically loaded once the download completes.");
}

QString OfflineModelReadiness::noDownloadText(
    const QString& name, OfflineModelType type, const std::optional<QString>& instead)
{
    // `instead` names a model that can be downloaded here. Without one, no on-device model of this
    // kind is left to suggest, so the text points to another provider.
    return QStringLiteral("The ") + kindWord(type) + QStringLiteral(" model ") + quote + name + quote
        + QStringLiteral(" is not on this computer, and it has no download for this computer, so it cannot run "
                         "here.\n\n")
        + (instead ? QStringLiteral("Choose another ") + kindWord(type) + QStringLiteral(" model instead, such as ")
                    + quote + *instead + quote + QStringLiteral(", which this computer can download.")
                   : QStringLiteral("Choose another AI provider instead."));
}

QString OfflineModelReadiness::inProgressText(const QString& name, OfflineModelType type, OfflineModelState state)
{
    QString word = offlineModelState::displayName(state).toLower();
    // The sentence adds its own full stop, so a label ending in dots loses them first:
    // "loading..." becomes "loading" and the text reads "is currently loading."
    while (word.endsWith(u'.')) {
        word.chop(1);
    }
    return QStringLiteral("The ") + kindWord(type) + QStringLiteral(" model ") + quote + name + quote
        + QStringLiteral(" is currently ") + word
        + QStringLiteral(".\n\nYou can check the progress in Preferences → Offline tab.\n\nPlease wait for the "
                         "process to complete before using this brain.");
}

QString OfflineModelReadiness::loadFailedText(const QString& name, OfflineModelType type)
{
    return QStringLiteral("Failed to load the ") + kindWord(type) + QStringLiteral(" model ") + quote + name + quote
        + QStringLiteral(".\n\nPlease check Preferences → Offline tab for more details or try again.");
}

QString OfflineModelReadiness::downloadFailedText(const QString& name, OfflineModelType type, const QString& reason)
{
    return QStringLiteral("The ") + kindWord(type) + QStringLiteral(" model ") + quote + name + quote
        + QStringLiteral(" could not be downloaded, so it was not started.\n\n") + reason;
}

// Shows a notice whose answer does not matter and finishes once it has been answered. The alert
// service is held by QPointer, which turns null when the service is destroyed, so a notice that
// comes due after a long download is then skipped.
QCoro::Task<void> OfflineModelReadiness::tell(QPointer<AlertService> alerts, AlertQuestion question)
{
    if (!alerts) {
        co_return;
    }
    auto asking = alerts->ask(std::move(question));
    co_await std::move(asking);
}

// Brings the model's files here if needed, then loads it, reporting each step to `watch`. The
// result tells the caller what is left to say: after notDownloaded the user has already seen the
// reason, after notStarted nothing has been shown yet and the caller has to tell. It takes its
// arguments by value because they must survive each suspension.
QCoro::Task<OfflineModelReadiness::PreparationEnd> OfflineModelReadiness::fetchAndStart(
    OfflineModelReadinessServices services, OfflineModel model, OfflineModelType type, PreparationWatch watch)
{
    // References are fine here, since both parameters live in the coroutine's frame and this
    // lambda is called only from within it.
    const auto report = [&watch, &model](ModelPreparation::Step step, int percent = 0) {
        if (watch) {
            watch(ModelPreparation { model.name, step, percent });
        }
    };
    const AlertQuestion started = informational(
        QStringLiteral("Download Started"), downloadStartedText(model.name, type), { QStringLiteral("OK") });
    // A model the runtime keeps itself is fetched by loading it; any other is loaded only once
    // its files are here, or a load would meet a model that is not on disk yet.
    if (!model.runtimeKeepsFiles()) {
        report(ModelPreparation::Step::downloading);
        // Stands as the reason when there is no fetchModel service. Otherwise the fetch's result
        // replaces it, and an empty optional means the files have arrived.
        std::optional<QString> failure = QStringLiteral("The download did not start.");
        if (services.fetchModel) {
            // Unlike `report`, this callback is handed to the fetch, so it holds its own copies of
            // the watch and the name and does not depend on this coroutine's frame.
            OfflineModelReadinessServices::FetchProgress progress = [watch, name = model.name](int percent) {
                if (watch) {
                    watch(ModelPreparation { name, ModelPreparation::Step::downloading, percent });
                }
            };
            auto fetching = services.fetchModel(model, std::move(progress));
            // "Download Started" only for a transfer that runs: a fetch refused at once (no
            // download, no room) has already ended with its reason. Told while the transfer runs,
            // so an early end is not missed.
            if (!fetching.isReady()) {
                auto telling = tell(services.alerts, started);
                co_await std::move(telling);
            }
            // Reached only after the "Download Started" notice has been answered, so a transfer
            // that ends while the notice is open has its result picked up here.
            failure = co_await std::move(fetching);
        }
        if (failure) {
            print(QStringLiteral("Model ") + model.id + QStringLiteral(" was not downloaded"));
            // Sent directly rather than through `report`, which carries no reason. Screens that
            // follow the model need the reason to tell a failed download from a failed start.
            if (watch) {
                watch(ModelPreparation { model.name, ModelPreparation::Step::failed, 0, *failure });
            }
            auto telling = tell(services.alerts,
                AlertQuestion { QStringLiteral("Download Failed"), downloadFailedText(model.name, type, *failure),
                    { QStringLiteral("OK") }, AlertStyle::Critical });
            co_await std::move(telling);
            co_return PreparationEnd::notDownloaded;
        }
    }
    report(ModelPreparation::Step::starting);
    // Stays false without a loadModel service, so a missing loader ends as notStarted, just like a
    // load that failed.
    bool loaded = false;
    if (services.loadModel) {
        // A model the runtime keeps itself is not downloaded here: nothing is said to download.
        auto loading = services.loadModel(model);
        loaded = co_await std::move(loading);
    }
    // A failure here goes out without a reason, which embeddingPreparationText words as "failed to
    // load" instead of "could not be downloaded".
    report(loaded ? ModelPreparation::Step::ready : ModelPreparation::Step::failed);
    co_return loaded ? PreparationEnd::ready : PreparationEnd::notStarted;
}

const QString OfflineModelReadiness::runtimeUnavailableText
    = QStringLiteral("Corvane Offline is unavailable: no on-device model runtime is installed on this computer.");

// Describes the brain's embedding model without asking or changing anything. The checks run from
// general to specific: runtime, list of models, the brain's own model, a preparation under way,
// and last the model's state. An empty text means the model is ready; an action other than none
// comes with the model it applies to, as offerEmbeddingAction requires.
EmbeddingReadiness OfflineModelReadiness::embeddingReadiness(
    const OfflineModelReadinessServices& services, const std::optional<QString>& brainModel)
{
    if (!services.runtimeAvailable || !services.runtimeAvailable()) {
        return { runtimeUnavailableText, EmbeddingReadiness::Action::none, std::nullopt };
    }
    const std::vector<OfflineModel> models
        = services.getAllModels ? services.getAllModels(OfflineModelType::embedding) : std::vector<OfflineModel>();
    if (models.empty()) {
        return { QStringLiteral("No offline embedding models available. Please check Preferences → Offline tab."),
            EmbeddingReadiness::Action::none, std::nullopt };
    }
    // Matches by id alone. A brain without a model matches no entry and gets the same answer as
    // one whose id is not in the list.
    const auto found = std::find_if(models.cbegin(), models.cend(),
        [&brainModel](const OfflineModel& model) { return brainModel && model.id == *brainModel; });
    if (found == models.cend()) {
        return { QStringLiteral("No offline embedding models are downloaded. Please download a model from Preferences "
                                "→ Offline tab."),
            EmbeddingReadiness::Action::none, std::nullopt };
    }
    // The opening quote mark is left unclosed on purpose: each message below begins with the
    // closing one.
    const QString named = QStringLiteral("Offline embedding model '") + found->name;
    const OfflineModelState state = services.getState ? services.getState(found->id) : OfflineModelState::notDownloaded;
    // A preparation under way, or one that failed, says more than the state: how far it has come,
    // or why it ended, and nothing to offer meanwhile.
    if (state != OfflineModelState::loaded && services.preparations) {
        // A step of `ready` is passed over, because the state then says more: a model that was
        // started and later unloaded should be offered for starting again. A loaded model never
        // gets here, so an old failure cannot hide it.
        if (const std::optional<ModelPreparation> step = services.preparations->lastStep(found->id);
            step && step->step != ModelPreparation::Step::ready) {
            return { embeddingPreparationText(*step), EmbeddingReadiness::Action::none, *found };
        }
    }
    switch (state) {
    case OfflineModelState::notDownloaded:
        // Without an isObtainable service the model counts as obtainable and the download is
        // offered.
        if (services.isObtainable && !services.isObtainable(*found)) {
            return { named + QStringLiteral("' is not on this computer, and it has no download for this computer yet."),
                EmbeddingReadiness::Action::none, *found };
        }
        return { named + QStringLiteral("' is not downloaded."), EmbeddingReadiness::Action::downloadModel, *found };
    case OfflineModelState::downloading:
        return { named + QStringLiteral("' is currently downloading. Please wait for completion."),
            EmbeddingReadiness::Action::none, *found };
    case OfflineModelState::downloaded:
        return { named + QStringLiteral("' is downloaded but not loaded."), EmbeddingReadiness::Action::startModel,
            *found };
    case OfflineModelState::compiling:
    case OfflineModelState::loading:
        return { named + QStringLiteral("' is currently loading. Please wait."), EmbeddingReadiness::Action::none,
            *found };
    case OfflineModelState::loaded:
        return { std::nullopt, EmbeddingReadiness::Action::none, *found };
    case OfflineModelState::error:
        break;
    }
    // Shared ending for the error state. It offers no action and sends the user to Preferences.
    return { named + QStringLiteral("' failed to load. Please check Preferences → Offline tab."),
        EmbeddingReadiness::Action::none, *found };
}

// Words one step of a preparation; for `ready` there is nothing to say and the result is empty. A
// download at 40 percent reads "is currently downloading (40%). Please wait for completion."
std::optional<QString> OfflineModelReadiness::embeddingPreparationText(const ModelPreparation& step)
{
    const QString named = QStringLiteral("Offline embedding model '") + step.modelName;
    switch (step.step) {
    case ModelPreparation::Step::downloading:
        return named + QStringLiteral("' is currently downloading (") + QString::number(step.percent)
            + QStringLiteral("%). Please wait for completion.");
    case ModelPreparation::Step::starting:
        return named + QStringLiteral("' is currently loading. Please wait.");
    case ModelPreparation::Step::ready:
        return std::nullopt;
    case ModelPreparation::Step::failed:
        break;
    }
    // An empty reason marks a failure in starting the model, since fetchAndStart passes one on
    // only when the download failed.
    if (step.reason.isEmpty()) {
        return named + QStringLiteral("' failed to load. Please check Preferences → Offline tab.");
    }
    QString reason = step.reason;
    // The reason goes inside brackets in the middle of a sentence, so its full stop has to go:
    // "Not enough room." becomes "could not be downloaded (Not enough room)."
    while (reason.endsWith(u'.')) {
        reason.chop(1);
    }
    return named + QStringLiteral("' could not be downloaded (") + reason
        + QStringLiteral("). Please check Preferences → Offline tab.");
}

// Any action but startModel gets the download wording, so callers must rule out `none` first, as
// offerEmbeddingAction does. The file size appears only in the download question, because a model
// to be started is already on disk.
QString OfflineModelReadiness::indexingModelActionText(const OfflineModel& model, EmbeddingReadiness::Action action)
{
    const QString memory
        = QStringLiteral("Memory Usage: ") + QString::number(model.memoryUsageMB) + QStringLiteral(" MB");
    if (action == EmbeddingReadiness::Action::startModel) {
        return QStringLiteral("In order to index your data, we need to load and run the offline model.\n\n") + memory
            + QStringLiteral("\n\nWould you like to start it now?");
    }
    return QStringLiteral("In order to index your data, we need to download and run the offline model.\n\nSize: ")
        + sizeText(model.fileSizeBytes) + u'\n' + memory + QStringLiteral("\n\nWould you like to download it now?");
}

// Asks once whether to start or download the embedding model, then carries out the answer. It
// expects the result of embeddingReadiness and returns silently when that holds no action or no
// model.
QCoro::Task<void> OfflineModelReadiness::offerEmbeddingAction(EmbeddingReadiness readiness)
{
    // A model offered before, here or by another screen, is not offered again; one that another
    // screen is asking about or preparing now is that screen's: one question at a time.
    if (readiness.action == EmbeddingReadiness::Action::none || !readiness.model || !m_services.alerts
        || m_services.preparations->wasOffered(readiness.model->id)
        || !m_services.preparations->claim(readiness.model->id, {})) {
        co_return;
    }
    // claim() comes last in the condition above because it alone takes hold of the model; if an
    // earlier test ends the offer, there is nothing to release. Nothing suspends between that call
    // and this object, so a successful claim is released on each path from here.
    const PreparationClaim claim { m_services.preparations, readiness.model->id };
    // Copied: the model's download may outlast this offer and the screen that asked for it.
    const OfflineModelReadinessServices services = m_services;
    const OfflineReadinessTexts texts = m_texts;
    const OfflineModel model = *readiness.model;
    const OfflineModelType type = OfflineModelType::embedding;
    const bool start = readiness.action == EmbeddingReadiness::Action::startModel;
    auto asking = services.alerts->ask(
        informational(QStringLiteral("Indexing Model Required"), indexingModelActionText(model, readiness.action),
            { start ? QStringLiteral("Start") : QStringLiteral("Download"), QStringLiteral("Cancel") }));
    const AlertAnswer answer = co_await std::move(asking);
    // Index 0 is the first button, Start or Download. Any other answer ends the offer, and the
    // claim is released on return.
    if (answer.index != 0) {
        co_return;
    }
    bool started = false;
    if (start) {
        // The files are already here, so the model is loaded directly and no steps are reported to
        // followers.
        if (services.loadModel) {
            auto loading = services.loadModel(model);
            started = co_await std::move(loading);
        }
    } else {
        // The offer promises to download and run the model: it is started once its files are here.
        auto preparing = fetchAndStart(services, model, type, claim.watch());
        const PreparationEnd end = co_await std::move(preparing);
        // fetchAndStart has already shown "Download Failed" with the reason; going on would add a
        // second alert about loading.
        if (end == PreparationEnd::notDownloaded) {
            co_return;
        }
        started = end == PreparationEnd::ready;
    }
    if (!started) {
        auto telling = tell(services.alerts,
            AlertQuestion { texts.loadFailedTitle(type), texts.loadFailedText(model.name, type),
                { QStringLiteral("OK") }, AlertStyle::Critical });
        co_await std::move(telling);
    }
}

// Looks up the model and does what its state calls for: offer a download, load it, or tell the
// user to wait. `watch` receives the steps of a preparation, whether this call starts it or
// another screen already has.
QCoro::Task<void> OfflineModelReadiness::checkOfflineModelReadiness(
    QString modelName, OfflineModelType modelType, PreparationWatch watch)
{
    std::optional<OfflineModel> found;
    const std::vector<OfflineModel> models
        = m_services.getAllModels ? m_services.getAllModels(modelType) : std::vector<OfflineModel>();
    for (const OfflineModel& model : models) {
        // Callers may pass an id or a display name. The first entry that matches either one wins,
        // so the order of the list decides between models sharing a name.
        if (model.id == modelName || model.name == modelName) {
            found = model;
            break;
        }
    }
    if (!found) {
        print(QStringLiteral("Model ") + modelName + QStringLiteral(" not found in offline model configuration"));
        co_return;
    }
    // A model another screen is offering or preparing is not offered again: this screen shows
    // how that preparation comes along.
    if (m_services.preparations->follow(found->id, watch)) {
        co_return;
    }
    // Either the text the caller passed in or the model's own name, depending on the screen's
    // texts. The download offer does not use it and takes the name from the model.
    const QString shownName = m_texts.namesTheEntry ? modelName : found->name;
    const OfflineModelState state
        = m_services.getState ? m_services.getState(found->id) : OfflineModelState::notDownloaded;
    switch (state) {
    case OfflineModelState::notDownloaded:
    case OfflineModelState::error: {
        // A declined offer silences only a model that was never fetched. In the error state the
        // question comes back even after a refusal, so the user can try again.
        if (state == OfflineModelState::notDownloaded && m_services.preparations->wasDeclined(found->id)) {
            co_return;
        }
        // A failed preparation is offered again, like a model that was never fetched.
        auto asking = showModelDownloadAlert(*found, modelType, std::move(watch));
        co_await std::move(asking);
        co_return;
    }
    case OfflineModelState::downloaded: {
        // Loading happens without a question here, since nothing has to be downloaded. Chat models
        // are left alone when the texts say so, and without a loader there is nothing to do.
        if (!m_services.loadModel || (modelType == OfflineModelType::chat && !m_texts.loadsDownloadedChatModel)) {
            co_return;
        }
        auto loading = m_services.loadModel(*found);
        const bool loaded = co_await std::move(loading);
        if (!loaded) {
            auto telling = showModelLoadingAlert(shownName, modelType, true);
            co_await std::move(telling);
        }
        co_return;
    }
    case OfflineModelState::loaded:
        print(QStringLiteral("Model ") + modelName + QStringLiteral(" is already loaded and ready"));
        co_return;
    case OfflineModelState::downloading:
    case OfflineModelState::compiling:
    case OfflineModelState::loading: {
        // Nothing is started for these states: work on the model is already under way, and the
        // alert only says how far it is and asks the user to wait.
        auto telling = showModelInProgressAlert(shownName, modelType, state);
        co_await std::move(telling);
        co_return;
    }
    }
}

// Offers the download and sees it through to a started model. A refusal is remembered through
// decline(), which checkOfflineModelReadiness looks at before asking again.
QCoro::Task<void> OfflineModelReadiness::showModelDownloadAlert(
    OfflineModel model, OfflineModelType modelType, PreparationWatch watch)
{
    // Copied: the download may outlast this check and the screen that asked for it.
    const OfflineModelReadinessServices services = m_services;
    const OfflineReadinessTexts texts = m_texts;
    // The alert service is tested first, so that a model is not claimed when no question can be
    // asked. A refused claim means another screen has the model, and this offer ends without a
    // word.
    if (!services.alerts || !services.preparations->claim(model.id, std::move(watch))) {
        co_return;
    }
    const PreparationClaim claim { services.preparations, model.id };
    if (services.isObtainable && !services.isObtainable(model)) {
        std::optional<QString> instead;
        for (const OfflineModel& other :
            services.getAllModels ? services.getAllModels(modelType) : std::vector<OfflineModel>()) {
            // Keeps the first other model of the same kind that this computer can obtain. The
            // isObtainable service is known to exist here, as the condition above has already
            // called it.
            if (!instead && other.id != model.id && services.isObtainable(other)) {
                instead = other.name;
            }
        }
        // Said once: choosing the brain again, or the chat asking for the model, does not bring
        // the notice back.
        services.preparations->decline(model.id);
        auto telling = tell(services.alerts,
            AlertQuestion { QStringLiteral("Model Not Available"), noDownloadText(model.name, modelType, instead),
                { QStringLiteral("OK") }, AlertStyle::Warning });
        co_await std::move(telling);
        co_return;
    }
    auto asking = services.alerts->ask(informational(texts.downloadTitle(modelType),
        texts.downloadText(model, modelType), { downloadButton, QStringLiteral("Cancel") }));
    const AlertAnswer answer = co_await std::move(asking);
    // Anything but the first button counts as a refusal and is remembered.
    if (answer.index != 0) {
        services.preparations->decline(model.id);
        co_return;
    }
    auto preparing = fetchAndStart(services, model, modelType, claim.watch());
    const PreparationEnd end = co_await std::move(preparing);
    // Only a failed start is told here. A failed download was already explained inside
    // fetchAndStart, and a model that is ready needs no alert.
    if (end == PreparationEnd::notStarted) {
        // The runtime's own reason, where it gave one, is what the user needs to act on.
        QString text = texts.loadFailedText(model.name, modelType);
        // Asked for after the load has failed, because the reason belongs to that attempt. Without
        // the service, or with an empty reason, the general text stands alone.
        const std::optional<QString> reason = services.loadFailure ? services.loadFailure(model.id) : std::nullopt;
        if (reason && !reason->isEmpty()) {
            text += QStringLiteral("\n\n") + *reason;
        }
        auto telling = tell(services.alerts,
            AlertQuestion { texts.loadFailedTitle(modelType), text, { QStringLiteral("OK") }, AlertStyle::Critical });
        co_await std::move(telling);
    }
}

// Gives the same notice that fetchAndStart shows for a running transfer, for callers that have
// only a name and a kind. It starts no download itself.
QCoro::Task<void> OfflineModelReadiness::showModelDownloadInProgressAlert(QString modelName, OfflineModelType modelType)
{
    if (!m_services.alerts) {
        co_return;
    }
    auto asking = m_services.alerts->ask(informational(
        QStringLiteral("Download Started"), downloadStartedText(modelName, modelType), { QStringLiteral("OK") }));
    co_await std::move(asking);
}

// Both title and text come from m_texts, so brain settings and chat word the same state
// differently. The state is needed for the text alone, where its label is put into the sentence.
QCoro::Task<void> OfflineModelReadiness::showModelInProgressAlert(
    QString modelName, OfflineModelType modelType, OfflineModelState state)
{
    if (!m_services.alerts) {
        co_return;
    }
    auto asking = m_services.alerts->ask(informational(m_texts.inProgressTitle(modelType),
        m_texts.inProgressText(modelName, modelType, state), { QStringLiteral("OK") }));
    co_await std::move(asking);
}

// Tells that files already on disk could not be loaded. The text is the general one of m_texts;
// the runtime's own reason is added only in showModelDownloadAlert.
QCoro::Task<void> OfflineModelReadiness::showModelLoadingAlert(
    QString modelName, OfflineModelType modelType, bool isLoadError)
{
    Q_UNUSED(isLoadError);
    if (!m_services.alerts) {
        co_return;
    }
    auto asking = m_services.alerts->ask(AlertQuestion { m_texts.loadFailedTitle(modelType),
        m_texts.loadFailedText(modelName, modelType), { QStringLiteral("OK") }, AlertStyle::Critical });
    co_await std::move(asking);
}

} // namespace corvane
