/*
 * Checks how a preset document becomes a list of presets: which elements survive decoding, which
 * documents give no result at all, and whether the built-in resource loads. The cases share no
 * data, but one switches tracing on for the process and puts it back before its checks.
 */
#include "app/Presets.h"

#include "foundation/DebugLog.h"
#include "support/DebugLogRecorder.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(Presets, DecodesElementsInFileOrderIgnoringExtraMembers)
{
    const auto presets = decodePresets(R"({"version": 2, "preset": [
        {"title": "A", "prompt": "pa", "instruction": "ia", "type": "ta", "colour": "red"},
        {"title": "B", "prompt": "pb", "instruction": "ib", "type": "tb"}]})");
    ASSERT_TRUE(presets.has_value());
    ASSERT_EQ(presets->size(), 2);
    EXPECT_EQ(presets->at(0).title, QStringLiteral("A"));
    EXPECT_EQ(presets->at(0).prompt, QStringLiteral("pa"));
    EXPECT_EQ(presets->at(1).type, QStringLiteral("tb"));
}

TEST(Presets, MalformedElementIsSkippedAndLoggedTheOthersStay)
{
    // Tracing is on before the recorder starts and is reset once the text is read, ahead of the
    // first ASSERT: a failed ASSERT leaves the body at once and would leave tracing on for later
    // tests.
    setTraceAllowed(QStringLiteral("on"));
    test::DebugLogRecorder log;
    // A has no type, B has a number as its prompt and the third element is no object; C comes
    // last, so finding it shows that decoding goes on past them.
    const auto presets = decodePresets(R"({"preset": [
        {"title": "A", "prompt": "pa", "instruction": "ia"},
        {"title": "B", "prompt": 3, "instruction": "ib", "type": "tb"},
        "not an object",
        {"title": "C", "prompt": "pc", "instruction": "ic", "type": "tc"}]})");
    const std::string out = log.text();
    setTraceAllowed(QString());
    ASSERT_TRUE(presets.has_value());
    ASSERT_EQ(presets->size(), 1);
    EXPECT_EQ(presets->front().title, QStringLiteral("C"));
    EXPECT_NE(out.find("Preset skipped"), std::string::npos) << out;
}

TEST(Presets, DocumentsThatAreNotAPresetListGiveNoResult)
{
    for (const char* json : { "", "[]", "{\"presets\": []}", "{\"preset\": {}}", "{not json" }) {
        EXPECT_FALSE(decodePresets(json).has_value()) << json;
    }
    const auto empty = decodePresets(R"({"preset": []})");
    ASSERT_TRUE(empty.has_value()) << "an empty list is a result";
    EXPECT_TRUE(empty->isEmpty());
}

TEST(Presets, BuiltInResourceLoadsAndMissingOneIsNoResult)
{
    const auto builtIn = loadPresetJson(QStringLiteral("presetsData"));
    ASSERT_TRUE(builtIn.has_value());
    EXPECT_FALSE(builtIn->isEmpty());
    for (const Preset& preset : *builtIn) {
        EXPECT_FALSE(preset.title.isEmpty());
        EXPECT_FALSE(preset.prompt.isEmpty());
    }
    EXPECT_FALSE(loadPresetJson(QStringLiteral("noSuchPresets")).has_value());
}

} // namespace
} // namespace corvane
