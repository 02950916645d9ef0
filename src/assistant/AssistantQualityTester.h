#pragma once

#include "assistant/routing/IntentRouter.h"

#include <QDateTime>

namespace corvane::assistant {

/// A developer harness: routes a fixed corpus of phrases (commands for the first brain and model
/// included) and reports which reached the action they should. Never runs an action.
namespace AssistantQualityTester {
struct CaseResult
{
    QString phrase;
    QString expected;
    QString got;
    bool passed = false;
};
QList<std::pair<QString, std::optional<ActionID>>> corpus(const RouterContext& context);
QList<CaseResult> runStageA(const IntentRouter& router, const RouterContext& context);
/// The report document, pretty-printed with sorted keys.
QByteArray report(const QList<CaseResult>& results, const QDateTime& date);
} // namespace AssistantQualityTester

} // namespace corvane::assistant
