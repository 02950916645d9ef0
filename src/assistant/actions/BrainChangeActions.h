#pragma once

#include "assistant/AssistantAction.h"
#include "assistant/actions/AssistantActionServices.h"
#include "vocabulary/PreferencePane.h"

#include <chrono>

namespace corvane::assistant {

/// Creates a brain by name, or offers a numbered name when it is taken.
class CreateBrainAction : public BasicAssistantAction
{
public:
    explicit CreateBrainAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

private:
    AssistantActionServicesPtr m_services;
};

/// Removes one named file from a brain and its index, after a yes.
class RemoveFileFromBrainAction : public BasicAssistantAction
{
public:
    explicit RemoveFileFromBrainAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

    static ActionCardPayload pickerCard(const QStringList& files, const QString& brain);
    static QString confirmationPrompt(const QStringList& paths, const QString& brain);

private:
    AssistantActionServicesPtr m_services;
};

/// Adds web addresses to a brain and starts indexing them. Only http and https addresses with a
/// host are taken: anything else would hand the fetcher local files or other schemes.
class AddURLToBrainAction : public BasicAssistantAction
{
public:
    explicit AddURLToBrainAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

    static bool isFetchableAddress(const QString& text);

private:
    AssistantActionServicesPtr m_services;
};

/// The panes of the preferences, as chat requests name them: the one pane type of the program.
using PreferencePane = PreferenceLeftSideType;
QString paneTitle(PreferencePane pane);
/// The pane a word names, by an exact, case-sensitive table (the router hands over lower-case words).
std::optional<PreferencePane> tabForWord(const QString& word);

} // namespace corvane::assistant
