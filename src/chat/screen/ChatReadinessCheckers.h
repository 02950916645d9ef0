#pragma once

#include "ai/provider/ProviderHealth.h"
#include "brain/settings/OfflineModelReadiness.h"
#include "chat/screen/ChatReadiness.h"
#include "vocabulary/AIProviderEnum.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

/// What the brain-file check needs of a brain's record.
struct ChatBrainFileFacts
{
    /// The stem of the brain's folder names.
    QString safeName;
    /// The brain's embedding model; full-text brains keep a different index file.
    QString model;
    /// The brain answers from its instructions alone: it has no index to look for.
    bool instructionOnly = false;
};

class AlertService;
class OfflineRuntime;

/// What the checks of on-device models reach of the program's runtime, which may be gone by then.
OfflineModelReadinessServices offlineReadinessServices(std::weak_ptr<OfflineRuntime> runtime, AlertService* alerts);

/// Where the chat screen's readiness checks read from.
struct ChatReadinessSources
{
    /// The folder holding every brain's index folder.
    QString brainsDirectory;
    /// The record facts of the brain with this name; none when no such brain is stored. Called on
    /// the GUI thread.
    std::function<std::optional<ChatBrainFileFacts>(const QString& brainName)> brainFacts;
    /// The on-device runtime, for brains indexed on this computer.
    OfflineModelReadinessServices offline;
    /// Offers to download or start a brain's missing on-device model, once per model per launch;
    /// absent: the check only tells.
    std::shared_ptr<OfflineModelReadiness> offers;
    /// Whether the name stands for the general chat, which has no index; absent: only the name
    /// "default" (in any case) does. The program asks the chat session, which knows its brain by id.
    std::function<bool(const QString& brainName)> isGeneralChat;
};

/// The readiness checks of the chat screen over the program's stores: a brain's index files on
/// disk, and whether the chat's and the brain's providers can be used, as the provider checks
/// judge them (a saved connection, and the last live test of the six hours a verdict is kept).
class ChatReadinessCheckers : public chat::ReadinessCheckers
{
public:
    /// `health` must outlive the checkers.
    ChatReadinessCheckers(ChatReadinessSources sources, ProviderHealth& health);

    QCoro::Task<std::optional<QString>> brainFiles(QString brainName) override;
    QCoro::Task<std::optional<QString>> chatProvider(QString provider) override;
    QCoro::Task<std::optional<QString>> embeddingProvider(QString provider, QString model) override;
    bool isKnownProvider(const QString& provider) const override;
    QCoro::Task<std::optional<QString>> recheckEmbeddingProvider(QString provider, QString model) override;
    bool isRetiredEmbeddingModel(const QString& model) const override;
    bool followEmbeddingPreparation(
        const QString& provider, const QString& model, std::function<void(std::optional<QString>)> update) override;

    /// The index-file verdict of one brain folder; blocks on the disk, so it runs off the GUI thread.
    static std::optional<QString> brainFolderVerdict(const QString& brainsDirectory, const ChatBrainFileFacts& facts);

private:
    QCoro::Task<std::optional<QString>> embeddingVerdict(QString provider, QString model, bool force);

    ChatReadinessSources m_sources;
    QPointer<ProviderHealth> m_health;
};

} // namespace corvane
