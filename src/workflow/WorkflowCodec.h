#pragma once

#include "foundation/Result.h"
#include "workflow/WorkflowModel.h"

namespace corvane {

inline const QString workflowImportErrorDomain = QStringLiteral("WorkflowImport");

/// The two JSON forms of workflows: the record form (keys are the field names, read strictly) and
/// the exchange form that export writes and import reads (no ids, no brain name, enumerations
/// falling back when unknown, each configuration carried as JSON text inside a string).
class WorkflowCodec
{
public:
    /// Pretty-printed exchange text; "{}" when the workflow cannot be written. A configuration that
    /// cannot be written becomes "{}". Header values that look like credentials (and references to
    /// the secret store) are replaced by `secretPlaceholder`, so an export never carries a secret.
    static QString exportWorkflow(const Workflow& workflow);

    /// Reads exchange text into a new workflow: new ids everywhere, `brainName` from the importing
    /// list. A malformed shape fails before any record exists.
    static Result<Workflow> importWorkflow(const QString& text, const QString& brainName);
    /// The same from already parsed JSON (the default-workflow resource is an array of these).
    static Result<Workflow> importWorkflow(const Json& object, const QString& brainName);

    /// The record form, read strictly: unknown raw values and missing keys fail the read.
    static Result<Workflow> readWorkflowRecord(const Json& object);
    static Result<Agent> readAgentRecord(const Json& object);
    static Result<AgentAction> readActionRecord(const Json& object);
    static Result<AgentFilter> readFilterRecord(const Json& object);

    static inline const QString secretPlaceholder = QStringLiteral("{{secret}}");
    /// Whether a header of this name carries a credential.
    static bool isSecretHeaderName(const QString& name);
};

} // namespace corvane
