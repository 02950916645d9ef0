#pragma once

#include "assistant/AssistantAction.h"
#include "assistant/actions/AssistantActionServices.h"

namespace corvane::assistant {

/// Switches the appearance between light, dark and the desktop's own.
class SwitchThemeAction : public BasicAssistantAction
{
public:
    explicit SwitchThemeAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;
    std::optional<ActionSlots> followUpSlots(const QString& message, const RouterContext& context) const override;

private:
    AssistantActionServicesPtr m_services;
};

/// Switches the chat's model to one the user has set up.
class SwitchChatModelAction : public BasicAssistantAction
{
public:
    explicit SwitchChatModelAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;
    std::optional<ActionSlots> followUpSlots(const QString& message, const RouterContext& context) const override;

private:
    AssistantActionServicesPtr m_services;
};

/// Picks, lists or resets the open chat's writing tone.
class SetChatToneAction : public BasicAssistantAction
{
public:
    explicit SetChatToneAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;
    std::optional<ActionSlots> followUpSlots(const QString& message, const RouterContext& context) const override;

    /// The one rule for a typed tone: "default" for every word meaning no tone, else a tone's
    /// stored name, else none.
    static std::optional<QString> canonical(const QString& text, const QStringList& available);
    static QString fold(const QString& text);

private:
    AssistantActionServicesPtr m_services;
};

/// Opens the preferences, on a pane when one is named, or explains what only they can do.
class OpenPreferencesAction : public BasicAssistantAction
{
public:
    explicit OpenPreferencesAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

    static ActionOutcome redirectGuide(const QString& topic);

private:
    AssistantActionServicesPtr m_services;
};

/// Creates a snippet, asking for its instruction when none was given.
class CreateSnippetAction : public BasicAssistantAction
{
public:
    explicit CreateSnippetAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

private:
    AssistantActionServicesPtr m_services;
};

} // namespace corvane::assistant
