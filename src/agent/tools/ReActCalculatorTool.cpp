/*
 * Evaluates arithmetic text for the model and, in a second tool, reports the local date and time.
 * For arithmetic, execute tidies the text, has validateExpression refuse bad input with a specific
 * message, and then lets safeEvaluateExpression run an Evaluator, which answers with a value or
 * with nothing. The number reaches the result text through formatNumber. Validator and evaluator
 * hold their own lists of accepted words, so the two have to change together. Nothing is kept
 * between calls except constant lists and compiled patterns.
 */
#include "agent/tools/ReActCalculatorTool.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace corvane::agent {

QString CalculatorInput::schema()
{
    // The key named here has to stay the same as the one decode asks for.
    return u"{\n    \"expression\": \"Pure arithmetic expression using numbers and supported math functions only (e.g., '2 + 2', '10 * 5', 'sqrt(16)'). Do not pass variable names, comparisons, or predicates.\"\n}"_s;
}

Result<CalculatorInput> CalculatorInput::decode(const Json& object)
{
    auto expression = requiredString(object, u"expression"_s);
    if (!expression.ok()) {
        return expression.error();
    }
    return CalculatorInput { *expression };
}

QString ReActCalculatorTool::name() const
{
    return u"Calculator"_s;
}

QString ReActCalculatorTool::description() const
{
    return u"Performs arithmetic calculations only. Supports basic operations (+, -, *, /, ^) and math functions like sqrt, sin, cos, tan, log, and exp. Do not use for variable names, symbolic expressions, filters, or comparisons."_s;
}

namespace calculator_detail {

// A word listed here passes validation, but its value comes from a branch in Evaluator::primary. A
// new function needs both, or it validates and then fails to evaluate.
const QStringList functions { u"sqrt"_s, u"sin"_s, u"cos"_s, u"tan"_s, u"log"_s, u"ln"_s, u"exp"_s, u"abs"_s };
const QStringList constants { u"pi"_s, u"e"_s };

/// Recursive descent over the validated vocabulary. Nesting is counted so that a hostile
/// expression cannot exhaust the stack.
class Evaluator
{
public:
    // Keeps a reference to the text, not a copy, so the string has to outlive the evaluator.
    explicit Evaluator(const QString& text)
        : m_text(text)
    { }

