#include "foundation/JsonInReply.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane {
namespace {

// What the readers of model replies rely on: the suggestion, sorting and retrieval steps ask for
// one object and parse what comes back; the query variants, domain terms and passage filter ask
// for an array; the general repair takes either; the agent wants the first object only, since its
// models add remarks with braces of their own.
TEST(JsonInReplyTest, CutsTheValueEachReaderAskedFor)
{
    const struct
    {
        const char* name;
        QString reply;
        JsonShape shape;
        JsonEnd end;
        std::optional<QString> json;
    } cases[] = {
        { "bare object", u"{\"a\":1}"_s, JsonShape::object, JsonEnd::lastBracket, u"{\"a\":1}"_s },
        { "fenced object", u"```json\n{\"a\":1}\n```"_s, JsonShape::object, JsonEnd::lastBracket, u"{\"a\":1}"_s },
        { "capital fence", u"```JSON\n{\"a\":1}\n```"_s, JsonShape::object, JsonEnd::lastBracket, u"{\"a\":1}"_s },
        { "plain fence", u"```\n[1]\n```"_s, JsonShape::array, JsonEnd::lastBracket, u"[1]"_s },
        { "leading prose", u"Sure! Here you go: {\"a\":1}"_s, JsonShape::object, JsonEnd::lastBracket, u"{\"a\":1}"_s },
        { "trailing remark", u"{\"a\":1}\nHope it helps."_s, JsonShape::object, JsonEnd::lastBracket, u"{\"a\":1}"_s },
        { "nested objects reach the outer brace", u"x {\"a\":{\"b\":{}}} y"_s, JsonShape::object, JsonEnd::lastBracket,
            u"{\"a\":{\"b\":{}}}"_s },
        { "object asked, array around it", u"[{\"a\":1}]"_s, JsonShape::object, JsonEnd::lastBracket, u"{\"a\":1}"_s },
        { "array asked, object inside kept", u"Terms: [\"a\", {\"b\":2}] done"_s, JsonShape::array,
            JsonEnd::lastBracket, u"[\"a\", {\"b\":2}]"_s },
        { "array asked, only an object", u"{\"a\":1}"_s, JsonShape::array, JsonEnd::lastBracket, std::nullopt },
        { "either: array first", u"[1] {\"b\":2}"_s, JsonShape::any, JsonEnd::lastBracket, u"[1] {\"b\":2}"_s },
        { "either: object first", u"note {\"b\":[2]}"_s, JsonShape::any, JsonEnd::lastBracket, u"{\"b\":[2]}"_s },
        { "no bracket", u"I cannot help with that."_s, JsonShape::any, JsonEnd::lastBracket, std::nullopt },
        { "never closes", u"{\"a\": 1, "_s, JsonShape::object, JsonEnd::lastBracket, std::nullopt },
        { "closes before it opens", u"} then {"_s, JsonShape::object, JsonEnd::lastBracket, std::nullopt },
        { "first value stops at its own brace", u"{\"tool\":\"A\"} or maybe {\"tool\":\"B\"}"_s, JsonShape::object,
            JsonEnd::firstValue, u"{\"tool\":\"A\"}"_s },
        { "first value ignores braces in strings", u"{\"q\":\"a } b \\\" { c\"} {x}"_s, JsonShape::object,
            JsonEnd::firstValue, u"{\"q\":\"a } b \\\" { c\"}"_s },
        { "first value after an escaped backslash", u"{\"p\":\"C:\\\\\"} tail }"_s, JsonShape::object,
            JsonEnd::firstValue, u"{\"p\":\"C:\\\\\"}"_s },
        { "first value never closes", u"{\"a\": {\"b\": 1}"_s, JsonShape::object, JsonEnd::firstValue, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonInReply(c.reply, c.shape, c.end), c.json);
    }
}

} // namespace
} // namespace corvane
