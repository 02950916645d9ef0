#include "assistant/AssistantAction.h"

namespace corvane::assistant {

QCoro::Task<std::optional<QString>> NoopActionPresenter::confirm(ActionCardPayload)
{
    co_return std::nullopt;
}

QCoro::Task<bool> NoopActionPresenter::performUserStep(ActionCardPayload)
{
    co_return false;
}

std::optional<ActionSlots> AssistantAction::followUpSlots(const QString&, const RouterContext&) const
{
    return std::nullopt;
}

} // namespace corvane::assistant