    // Works once per object, since the position is not rewound. Text left over after a full
    // expression is a failure: there is no implied multiplication, so "2pi" stops after the 2 and
    // yields nothing, as does "1,000" at the comma.
    std::optional<double> evaluate()
    {
        auto value = expression();
        skipSpace();
        if (!value || m_pos != m_text.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace()) {
            ++m_pos;
        }
    }
    // Consumes the character only on a match; blanks before it are skipped either way, which is
    // harmless because the grammar ignores them.
    bool take(QChar c)
    {
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Counts one level for as long as the guard lives, so each early return gives the level back.
    // Callers test after the increment, which allows exactly maxNesting levels.
    struct Depth
    {
        explicit Depth(int& depth)
            : depth(depth)
        {
            ++depth;
        }
        ~Depth() { --depth; }
        int& depth;
    };

    // Sums and differences, the loosest binding level. The loop groups from the left, so 10-4-3 is
    // 3, and a long chain adds no nesting. Any other character ends the loop without an error; the
    // caller decides whether it belongs there, as with a closing parenthesis.
    std::optional<double> expression()
    {
        auto left = term();
        while (left) {
            if (take(u'+')) {
                auto right = term();
                if (!right) {
                    return std::nullopt;
                }
                *left += *right;
            } else if (take(u'-')) {
                auto right = term();
                if (!right) {
                    return std::nullopt;
                }
                *left -= *right;
            } else {
                break;
            }
        }
        return left;
    }
    // Products and quotients, also grouped from the left: 8/4/2 is 1. Dividing by zero is not
    // stopped here; the infinity or NaN it gives is turned away by safeEvaluateExpression if it
    // reaches the final value.
    std::optional<double> term()
    {
        auto left = unary();
        while (left) {
            if (take(u'*')) {
                auto right = unary();
                if (!right) {
                    return std::nullopt;
                }
                *left *= *right;
            } else if (take(u'/')) {
                auto right = unary();
                if (!right) {
                    return std::nullopt;
                }
                *left /= *right;
            } else {
                break;
            }
        }
        return left;
    }
    // A sign binds looser than a power: -2^2 reads the minus first and then negates 2^2, giving
    // -4. Signs may repeat, and because each one recurses, each one counts as a level.
    std::optional<double> unary()
    {
        const bool minus = take(u'-');
        if (minus || take(u'+')) {
            Depth guard(m_depth);
            if (m_depth > ReActCalculatorTool::maxNesting) {
                return std::nullopt;
            }
            auto value = unary();
            return value && minus ? std::optional<double>(-*value) : value;
        }
        return power();
    }
    std::optional<double> power()
    {
        auto base = primary();
        if (base && take(u'^')) {
            // Right-associative: 2^3^2 is 2^9.
            Depth guard(m_depth);
            if (m_depth > ReActCalculatorTool::maxNesting) {
                return std::nullopt;
            }
            // The exponent is read as a signed value, so 2^-1 is 0.5. Going through unary leads
            // back to power, which is what groups repeated powers from the right.
            auto exponent = unary();
            if (!exponent) {
                return std::nullopt;
            }
            return std::pow(*base, *exponent);
        }
        return base;
    }
    // Reads the smallest units: a parenthesised expression, a number, a constant or a function
    // call.
    std::optional<double> primary()
    {
        skipSpace();
        if (m_pos >= m_text.size()) {
            return std::nullopt;
        }
        if (take(u'(')) {
            Depth guard(m_depth);
            if (m_depth > ReActCalculatorTool::maxNesting) {
                return std::nullopt;
            }
            auto value = expression();
            if (!value || !take(u')')) {
                return std::nullopt;
            }
            return value;
        }
        const QChar c = m_text[m_pos];
        if (c.isDigit() || c == u'.') {
            const qsizetype start = m_pos;
            // Collects digits and dots without judging them; the conversion below does that.
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.')) {
                ++m_pos;
            }
            const std::string digits = m_text.mid(start, m_pos - start).toStdString();
            double value = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // The whole run has to be used up. For "1.2.3" the conversion stops at the second dot
            // and the number is refused, as is one too large for a double.
            if (error != std::errc() || end != digits.data() + digits.size()) {
                return std::nullopt;
            }
            return value;
        }
        if (c.isLetter()) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos].isLetterOrNumber()) {
                ++m_pos;
            }
            // Lower case makes words match in any casing, as the validator does.
            const QString word = m_text.mid(start, m_pos - start).toLower();
            if (word == u"pi") {
                return std::numbers::pi;
            }
            if (word == u"e") {
                return std::numbers::e;
            }
            // Constants have returned by now, so any other word has to open an argument list.
            if (!take(u'(')) {
                return std::nullopt;
            }
            Depth guard(m_depth);
            if (m_depth > ReActCalculatorTool::maxNesting) {
                return std::nullopt;
            }
            auto argument = expression();
            if (!argument || !take(u')')) {
                return std::nullopt;
            }
            const double x = *argument;
            // Angles are in radians, and log is base 10 while ln is the natural logarithm:
            // log(100) is 2.
            if (word == u"sqrt") {
                return std::sqrt(x);
            }
            if (word == u"sin") {
                return std::sin(x);
            }
            if (word == u"cos") {
                return std::cos(x);
            }
            if (word == u"tan") {
                return std::tan(x);
            }
            if (word == u"log") {
                return std::log10(x);
            }
            if (word == u"ln") {
                return std::log(x);
            }
            if (word == u"exp") {
                return std::exp(x);
            }
            if (word == u"abs") {
                return std::fabs(x);
            }
        }
        return std::nullopt;
    }

    const QString& m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
};

} // namespace calculator_detail

