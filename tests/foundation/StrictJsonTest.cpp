/*
 * Checks reading, writing and typed access to JSON. parseJson either gives a whole document or a
 * Syntax error, writeJson keeps key order and number kinds, and the optional and required readers
 * turn a member into a Qt or C++ value. Those readers separate an absent member, one of the wrong
 * kind and a container that is no object by their error codes.
 */
#include "foundation/StrictJson.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(StrictJsonTest, NumbersKeepTheirKindThroughARoundTrip)
{
    // 18446744073709551615 is the largest unsigned 64-bit number and does not fit a signed one.
    // 2e3 is a float because of its exponent.
    auto parsed = parseJson(QByteArrayLiteral(R"({"i":1,"f":1.0,"neg":-3,"big":18446744073709551615,"e":2e3})"));
    ASSERT_TRUE(parsed.ok()) << parsed.error().describe().toStdString();
    const Json& j = *parsed;
    EXPECT_TRUE(j["i"].is_number_integer());
    EXPECT_TRUE(j["f"].is_number_float());
    EXPECT_TRUE(j["e"].is_number_float());
    EXPECT_TRUE(j["big"].is_number_unsigned());
    // 1.0 and 2000.0 keep their decimal point, without which they would read back as integers.
    EXPECT_EQ(writeJson(j), QByteArrayLiteral(R"({"i":1,"f":1.0,"neg":-3,"big":18446744073709551615,"e":2000.0})"));
}

TEST(StrictJsonTest, KeyOrderIsKeptWhenWriting)
{
    Json j;
    j["zeta"] = 1;
    j["alpha"] = 2;
    j["model"] = "m";
    EXPECT_EQ(writeJson(j), QByteArrayLiteral(R"({"zeta":1,"alpha":2,"model":"m"})"));
    // Order must survive parsing too, not just assignment; a container sorted by key would write
    // "a" first.
    EXPECT_EQ(writeJson(*parseJson(QByteArrayLiteral(R"({"b":1,"a":2})"))), QByteArrayLiteral(R"({"b":1,"a":2})"));
}

TEST(StrictJsonTest, RefusesMalformedInput)
{
    const struct
    {
        const char* name;
        // Bytes rather than text, so that a row can hold invalid UTF-8. The row with the NUL gives
        // its length, 7, since the array would otherwise end at the zero byte.
        QByteArray input;
    } cases[] = {
        { "raw newline in string", QByteArray("{\"a\":\"line\nbreak\"}") },
        { "raw tab in string", QByteArray("[\"a\tb\"]") },
        { "raw NUL in string", QByteArray("[\"a\0b\"]", 7) },
        { "invalid UTF-8", QByteArray("[\"\xff\xfe\"]") },
        { "trailing text", QByteArray("{} x") },
        { "two documents", QByteArray("{}{}") },
        { "comment", QByteArray("{/* c */}") },
        { "single quotes", QByteArray("{'a':1}") },
        { "trailing comma", QByteArray("[1,2,]") },
        { "NaN literal", QByteArray("[NaN]") },
        { "empty", QByteArray() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = parseJson(c.input);
        // Fatal, because error() below is meant for a failed result.
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error().domain(), jsonErrorDomain);
        EXPECT_EQ(parsed.error().code(), static_cast<int>(JsonError::Syntax));
    }
}

TEST(StrictJsonTest, EscapedControlCharactersAndUnicodeArrive)
{
    // The doubled backslashes leave the escapes for the JSON parser to resolve. The same
    // characters written raw are refused.
    auto parsed = parseJson(QStringLiteral(u"{\"a\":\"x\\ny\\u0000z\",\"b\":\"Ä😀\"}"));
    ASSERT_TRUE(parsed.ok());
    // The text has five characters, with a NUL as the fourth. A conversion that stopped at the
    // zero would lose the z.
    EXPECT_EQ(*requiredString(*parsed, QStringLiteral("a")), QStringLiteral(u"x\ny") + QChar(0) + u'z');
    EXPECT_EQ(*requiredString(*parsed, QStringLiteral("b")), QStringLiteral(u"Ä😀"));
}

