#pragma once

#include "foundation/CancelToken.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace corvane {

class BaseAIProvider;

/// Turns a question into the question plus a few alternative search queries, phrased the way
/// documents would say the same thing, with a strategy chosen by the kind of question. The
/// question alone comes back whenever expansion is off, the question is too short or too long, or
/// the model call fails.
class QueryExpansionEngine
{
public:
    /// The kind of question as the expansion phrases its variants (not the classifier's labels).
    enum class ExpansionCase
    {
        comparison,
        factual,
        exploratory,
        howTo,
        why,
        list,
        general,
    };

    /// `provider` is asked as it is: the caller sets its redaction scope.
    explicit QueryExpansionEngine(std::shared_ptr<BaseAIProvider> provider, bool isEnabled = true);

    /// The question first, then at most `maxVariations` variants. Throws only the cancellation of
    /// `token`.
    QCoro::Task<QStringList> expandQuery(QString query, std::optional<QString> brainDescription, int maxVariations = 3,
        CancelToken token = CancelToken());

    static QString caseName(ExpansionCase type);
    static QString expansionStrategy(ExpansionCase type);
    static ExpansionCase detectExpansionCase(const QString& query);
    static QString buildExpansionPrompt(const QString& userQuery, ExpansionCase type,
        const std::optional<QString>& brainDescription, int maxVariations);
    /// Nothing when the reply holds no JSON array of strings.
    static std::optional<QStringList> parseQueryArray(const QString& reply);

private:
    std::shared_ptr<BaseAIProvider> m_provider;
    bool m_enabled;
};

} // namespace corvane
