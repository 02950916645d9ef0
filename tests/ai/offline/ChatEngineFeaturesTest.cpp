/*
 * Drives the chat engine from both ends: how a prompt becomes the inputs a model declares, and how
 * a model's output becomes reply text. The ChatFeatures tests load an engine over an in-process
 * runner whose description the test sets, then call the conversion methods directly. The
 * PackagedModel tests instead write a JSON model to a temporary folder and go through the runtime,
 * so loading compiles and opens it and a reply makes the full round trip. In both, a model has to
 * be loaded before prompts or outputs can be converted, because the engine works from the loaded
 * description.
 */
#include "OfflineTestSupport.h"
#include "ai/offline/LocalChatEngine.h"
#include "ai/offline/RuntimePlugin.h"
#include "foundation/UserDefaults.h"
#include "testing/AsyncTestSupport.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::async_test::awaitResult;

namespace {

// Without a shape the feature carries no constraint at all and the type argument is ignored, which
// leaves shape and element type to the engine. Tests that omit the shape therefore check the
// engine's own defaults.
FeatureDescription array(
    const QString& name, std::vector<qint64> shape = {}, MultiArrayDataType type = MultiArrayDataType::int32)
{
    FeatureDescription description { name, FeatureType::multiArray };
    if (!shape.empty()) {
        description.multiArrayConstraint = MultiArrayConstraint { std::move(shape), type };
    }
    return description;
}

FeatureDescription scalar(const QString& name, FeatureType type)
{
    return FeatureDescription { name, type };
}

// Writes the values in row-major order, the last dimension moving fastest. The values are expected
// to fit the shape: surplus ones would wrap round to the first element and overwrite it.
MultiArray filled(std::vector<qint64> shape, MultiArrayDataType type, std::vector<double> values)
{
    MultiArray out = MultiArray::create(std::move(shape), type).value();
    std::vector<qint64> index(out.shape().size(), 0);
    for (double value : values) {
        out.set(index, value);
        // Counts like an odometer: the last index is raised first, and an index that reaches its
        // size returns to 0 and carries into the one before it. With shape { 2, 3 } the step after
        // { 0, 2 } is { 1, 0 }.
        for (std::size_t d = index.size(); d-- > 0;) {
            if (++index[d] < out.shape()[d]) {
                break;
            }
            index[d] = 0;
        }
    }
    return out;
}

/// A runner that declares what a test gives it and answers every prediction with a set output.
class DescribedRunner : public ModelRunner
{
public:
    // Returning the source path unchanged makes compiling a step that succeeds without touching
    // the disk.
    Result<QString> compileModel(const QString& source) override { return source; }
    Result<void> load(const QString&) override { return {}; }
    void unload() override { }
    ModelDescription description() const override { return declared; }
    Result<FeatureProvider> predict(const FeatureProvider& inputs) override
    {
        given = inputs;
        return output;
    }

    ModelDescription declared;
    FeatureProvider given;
    FeatureProvider output;
};

// Engines made in one test share a single runner, so each call to loaded() replaces the
// description seen through it.
class ChatFeatures : public ::testing::Test
{
protected:
    std::shared_ptr<LocalChatEngine> loaded(ModelDescription description)
    {
        // Set before loadModel() runs, so that whatever the engine reads while loading is already
        // this test's description.
        runner->declared = std::move(description);
        // There are no settings here, so nothing is cached. The final 256 is the reply limit that
        // comes back as the max_tokens input.
        auto engine = std::make_shared<LocalChatEngine>(runner, nullptr, dir.path(), 4096, 256);
        // EXPECT rather than ASSERT, because a GoogleTest ASSERT can't be used in a function that
        // returns a value.
        EXPECT_TRUE(awaitResult(engine->loadModel()));
        return engine;
    }

