#pragma once

#include "brain/settings/OfflineModelReadiness.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace corvane::chat {

/// The chat's checks of its on-device models: before the chat talks to an on-device chat model,
/// or searches a brain indexed by an on-device model, a model that is missing or broke is offered
/// for download, one still being prepared is explained, and a downloaded indexing model is loaded
/// in the background. GUI thread.
class ChatOfflineReadiness
{
public:
    explicit ChatOfflineReadiness(OfflineModelReadinessServices services);

    static const QString downloadButton;
    static QString stateLabel(OfflineModelState state);
    static QString downloadPromptText(const OfflineModel& model, OfflineModelType type);
    static QString downloadStartedText(const QString& name, OfflineModelType type);
    static QString inProgressText(const QString& name, OfflineModelType type, OfflineModelState state);
    static QString embeddingErrorText(const QString& name, const QString& error);

    /// Looks the chat model up by id or name and acts on its state. A downloaded chat model is
    /// left as it is: the chat loads it when it first answers. A model fetched after the prompt is
    /// started once its files are here; `watch` hears how that goes.
    QCoro::Task<void> checkOfflineChatModelReadiness(QString modelName, PreparationWatch watch = {});
    /// As the chat check, for the model that indexed a brain; a downloaded one is loaded here.
    QCoro::Task<void> checkOfflineEmbeddingModelReadiness(QString modelName, PreparationWatch watch = {});

private:
    std::optional<OfflineModel> find(const QString& modelName, OfflineModelType type) const;
    // Static, over a copy of the services: a download may outlast the checks that asked for it.
    static QCoro::Task<void> showDownloadPrompt(
        OfflineModelReadinessServices services, OfflineModel model, OfflineModelType type, PreparationWatch watch);
    QCoro::Task<void> showInProgress(QString name, OfflineModelType type, OfflineModelState state);
    QCoro::Task<void> showOfflineEmbeddingModelError(QString name, QString error);

    OfflineModelReadinessServices m_services;
};

} // namespace corvane::chat
