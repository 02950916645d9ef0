/*
 * Runs a chat model from disk: it compiles a package when needed, loads it, turns a prompt into
 * the input features the model declares, and turns the output back into text. loadModel has to
 * succeed before a reply can be generated. A prompt optionally gains the history, then passes
 * through prepareInputFor, the runner and extractResponseFor in offloaded work; streaming waits
 * for that whole reply and cuts it into chunks. Compiling, loading, predicting and unloading take
 * turns on one runner mutex, while the history and the loaded flag are used only outside the
 * offloaded work.
 */
#include "ai/offline/LocalChatEngine.h"

#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <QCoro/QCoroTimer>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace corvane {

namespace {

/// FNV-1a over bytes: the same value in every run, unlike the library hashes that are seeded.
quint64 stableHash(const QByteArray& bytes)
{
    // These are the 64-bit FNV offset basis and, below, its prime. The xor has to come before the
    // multiplication for the 1a variant, and the unsigned product wraps by design. Changing either
    // would change every cache key, so compiled models already stored would no longer be found.
    quint64 hash = 14695981039346656037ULL;
    for (const char byte : bytes) {
        hash ^= quint8(byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Decides from the wording of the error, case-sensitively, whether a second compilation is worth
// trying. A failure worded in another way is reported at once.
bool looksLikeStaleCache(const QString& description)
{
    return description.contains(u"cannot open input file") || description.contains(u"No such file or directory");
}

/// The compilation with its one retry, off the GUI thread.
struct Compiled
{
    // Either the path of the compiled model or an error already worded for the caller.
    Result<QString> location;
    // True once a second attempt has run, whether or not it succeeded; loadModel then drops the
    // stored path.
    bool retried = false;
};

// Takes the runner and its mutex as shared pointers and the path as a plain string, so the work
// depends on no field of the engine and can run on another thread.
Compiled compileWithRetry(
    const std::shared_ptr<ModelRunner>& runner, const std::shared_ptr<std::mutex>& gate, const QString& source)
{
    // Held over both attempts, so no load or prediction can use the runner between them.
    std::lock_guard lock(*gate);
    Result<QString> first = runner->compileModel(source);
    if (first) {
        return Compiled { first, false };
    }
    print(QStringLiteral("Model compilation failed: ") + first.error().message());
    // The error text is built in two layers here: chatEngineError puts "Failed to load chat model:
    // " in front of "Model compilation failed: " and the runner's own message.
    if (!looksLikeStaleCache(first.error().message())) {
        return Compiled { chatEngineError(ChatEngineError::modelLoadFailed,
                              QStringLiteral("Model compilation failed: ") + first.error().message()),
            false };
    }
    print("Detected cache issue, clearing cached path and retrying compilation");
    Result<QString> second = runner->compileModel(source);
    if (second) {
        print("Model compilation retry succeeded");
        return Compiled { second, true };
    }
    print(QStringLiteral("Model compilation retry also failed: ") + second.error().message());
    // The first failure is the one that explains what went wrong.
    return Compiled { chatEngineError(ChatEngineError::modelLoadFailed,
                          QStringLiteral("Model compilation failed: ") + first.error().message()),
        true };
}

} // namespace

// Builds the error for a failure kind, with the enum's number as its code. modelNotLoaded has a
// fixed text and ignores the payload; the return after the switch serves values outside the named
// kinds and passes the payload on as it is.
AppError chatEngineError(ChatEngineError kind, const QString& payload)
{
    switch (kind) {
    case ChatEngineError::modelNotFound:
        return AppError(chatEngineErrorDomain, int(kind), QStringLiteral("Chat model not found: ") + payload);
    case ChatEngineError::modelLoadFailed:
        return AppError(chatEngineErrorDomain, int(kind), QStringLiteral("Failed to load chat model: ") + payload);
    case ChatEngineError::invalidModelFormat:
        return AppError(chatEngineErrorDomain, int(kind), QStringLiteral("Invalid model format: ") + payload);
    case ChatEngineError::generationFailed:
        return AppError(chatEngineErrorDomain, int(kind), QStringLiteral("Text generation failed: ") + payload);
    case ChatEngineError::modelNotLoaded:
        return AppError(chatEngineErrorDomain, int(kind), QStringLiteral("Chat model is not loaded"));
    }
    return AppError(chatEngineErrorDomain, int(kind), payload);
}

namespace local_chat_detail {

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names) {
        quoted << u'"' + name + u'"';
    }
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

template<typename Number> QString numberList(const std::vector<Number>& numbers)
{
    QStringList parts;
    for (Number number : numbers) {
        parts << QString::number(number);
    }
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

QStringList namesOf(const std::vector<FeatureDescription>& features)
{
    QStringList names;
    for (const FeatureDescription& feature : features) {
        names << feature.name;
    }
    return names;
}

/// The first exact name the model declares, else the first declared name containing a fragment
/// (fragments tried one after another).
std::optional<QString> chooseFeature(
    const std::vector<FeatureDescription>& declared, const QStringList& exact, const QStringList& fragments)
{
    // The order of the candidates decides, not the order of declaration: a model declaring
    // "prompt" and then "input_ids" gets "input_ids". Exact matching is case-sensitive, so
    // "Input_Text" is found only through the fragment "input". Fragments must be given in lower
    // case, because only the declared name is lowered.
    const QStringList names = namesOf(declared);
    for (const QString& candidate : exact) {
        if (names.contains(candidate)) {
            return candidate;
        }
    }
    for (const QString& fragment : fragments) {
        for (const QString& name : names) {
            if (name.toLower().contains(fragment)) {
                return name;
            }
        }
    }
    return std::nullopt;
}

/// A [1, n] int32 array with element [0, i] = value(i).
template<typename Fn> Result<MultiArray> rowOf(qint64 n, Fn value)
{
    // A failed creation skips the loop and is handed back as the error, so callers have to test
    // the result before using it.
    Result<MultiArray> array = MultiArray::create({ 1, n }, MultiArrayDataType::int32);
    if (array) {
        for (qint64 i = 0; i < n; ++i) {
            array->set({ 0, i }, double(value(i)));
        }
    }
    return array;
}

QString trimmedReply(const QString& text)
{
    return text.trimmed();
}

} // namespace local_chat_detail

// Splits at runs of whitespace and numbers the words from 1, so "tell me more" gives 1, 2, 3. The
// number of words alone sets the result, and its size becomes the sequence length for the ids,
// masks and positions.
std::vector<qint32> LocalChatEngine::tokenizePrompt(const QString& text)
{
    const qsizetype words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size();
    std::vector<qint32> tokens;
    for (qsizetype i = 0; i < words; ++i) {
        tokens.push_back(qint32(i + 1));
    }
    // A blank prompt still yields one token, so the sequence length is at least 1 and no array is
    // requested with a zero dimension.
    if (tokens.empty()) {
        tokens.push_back(1);
    }
    // The prompt is the user's own text: the trace names its size, never its words.
    print(QStringLiteral("Tokenized ") + QString::number(text.size()) + QStringLiteral(" characters to ")
        + QString::number(tokens.size()) + QStringLiteral(" tokens: ")
        + local_chat_detail::numberList(
            std::vector<qint32>(tokens.begin(), tokens.begin() + std::min<std::size_t>(tokens.size(), 10))));
    return tokens;
}

// Builds the mask for a model that declares no shape for it. Row i has ones in columns 0 to i and
// zeros after them, so a position sees itself and what came before. For a length of 3 the rows are
// 1 0 0, 1 1 0 and 1 1 1.
Result<MultiArray> LocalChatEngine::createCausalMask(qint64 seqLen)
{
    Result<MultiArray> mask = MultiArray::create({ 1, seqLen, seqLen }, MultiArrayDataType::float32);
    if (!mask) {
        return mask;
    }
    print(QStringLiteral("Creating causal mask with shape: ") + local_chat_detail::numberList(mask->shape()));
    for (qint64 i = 0; i < seqLen; ++i) {
        for (qint64 j = 0; j < seqLen; ++j) {
            mask->set({ 0, i, j }, j <= i ? 1.0 : 0.0);
        }
    }
    return mask;
}

// Follows the shape and data type the model declares instead of the prompt's length, and fits the
// causal triangle into the upper left corner of the last two dimensions.
Result<MultiArray> LocalChatEngine::createCausalMaskWithConstraint(
    qint64 seqLen, const MultiArrayConstraint& constraint)
{
    const std::vector<qint64>& shape = constraint.shape;
    print(QStringLiteral("Creating causal mask with constraint - shape: ") + local_chat_detail::numberList(shape)
        + QStringLiteral(", dataType: ") + dataTypeName(constraint.dataType));
    // Cells past the written corner keep the zero a new array holds.
    Result<MultiArray> mask = MultiArray::create(shape, constraint.dataType);
    if (!mask) {
        return mask;
    }
    // Writes one triangle under the given leading indices. With shape [1, 1, 4, 4] and a length of
    // 2 the first rows become 1 0 0 0 and 1 1 0 0, and the other two stay zero.
    const auto corner = [&](std::vector<qint64> lead) {
        const std::size_t d = shape.size();
        // Both limits matter: a prompt longer than the declared shape is cut to it, so no index
        // leaves the array.
        const qint64 rows = std::min(seqLen, shape[d - 2]);
        const qint64 columns = std::min(seqLen, shape[d - 1]);
        for (qint64 i = 0; i < rows; ++i) {
            for (qint64 j = 0; j < columns; ++j) {
                std::vector<qint64> index = lead;
                index.push_back(i);
                index.push_back(j);
                mask->set(index, j <= i ? 1.0 : 0.0);
            }
        }
    };
    // The lambda subtracts 2 from the rank, so it may run only for two or more dimensions. Ranks
    // other than 2, 3 and 4 get the array back without a triangle.
    switch (shape.size()) {
    case 2:
        corner({});
        break;
    case 3:
        for (qint64 b = 0; b < shape[0]; ++b) {
            corner({ b });
        }
        break;
    case 4:
        for (qint64 a = 0; a < shape[0]; ++a) {
            for (qint64 b = 0; b < shape[1]; ++b) {
                corner({ a, b });
            }
        }
        break;
    default:
        break;
    }
    return mask;
}

// Checks the loaded flag, then uses the description and token limit held by the engine. Offloaded
// work calls prepareInputFor directly with its own copies instead.
Result<FeatureProvider> LocalChatEngine::prepareInput(const QString& prompt, double temperature) const
{
    if (!m_loaded) {
        return chatEngineError(ChatEngineError::modelNotLoaded);
    }
    return prepareInputFor(m_description, m_maxTokens, prompt, temperature);
}

// Works from its arguments alone, which lets generateKept run it off the GUI thread while the
// engine's fields change. The first array that cannot be created ends the preparation with that
// error.
Result<FeatureProvider> LocalChatEngine::prepareInputFor(
    const ModelDescription& description, qint64 maxTokens, const QString& prompt, double temperature)
{
    using namespace local_chat_detail;
    // Sorted on a copy so that the fragment search below picks the same feature whatever order the
    // model lists its inputs in.
    std::vector<FeatureDescription> inputs = description.inputs;
    std::sort(inputs.begin(), inputs.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    const QStringList names = namesOf(inputs);

    print("=== MODEL INPUT INSPECTION ===");
    print(QStringLiteral("All input features: ") + quotedList(names));
    print(QStringLiteral("Total inputs: ") + QString::number(names.size()));
    // These names serve the trace only; nothing below depends on them.
    QStringList stateful;
    for (const QString& name : names) {
        if (name.toLower().contains(u"cache") || name.toLower().contains(u"state")) {
            stateful << name;
        }
    }
    if (!stateful.isEmpty()) {
        print(QStringLiteral("Cache/State inputs found: ") + quotedList(stateful));
    }
    for (const FeatureDescription& input : inputs) {
        print(QStringLiteral("\nFeature: ") + input.name);
        print(QStringLiteral("  Type: ") + featureTypeName(input.type));
        print(QStringLiteral("  Optional: ") + (input.isOptional ? u"true" : u"false"));
        if (input.multiArrayConstraint) {
            print(QStringLiteral("  Shape: ") + numberList(input.multiArrayConstraint->shape));
            print(QStringLiteral("  DataType: ") + dataTypeName(input.multiArrayConstraint->dataType));
        }
        if (input.type == FeatureType::string) {
            print("  String type");
        }
        if (input.type == FeatureType::state) {
            print("  MLState type - this is a stateful model input");
        }
    }
    print("===============================");

    const std::optional<QString> textInput = chooseFeature(inputs,
        { QStringLiteral("input_ids"), QStringLiteral("input"), QStringLiteral("prompt"), QStringLiteral("text"),
            QStringLiteral("input_text"), QStringLiteral("tokens") },
        { QStringLiteral("input"), QStringLiteral("prompt"), QStringLiteral("text") });
    // Without a place for the prompt no prediction makes sense, so the error lists the declared
    // names to show what the model offers instead.
    if (!textInput) {
        return chatEngineError(ChatEngineError::invalidModelFormat,
            QStringLiteral("Could not find text input feature. Available: ") + quotedList(names));
    }
    print(QStringLiteral("Using input feature: ") + *textInput);

    // Done even when the model takes a plain string, because the mask, position and attention
    // inputs below are sized by this count.
    const std::vector<qint32> tokens = tokenizePrompt(prompt);
    const auto n = qint64(tokens.size());
    FeatureProvider features;
    // The name was chosen from these same inputs, so the lookup finds it. A multi-array input
    // receives the token row [1, n]; an input of another type receives the prompt text itself.
    if (description.input(*textInput)->type == FeatureType::multiArray) {
        Result<MultiArray> ids = rowOf(n, [&](qint64 i) { return tokens[std::size_t(i)]; });
        if (!ids) {
            return ids.error();
        }
        features.add(*textInput, FeatureValue::ofMultiArray(std::move(ids).value()));
    } else {
        features.add(*textInput, FeatureValue::ofString(prompt));
    }

    if (const FeatureDescription* declared = description.input(QStringLiteral("causalMask"))) {
        print(QStringLiteral("Adding causalMask for sequence length: ") + QString::number(n));
        // A declared constraint takes precedence over the [1, n, n] default. The comma expression
        // logs the expected shape first and yields the mask as its value.
        Result<MultiArray> mask = declared->multiArrayConstraint
            ? (print(QStringLiteral("Expected causalMask shape: ") + numberList(declared->multiArrayConstraint->shape)
                   + QStringLiteral(", dataType: ") + dataTypeName(declared->multiArrayConstraint->dataType)),
                createCausalMaskWithConstraint(n, *declared->multiArrayConstraint))
            : createCausalMask(n);
        if (!mask) {
            return mask.error();
        }
        features.add(QStringLiteral("causalMask"), FeatureValue::ofMultiArray(std::move(mask).value()));
    }
    if (description.input(QStringLiteral("positionIds"))) {
        print(QStringLiteral("Adding positionIds for sequence length: ") + QString::number(n));
        // Positions count from 0, unlike the token numbers, which start at 1: three tokens give 0,
        // 1, 2.
        Result<MultiArray> positions = rowOf(n, [](qint64 i) { return i; });
        if (!positions) {
            return positions.error();
        }
        features.add(QStringLiteral("positionIds"), FeatureValue::ofMultiArray(std::move(positions).value()));
    }
    if (description.input(QStringLiteral("attentionMask"))) {
        print(QStringLiteral("Adding attentionMask for sequence length: ") + QString::number(n));
        // Every entry is 1 because the row is exactly as long as the prompt and holds no padding.
        Result<MultiArray> attention = rowOf(n, [](qint64) { return 1; });
        if (!attention) {
            return attention.error();
        }
        features.add(QStringLiteral("attentionMask"), FeatureValue::ofMultiArray(std::move(attention).value()));
    }
    // State inputs are only logged. If the prediction then fails over them, generateKept replaces
    // the runner's message with one that tells the user what to do.
    for (const FeatureDescription& input : inputs) {
        if (input.type == FeatureType::state) {
            print(QStringLiteral("Skipping MLState input: ") + input.name
                + QStringLiteral(" - model should handle internally"));
        }
    }
    // This setting and the three after it are supplied only when the model declares an input of
    // exactly that name, so a model without them is given no unknown feature.
    if (description.input(QStringLiteral("temperature"))) {
        features.add(QStringLiteral("temperature"), FeatureValue::ofDouble(temperature));
    }
    if (description.input(QStringLiteral("max_tokens"))) {
        features.add(QStringLiteral("max_tokens"), FeatureValue::ofInt64(maxTokens));
    }
    if (description.input(QStringLiteral("top_p"))) {
        features.add(QStringLiteral("top_p"), FeatureValue::ofDouble(defaultTopP));
    }
    if (description.input(QStringLiteral("top_k"))) {
        features.add(QStringLiteral("top_k"), FeatureValue::ofInt64(defaultTopK));
    }

    // The trace gives shapes, sizes and numbers but not the text of a string feature, since that
    // is the user's prompt.
    print("=== FINAL INPUT FEATURES ===");
    print(QStringLiteral("Features being provided: ") + quotedList(features.featureNames()));
    for (const auto& [name, value] : features.entries()) {
        switch (value.type) {
        case FeatureType::multiArray:
            print(QStringLiteral("  ") + name + QStringLiteral(": MLMultiArray with shape ")
                + numberList(value.multiArrayValue->shape()) + QStringLiteral(" and dataType ")
                + dataTypeName(value.multiArrayValue->dataType()));
            break;
        case FeatureType::string:
            print(QStringLiteral("  ") + name + QStringLiteral(": String of ")
                + QString::number(value.stringValue.size()) + QStringLiteral(" characters"));
            break;
        case FeatureType::double_:
            print(QStringLiteral("  ") + name + QStringLiteral(": Double = ") + shortestNumber(value.doubleValue));
            break;
        // Only the integer settings are left for this branch: the other features added above are
        // arrays, strings or doubles.
        default:
            print(QStringLiteral("  ") + name + QStringLiteral(": Int = ") + QString::number(value.int64Value));
            break;
        }
    }
    print("============================");
    return features;
}

QString LocalChatEngine::detokenizeOutput(const MultiArray& array)
{
    switch (array.dataType()) {
    case MultiArrayDataType::int32:
    case MultiArrayDataType::float64:
    case MultiArrayDataType::float16:
        break;
    default:
        return QStringLiteral("Generated response (unsupported token format)");
    }
    QStringList words;
    for (qint64 i = 0; i < std::min<qint64>(array.count(), 50); ++i) {
        const double element = array.at(i);
        // Values no integer holds have no token to name; they read as 0.
        const bool representable = std::isfinite(element) && std::abs(element) < 9.2e18;
        // The bound lies just below the largest qint64, about 9.22e18; converting a double outside
        // that range, or a NaN, would be undefined behaviour.
        words << QStringLiteral("token_") + QString::number(representable ? qint64(element) : 0);
    }
    return words.join(u' ');
}

Result<QString> LocalChatEngine::extractResponse(const FeatureProvider& output) const
{
    if (!m_loaded) {
        return chatEngineError(ChatEngineError::modelNotLoaded);
    }
    return extractResponseFor(m_description, output);
}

// Picks one declared output and turns its value into text according to the type the value really
// has, not the declared one. Like prepareInputFor it relies on its arguments alone, so it can run
// in the offloaded work.
Result<QString> LocalChatEngine::extractResponseFor(const ModelDescription& description, const FeatureProvider& output)
{
    using namespace local_chat_detail;
    const QStringList names = namesOf(description.outputs);
    print("=== MODEL OUTPUT INSPECTION ===");
    print(QStringLiteral("Available output features: ") + quotedList(names));
    for (const FeatureDescription& feature : description.outputs) {
        print(QStringLiteral("Output Feature: ") + feature.name);
        print(QStringLiteral("  Type: ") + featureTypeName(feature.type));
        print(QStringLiteral("  Optional: ") + (feature.isOptional ? u"true" : u"false"));
        if (feature.type == FeatureType::state) {
            print("  MLState type - this model outputs state");
        }
        print("---");
    }
    print("===============================");

    // The outputs are not sorted here, so when only a fragment matches, the first declared name
    // containing it wins.
    const std::optional<QString> chosen = chooseFeature(description.outputs,
        { QStringLiteral("output"), QStringLiteral("logits"), QStringLiteral("generated_text"),
            QStringLiteral("response"), QStringLiteral("text"), QStringLiteral("output_text"),
            QStringLiteral("prediction") },
        { QStringLiteral("output"), QStringLiteral("response"), QStringLiteral("text") });
    if (!chosen) {
        return chatEngineError(ChatEngineError::invalidModelFormat,
            QStringLiteral("Could not find text output feature. Available: ") + quotedList(names));
    }
    print(QStringLiteral("Using output feature: ") + *chosen);
    // A declared output can be absent from the actual result, so the pointer has to be tested
    // before the switch reads it.
    const FeatureValue* value = output.featureValue(*chosen);
    if (!value) {
        return chatEngineError(ChatEngineError::invalidModelFormat,
            QStringLiteral("Could not extract response from output feature: ") + *chosen);
    }
    switch (value->type) {
    case FeatureType::int64:
        return QString(QStringLiteral("Generated response (token ID: ") + QString::number(value->int64Value) + u')');
    case FeatureType::double_:
        return QString(QStringLiteral("Generated response (logit: ") + shortestNumber(value->doubleValue) + u')');
    case FeatureType::string:
        return trimmedReply(value->stringValue);
    case FeatureType::multiArray:
        if (!value->multiArrayValue) {
            return chatEngineError(ChatEngineError::invalidModelFormat, QStringLiteral("MultiArray value is nil"));
        }
        return trimmedReply(detokenizeOutput(*value->multiArrayValue));
    case FeatureType::dictionary: {
        // Returns the printed number, or an empty string for zero and other values that say
        // nothing, so both loops below can skip those with one test.
        const auto usable = [](double number) {
            const QString printed = shortestNumber(number).trimmed();
            return printed.isEmpty() || printed == u"0" || printed == u"<null>" ? QString() : printed;
        };
        // Keys that name a text or response go first, and for them a single digit is enough.
        for (const auto& [key, number] : value->dictionaryValue) {
            const QString lowered = key.toLower();
            if (lowered.contains(u"text") || lowered.contains(u"response")) {
                if (const QString printed = usable(number); !printed.isEmpty()) {
                    return printed;
                }
            }
        }
        // The remaining keys are less certain, so the printed form needs two characters or more:
        // "7" is passed over, "12" is taken.
        for (const auto& [key, number] : value->dictionaryValue) {
            if (const QString printed = usable(number); printed.size() >= 2) {
                return printed;
            }
        }
        return chatEngineError(
            ChatEngineError::invalidModelFormat, QStringLiteral("Dictionary output contains no meaningful text field"));
    }
    default:
        return chatEngineError(ChatEngineError::invalidModelFormat,
            QStringLiteral("Unsupported output format: ") + featureTypeName(value->type));
    }
}

// The settings pointer may be null, in which case compiled paths are not remembered between loads.
// It is a plain pointer, so the store has to outlive the engine. The engine itself must be held by
// a shared_ptr, because loading and generating call shared_from_this.
LocalChatEngine::LocalChatEngine(std::shared_ptr<ModelRunner> runner, KeyValueStore* settings, QString modelPath,
    qint64 contextWindow, qint64 maxTokens)
    : m_runner(std::move(runner))
    , m_settings(settings)
    , m_modelPath(std::move(modelPath))
    , m_contextWindow(contextWindow)
    , m_maxTokens(maxTokens)
{ }

// Joins a hash of the path with a hash of the modification time. A package replaced at the same
// path therefore gets a new key and is compiled again instead of running from the old result.
QString LocalChatEngine::createCacheKey(const QString& path)
{
    const QDateTime modified = QFileInfo(path).lastModified();
    // When the file gives no valid time the present moment is used, so the key will hardly match
    // an earlier one and the model is compiled anew.
    const double seconds
        = double((modified.isValid() ? modified : QDateTime::currentDateTimeUtc()).toMSecsSinceEpoch()) / 1000.0;
    // The eight raw bytes of the double are hashed, not its printed form, so a change in the time
    // alters the key without any rounding by a number format.
    QByteArray timeBytes(sizeof(double), Qt::Uninitialized);
    std::memcpy(timeBytes.data(), &seconds, sizeof(double));
    // The mask clears the top bit, which keeps both numbers within the range of a positive signed
    // 64-bit integer.
    return QStringLiteral("model_") + QString::number(stableHash(path.toUtf8()) & 0x7fffffffffffffffULL) + u'_'
        + QString::number(stableHash(timeBytes) & 0x7fffffffffffffffULL);
}

// Finds or makes the compiled model, loads it, then publishes its description. Failures come back
// as errors in the result, and the steps after the failed one are not run.
QCoro::Task<Result<void>> LocalChatEngine::loadModel()
{
    // Keeps the engine alive while the coroutine is suspended, even if the caller drops its last
    // reference meanwhile.
    std::shared_ptr<LocalChatEngine> self = shared_from_this();
    print("Loading chat model");
    if (!QFileInfo::exists(m_modelPath)) {
        co_return chatEngineError(
            ChatEngineError::modelNotFound, QStringLiteral("Model not found at path: ") + m_modelPath);
    }
    QString location = m_modelPath;
    // Only packages need compiling; a path with another ending goes to the runner unchanged.
    if (m_modelPath.endsWith(u".mlpackage")) {
        const QString key = cacheKeyPrefix + createCacheKey(m_modelPath);
        const QString cached = m_settings ? m_settings->stringValue(key) : QString();
        // A remembered path counts only while its file still exists, as the compiled model may
        // have been removed since it was stored.
        if (!cached.isEmpty() && QFileInfo::exists(cached)) {
            print("Using cached compiled model");
            location = cached;
        } else {
            auto compiling = offload([runner = m_runner, gate = m_runnerMutex, source = m_modelPath] {
                return compileWithRetry(runner, gate, source);
            });
            Compiled compiled = co_await std::move(compiling);
            // Comes before the error check, so that a failed retry also leaves no stale path
            // behind. After a successful retry the new location is stored again below.
            if (compiled.retried && self->m_settings) {
                self->m_settings->remove(key);
                print("Cleared cached compiled model path");
            }
            if (!compiled.location) {
                co_return compiled.location.error();
            }
            location = *compiled.location;
            if (self->m_settings) {
                self->m_settings->setValue(key, location);
            }
        }
    }
    // The location is captured by value and the runner by shared pointer, so the load needs
    // nothing from the engine while it runs.
    auto loading = offload([runner = self->m_runner, gate = self->m_runnerMutex, location] {
        std::lock_guard lock(*gate);
        return runner->load(location);
    });
    Result<void> loaded = co_await std::move(loading);
    if (!loaded) {
        co_return loaded.error();
    }
    {
        // The description is read under the mutex because another operation could be using the
        // runner at that moment.
        std::lock_guard lock(*self->m_runnerMutex);
        self->m_description = self->m_runner->description();
    }
    // Set last, since prepareInput, extractResponse and generateKept take the flag to mean that
    // the description is in place.
    self->m_loaded = true;
    print("Chat model loaded successfully");
    co_return Result<void> {};
}

// Waits for the mutex, so it blocks the calling thread until a running compilation, load or
// prediction has finished. The conversation is dropped together with the model.
void LocalChatEngine::unloadModel()
{
    {
        std::lock_guard lock(*m_runnerMutex);
        m_runner->unload();
    }
    m_loaded = false;
    m_description = {};
    m_history.clear();
    print("Chat model unloaded");
}

// Forgets the conversation only; the model stays loaded and the next prompt starts afresh.
void LocalChatEngine::clearHistory()
{
    m_history.clear();
    print("Cleared conversation history and model states");
}

std::vector<wire::Message> LocalChatEngine::history() const
{
    return m_history;
}

// Reckons four graphemes to a token and rounds down, so 10 graphemes count as 2 tokens and 3 count
// as none.
qint64 LocalChatEngine::estimateTokenCount(const QString& text)
{
    return graphemeCount(text) / 4;
}

// Walks from the newest message back and stops at the first one that would exceed the target, so
// what remains is an unbroken end of the conversation. With costs of 10, 30 and 40 from oldest to
// newest and a target of 60, only the last is kept: 40 fits, 70 does not, and the 10 is not tried.
// A negative target keeps nothing.
std::vector<wire::Message> LocalChatEngine::truncateHistory(
    const std::vector<wire::Message>& history, qint64 targetTokens)
{
    std::vector<wire::Message> kept;
    qint64 total = 0;
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        total += graphemeCount(it->role + QStringLiteral(": ") + it->content) / 4;
        if (total > targetTokens) {
            break;
        }
        // Inserting at the front restores the order from oldest to newest.
        kept.insert(kept.begin(), *it);
    }
    return kept;
}

// Lays out the instruction, the remembered turns and the new prompt as one text. Trimming replaces
// the stored history, so messages dropped here are gone for later prompts too.
QString LocalChatEngine::preparePromptWithHistory(const QString& prompt)
{
    QStringList lines;
    for (const wire::Message& message : m_history) {
        lines << message.role + QStringLiteral(": ") + message.content;
    }
    const qint64 historyTokens = estimateTokenCount(lines.join(u'\n'));
    // What the window leaves once the prompt and the reply are provided for: a window of 4096, a
    // prompt of 400 graphemes and 512 reply tokens leave 4096 - 100 - 512 = 3484. Long prompts can
    // make it negative, which empties the history.
    const qint64 budget = m_contextWindow - graphemeCount(prompt) / 4 - m_maxTokens;
    if (budget < historyTokens) {
        m_history = truncateHistory(m_history, budget);
    }
    QString text = QStringLiteral("You are a helpful assistant. Please provide accurate and helpful responses.\n\n");
    for (const wire::Message& message : m_history) {
        // Turns "user" into "User", so that past turns carry the same labels as the closing lines.
        const QString role = message.role.left(1).toUpper() + message.role.mid(1).toLower();
        text += role + QStringLiteral(": ") + message.content + u'\n';
    }
    // Ends with an open assistant turn for the model to continue. The prompt is not in the history
    // yet, so it appears once.
    return text + QStringLiteral("User: ") + prompt + QStringLiteral("\nAssistant: ");
}

QCoro::Task<Result<QString>> LocalChatEngine::generateResponse(QString prompt, double temperature, bool useHistory)
{
    return generateKept(shared_from_this(), std::move(prompt), temperature, useHistory);
}

// Holds the engine through its self parameter, which lives in the coroutine's frame until the
// reply is done. Both the plain and the streaming call come through here, so they share the same
// checks and history handling.
QCoro::Task<Result<QString>> LocalChatEngine::generateKept(
    std::shared_ptr<LocalChatEngine> self, QString prompt, double temperature, bool useHistory)
{
    if (!self->m_loaded) {
        co_return chatEngineError(ChatEngineError::modelNotLoaded);
    }
    // Without history the prompt goes to the model bare, with neither the instruction nor the role
    // labels.
    const QString text = useHistory ? self->preparePromptWithHistory(prompt) : prompt;
    // Building the inputs grows with the square of the prompt's words and the prediction takes
    // seconds: both run off the GUI thread.
    auto generating = offload([runner = self->m_runner, gate = self->m_runnerMutex, description = self->m_description,
                                  text, temperature, maxTokens = self->m_maxTokens]() -> Result<QString> {
        // Runs before the mutex is taken, so a long prompt does not hold up other users of the
        // runner.
        Result<FeatureProvider> inputs = prepareInputFor(description, maxTokens, text, temperature);
        if (!inputs) {
            return inputs.error();
        }
        print("Attempting standard prediction...");
        Result<FeatureProvider> output = [&] {
            // The lock covers the prediction alone and is released when the inner lambda returns.
            std::lock_guard lock(*gate);
            return runner->predict(*inputs);
        }();
        if (!output) {
            print(QStringLiteral("Standard prediction failed: ") + output.error().describe());
            // The runner's wording is the only sign of a stateful model. A message naming
            // "mlstate" or "cache" in any letter case is replaced with advice; other errors pass
            // through unchanged.
            const QString lowered = output.error().message().toLower();
            if (lowered.contains(u"mlstate") || lowered.contains(u"cache")) {
                print("This model requires MLState inputs that we cannot provide.");
                print("Consider using a non-stateful version of the model.");
                return chatEngineError(ChatEngineError::modelLoadFailed,
                    QStringLiteral("Model requires MLState inputs (keyCache/valueCache). This is not currently "
                                   "supported. Please use a non-stateful model variant."));
            }
            return output.error();
        }
        print("Standard prediction succeeded");
        return extractResponseFor(description, *output);
    });
    Result<QString> reply = co_await std::move(generating);
    if (!reply) {
        co_return reply.error();
    }
    // Tested before the history is touched, so a reply of nothing but whitespace counts as a
    // failure and leaves no trace in the conversation.
    if (reply->trimmed().isEmpty()) {
        co_return chatEngineError(ChatEngineError::generationFailed, QStringLiteral("the model produced no text"));
    }
    // Question and answer are added together and only after success, so a failed turn leaves no
    // unanswered question. The user's own prompt is stored, not the expanded text, which would
    // otherwise repeat the whole history inside itself.
    if (useHistory) {
        self->m_history.emplace_back(QStringLiteral("user"), prompt);
        self->m_history.emplace_back(QStringLiteral("assistant"), *reply);
    }
    co_return *reply;
}

// Closes a chunk at word indices 0, 3, 6 and so on and at the last word: "a b c d e" gives "a ",
// "b c d " and "e ". The first word thus appears alone and at once. Empty parts are kept by the
// split, so double spaces survive, and the joined chunks equal the reply plus one trailing space.
QStringList LocalChatEngine::chunksOf(const QString& reply)
{
    const QStringList words = reply.split(u' ');
    QStringList chunks;
    QString buffer;
    for (qsizetype i = 0; i < words.size(); ++i) {
        buffer += words[i];
        if (i % 3 == 0 || i == words.size() - 1) {
            chunks << buffer + u' ';
            buffer.clear();
        } else {
            buffer += u' ';
        }
    }
    return chunks;
}

TextStream LocalChatEngine::generateStreamingResponse(QString prompt, double temperature, bool useHistory)
{
    return chunked(shared_from_this(), std::move(prompt), temperature, useHistory);
}

// Nothing is yielded until the full reply exists, and by then the history already holds it. A
// reader who stops early therefore still leaves the complete answer in the conversation.
TextStream LocalChatEngine::chunked(
    std::shared_ptr<LocalChatEngine> self, QString prompt, double temperature, bool useHistory)
{
    auto generating = generateKept(self, std::move(prompt), temperature, useHistory);
    Result<QString> reply = co_await std::move(generating);
    if (!reply) {
        // The stream yields plain text and has no place for an error value, so a failure reaches
        // the reader as an exception.
        throw AppException(reply.error());
    }
    for (QString chunk : chunksOf(*reply)) {
        co_yield chunk;
        // Paces the output, after the last chunk as well: a reply of six words makes three chunks
        // and takes about 150 ms to deliver.
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(50));
        co_await std::move(pause);
    }
}

} // namespace corvane
