#pragma once

#include "ai/provider/ProviderMetaManager.h"
#include "chat/screen/ChatReadiness.h"
#include "vocabulary/AIProviderEnum.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace corvane {

class KeyValueStore;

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

/// Where the chat screen's readiness checks read from.
struct ChatReadinessSources
{
    /// The folder holding every brain's index folder.
    QString brainsDirectory;
    /// The record facts of the brain with this name; none when no such brain is stored. Called on
    /// the GUI thread.
    std::function<std::optional<ChatBrainFileFacts>(const QString& brainName)> brainFacts;
    /// The provider's saved connection, none when nothing is saved.
    std::function<QCoro::Task<std::optional<ProviderMeta>>(AIProviderEnum provider)> savedConnection;
    /// The user defaults: the live tests' stored verdicts and the local server's address.
    KeyValueStore* defaults = nullptr;
    bool tovaloEdition = false;
    std::function<QDateTime()> now = [] {
        return QDateTime::currentDateTimeUtc();
    };
};

/// The readiness checks of the chat screen over the program's stores: a brain's index files on
/// disk, and whether the chat's and the brain's providers are configured (a key saved, a server
/// address that can be used) and were not refused by their last live test. Verdicts of a live test
/// are read from the user defaults while they are younger than six hours; no request is made here.
class ChatReadinessCheckers : public chat::ReadinessCheckers
{
public:
    explicit ChatReadinessCheckers(ChatReadinessSources sources);

    QCoro::Task<std::optional<QString>> brainFiles(QString brainName) override;
    QCoro::Task<std::optional<QString>> chatProvider(QString provider) override;
    QCoro::Task<std::optional<QString>> embeddingProvider(QString provider, QString model) override;
    bool isKnownProvider(const QString& provider) const override;

    /// The index-file verdict of one brain folder; blocks on the disk, so it runs off the GUI thread.
    static std::optional<QString> brainFolderVerdict(const QString& brainsDirectory, const ChatBrainFileFacts& facts);
    static QString formatChatErrorMessage(const QString& provider, int statusCode);
    static QString formatEmbeddingErrorMessage(const QString& provider, int statusCode);

    static const QString tovaloAdaDeprecatedMessage;

private:
    /// The stored status of the last live test under `statusPrefix`, when that test is younger than
    /// six hours and left a status (a status below 1 means it never reached the service).
    std::optional<int> freshStatus(
        const QString& statusPrefix, const QString& lastCheckPrefix, AIProviderEnum provider) const;
    QCoro::Task<std::optional<ProviderMeta>> connection(AIProviderEnum provider) const;

    ChatReadinessSources m_sources;
};

} // namespace corvane
