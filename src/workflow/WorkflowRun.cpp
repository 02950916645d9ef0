/*
 * Turns the two run status enumerations into their stored text and back, using the enumerator's
 * number as an index into a table of raw texts.
 */
#include "workflow/WorkflowRun.h"

namespace corvane {

namespace workflow_run_detail {
// Entries stand in the order of the enumerators in WorkflowRun.h. A status added or moved there
// needs the same change here and in the loop bounds 4 and 5 below.
const char16_t* const runStatusRaw[] = { u"in_progress", u"completed", u"failed", u"cancelled" };
const char16_t* const executionStatusRaw[] = { u"pending", u"running", u"completed", u"failed", u"skipped" };
} // namespace workflow_run_detail

QString rawValue(WorkflowRunStatus status)
{
    return QString::fromUtf16(workflow_run_detail::runStatusRaw[int(status)]);
}

QString rawValue(AgentExecutionStatus status)
{
    return QString::fromUtf16(workflow_run_detail::executionStatusRaw[int(status)]);
}

std::optional<WorkflowRunStatus> workflowRunStatusFromRaw(const QString& raw)
{
    for (int i = 0; i < 4; ++i) {
        if (raw == QStringView(workflow_run_detail::runStatusRaw[i])) {
            return WorkflowRunStatus(i);
        }
    }
    return std::nullopt;
}

std::optional<AgentExecutionStatus> agentExecutionStatusFromRaw(const QString& raw)
{
    for (int i = 0; i < 5; ++i) {
        if (raw == QStringView(workflow_run_detail::executionStatusRaw[i])) {
            return AgentExecutionStatus(i);
        }
    }
    return std::nullopt;
}

} // namespace corvane