    QTemporaryDir dir;
    std::shared_ptr<DescribedRunner> runner = std::make_shared<DescribedRunner>();
};

// Token ids are the 1-based positions of the words, not entries of a vocabulary, so the expected
// arrays can be worked out from the word count alone.
TEST_F(ChatFeatures, WordPositionsMasksAndSamplingValuesFollowWhatTheModelDeclares)
{
    // The scalars are declared in another order than the one expected below, which pins the order
    // in which the engine adds them as well as their presence.
    auto engine = loaded(ModelDescription { { array(QStringLiteral("input_ids")), array(QStringLiteral("causalMask")),
        array(QStringLiteral("positionIds")), array(QStringLiteral("attentionMask")),
        scalar(QStringLiteral("top_k"), FeatureType::int64),
        scalar(QStringLiteral("temperature"), FeatureType::double_),
        scalar(QStringLiteral("top_p"), FeatureType::double_), scalar(QStringLiteral("max_tokens"), FeatureType::int64),
        scalar(QStringLiteral("keyCache"), FeatureType::state) } });
    // Leading, trailing and repeated white space of mixed kinds must not produce empty words: this
    // prompt counts as two.
    Result<FeatureProvider> features = engine->prepareInput(QStringLiteral("  hello \t\n  world   "), 0.3);
    ASSERT_TRUE(features);
    // The state input gets no value; every other declared one does.
    EXPECT_EQ(features->featureNames(),
        (QStringList { QStringLiteral("input_ids"), QStringLiteral("causalMask"), QStringLiteral("positionIds"),
            QStringLiteral("attentionMask"), QStringLiteral("temperature"), QStringLiteral("max_tokens"),
            QStringLiteral("top_p"), QStringLiteral("top_k") }));
    // Returns a copy of the array. Both the feature and its array are dereferenced unchecked, so
    // the name must be one of those confirmed by the list above.
    const auto arrayOf = [&](const char* name) {
        return *features->featureValue(QString::fromUtf8(name))->multiArrayValue;
    };
    // One batch of two words. With no declared constraint the ids are int32, while the causal mask
    // further down is float32.
    EXPECT_EQ(arrayOf("input_ids").shape(), (std::vector<qint64> { 1, 2 }));
    EXPECT_EQ(arrayOf("input_ids").dataType(), MultiArrayDataType::int32);
    EXPECT_EQ(arrayOf("input_ids").values(), (std::vector<double> { 1, 2 }));
    EXPECT_EQ(arrayOf("positionIds").values(), (std::vector<double> { 0, 1 }));
    EXPECT_EQ(arrayOf("attentionMask").values(), (std::vector<double> { 1, 1 }));
    EXPECT_EQ(arrayOf("causalMask").shape(), (std::vector<qint64> { 1, 2, 2 }));
    EXPECT_EQ(arrayOf("causalMask").dataType(), MultiArrayDataType::float32);
    // Row by row this is { 1, 0 } and { 1, 1 }: the first word sees itself, the second sees both.
    EXPECT_EQ(arrayOf("causalMask").values(), (std::vector<double> { 1, 0, 1, 1 }));
    EXPECT_EQ(features->featureValue(QStringLiteral("top_k"))->type, FeatureType::int64);
    // Neither 50 nor 0.9 is passed in by the test; both are the engine's own sampling defaults.
    // The temperature is the argument given to prepareInput.
    EXPECT_EQ(features->featureValue(QStringLiteral("top_k"))->int64Value, 50);
    EXPECT_EQ(features->featureValue(QStringLiteral("top_p"))->doubleValue, 0.9);
    EXPECT_EQ(features->featureValue(QStringLiteral("temperature"))->doubleValue, 0.3);
    EXPECT_EQ(features->featureValue(QStringLiteral("max_tokens"))->int64Value, 256);

    // No words still make one token.
    EXPECT_EQ(LocalChatEngine::tokenizePrompt(QStringLiteral(" \n ")), (std::vector<qint32> { 1 }));
    // An empty prompt takes the same path and still gives a 1 x 1 array, so the model does not
    // receive a zero-sized input.
    EXPECT_EQ(engine->prepareInput(QString(), 0.3)->featureValue(QStringLiteral("input_ids"))->multiArrayValue->shape(),
        (std::vector<qint64> { 1, 1 }));
}

TEST_F(ChatFeatures, TheTextInputIsChosenByExactNameThenByFragment)
{
    struct Case
    {
        QStringList declared;
        QString chosen;
    };
    // The first two cases list the expected name second, so taking the first declared input would
    // fail them. The last two have no exact match and rely on a fragment; "Some_Text" also shows
    // that letter case does not matter there.
    const std::vector<Case> cases {
        { { QStringLiteral("input"), QStringLiteral("input_ids") }, QStringLiteral("input_ids") },
        { { QStringLiteral("tokens"), QStringLiteral("prompt") }, QStringLiteral("prompt") },
        { { QStringLiteral("user_prompt") }, QStringLiteral("user_prompt") },
        { { QStringLiteral("x"), QStringLiteral("Some_Text") }, QStringLiteral("Some_Text") },
    };
    for (const Case& c : cases) {
        ModelDescription description;
        for (const QString& name : c.declared) {
            description.inputs.push_back(array(name));
        }
        Result<FeatureProvider> features = loaded(description)->prepareInput(QStringLiteral("a b c"), 0.5);
        ASSERT_TRUE(features) << c.declared.join(u',').toStdString();
        // Comparing the whole list also proves that the inputs passed over got no value.
        EXPECT_EQ(features->featureNames(), QStringList { c.chosen }) << c.declared.join(u',').toStdString();
    }

    // With no name that matches, the error lists what the model does declare. The comparison looks
    // at the end of the message because the engine may put its own wording in front.
    Result<FeatureProvider> none
        = loaded(ModelDescription { { array(QStringLiteral("x")) } })->prepareInput(QStringLiteral("a"), 0.5);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().code(), int(ChatEngineError::invalidModelFormat));
    EXPECT_TRUE(
        none.error().message().endsWith(QStringLiteral("Could not find text input feature. Available: [\"x\"]")));

