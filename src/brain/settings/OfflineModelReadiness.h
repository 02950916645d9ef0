#pragma once

#include "ai/offline/OfflineModelCatalogue.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <vector>

namespace corvane {

class AlertService;

/// What the readiness check reaches of the on-device runtime; each may be absent in a test.
struct OfflineModelReadinessServices
{
    /// The catalogue's models of one kind, in catalogue order.
    std::function<std::vector<OfflineModel>(OfflineModelType)> getAllModels;
    std::function<OfflineModelState(const QString& modelId)> getState;
    /// Loads a model that is on this computer; true when it ended loaded.
    std::function<QCoro::Task<bool>(OfflineModel)> loadModel;
    /// Starts the model's download in the background and returns at once.
    std::function<void(const OfflineModel&)> downloadModel;
    QPointer<AlertService> alerts;
};

/// Makes an on-device model chosen for a brain usable: a model that is not on this computer, or
/// whose preparation failed, is offered for download with its size; a downloaded one is loaded;
/// one still downloading, compiling or loading is explained. The choice itself never waits for
/// any of it. GUI thread.
class OfflineModelReadiness
{
public:
    explicit OfflineModelReadiness(OfflineModelReadinessServices services);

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

    /// Looks the entry up by id or name among the models of `type` and acts on its state. Resolves
    /// once the alert it showed is answered or the load it started has ended.
    QCoro::Task<void> checkOfflineModelReadiness(QString modelName, OfflineModelType modelType);

    QCoro::Task<void> showModelDownloadAlert(OfflineModel model, OfflineModelType modelType);
    QCoro::Task<void> showModelDownloadInProgressAlert(QString modelName, OfflineModelType modelType);
    QCoro::Task<void> showModelInProgressAlert(QString modelName, OfflineModelType modelType, OfflineModelState state);
    QCoro::Task<void> showModelLoadingAlert(QString modelName, OfflineModelType modelType, bool isLoadError);

private:
    OfflineModelReadinessServices m_services;
};

} // namespace corvane
