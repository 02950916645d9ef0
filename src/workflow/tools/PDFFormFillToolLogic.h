#pragma once

#include "workflow/tools/AgentToolLogic.h"

namespace corvane {

/// Fills a PDF template's form once per data record, each copy a new file in the output folder.
/// The records are the input when it is a JSON array of all-text objects; otherwise the model
/// extracts them from the input.
class PDFFormFillToolLogic : public AgentToolLogic
{
public:
    using AgentToolLogic::AgentToolLogic;
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override;

    /// The records of an input that is already a JSON array of objects with text values.
    static std::optional<QList<QHash<QString, QString>>> recordsFromInput(const QString& input);
};

} // namespace corvane
