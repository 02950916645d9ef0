#pragma once

#include "agent/AgentTypes.h"
#include "foundation/AppError.h"
#include "foundation/Result.h"
#include "foundation/StrictJson.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace corvane::agent {

/// What a tool hands back: `content` is what the model reads, `artifacts` the named extras
/// (files written, sources) that the loop records with the step.
struct ReActToolResult
{
    QString content;
    std::optional<QVariantMap> artifacts;
    /// The parts of `content` the program wrote itself (its sentences, its addresses), which
    /// redaction leaves as written wherever the content is sent on to a model.
    QStringList programWords;
};

inline const QString reActToolErrorDomain = QStringLiteral("ReActToolError");

/// A tool's failure; the message is written for both the model and the user, so it is the
/// whole description.
AppError reActToolError(const QString& message);

/// Where a tool's progress texts go while it works. A sink may fail; tools pass that on only
/// where the status is the point of the call, and the loop decides what a failing sink costs.
class StatusSink
{
public:
    virtual ~StatusSink() = default;
    virtual QCoro::Task<Result<void>> update(QString text) = 0;
};

/// The input of a tool without parameters: decodes from anything, reads nothing.
struct NoInput
{
    static QString schema() { return QStringLiteral("{}"); }
    static Result<NoInput> decode(const Json&) { return NoInput {}; }
};

/// The contract every agent tool fulfils. The loop keeps tools by `name()` (exact, case-sensitive)
/// and hands them the model's parameter text; decoding belongs to the tool so that each input
/// record is read strictly by its own rules.
class ReActTool
{
public:
    virtual ~ReActTool() = default;

    virtual QString name() const = 0;
    virtual QString description() const = 0;
    /// The readable parameter listing the model sees and the native tool layer parses.
    virtual QString inputSchema() const = 0;
    /// True for tools whose input is `NoInput`: whatever the model wrote is ignored.
    virtual bool takesNoInput() const = 0;

    /// Decodes `parameters` (one JSON object) and runs the tool. `status` may be null.
    virtual QCoro::Task<Result<ReActToolResult>> run(QString parameters, StatusSink* status) = 0;
    QCoro::Task<Result<ReActToolResult>> run(QString parameters) { return run(std::move(parameters), nullptr); }
};

/// Turns parameter text into an input record: strict JSON, then the record's own decoder. The
/// failure message quotes the text, since the model has to see what it wrote to mend it.
template<typename Input> Result<Input> decodeToolInput(const QString& parameters)
{
    auto json = parseJson(parameters);
    if (!json.ok()) {
        return reActToolError(QStringLiteral("Failed to decode input: ") + json.error().message()
            + QStringLiteral(". Input was: ") + parameters);
    }
    auto input = Input::decode(*json);
    if (!input.ok()) {
        return reActToolError(QStringLiteral("Failed to decode input: ") + input.error().message()
            + QStringLiteral(". Input was: ") + parameters);
    }
    return std::move(*input);
}

/// A tool whose input record is `Input` (a type with `static QString schema()` and
/// `static Result<Input> decode(const Json&)`).
template<typename Input> class TypedTool : public ReActTool
{
public:
    QString inputSchema() const override { return Input::schema(); }
    bool takesNoInput() const override { return std::is_same_v<Input, NoInput>; }

    QCoro::Task<Result<ReActToolResult>> run(QString parameters, StatusSink* status) override
    {
        if constexpr (std::is_same_v<Input, NoInput>) {
            auto task = execute(NoInput {}, status);
            co_return co_await std::move(task);
        } else {
            auto input = decodeToolInput<Input>(parameters);
            if (!input.ok()) {
                co_return input.error();
            }
            auto task = execute(std::move(*input), status);
            co_return co_await std::move(task);
        }
    }
    using ReActTool::run;

protected:
    virtual QCoro::Task<Result<ReActToolResult>> execute(Input input, StatusSink* status) = 0;
};

} // namespace corvane::agent
