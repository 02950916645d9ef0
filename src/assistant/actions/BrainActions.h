#pragma once

#include "assistant/AssistantAction.h"
#include "assistant/actions/AssistantActionServices.h"
#include "assistant/queries/CrossBrainSearchService.h"

namespace corvane::assistant {

/// Takes the last filing out of its brain and index again. A removal that fails gives the filing
/// back, so the user can try again once indexing is over.
class UndoLastFilingAction : public BasicAssistantAction
{
public:
    explicit UndoLastFilingAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

private:
    AssistantActionServicesPtr m_services;
};

/// Deletes a whole brain after a yes, never while a brain is being indexed.
class DeleteBrainAction : public BasicAssistantAction
{
public:
    explicit DeleteBrainAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

private:
    AssistantActionServicesPtr m_services;
};

/// Looks a question up in all brains at once and answers with a digest grouped by brain.
class CrossBrainSearchAction : public BasicAssistantAction
{
public:
    explicit CrossBrainSearchAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

    static QString replyText(const QString& query, const QList<CrossBrainHit>& hits, const QStringList& brainsSearched);
    static QStringList referenceContexts(const QList<CrossBrainHit>& hits);

private:
    AssistantActionServicesPtr m_services;
};

} // namespace corvane::assistant