TEST(StrictJsonTest, SlashEscapingIsAnOption)
{
    Json j = { { "url", "https://a.example/x" }, { "k/ey", 1 } };
    EXPECT_EQ(writeJson(j), QByteArrayLiteral(R"({"url":"https://a.example/x","k/ey":1})"));
    const QByteArray escaped = writeJson(j, { .escapeSlash = true });
    // Keys are escaped as well as values.
    EXPECT_EQ(escaped, QByteArrayLiteral(R"({"url":"https:\/\/a.example\/x","k\/ey":1})"));
    // What we write escaped reads back to the same value.
    EXPECT_EQ(*parseJson(escaped), j);
}

TEST(StrictJsonTest, WriterOptions)
{
    Json j = { { "a", QStringLiteral(u"é").toStdString() } };
    EXPECT_EQ(writeJson(j, { .asciiOnly = true }), QByteArrayLiteral(R"({"a":"\u00e9"})"));
    EXPECT_EQ(writeJson(j, { .indent = 2 }), QByteArrayLiteral("{\n  \"a\": \"\xc3\xa9\"\n}"));
    // Raw bytes that are not UTF-8 are replaced instead of throwing mid-write.
    Json raw = { { "a", std::string("\xff") } };
    // The byte ff occurs nowhere in UTF-8. In its place stands U+FFFD, the replacement character,
    // whose bytes are ef bf bd.
    EXPECT_EQ(writeJson(raw), QByteArrayLiteral("{\"a\":\"\xef\xbf\xbd\"}"));
}

TEST(StrictJsonTest, StringConversionsAtTheEdges)
{
    const QString text = QStringLiteral(u"naïve 😀");
    EXPECT_EQ(fromStd(toStd(text)), text);
    // The emoji is a surrogate pair in a QString and must become one sequence of four bytes, not
    // one sequence for each half.
    EXPECT_EQ(toStd(text), std::string("na\xc3\xafve \xf0\x9f\x98\x80"));
}

class TypedMemberTest : public testing::Test
{
protected:
    // Built anew for each test. "whole" is a float without a fraction and "huge" an integer beyond
    // int64, the two numbers closest to passing as an integer.
    Json record = *parseJson(QByteArrayLiteral(
        R"({"s":"text","i":7,"f":2.5,"whole":3.0,"b":true,"o":{"x":1},"a":[1],"n":null,"huge":18446744073709551615})"));
};

TEST_F(TypedMemberTest, PresentMembersOfTheRightKind)
{
    // Two layers are opened here: the Result for a failed read, then the optional for an absent
    // member.
    EXPECT_EQ(optionalString(record, QStringLiteral("s"))->value(), QStringLiteral("text"));
    EXPECT_EQ(optionalInteger(record, QStringLiteral("i"))->value(), 7);
    EXPECT_EQ(optionalDouble(record, QStringLiteral("f"))->value(), 2.5);
    EXPECT_EQ(optionalDouble(record, QStringLiteral("i"))->value(), 7.0) << "an integer is a number";
    EXPECT_EQ(optionalBool(record, QStringLiteral("b"))->value(), true);
    EXPECT_EQ(optionalObject(record, QStringLiteral("o"))->value()["x"], 1);
    EXPECT_EQ(optionalArray(record, QStringLiteral("a"))->value().size(), 1u);
}

TEST_F(TypedMemberTest, AbsentAndNullAreEmptyNotErrors)
{
    // A key that is not there and one holding null must behave alike: empty for the optional
    // reader, Missing for the required one.
    for (const char* key : { "missing", "n" }) {
        SCOPED_TRACE(key);
        auto read = optionalString(record, QString::fromUtf8(key));
        ASSERT_TRUE(read.ok());
        EXPECT_FALSE(read->has_value());
        auto required = requiredString(record, QString::fromUtf8(key));
        ASSERT_FALSE(required.ok());
        EXPECT_EQ(required.error().code(), static_cast<int>(JsonError::Missing));
    }
}

TEST_F(TypedMemberTest, WrongKindIsAnErrorNamingTheKey)
{
    const struct
    {
        const char* name;
        // Lambdas without captures convert to this pointer. Each drops the value it read and
        // passes on the error alone, so readers of different types fit one table.
        Result<void> (*read)(const Json&);
    } cases[] = {
        { "number as string",
            [](const Json& j) -> Result<void> {
                auto r = optionalString(j, QStringLiteral("i"));
                return r ? Result<void>() : r.error();
            } },
        { "float as integer",
            [](const Json& j) -> Result<void> {
                // 3.0 is refused although nothing would be lost. The other way round is allowed:
                // optionalDouble takes the integer 7.
                auto r = optionalInteger(j, QStringLiteral("whole"));
                return r ? Result<void>() : r.error();
            } },
        { "unsigned past int64",
            [](const Json& j) -> Result<void> {
                // Squeezed into a signed 64-bit integer this value would come out as -1, so it
                // counts as the wrong type.
                auto r = optionalInteger(j, QStringLiteral("huge"));
                return r ? Result<void>() : r.error();
            } },
        { "string as bool",
            [](const Json& j) -> Result<void> {
                auto r = requiredBool(j, QStringLiteral("s"));
                return r ? Result<void>() : r.error();
            } },
        { "array as object",
            [](const Json& j) -> Result<void> {
                auto r = optionalObject(j, QStringLiteral("a"));
                return r ? Result<void>() : r.error();
            } },
        { "object as array",
            [](const Json& j) -> Result<void> {
                auto r = requiredArray(j, QStringLiteral("o"));
                return r ? Result<void>() : r.error();
            } },
        { "bool as double",
            [](const Json& j) -> Result<void> {
                // In C++ true converts to 1.0 without a word, so the reader has to look at the
                // JSON kind first.
                auto r = requiredDouble(j, QStringLiteral("b"));
                return r ? Result<void>() : r.error();
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = c.read(record);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code(), static_cast<int>(JsonError::WrongType));
        EXPECT_TRUE(result.error().message().startsWith(u'"'));
    }
}

TEST_F(TypedMemberTest, AskingAMemberOfANonObjectFails)
{
    // An array has no member "s" either, but the answer is NotAnObject instead of an empty
    // optional, so a wrong container does not pass for a missing key.
    auto read = optionalString(record["a"], QStringLiteral("s"));
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code(), static_cast<int>(JsonError::NotAnObject));
}

} // namespace
} // namespace corvane
