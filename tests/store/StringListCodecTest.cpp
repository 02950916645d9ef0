#include "store/StoreValue.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace corvane::string_list_codec_test {

// A tone's writing examples are kept as one column: every list of texts comes back as it was.
TEST(StringListCodecTest, EveryListOfTextsComesBackInItsOrder)
{
    const QList<QStringList> lists {
        {},
        { QString() },
        { QStringLiteral("Dear Ann,\nthanks for the notes.\r\n"), QString(), QStringLiteral("P.S.") },
        { QStringLiteral("Заметки"), QStringLiteral("東京"), QStringLiteral("emoji \U0001F600"),
            QStringLiteral("quote \" and backslash \\") },
    };
    for (const QStringList& list : lists) {
        const QByteArray stored = storecodec::encodeStringList(list);
        const std::optional<QStringList> read = storecodec::decodeStringList(stored);
        ASSERT_TRUE(read.has_value()) << stored.toStdString();
        EXPECT_EQ(*read, list) << stored.toStdString();
    }
    EXPECT_EQ(storecodec::encodeStringList({}), QByteArrayLiteral("[]"));
}

// What is not a list of texts reads as nothing, never as a part of one.
TEST(StringListCodecTest, AnythingButAListOfTextsReadsAsNothing)
{
    for (const QByteArray& stored : { QByteArrayLiteral(""), QByteArrayLiteral("\"Casual\""), QByteArrayLiteral("42"),
             QByteArrayLiteral("null"), QByteArrayLiteral("[1, 2]"), QByteArrayLiteral("[\"a\", 2]"),
             QByteArrayLiteral("[\"a\", null]"), QByteArrayLiteral("{\"a\": \"b\"}"), QByteArrayLiteral("[[\"a\"]]"),
             QByteArrayLiteral("[\"a\""), QByteArrayLiteral("bplist00\x01\x02") }) {
        EXPECT_FALSE(storecodec::decodeStringList(stored).has_value()) << stored.toStdString();
    }
}

} // namespace corvane::string_list_codec_test