    // A string input takes the prompt as it is; the masks still count its words.
    auto text = loaded(ModelDescription {
        { scalar(QStringLiteral("text"), FeatureType::string), array(QStringLiteral("attentionMask")) } });
    Result<FeatureProvider> features = text->prepareInput(QStringLiteral(" one two three "), 0.5);
    ASSERT_TRUE(features);
    // The outer spaces survive here, unlike in the tokenized form, where they are dropped.
    EXPECT_EQ(features->featureValue(QStringLiteral("text"))->stringValue, QStringLiteral(" one two three "));
    EXPECT_EQ(features->featureValue(QStringLiteral("attentionMask"))->multiArrayValue->count(), 3);

    // This engine shares the runner, which still has a description from the case above, but
    // loadModel() was not called on it. Both conversions must refuse on that ground.
    auto unloaded = std::make_shared<LocalChatEngine>(runner, nullptr, dir.path());
    EXPECT_EQ(unloaded->prepareInput(QStringLiteral("a"), 0.5).error().code(), int(ChatEngineError::modelNotLoaded));
    EXPECT_EQ(unloaded->extractResponse(FeatureProvider()).error().code(), int(ChatEngineError::modelNotLoaded));
}

// The mask is written into the last two dimensions, as far as both the sequence and the declared
// size reach; everything else stays 0.
TEST_F(ChatFeatures, ADeclaredMaskShapeIsKeptAndOnlyItsCornerWritten)
{
    Result<MultiArray> four = LocalChatEngine::createCausalMaskWithConstraint(
        3, MultiArrayConstraint { { 1, 1, 128, 128 }, MultiArrayDataType::float16 });
    ASSERT_TRUE(four);
    EXPECT_EQ(four->shape(), (std::vector<qint64> { 1, 1, 128, 128 }));
    EXPECT_EQ(four->dataType(), MultiArrayDataType::float16);
    double sum = 0;
    // Summing the whole 128 x 128 array catches stray ones outside the corner that the single
    // lookups below would miss. Three words give 1 + 2 + 3 = 6.
    for (double value : four->values()) {
        sum += value;
    }
    EXPECT_EQ(sum, 6); // the 3 x 3 lower triangle
    EXPECT_EQ(four->at({ 0, 0, 2, 0 }), 1);
    EXPECT_EQ(four->at({ 0, 0, 0, 1 }), 0);

    Result<MultiArray> batched = LocalChatEngine::createCausalMaskWithConstraint(
        2, MultiArrayConstraint { { 2, 4, 4 }, MultiArrayDataType::float32 });
    // Looks at the second batch entry on purpose: the triangle has to be repeated for every batch,
    // not written to the first alone.
    EXPECT_EQ(batched->at({ 1, 1, 0 }), 1);
    EXPECT_EQ(batched->at({ 1, 0, 1 }), 0);
    EXPECT_EQ(batched->at({ 1, 2, 2 }), 0); // past the sequence

    // Here the sequence is longer than the mask, so the triangle is clipped: five words in a 2 x 3
    // mask give the rows { 1, 0, 0 } and { 1, 1, 0 }.
    Result<MultiArray> two = LocalChatEngine::createCausalMaskWithConstraint(
        5, MultiArrayConstraint { { 2, 3 }, MultiArrayDataType::float64 });
    EXPECT_EQ(two->values(), (std::vector<double> { 1, 0, 0, 1, 1, 0 }));

    // Five dimensions is a rank the engine has no layout for. It still returns an array of the
    // declared shape, but leaves it zero instead of failing.
    Result<MultiArray> five = LocalChatEngine::createCausalMaskWithConstraint(
        2, MultiArrayConstraint { { 1, 1, 1, 2, 2 }, MultiArrayDataType::float32 });
    ASSERT_TRUE(five);
    EXPECT_EQ(five->count(), 4);
    EXPECT_EQ(five->values(), (std::vector<double>(4, 0.0)));

    // A broken declared size is an error, not a crash.
    auto engine = loaded(ModelDescription { { array(QStringLiteral("input_ids")),
        array(QStringLiteral("causalMask"), { 1, 0, 4 }, MultiArrayDataType::float32) } });
    // The middle size of the mask is 0, so creating its array fails, and that failure must come
    // out of prepareInput even though input_ids itself was fine.
    EXPECT_FALSE(engine->prepareInput(QStringLiteral("a b"), 0.5));
}