// Checks run from general to specific, and the first that fails supplies the message. Passing does
// not promise a value: "2 3" gets through here and is refused by the evaluator.
Result<void> ReActCalculatorTool::validateExpression(const QString& expression)
{
    using namespace calculator_detail;
    if (expression.isEmpty()) {
        return reActToolError(u"Expression cannot be empty"_s);
    }
    for (const QString& op : { u"=="_s, u"!="_s, u"<="_s, u">="_s, u"<"_s, u">"_s, u"="_s }) {
        if (expression.contains(op)) {
            return reActToolError(u"Comparison operators are not supported in Calculator expressions"_s);
        }
    }
    int depth = 0;
    for (const QChar c : expression) {
        depth += c == u'(' ? 1 : c == u')' ? -1 : 0;
        // Testing inside the loop catches ")(", whose total would come out as zero.
        if (depth < 0) {
            return reActToolError(u"Unbalanced parentheses: too many closing parentheses"_s);
        }
    }
    if (depth > 0) {
        return reActToolError(u"Unbalanced parentheses: missing closing parenthesis"_s);
    }
    // Looks at the very last character, so trailing blanks have to be gone already; execute trims
    // them.
    for (const QChar op : { u'+', u'-', u'*', u'/', u'^' }) {
        if (expression.endsWith(op)) {
            return reActToolError(u"Incomplete expression: cannot end with an operator"_s);
        }
    }
    if (expression.toLower().contains(u"function"_s)) {
        return reActToolError(u"Expression contains reserved keyword: 'function'"_s);
    }
    static const QRegularExpression allowed(u"^[0-9+\\-*/^().\\s,a-zA-Z,]+$"_s);
    if (!allowed.match(expression).hasMatch()) {
        return reActToolError(u"Expression contains invalid characters"_s);
    }
    static const QRegularExpression identifier(u"[A-Za-z_][A-Za-z0-9_]*"_s);
    QString working = expression;
    QStringList accepted;
    auto matches = identifier.globalMatch(expression);
    while (matches.hasNext()) {
        const auto match = matches.next();
        const QString word = match.captured();
        const QString lower = word.toLower();
        if (functions.contains(lower)) {
            // Blanks may stand between a function and its parenthesis, so "sqrt (16)" is accepted.
            qsizetype at = match.capturedEnd();
            while (at < expression.size() && expression[at].isSpace()) {
                ++at;
            }
            if (at >= expression.size() || expression[at] != u'(') {
                return reActToolError(u"Function '"_s + word + u"' must be followed by parentheses"_s);
            }
        } else if (!constants.contains(lower)) {
            // This also refuses scientific notation: in "2e5" the pattern picks out "e5", which is
            // neither a function nor a constant.
            return reActToolError(u"Unsupported identifier in expression: '"_s + word + u"'"_s);
        }
        if (!accepted.contains(lower)) {
            accepted << lower;
            working.remove(lower, Qt::CaseInsensitive);
        }
    }
    static const QRegularExpression numeric(u"^[0-9+\\-*/^().\\s,]+$"_s);
    if (!numeric.match(working).hasMatch()) {
        return reActToolError(u"Expression contains unsupported symbolic content"_s);
    }
    return {};
}

