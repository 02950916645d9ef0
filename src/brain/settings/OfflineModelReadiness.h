#pragma once

#include "ai/offline/ModelPreparations.h"
#include "ai/offline/OfflineModelCatalogue.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

class AlertService;
struct AlertQuestion;

/// What the readiness check reaches of the on-device runtime; each may be absent in a test.
struct OfflineModelReadinessServices
{
    /// The catalogue's models of one kind, in catalogue order.
    std::function<std::vector<OfflineModel>(OfflineModelType)> getAllModels;
    std::function<OfflineModelState(const QString& modelId)> getState;
    /// Loads a model that is on this computer; true when it ended loaded.
    std::function<QCoro::Task<bool>(OfflineModel)> loadModel;
    /// Hears how far a fetch has come, in whole percent.
    using FetchProgress = std::function<void(int percent)>;
    /// Fetches the model's files, or follows the fetch already running, and resolves once it
    /// ended: nothing when the files are on this computer, else why they are not.
    std::function<QCoro::Task<std::optional<QString>>(OfflineModel, FetchProgress)> fetchModel;
    /// The catalogue's rule: the model is on this computer or has a download. A model that is not
    /// is never offered for download; absent, every model counts as obtainable.
    std::function<bool(const OfflineModel&)> isObtainable;
    /// Why the model's last load failed, as the runtime said, until its next load; absent or
    /// empty: no reason is known.
    std::function<std::optional<QString>(const QString& modelId)> loadFailure;
    QPointer<AlertService> alerts;
    /// The on-device runtime is installed on this computer; absent: it is not.
    std::function<bool()> runtimeAvailable;
    /// The models being offered or prepared, shared with every other screen that offers them;
    /// absent, the check keeps a list of its own.
    std::shared_ptr<ModelPreparations> preparations;
};

/// Whether a brain indexed on this computer can be used now, as the brain screens are told: no
/// text when its own model is loaded, else the reason, and what would make it ready.
struct EmbeddingReadiness
{
    enum class Action
    {
        none,
        downloadModel,
        startModel,
    };
    std::optional<QString> text;
    Action action = Action::none;
    std::optional<OfflineModel> model;
};

/// What one screen's readiness alerts say. The brain screens and the chat word their alerts
/// differently, and differ in three steps, so each hands its own to the one readiness check.
struct OfflineReadinessTexts
{
    std::function<QString(OfflineModelType)> downloadTitle;
    std::function<QString(const OfflineModel&, OfflineModelType)> downloadText;
    std::function<QString(OfflineModelType)> inProgressTitle;
    /// Only the three passing states reach this text.
    std::function<QString(const QString& name, OfflineModelType, OfflineModelState)> inProgressText;
    std::function<QString(OfflineModelType)> loadFailedTitle;
    std::function<QString(const QString& name, OfflineModelType)> loadFailedText;
    /// The in-progress and load-failure alerts name the model as the caller wrote it (id or name);
    /// otherwise by its catalogue name.
    bool namesTheEntry = true;
    /// A downloaded chat model is loaded by the check (a downloaded indexing model always is).
    bool loadsDownloadedChatModel = true;

    /// The brain screens' model pickers.
    static OfflineReadinessTexts brainSettings();
    /// The chat, before it talks to an on-device chat model or searches a brain indexed by one; a
    /// downloaded chat model is left for the chat to load when it first answers.
    static OfflineReadinessTexts chat();
};

/// Makes an on-device model chosen for a brain or a chat usable: a model that is not on this
/// computer, or whose preparation failed, is offered for download with its size; a downloaded one
/// is loaded; one still downloading, compiling or loading is explained, in the words of the screen
/// that asks. The choice itself never waits for any of it. GUI thread.
class OfflineModelReadiness
{
public:
    explicit OfflineModelReadiness(
        OfflineModelReadinessServices services, OfflineReadinessTexts texts = OfflineReadinessTexts::brainSettings());

    static const QString downloadButton;

    /// "chat" or "indexing": the word the texts use for a kind of model.
    static QString kindWord(OfflineModelType type);
    /// The size of a download in megabytes or gigabytes ("350 MB", "1.2 GB").
    static QString sizeText(qint64 bytes);
    static QString downloadAlertText(const OfflineModel& model, OfflineModelType type);
    static QString downloadStartedText(const QString& name, OfflineModelType type);
    /// Only the three passing states reach this text.
    static QString inProgressText(const QString& name, OfflineModelType type, OfflineModelState state);
    static QString loadFailedText(const QString& name, OfflineModelType type);
    static QString downloadFailedText(const QString& name, OfflineModelType type, const QString& reason);
    /// Why a model with neither a file here nor a download cannot run, and `instead`, the model to
    /// choose in its place (absent: another provider).
    static QString noDownloadText(
        const QString& name, OfflineModelType type, const std::optional<QString>& instead = std::nullopt);

    enum class PreparationEnd
    {
        ready,
        notDownloaded,
        notStarted,
    };
    /// What follows "Download & Start": the model's files are fetched while the "Download Started"
    /// notice is read (a model the runtime keeps itself is fetched by loading it), and only then is
    /// the model started. A failed download is told and starts nothing; a failed start is told by
    /// the caller, whose words those are. `watch` hears each step.
    static QCoro::Task<PreparationEnd> fetchAndStart(
        OfflineModelReadinessServices services, OfflineModel model, OfflineModelType type, PreparationWatch watch);

    static const QString runtimeUnavailableText;
    /// The brain-screen check of a brain indexed by the on-device model `brainModel` (its id).
    /// Only that model being loaded passes: vectors of another model do not match its index.
    /// Shows nothing; the caller decides whether to offer the action.
    static EmbeddingReadiness embeddingReadiness(
        const OfflineModelReadinessServices& services, const std::optional<QString>& brainModel);
    /// The brain screens' text while a brain's indexing model is being prepared, or after its
    /// preparation failed; none once it is ready.
    static std::optional<QString> embeddingPreparationText(const ModelPreparation& step);
    /// The "Indexing Model Required" text offering the action for the model.
    static QString indexingModelActionText(const OfflineModel& model, EmbeddingReadiness::Action action);
    /// Offers the readiness's action through the alert service and runs it when accepted: a model
    /// to download is fetched and then started; a start that fails is told. Each model is offered
    /// once per launch, however often its check repeats, and not at all once another screen
    /// offered it.
    QCoro::Task<void> offerEmbeddingAction(EmbeddingReadiness readiness);

    /// Looks the entry up by id or name among the models of `type` and acts on its state. Resolves
    /// once the alert it showed is answered or the load it started has ended. A model fetched
    /// after "Download & Start" is started once its files are here; `watch` hears how that goes.
    QCoro::Task<void> checkOfflineModelReadiness(
        QString modelName, OfflineModelType modelType, PreparationWatch watch = {});

    QCoro::Task<void> showModelDownloadAlert(
        OfflineModel model, OfflineModelType modelType, PreparationWatch watch = {});
    QCoro::Task<void> showModelDownloadInProgressAlert(QString modelName, OfflineModelType modelType);
    QCoro::Task<void> showModelInProgressAlert(QString modelName, OfflineModelType modelType, OfflineModelState state);
    QCoro::Task<void> showModelLoadingAlert(QString modelName, OfflineModelType modelType, bool isLoadError);

private:
    static QCoro::Task<void> tell(QPointer<AlertService> alerts, AlertQuestion question);

    OfflineModelReadinessServices m_services;
    OfflineReadinessTexts m_texts;
};

} // namespace corvane
