#pragma once

#include "agent/ReActTool.h"
#include "agent/tools/BrainToolStore.h"

#include <memory>

namespace corvane::agent {

struct BrainListInput
{
    QString operation;
    std::optional<QString> searchTerm;
    std::optional<QString> brainName;
    static QString schema();
    /// A missing "operation" is inferred: "search" with a search term, else "get_details" with a
    /// brain name, else "list_all" (a key holding text counts as given, empty text included).
    static Result<BrainListInput> decode(const Json& object);
};

/// Lets the agent discover the user's brains: lists them, searches them by name or description, or
/// describes one, always telling the model each brain's safe name.
class ReActBrainListTool : public TypedTool<BrainListInput>
{
public:
    explicit ReActBrainListTool(std::shared_ptr<BrainToolStore> brains);
    QString name() const override;
    QString description() const override;

    /// Search results: nameless brains left out, one per lower-cased name (the later update wins,
    /// the first met on a tie), sorted by name in code-point order.
    static QList<BrainSnapshot> filterUniqueBrains(const QList<BrainSnapshot>& brains);
    /// `text` contains `term` when both are compared without case and without accents.
    static bool containsFolded(const QString& text, const QString& term);

protected:
    QCoro::Task<Result<ReActToolResult>> execute(BrainListInput input, StatusSink* status) override;

private:
    static QCoro::Task<QString> performBrainQuery(std::shared_ptr<BrainToolStore> brains, QString operation,
        std::optional<QString> searchTerm, std::optional<QString> brainName);

    std::shared_ptr<BrainToolStore> m_brains;
};

} // namespace corvane::agent
