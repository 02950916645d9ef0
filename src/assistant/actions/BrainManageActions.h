#pragma once

#include "assistant/AssistantAction.h"
#include "assistant/actions/AssistantActionServices.h"
#include "assistant/queries/BrainFileQuery.h"
#include "assistant/queries/BrainOperations.h"
#include "brain/BrainViewModel.h"
#include "store/Entities.h"

#include <chrono>

namespace corvane::assistant {

/// Adds files or folders to a brain (created when it is new) and starts indexing them.
class AddFilesToBrainAction : public BasicAssistantAction
{
public:
    explicit AddFilesToBrainAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

    /// "new brain called tax 2024" → "Tax 2024"; any other text unchanged.
    static QString stripNewBrainPhrase(const QString& text);
    /// The reply for a path the user only typed: a button that opens the picker there.
    static ActionOutcome pickerGuideOutcome(const QString& typedPath, const std::optional<QString>& brainName);
    /// Starts indexing and gives the controller's first report; after `wait` without one the run
    /// is said not to have started.
    /// With `reindex`, the brain's own files are indexed again (`BrainOperations::reindex`) and
    /// `paths` only counts them.
    static QCoro::Task<IndexingStartOutcome> startIndexingAndAwaitOutcome(std::shared_ptr<BrainOperations> operations,
        QStringList paths, BrainItemNew brain, std::chrono::milliseconds wait, bool reindex = false);

private:
    AssistantActionServicesPtr m_services;
};

/// Files dropped content into the best-matching brain, with one-tap moves and undo.
class AutoFileContentAction : public BasicAssistantAction
{
public:
    explicit AutoFileContentAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;
    std::optional<ActionSlots> followUpSlots(const QString& message, const RouterContext& context) const override;

private:
    QCoro::Task<ActionOutcome> file(QStringList paths, QString target, std::optional<QString> movedFrom,
        QStringList runnerUps, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const;
    QCoro::Task<ActionOutcome> autoFlow(
        QStringList paths, std::shared_ptr<ActionPresenter> presenter, std::shared_ptr<ActionStatusSink> status) const;
    QCoro::Task<ActionOutcome> resolveDestinationChoice(QString destination, QStringList paths,
        std::shared_ptr<ActionPresenter> presenter, std::shared_ptr<ActionStatusSink> status) const;

    AssistantActionServicesPtr m_services;
};

/// Lists every brain with the agent's brain-list tool, so chat and agent list them alike.
class ListBrainsAction : public BasicAssistantAction
{
public:
    explicit ListBrainsAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

private:
    AssistantActionServicesPtr m_services;
};

/// Counts a brain's files by indexing state, or lists the ones that failed.
class GetBrainStatusAction : public BasicAssistantAction
{
public:
    static constexpr int maxListed = 10;

    explicit GetBrainStatusAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

    static QString reasonPhrase(const BrainFileQuery::NotIndexedSummary& summary);
    static std::optional<ActionCardPayload> statusCard(
        const BrainFileQuery::NotIndexedSummary& summary, const QString& brain);
    static QString inProgressLine(const BrainFileQuery::NotIndexedSummary& summary, const QString& brain);
    static ActionCardPayload inProgressCard(const BrainFileQuery::NotIndexedSummary& summary, const QString& brain);

private:
    AssistantActionServicesPtr m_services;
};

/// Starts an indexing run over one brain, never while another run holds the lock.
class ReindexBrainAction : public BasicAssistantAction
{
public:
    explicit ReindexBrainAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

private:
    AssistantActionServicesPtr m_services;
};

/// Connects a note app or drive to a brain. Apple Notes cannot be read on this system, so it is
/// answered as unavailable; the other sources are connected from the brain's Add Sources sheet.
class ConnectSourceAction : public BasicAssistantAction
{
public:
    explicit ConnectSourceAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

    static std::optional<indexing::IntegrationType> integrationType(const QString& text);
    static QString manualConnectReply(indexing::IntegrationType type);
    /// Whether Apple Notes can be connected from chat on this computer. No notes application
    /// answers scripts here, so the action can only refuse it: nothing may offer it.
    static constexpr bool connectsAppleNotes = false;

private:
    AssistantActionServicesPtr m_services;
};

/// Brings up the main window on the settings sheet of a brain.
class OpenBrainSettingsAction : public BasicAssistantAction
{
public:
    explicit OpenBrainSettingsAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

private:
    AssistantActionServicesPtr m_services;
};

/// Turns a brain's auto-sync on or off.
class SetBrainAutoSyncAction : public BasicAssistantAction
{
public:
    explicit SetBrainAutoSyncAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

private:
    AssistantActionServicesPtr m_services;
};

/// Shows, changes or clears a brain's custom instructions; changes are confirmed first.
class SetBrainInstructionsAction : public BasicAssistantAction
{
public:
    explicit SetBrainInstructionsAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

    /// Every line, empty ones included, as a Markdown block quote.
    static QString quoted(const QString& text);

private:
    void write(const std::optional<QString>& text, const BrainItemNew& brain) const;

    AssistantActionServicesPtr m_services;
};

/// Lists a brain's files that pass a date, name, path or folder test.
class FindFilesAction : public BasicAssistantAction
{
public:
    static constexpr int maxListed = 15;

    explicit FindFilesAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

    static std::optional<QString> sizeLabel(qint32 sizeKB);
    ActionOutcome noMatchOutcome(
        const QString& brain, const QString& criteriaText, const std::optional<QString>& nameQuery) const;

private:
    std::optional<QString> brainContaining(const QString& name, const QString& excluding) const;

    AssistantActionServicesPtr m_services;
};

} // namespace corvane::assistant
