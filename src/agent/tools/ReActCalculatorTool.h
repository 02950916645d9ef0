#pragma once

#include "agent/ReActTool.h"

#include <optional>

namespace corvane::agent {

struct CalculatorInput
{
    QString expression;
    static QString schema();
    static Result<CalculatorInput> decode(const Json& object);
};

/// Evaluates one arithmetic expression with our own evaluator: numbers, + - * / ^, unary minus,
/// parentheses, a few one-argument functions and the constants pi and e. Problems come back as
/// the result text so that the model can correct its expression.
class ReActCalculatorTool : public TypedTool<CalculatorInput>
{
public:
    QString name() const override;
    QString description() const override;

    /// Deeper nesting than this is refused rather than evaluated.
    static constexpr int maxNesting = 256;

    static Result<void> validateExpression(const QString& expression);
    /// Nothing for an expression the evaluator cannot read or whose value is not finite.
    static std::optional<double> safeEvaluateExpression(const QString& expression);
    /// The shortest text that reads back as `value`, always with a point or an exponent.
    static QString formatNumber(double value);

protected:
    QCoro::Task<Result<ReActToolResult>> execute(CalculatorInput input, StatusSink* status) override;
};

/// The current local date, time and time zone.
class ReActDateTimeTool : public TypedTool<NoInput>
{
public:
    QString name() const override;
    QString description() const override;

protected:
    QCoro::Task<Result<ReActToolResult>> execute(NoInput input, StatusSink* status) override;
};

} // namespace corvane::agent
