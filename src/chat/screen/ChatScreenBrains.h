#pragma once

#include "chat/SuggestedQuestions.h"
#include "chat/screen/ChatReadiness.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

namespace corvane {
class ArcQuestionGenerator;
class BrainViewModel;
} // namespace corvane

namespace corvane::chat {

/// What the chat screen reads of the window's brain controller: only values it already holds, so
/// drawing never counts or fetches. `changed` follows every change of them.
class ChatScreenBrains : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// The display name of the brain selected in the window (none without a selection; empty when
    /// it has no name).
    virtual std::optional<QString> selectedBrainName() const = 0;
    virtual std::optional<QUuid> selectedBrainId() const = 0;
    virtual std::optional<SelectedBrainRecord> selectedRecord() const = 0;
    /// The names of the sidebar's brains, in order.
    virtual QStringList brainNames() const = 0;
    /// The cached number of files of a brain, none until counted.
    virtual std::optional<int> cachedFileCount(const QUuid& brainId) const = 0;
    /// Starts counting a brain's files unless a count is cached; returns at once.
    virtual void loadFileCountIfNeeded(const QUuid& brainId) = 0;
    /// Cached counts of the selected brain's web pages and integrations.
    virtual int webpagesCount() const = 0;
    virtual int integrationsCount() const = 0;
    /// The chat runs on the on-device model for this provider.
    virtual bool isCurrentChatOffline(const QString& chatProvider) const = 0;
    /// The questions generated earlier for a brain, in stored order.
    virtual std::optional<QList<SuggestedQuestion>> cachedQuestions(const QString& brainName) const = 0;

Q_SIGNALS:
    void changed();
    /// Questions were kept for a brain (made once its files were read): what `cachedQuestions`
    /// answers may differ from now on.
    void questionsChanged();
};

/// The brain controller as the chat screen reads it. The question cache and the offline rule are
/// the controller's neighbours' and are handed in.
class BrainViewModelScreenBrains : public ChatScreenBrains
{
    Q_OBJECT
public:
    struct Extras
    {
        std::function<std::optional<QList<SuggestedQuestion>>(const QString& brainName)> cachedQuestions;
        std::function<bool(const QString& chatProvider)> isOffline;
        /// Where the questions behind `cachedQuestions` are made; its updates become `questionsChanged`.
        QPointer<ArcQuestionGenerator> questions;
    };
    BrainViewModelScreenBrains(BrainViewModel* brains, Extras extras, QObject* parent = nullptr);

    std::optional<QString> selectedBrainName() const override;
    std::optional<QUuid> selectedBrainId() const override;
    std::optional<SelectedBrainRecord> selectedRecord() const override;
    QStringList brainNames() const override;
    std::optional<int> cachedFileCount(const QUuid& brainId) const override;
    void loadFileCountIfNeeded(const QUuid& brainId) override;
    int webpagesCount() const override;
    int integrationsCount() const override;
    bool isCurrentChatOffline(const QString& chatProvider) const override;
    std::optional<QList<SuggestedQuestion>> cachedQuestions(const QString& brainName) const override;

private:
    QPointer<BrainViewModel> m_brains;
    Extras m_extras;
};

} // namespace corvane::chat
