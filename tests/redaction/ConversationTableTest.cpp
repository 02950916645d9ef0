// Conversations as people write them, in English, German, French, Spanish and mixed (drafts with grammar slips,
// lower case, lone surnames, nicknames, names that are ordinary words, possessives, sentence starts), each redacted
// turn by turn in one conversation's scope by the redactor over the detector the program ships: no word of a person's
// name leaves in clear, each person is one placeholder across the conversation, and no ordinary word is hidden; a
// reply that repeats the text sent, as it first left or sent again with a later request, comes back as the turn was
// written, byte for byte.
#include "detector/GazetteerLanguageTagger.h"
#include "platform/Cld2LanguageIdentifier.h"
#include "platform/PatternDataDetector.h"
#include "redaction/PIIDetector.h"
#include "redaction/PIIRedactor.h"

#include "testing/ConversationTable.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace corvane::redaction_conversation_table_test {

const QList<test::TableConversation>& table()
{
    static const QList<test::TableConversation> read
        = test::readConversationTable(QStringLiteral(CORVANE_TEST_DATA_DIR "/redaction/conversations.txt"));
    return read;
}

// Each request redacts its new turn first and then, in the same scope, the turns sent before it as they left, the way
// the chat re-sends its history: a full name that joins forms met apart in earlier turns leaves every turn of that
// request, and of later ones, with the one placeholder.
TEST(ConversationTable, EachRequestLeavesWithNoNameInClearOnePlaceholderPerPersonAndTheOrdinaryWordsAsWritten)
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
        const auto echoed = [&](const QString& sent, const QString& turn, const char* as) {
            EXPECT_EQ(redactor.restoreScope(sent, scope).toStdString(), turn.toStdString())
                << c.name << ": the echo of \"" << sent.toStdString() << "\" " << as;
        };
        QStringList firstSent;
        QList<QStringList> requests;
        for (qsizetype k = 0; k < c.turns.size(); ++k) {
            // The chat reads the question, the files dropped with it and the brain's passages that share its words
            // before the turn's first request leaves, so every request of the turn knows the people they name.
            const QString dropped = k == 0 ? c.droppedFile : QString();
            QStringList readFirst { c.turns[k], dropped, c.brainNote };
            readFirst.removeAll(QString());
            if (readFirst.size() > 1) {
                redactor.redactAll(readFirst, QStringLiteral("Team"), conversation);
            }
            QStringList request { redactor.redact(c.turns[k], QStringLiteral("Team"), conversation).anonymizedText };
            for (qsizetype earlier = 0; earlier < k; ++earlier) {
                request << redactor.redact(firstSent[earlier], QStringLiteral("Team"), conversation).anonymizedText;
            }
            // The dropped file's text, which the answer's request carries after the question.
            if (!dropped.isEmpty()) {
                request << redactor.redact(dropped, QStringLiteral("Team"), conversation).anonymizedText;
            }
            // The passages the search finds, which the answer's request carries.
            if (!c.brainNote.isEmpty()) {
                request << redactor.redact(c.brainNote, QStringLiteral("Team"), conversation).anonymizedText;
            }
            for (QString& text : request) {
                text = redactor.withSurvivingPlaceholders(text, scope);
            }
            firstSent << request.front();
            echoed(request.front(), c.turns[k], "as it first left");
            for (qsizetype earlier = 0; earlier < k; ++earlier) {
                echoed(request[earlier + 1], c.turns[earlier], "sent again");
            }
            requests << request;
        }
        // The answers given before a join name the placeholders of then.
        for (qsizetype k = 0; k < c.turns.size(); ++k) {
            echoed(requests[k].front(), c.turns[k], "after the last turn");
        }
        // A person hidden as a place or a firm in one turn ("dile a PLACE_2" for a surname named like a town) is two
        // placeholders for one person, whatever the person's own placeholder does elsewhere.
        static const QRegularExpression token(QStringLiteral("\\b(?!PERSON_)[A-Z]+_\\d+\\b"));
        for (const QStringList& request : std::as_const(requests)) {
            for (const QString& text : request) {
                for (auto match = token.globalMatch(text); match.hasNext();) {
                    const QString placeholder = match.next().captured();
                    const QString value = redactor.restoreScope(placeholder, scope);
                    if (c.places.contains(value, Qt::CaseInsensitive)) {
                        continue;
                    }
                    for (const QString& person : c.people) {
                        const QStringList words = person.split(u' ', Qt::SkipEmptyParts);
                        EXPECT_FALSE(value.compare(person, Qt::CaseInsensitive) == 0
                            || std::any_of(words.cbegin(), words.cend(),
                                [&](const QString& w) { return value.compare(w, Qt::CaseInsensitive) == 0; }))
                            << c.name << ": " << person.toStdString() << " left as " << placeholder.toStdString()
                            << " in: " << text.toStdString();
                    }
                }
            }
        }
        if (!c.lastAnswer.isEmpty()) {
            EXPECT_EQ(redactor.restoreScope(test::ownWordsAnswerTo(requests.back().front()), scope).toStdString(),
                c.lastAnswer.toStdString())
                << c.name;
        }
        test::expectSentAsTheTableSays(c, requests);
    }
}

} // namespace corvane::redaction_conversation_table_test