// Decoding follows the type of the value, not the declared one: the output is declared as a
// string, yet each case puts its own type under that name.
TEST_F(ChatFeatures, OutputsDecodeByTypeIntoReplyText)
{
    // Eighty ids against fifty expected words: the reply stops after the first 50, token_0 to
    // token_49.
    std::vector<double> eighty(80);
    for (std::size_t i = 0; i < eighty.size(); ++i) {
        eighty[i] = double(i);
    }
    QStringList fifty;
    for (int i = 0; i < 50; ++i) {
        fifty << QStringLiteral("token_") + QString::number(i);
    }
    struct Case
    {
        const char* what;
        FeatureValue value;
        // Left unset when the case must fail; then the error text below is compared with the end
        // of the message.
        std::optional<QString> reply;
        QString error;
    };
    // Some rows fix less obvious rules. Float16 values are cut toward zero, so 3.75 gives 3 and
    // -2.5 gives -2. A float32 array counts as a success with a fixed sentence, not as an error.
    // In the labelled dictionary the reply is the 0.93 score, although the other key contains
    // "text".
    const std::vector<Case> cases {
        { "int64", FeatureValue::ofInt64(42), QStringLiteral("Generated response (token ID: 42)"), {} },
        { "double", FeatureValue::ofDouble(0.1), QStringLiteral("Generated response (logit: 0.1)"), {} },
        { "string", FeatureValue::ofString(QStringLiteral("\nword ")), QStringLiteral("word"), {} },
        { "int32 array", FeatureValue::ofMultiArray(filled({ 3 }, MultiArrayDataType::int32, { 7, 8, 9 })),
            QStringLiteral("token_7 token_8 token_9"), {} },
        { "long array", FeatureValue::ofMultiArray(filled({ 1, 80 }, MultiArrayDataType::int32, eighty)),
            fifty.join(u' '), {} },
        { "float16 array", FeatureValue::ofMultiArray(filled({ 2 }, MultiArrayDataType::float16, { 3.75, -2.5 })),
            QStringLiteral("token_3 token_-2"), {} },
        { "float32 array", FeatureValue::ofMultiArray(filled({ 2 }, MultiArrayDataType::float32, { 1, 2 })),
            QStringLiteral("Generated response (unsupported token format)"), {} },
        { "no array", FeatureValue::ofMultiArray(std::nullopt), std::nullopt,
            QStringLiteral("MultiArray value is nil") },
        { "labelled dictionary",
            FeatureValue::ofDictionary({ { QStringLiteral("label_text"), 0 }, { QStringLiteral("score"), 0.93 } }),
            QStringLiteral("0.93"), {} },
        { "dictionary of digits",
            FeatureValue::ofDictionary({ { QStringLiteral("a"), 0 }, { QStringLiteral("b"), 5 } }), std::nullopt,
            QStringLiteral("Dictionary output contains no meaningful text field") },
        { "image",
            [] {
                // Only the type is set, since the error depends on that alone.
                FeatureValue image;
                image.type = FeatureType::image;
                return image;
            }(),
            std::nullopt, QStringLiteral("Unsupported output format: image") },
    };
    // The output to read is picked by name: "Output_Text" wins although "result" is declared
    // first.
    auto engine = loaded(ModelDescription { {},
        { scalar(QStringLiteral("result"), FeatureType::invalid),
            scalar(QStringLiteral("Output_Text"), FeatureType::string) } });
    for (const Case& c : cases) {
        FeatureProvider output;
        output.add(QStringLiteral("Output_Text"), c.value);
        Result<QString> reply = engine->extractResponse(output);
        if (c.reply) {
            ASSERT_TRUE(reply) << c.what << ": " << reply.error().message().toStdString();
            EXPECT_EQ(*reply, *c.reply) << c.what;
        } else {
            ASSERT_FALSE(reply) << c.what;
            EXPECT_EQ(reply.error().code(), int(ChatEngineError::invalidModelFormat)) << c.what;
            EXPECT_TRUE(reply.error().message().endsWith(c.error))
                << c.what << ": " << reply.error().message().toStdString();
        }
    }

    // The declaration names an output but the prediction didn't supply it, which is reported
    // differently from having no suitable output declared, as in the next check.
    Result<QString> absent = engine->extractResponse(FeatureProvider());
    EXPECT_TRUE(absent.error().message().endsWith(
        QStringLiteral("Could not extract response from output feature: Output_Text")));
    Result<QString> unnamed = loaded(ModelDescription { {}, { scalar(QStringLiteral("z"), FeatureType::string) } })
                                  ->extractResponse(FeatureProvider());
    EXPECT_TRUE(
        unnamed.error().message().endsWith(QStringLiteral("Could not find text output feature. Available: [\"z\"]")));
}

