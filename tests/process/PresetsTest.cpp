/*
 * Decodes preset lists from JSON and finds a preset by title among built-in ones and the user's
 * own records. Decoding fails on two levels: a document of the wrong shape gives no result at all,
 * while a bad element costs that element alone. A record of the user's is turned into a preset
 * during the search, its prompt put together from instruction and format.
 */
#include "process/Presets.h"

#include "foundation/DebugLog.h"
#include "store/Entities.h"
#include "testing/DebugLogRecorder.h"

#include <gtest/gtest.h>

namespace corvane {
namespace presets_test {

// The extra "version" and "colour" members must not make decoding fail, so a file may carry more
// than the decoder reads.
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
    // The trace has to be allowed before decoding, otherwise the skipped elements leave nothing in
    // the recorder to check.
    setTraceAllowed(QStringLiteral("on"));
    test::DebugLogRecorder log;
    // The first element lacks "type", the second has a number as its prompt and the third is a
    // plain string. One is left of four, and the bad ones before it do not stop the decoder from
    // reaching it.
    const auto presets = decodePresets(R"({"preset": [
        {"title": "A", "prompt": "pa", "instruction": "ia"},
        {"title": "B", "prompt": 3, "instruction": "ib", "type": "tb"},
        "not an object",
        {"title": "C", "prompt": "pc", "instruction": "ic", "type": "tc"}]})");
    // The text is taken and the trace setting put back before the assertions, since a failing
    // ASSERT leaves the test at once and would carry the setting into later tests.
    const std::string out = log.text();
    setTraceAllowed(QString());
    ASSERT_TRUE(presets.has_value());
    ASSERT_EQ(presets->size(), 1);
    EXPECT_EQ(presets->front().title, QStringLiteral("C"));
    EXPECT_NE(out.find("Preset skipped"), std::string::npos) << out;
}

TEST(Presets, DocumentsThatAreNotAPresetListGiveNoResult)
{
    // Covers empty text, an array at the top, a misnamed list, an object where the list should be,
    // and broken JSON. Callers can tell these from a valid but empty list.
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

// Keeps std::nullopt and an empty string apart for instruction and format, as the lookup has to
// cope with both.
PresetData customPreset(const QString& title, std::optional<QString> instruction, std::optional<QString> format)
{
    PresetData record;
    record.title = title;
    record.instruction = std::move(instruction);
    record.format = std::move(format);
    return record;
}

TEST(Presets, FindingPrefersTheBuiltInOneThenTheUsersOwnWithAnInstruction)
{
    const QList<Preset> builtIn = { { QStringLiteral("Cold e-mail"), QStringLiteral("built-in prompt"), {}, {} } };
    // The first "Bio" has an empty instruction but a format. The search must pass over the whole
    // record, so "ignored" may not turn up in the prompt built from the second one.
    const QList<PresetData> custom = {
        customPreset(QStringLiteral("Cold e-mail"), QStringLiteral("mine"), std::nullopt),
        customPreset(QStringLiteral("Bio"), QString(), QStringLiteral("ignored")),
        customPreset(QStringLiteral("Bio"), QStringLiteral("Write my bio"), std::nullopt),
        customPreset(QStringLiteral("Memo"), QStringLiteral("Write a memo"), QStringLiteral("To:\nFrom:")),
    };
    struct Case
    {
        QString title;
        std::optional<QString> prompt;
    };
    // Without a format the prompt is the instruction, blank lines and the closing block; with one,
    // the format is set between them after an introducing line. "memo" finds nothing because
    // titles are compared with their case.
    const Case cases[] = {
        { QStringLiteral("Cold e-mail"), QStringLiteral("built-in prompt") },
        // The first record with that title lacks an instruction: the next one counts.
        { QStringLiteral("Bio"), QStringLiteral("Write my bio\n\n\n```\nBegin\n```\n") },
        { QStringLiteral("Memo"),
            QStringLiteral("Write a memo\nUse the following format:\n\nTo:\nFrom:\n\n```\nBegin\n```\n") },
        { QStringLiteral("memo"), std::nullopt },
        { QStringLiteral("Unknown"), std::nullopt },
    };
    for (const Case& c : cases) {
        const std::optional<Preset> found = findPreset(builtIn, custom, c.title);
        // Presence is compared first and ends the test on a mismatch, so reading *c.prompt below
        // is valid whenever a preset was found.
        ASSERT_EQ(found.has_value(), c.prompt.has_value()) << c.title.toStdString();
        if (found) {
            EXPECT_EQ(found->prompt, *c.prompt) << c.title.toStdString();
            EXPECT_EQ(found->title, c.title);
        }
    }
    EXPECT_EQ(findPreset(builtIn, custom, QStringLiteral("Bio"))->type, QStringLiteral("fill"));
}

} // namespace presets_test
} // namespace corvane
