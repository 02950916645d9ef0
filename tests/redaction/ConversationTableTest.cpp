// Conversations as people write them, in English, German, French, Spanish and mixed (drafts with grammar slips,
// lower case, lone surnames, nicknames, names that are ordinary words, possessives, sentence starts), each redacted
// turn by turn in one conversation's scope by the redactor over the detector the program ships: no word of a person's
// name leaves in clear, each person is one placeholder across the conversation, and no ordinary word is hidden; a
// reply that repeats the text sent comes back as the turn was written, byte for byte.
#include "detector/GazetteerLanguageTagger.h"
#include "platform/DataDetectorPatterns.h"
#include "platform/LanguageIdCld2.h"
#include "redaction/PIIDetector.h"
#include "redaction/PIIRedactor.h"

#include "testing/ConversationTable.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace corvane::redaction_conversation_table_test {

const QList<test::TableConversation>& table()
{
    static const QList<test::TableConversation> read
        = test::readConversationTable(QStringLiteral(CORVANE_TEST_DATA_DIR "/redaction/conversations.txt"));
    return read;
}

TEST(ConversationTable, EachTurnLeavesWithNoNameInClearOnePlaceholderPerPersonAndTheOrdinaryWordsAsWritten)
{
    ASSERT_GE(table().size(), 40);
    QTemporaryDir folder;
    const auto detector = std::make_shared<PIIDetector>(std::make_shared<GazetteerLanguageTagger>(),
        std::make_shared<Cld2LanguageIdentifier>(), std::make_shared<PatternDataDetector>());
    PIIRedactor redactor({ detector, nullptr, nullptr, nullptr, EntityMapFiles(folder.path()), 256 });
    int number = 0;
    for (const test::TableConversation& c : table()) {
        EXPECT_TRUE(c.turns.size() >= 2 && c.turns.size() <= 6) << c.name << ": " << c.turns.size() << " turns";
        const QString conversation = QString::number(++number);
        const QString scope = PIIRedactor::scopeIdentifier(QStringLiteral("Team"), conversation);
        QStringList sent;
        for (const QString& turn : c.turns) {
            sent << redactor.redact(turn, QStringLiteral("Team"), conversation).anonymizedText;
            EXPECT_EQ(redactor.restoreScope(sent.back(), scope).toStdString(), turn.toStdString())
                << c.name << ": the echo of \"" << sent.back().toStdString() << "\"";
        }
        test::expectSentAsTheTableSays(c, sent);
    }
}

} // namespace corvane::redaction_conversation_table_test