/// Packaged models through the test runtime: compiled, opened, described and run across the
/// plug-in interface.
class PackagedModel : public ::testing::Test
{
protected:
    // The folder name is fixed, so a second call in one test would replace the first model. The
    // file object closes on return, which flushes the JSON before the caller can load it.
    QString package(const QJsonObject& spec)
    {
        const QString folder = dir.filePath(QStringLiteral("chat.mlpackage"));
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(QStringLiteral("model.json")));
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(spec).toJson());
        return folder;
    }

    // Each call makes a new runner, but the settings and the "compiled" folder belong to the
    // fixture, so a later engine can find what an earlier one compiled.
    std::shared_ptr<LocalChatEngine> engine(const QString& path)
    {
        std::shared_ptr<ModelRunner> runner = interop.createModelRunner(dir.filePath(QStringLiteral("compiled")));
        EXPECT_TRUE(runner);
        return std::make_shared<LocalChatEngine>(runner, settings.get(), path, 4096, 64);
    }

    // Reads back what the runtime recorded beside the compiled model. A missing or unreadable file
    // gives an empty array, which the size check in the test turns into a plain failure.
    QJsonArray lastInputs(const QString& compiled)
    {
        QFile file(QDir(compiled).filePath(QStringLiteral("last-inputs.json")));
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).array();
    }

    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    // Declared last and so destroyed first among the members; the engines are locals of the test
    // bodies and are released before it.
    RuntimeInterop interop { { testRuntimePath() } };
};

// Entries that are not numbers become 0 and a value that is not a list gives an empty vector, so
// malformed JSON shows up as a mismatch.
std::vector<double> numbers(const QJsonValue& list)
{
    std::vector<double> out;
    for (const QJsonValue& value : list.toArray()) {
        out.push_back(value.toDouble());
    }
    return out;
}

// Name and type are inserted last and win over equal keys in the extra object.
QJsonObject described(const QString& name, int type, QJsonObject extra = {})
{
    extra.insert(QStringLiteral("name"), name);
    extra.insert(QStringLiteral("type"), type);
    return extra;
}