// Gives nothing both for text that does not parse and for results that are infinite or NaN, such
// as 1/0 or sqrt(-1).
std::optional<double> ReActCalculatorTool::safeEvaluateExpression(const QString& expression)
{
    auto value = calculator_detail::Evaluator(expression).evaluate();
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

// Expects a finite value, since the text is split at the exponent's "e", which infinity and NaN do
// not have.
QString ReActCalculatorTool::formatNumber(double value)
{
    if (value == 0) {
        // Negative zero compares equal to zero, so the sign bit is needed to tell them apart; "-0"
        // evaluates to it.
        return std::signbit(value) ? u"-0.0"_s : u"0.0"_s;
    }
    // The shortest digits that read back exactly, then laid out the way people read them.
    char buffer[64];
    // The longest shortest-form double takes 24 characters, so the buffer cannot run out and the
    // error needs no handling.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    Q_UNUSED(error);
    const QString scientific = QString::fromLatin1(buffer, end - buffer);
    const qsizetype e = scientific.indexOf(u'e');
    QString mantissa = scientific.left(e);
    const int exponent = scientific.mid(e + 1).toInt();
    const bool negative = mantissa.startsWith(u'-');
    if (negative) {
        mantissa.remove(0, 1);
    }
    const QString digits = QString(mantissa).remove(u'.');
    QString out;
    // Very small and very large values keep an exponent of at least two digits: 0.00001 becomes
    // "1e-05".
    if (exponent < -4 || exponent >= 16) {
        out = digits.left(1) + (digits.size() > 1 ? u"."_s + digits.mid(1) : QString()) + u'e'
            + (exponent < 0 ? u'-' : u'+') + QString::number(std::abs(exponent)).rightJustified(2, u'0');
    } else if (exponent < 0) {
        // For 0.00012 the digits are "12" and the exponent is -4, so three zeros go between the
        // point and the digits.
        out = u"0."_s + QString(-exponent - 1, u'0') + digits;
    } else if (digits.size() <= exponent + 1) {
        // Whole numbers are padded up to the point and end in ".0": 300 has the digit "3" and
        // exponent 2, giving "300.0".
        out = digits + QString(exponent + 1 - digits.size(), u'0') + u".0"_s;
    } else {
        // The point falls inside the digits: 1234.5 has "12345" and exponent 3, so four digits
        // stand before it.
        out = digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
    }
    return negative ? u"-"_s + out : out;
}

QCoro::Task<Result<ReActToolResult>> ReActCalculatorTool::execute(CalculatorInput input, StatusSink*)
{
    QString cleaned = input.expression;
    while (!cleaned.isEmpty() && (cleaned.front() == u' ' || cleaned.front() == u'\t')) {
        cleaned.remove(0, 1);
    }
    while (!cleaned.isEmpty() && (cleaned.back() == u' ' || cleaned.back() == u'\t')) {
        cleaned.chop(1);
    }
    // Lets digits be grouped as in "1_000". This has to come before validation, whose character
    // set has no underscore.
    cleaned.remove(u'_');
    // A bad expression comes back as an ordinary result whose text starts with "Error:", not as a
    // failed Result. It quotes the input as it was sent, before trimming.
    const auto failure = [&](const QString& message) {
        return ReActToolResult { u"Error: Failed to evaluate expression '"_s + input.expression + u"'. "_s + message,
            std::nullopt };
    };
    if (auto valid = validateExpression(cleaned); !valid.ok()) {
        co_return failure(valid.error().message());
    }
    const auto value = safeEvaluateExpression(cleaned);
    if (!value) {
        co_return failure(u"Invalid mathematical expression: '"_s + input.expression + u"'"_s);
    }
    co_return ReActToolResult { u"Result: "_s + formatNumber(*value), std::nullopt };
}

QString ReActDateTimeTool::name() const
{
    return u"DateTime"_s;
}

QString ReActDateTimeTool::description() const
{
    return u"Gets current date and time information. No input required. Useful when needing to use the current date and time in a calculation."_s;
}

QCoro::Task<Result<ReActToolResult>> ReActDateTimeTool::execute(NoInput, StatusSink*)
{
    // Local time to the minute, followed by the system zone's identifier so that the reader can
    // place it.
    const QDateTime now = QDateTime::currentDateTime();
    co_return ReActToolResult { u"Current date and time: "_s + now.toString(u"yyyy-MM-dd HH:mm"_s) + u" ("_s
            + QString::fromUtf8(QTimeZone::systemTimeZoneId()) + u")"_s,
        std::nullopt };
}

} // namespace corvane::agent