TEST_F(PackagedModel, APromptCrossesTheRuntimeAsWordPositionsAndComesBackAsText)
{
    // The "echo" entry makes the output return the input_ids array, so the reply text reveals the
    // ids that arrived on the far side.
    const QJsonObject spec { { QStringLiteral("inputs"),
                                 QJsonArray { described(QStringLiteral("input_ids"), 5),
                                     described(QStringLiteral("causalMask"), 5,
                                         { { QStringLiteral("shape"), QJsonArray { 1, 1, 4, 4 } },
                                             { QStringLiteral("dataType"), int(MultiArrayDataType::float16) } }),
                                     described(QStringLiteral("temperature"), 2) } },
        { QStringLiteral("outputs"),
            QJsonArray { described(
                QStringLiteral("logits"), 5, { { QStringLiteral("echo"), QStringLiteral("input_ids") } }) } } };
    auto chat = engine(package(spec));
    ASSERT_TRUE(awaitResult(chat->loadModel()));
    Result<QString> reply = awaitResult(chat->generateResponse(QStringLiteral("one two  three"), 0.25, false));
    ASSERT_TRUE(reply) << reply.error().message().toStdString();
    EXPECT_EQ(*reply, QStringLiteral("token_1 token_2 token_3"));

    // The key is derived from the package path, so it has to be built from the same path the
    // engine was given. The setting stored under it is the compiled folder.
    const QString key = LocalChatEngine::cacheKeyPrefix
        + LocalChatEngine::createCacheKey(dir.filePath(QStringLiteral("chat.mlpackage")));
    const QString compiled = settings->stringValue(key);
    ASSERT_FALSE(compiled.isEmpty());
    // Read before the second prompt is sent, because the record covers the latest prediction.
    const QJsonArray inputs = lastInputs(compiled);
    ASSERT_EQ(inputs.size(), 3);
    const QJsonObject mask = inputs.at(1).toObject();
    EXPECT_EQ(mask.value(u"name").toString(), QStringLiteral("causalMask"));
    EXPECT_EQ(numbers(mask.value(u"shape")), (std::vector<double> { 1, 1, 4, 4 }));
    // Three words in a 4 x 4 mask: the fourth column and the fourth row stay 0.
    EXPECT_EQ(numbers(mask.value(u"values")), (std::vector<double> { 1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0 }));
    // 0.25 is exact in binary, so it can be compared for equality after crossing the interface.
    EXPECT_EQ(inputs.at(2).toObject().value(u"double").toDouble(), 0.25);

    // With history the laid-out prompt is what the model counts.
    Result<QString> withHistory = awaitResult(chat->generateResponse(QStringLiteral("hi"), 0.25, true));
    ASSERT_TRUE(withHistory);
    // Just the start is compared, since the number of words depends on how the history is laid out
    // around "hi".
    EXPECT_TRUE(withHistory->startsWith(QStringLiteral("token_1 token_2")));
    // One question and one answer. The first exchange was made without history and left nothing
    // behind.
    EXPECT_EQ(chat->history().size(), 2u);
}

// Loading succeeds at first and the prediction fails; the later steps then break compiling,
// opening and the runtime itself in turn.
TEST_F(PackagedModel, RuntimeFailuresReachTheCallerAndRecordNothing)
{
    const QJsonObject spec { { QStringLiteral("inputs"), QJsonArray { described(QStringLiteral("prompt"), 3) } },
        { QStringLiteral("outputs"), QJsonArray { described(QStringLiteral("response"), 3) } },
        { QStringLiteral("fail"), QStringLiteral("Missing MLState input keyCache") } };
    auto chat = engine(package(spec));
    ASSERT_TRUE(awaitResult(chat->loadModel()));
    Result<QString> reply = awaitResult(chat->generateResponse(QStringLiteral("hi"), 0.7, true));
    ASSERT_FALSE(reply);
    // The runtime's message speaks of a missing state input, which the engine reports as a load
    // failure although the model did load.
    EXPECT_EQ(reply.error().code(), int(ChatEngineError::modelLoadFailed));
    EXPECT_TRUE(chat->history().empty());

    // A package without a model fails to compile; a missing compiled model fails to open.
    QFile::remove(dir.filePath(QStringLiteral("chat.mlpackage/model.json")));
    // The successful load above stored its compiled folder. Without removing that entry the next
    // engine could reuse it and would not need the broken package.
    settings->remove(LocalChatEngine::cacheKeyPrefix
        + LocalChatEngine::createCacheKey(dir.filePath(QStringLiteral("chat.mlpackage"))));
    Result<void> compiled = awaitResult(engine(dir.filePath(QStringLiteral("chat.mlpackage")))->loadModel());
    ASSERT_FALSE(compiled);
    EXPECT_EQ(compiled.error().code(), int(ChatEngineError::modelLoadFailed));
    // Passes the temporary folder itself instead of a package, so the failure comes from opening
    // rather than from compiling.
    Result<void> opened = awaitResult(engine(dir.path())->loadModel());
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().message().contains(u"compiled model is missing"));

    // A runtime without model functions gives no runner at all.
    RuntimeInterop minimal({ minimalRuntimePath() });
    // The missing functions show up as a null runner at creation, before any engine exists.
    EXPECT_FALSE(minimal.createModelRunner(dir.path()));
}

} // namespace
