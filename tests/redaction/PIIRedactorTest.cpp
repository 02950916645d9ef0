#include "redaction/PIIRedactor.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/Clock.h"
#include "platform/DataDetectorDouble.h"
#include "platform/LanguageIdDouble.h"
#include "platform/LanguageTaggerDouble.h"
#include "redaction/PIIDetector.h"
#include "redaction/RedactionSettings.h"
#include "redaction/RedactionStats.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <thread>

using namespace corvane;

namespace redaction_pii_redactor_test {

/// Statistics kept in memory, so the redactor's increments can be read back.
class MemoryStatsStore : public RedactionStatsStore
{
public:
    Result<void> add(const QHash<QUuid, RedactionCategoryCounts>& batch, const QDateTime&) override
    {
        std::lock_guard lock(mutex);
        for (auto it = batch.constBegin(); it != batch.constEnd(); ++it) {
            for (auto c = it.value().constBegin(); c != it.value().constEnd(); ++c) {
                counts[it.key()][c.key()] += c.value();
            }
        }
        return {};
    }
    Result<QList<RedactionStatsRecord>> all() const override { return QList<RedactionStatsRecord> {}; }
    Result<void> remove(const QUuid&) override { return {}; }
    std::mutex mutex;
    QHash<QUuid, RedactionCategoryCounts> counts;
};

class PIIRedactorTest : public ::testing::Test
{
protected:
    PIIRedactorTest()
    {
        tagger->script(u"Anna Schmidt"_qs, { { NameTag::personalName, 0.95 } });
        tagger->script(u"Bob"_qs, { { NameTag::personalName, 0.9 } });
        tagger->script(u"Acme"_qs, { { NameTag::organizationName, 0.9 } });
        tagger->script(u"Ann"_qs, { { NameTag::personalName, 0.9 } });
    }

    PIIRedactor& redactor()
    {
        if (!m_redactor) {
            m_redactor = std::make_unique<PIIRedactor>(PIIRedactor::Services {
                std::make_shared<PIIDetector>(tagger, std::make_shared<LanguageIdDouble>(u"en"_qs), nullptr), settings,
                brains, stats, EntityMapFiles(dir.path() + u"/maps"_qs), maxScopes });
        }
        return *m_redactor;
    }

    std::shared_ptr<LanguageTaggerDouble> tagger = std::make_shared<LanguageTaggerDouble>();
    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    QTemporaryDir dir;
    SyncedKeyValueStore synced { dir.path() + u"/synced.json"_qs };
    std::shared_ptr<BrainDirectorySnapshot> brains = std::make_shared<BrainDirectorySnapshot>();
    std::shared_ptr<RedactionSettings> settings = std::make_shared<RedactionSettings>(*defaults, synced, brains);
    std::shared_ptr<MemoryStatsStore> statsStore = std::make_shared<MemoryStatsStore>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<RedactionStatsManager> stats = std::make_shared<RedactionStatsManager>(statsStore, clock);
    int maxScopes = 256;
    std::unique_ptr<PIIRedactor> m_redactor;
};

TEST_F(PIIRedactorTest, ScopeIdentifiers)
{
    EXPECT_EQ(PIIRedactor::scopeIdentifier(u"  Acme \n"_qs, std::nullopt), u"Acme"_qs);
    EXPECT_EQ(PIIRedactor::scopeIdentifier(u"Acme"_qs, u" t1"_qs), u"Acme:: t1"_qs);
    EXPECT_EQ(PIIRedactor::scopeIdentifier(u"Acme"_qs, u""_qs), u"Acme"_qs);
}

// The notice goes into the same request as the real placeholders: one of its own would read as a
// reference to whoever that placeholder stands for.
TEST_F(PIIRedactorTest, PlaceholderNoticeShowsNoPlaceholder)
{
    static const QRegularExpression placeholder(QStringLiteral("[A-Z]+_[0-9]+"));
    EXPECT_FALSE(PIIRedactor::systemPromptAddition.contains(placeholder))
        << PIIRedactor::systemPromptAddition.toStdString();
    // The provider's check for an instruction already there reads these words.
    EXPECT_TRUE(PIIRedactor::systemPromptAddition.contains(u"typed placeholders"));
}

TEST_F(PIIRedactorTest, PolicyOffLeavesTextAndSummaryButCreatesTheMap)
{
    settings->setEnabled(false);
    const QString text = u"Anna Schmidt wrote to anna@example.org"_qs;
    const RedactionResult result = redactor().redact(text, u"Acme"_qs, u"t1"_qs);
    EXPECT_EQ(result.anonymizedText, text);
    EXPECT_EQ(result.redactedCount, 0);
    EXPECT_TRUE(result.redactedItems.isEmpty());
    EXPECT_FALSE(redactor().summary(u"Acme::t1"_qs));
    EXPECT_EQ(redactor().deAnonymize(u"PERSON_1"_qs, u"Acme::t1"_qs), u"PERSON_1"_qs);
    EXPECT_FALSE(stats->hasPending());
}

TEST_F(PIIRedactorTest, RoundTripOverAMultiTurnConversation)
{
    const QString scope = u"Acme::thread-1"_qs;
    const auto first = redactor().redact(
        u"Anna Schmidt (anna@example.org) met Bob. Anna Schmidt agreed."_qs, u"Acme"_qs, u"thread-1"_qs);
    EXPECT_EQ(first.anonymizedText, u"PERSON_1 (EMAIL_1) met PERSON_2. PERSON_1 agreed."_qs);
    EXPECT_EQ(first.redactedCount, 4);
    ASSERT_EQ(first.redactedItems.size(), 3);
    EXPECT_EQ(first.redactedItems[0].placeholder, u"EMAIL_1"_qs);
    EXPECT_EQ(first.redactedItems[1], (RedactedPIIItem { u"Anna Schmidt"_qs, u"PERSON_1"_qs, PIIEntityType::person }));
    EXPECT_EQ(first.scopeId, scope);
    EXPECT_EQ(redactor().summary(scope)->displayText(), u"2 names, 1 email redacted"_qs);

    const QString answer = u"PERSON_1 should call PERSON_2; write to [EMAIL_1]. person_1 and PERSON 1 stay."_qs;
    EXPECT_EQ(redactor().deAnonymize(answer, scope),
        u"Anna Schmidt should call Bob; write to [anna@example.org]. person_1 and PERSON 1 stay."_qs);

    // A later turn: the same values keep their placeholders, and a known value the tagger misses
    // this time (all capitals) is still caught from the map.
    const auto second
        = redactor().redact(u"Ask BOB and ANNA SCHMIDT about bob@example.org"_qs, u"Acme"_qs, u"thread-1"_qs);
    EXPECT_EQ(second.anonymizedText, u"Ask PERSON_2 and PERSON_1 about EMAIL_2"_qs);
    QStringList originals;
    for (const auto& item : second.redactedItems) {
        originals << item.original;
    }
    EXPECT_EQ(originals, (QStringList { u"bob@example.org"_qs, u"ANNA SCHMIDT"_qs, u"BOB"_qs }));
    EXPECT_EQ(redactor().deAnonymize(u"PERSON_2 wrote EMAIL_2"_qs, scope), u"Bob wrote bob@example.org"_qs);

    // Another conversation of the same brain has its own numbering.
    EXPECT_EQ(redactor().redact(u"Bob"_qs, u"Acme"_qs, u"thread-2"_qs).anonymizedText, u"PERSON_1"_qs);
}

TEST_F(PIIRedactorTest, KnownValuesAreReplacedOnlyAsWholeWords)
{
    const QString scope = u"Acme::t"_qs;
    redactor().redact(u"Ann signed."_qs, u"Acme"_qs, u"t"_qs);
    tagger->script(u"Zed"_qs, { { NameTag::personalName, 0.9 } }); // keeps the detector finding something
    const auto result
        = redactor().redact(u"Zed read the annual report; ANN announced it. Ann's too."_qs, u"Acme"_qs, u"t"_qs);
    // "Ann" is also found by the tagger; the capitalised forms inside words must stay.
    EXPECT_EQ(result.anonymizedText, u"PERSON_2 read the annual report; PERSON_1 announced it. PERSON_1's too."_qs);
    // The answer repeats the text sent: it comes back as the user wrote it, capitals and all.
    EXPECT_EQ(redactor().deAnonymize(result.anonymizedText, scope),
        u"Zed read the annual report; ANN announced it. Ann's too."_qs);
}

TEST_F(PIIRedactorTest, ANameMetAgainAsACommonWordInLowerCaseIsTheUsersWord)
{
    tagger->script(u"Real"_qs, { { NameTag::personalName, 0.9 } });
    tagger->script(u"Will Hope"_qs, { { NameTag::personalName, 0.9 } });
    tagger->script(u"Anna"_qs, { { NameTag::personalName, 0.9 } });
    redactor().redact(u"Thank Mr. Real, Will Hope and Anna."_qs, u"Acme"_qs, u"t"_qs);
    tagger->script(u"Zed"_qs, { { NameTag::personalName, 0.9 } });
    const auto result = redactor().redact(
        u"Zed: the real reason, will hope, REAL and WILL HOPE; anna again."_qs, u"Acme"_qs, u"t"_qs);
    const EntityMap map = redactor().mapSnapshot(u"Acme"_qs, u"t"_qs);
    const auto placeholder = [&](const QString& value) {
        return map.mappings().value(EntityMap::normalize(value)).placeholder;
    };
    // Common words in lower case stay as written; the name in capitals, and a name in lower case that
    // is no common word, are still the names.
    EXPECT_EQ(result.anonymizedText.section(u':', 1),
        u" the real reason, will hope, "_qs + placeholder(u"Real"_qs) + u" and "_qs + placeholder(u"Will Hope"_qs)
            + u"; "_qs + placeholder(u"Anna"_qs) + u" again."_qs);
}

TEST_F(PIIRedactorTest, AKnownValueMetAgainIsCountedEachTimeAndListedOnceAsLastWritten)
{
    redactor().redact(u"Ann signed."_qs, u"Acme"_qs, u"t"_qs);
    tagger->script(u"Zed"_qs, { { NameTag::personalName, 0.9 } });
    const auto result = redactor().redact(u"ANN met Zed, then ann left; ANN and ann."_qs, u"Acme"_qs, u"t"_qs);
    EXPECT_EQ(result.anonymizedText, u"PERSON_1 met PERSON_2, then PERSON_1 left; PERSON_1 and PERSON_1."_qs);
    EXPECT_EQ(result.redactedCount, 5);
    ASSERT_EQ(result.redactedItems.size(), 2);
    EXPECT_EQ(result.redactedItems[0], (RedactedPIIItem { u"ann"_qs, u"PERSON_1"_qs, PIIEntityType::person }));
    EXPECT_EQ(result.redactedItems[1], (RedactedPIIItem { u"Zed"_qs, u"PERSON_2"_qs, PIIEntityType::person }));
}

TEST_F(PIIRedactorTest, KnownValuesAreFoundInAnyCaseOfTheirScript)
{
    struct Case
    {
        QString value;
        QString later;
    };
    // Accented Latin, Greek with its final sigma, and a name outside the basic plane (Deseret), whose
    // surrogate pair folds as one letter.
    const QList<Case> cases {
        { u"Jürgen Öztürk"_qs, u"JÜRGEN ÖZTÜRK"_qs },
        { u"Σοφίας"_qs, u"ΣΟΦΊΑΣ"_qs },
        { u"\U00010400\U0001042F"_qs, u"\U00010428\U0001042F"_qs },
    };
    int thread = 0;
    for (const Case& c : cases) {
        const QString id = u"case-"_qs + QString::number(++thread);
        tagger->script(c.value, { { NameTag::personalName, 0.9 } });
        redactor().redact(c.value + u" signed."_qs, u"Acme"_qs, id);
        tagger->script(u"Zed"_qs, { { NameTag::personalName, 0.9 } });
        const auto result
            = redactor().redact(u"Zed met "_qs + c.later + u", not "_qs + c.later + u"x."_qs, u"Acme"_qs, id);
        EXPECT_EQ(result.anonymizedText, u"PERSON_2 met PERSON_1, not "_qs + c.later + u"x."_qs)
            << c.value.toStdString();
    }
}

TEST_F(PIIRedactorTest, KnownValuesLikePlaceholderPartsNeverTouchPlaceholders)
{
    // "ORG" and "1" become known values; later texts carry ORG_1 as placeholder.
    tagger->script(u"ORG"_qs, { { NameTag::organizationName, 0.9 } });
    const auto result = redactor().redact(u"ORG and Acme and 1 Acme"_qs, u"Acme"_qs, u"t"_qs);
    EXPECT_FALSE(result.anonymizedText.contains(u"ORG_ORG"_qs));
    const auto again = redactor().redact(u"Acme met ORG"_qs, u"Acme"_qs, u"t"_qs);
    EXPECT_EQ(again.anonymizedText, u"ORG_1 met ORG_2"_qs) << "placeholders of the first pass stay whole";
}

// A placeholder an answer wrote with a letter after it (a German genitive, a hyphenated noun, a possessive) stays
// whole, whether the tagger reads its capitals as a name or the scope knows a value spelled like them; and a title
// the tagger read into a name stays in clear, so the restored text writes it once.
TEST_F(PIIRedactorTest, PlaceholdersWithALetterAfterThemStayWholeAndTitlesStayInClear)
{
    tagger->script(u"Person"_qs, { { NameTag::personalName, 0.9 } });
    tagger->script(u"PERSON"_qs, { { NameTag::personalName, 0.9 } });
    tagger->script(u"M. Jean Dupont"_qs, { { NameTag::personalName, 0.9 } });
    tagger->script(u"Jean Dupont"_qs, { { NameTag::personalName, 0.9 } });
    tagger->script(u"M. PERSON"_qs, { { NameTag::personalName, 0.9 } });
    const QString first = u"M. Jean Dupont habite à Lyon, dit Person."_qs;
    const RedactionResult known = redactor().redact(first, u"Acme"_qs, u"t"_qs);
    EXPECT_EQ(known.anonymizedText, u"M. PERSON_2 habite à Lyon, dit PERSON_1."_qs);
    EXPECT_EQ(redactor().deAnonymize(known.anonymizedText, u"Acme"_qs, u"t"_qs), first);

    const QStringList answers {
        u"Was steht in PERSON_2s Notizen?"_qs,
        u"Der PERSON_2-Bericht und PERSON_2's Bericht."_qs,
        u"PERSON_2\u2019s draft and PERSON_2es Akte."_qs,
        u"Compte rendu : M. PERSON_2 pilote la région."_qs,
    };
    for (const QString& answer : answers) {
        const RedactionResult again = redactor().redact(answer, u"Acme"_qs, u"t"_qs);
        EXPECT_EQ(again.anonymizedText, answer);
        EXPECT_EQ(redactor().deAnonymize(again.anonymizedText, u"Acme"_qs, u"t"_qs).count(u"Jean Dupont"_qs),
            answer.count(u"PERSON_2"_qs))
            << qPrintable(answer);
    }
    EXPECT_EQ(redactor().deAnonymize(u"Jean Dupont a appelé"_qs, u"Acme"_qs, u"t"_qs), u"Jean Dupont a appelé"_qs);
    const RedactionResult named = redactor().redact(u"Jean Dupont a appelé"_qs, u"Acme"_qs, u"t"_qs);
    EXPECT_EQ(redactor().deAnonymize(named.anonymizedText, u"Acme"_qs, u"t"_qs), u"Jean Dupont a appelé"_qs);
    EXPECT_EQ(redactor().mapSnapshot(u"Acme"_qs, u"t"_qs).entityCount(), 2);
}

// The words of a known person's name found apart (the detector took "Bill" and "Okafor" each alone, or only
// "Okafor") leave as the person's placeholder once, and no word of the name stays in clear.
TEST_F(PIIRedactorTest, TheWordsOfOneNameFoundApartLeaveAsOnePlaceholder)
{
    tagger->script(u"Bill Okafor"_qs, { { NameTag::personalName, 0.9 } });
    ASSERT_EQ(redactor().redact(u"Bill Okafor handles the budget."_qs, u"Acme"_qs, u"t"_qs).anonymizedText,
        u"PERSON_1 handles the budget."_qs);
    const auto person = [](qsizetype start, const QString& name) {
        return DetectedPIIEntity { name, start, start + name.size(), PIIEntityType::person, 0.9 };
    };
    const QString text = u"Hope and Bill Okafor pay. Bill Okafor's IBAN is due."_qs;
    const QList<std::pair<QList<DetectedPIIEntity>, QString>> cases {
        { { person(9, u"Bill"_qs), person(14, u"Okafor"_qs), person(26, u"Bill"_qs), person(31, u"Okafor"_qs) },
            u"Hope and PERSON_1 pay. PERSON_1's IBAN is due."_qs },
        { { person(14, u"Okafor"_qs), person(31, u"Okafor"_qs) },
            u"Hope and PERSON_1 pay. PERSON_1's IBAN is due."_qs },
    };
    for (const auto& [found, sent] : cases) {
        const RedactionResult result = redactor().redactFound(text, found, u"Acme"_qs, u"t"_qs);
        EXPECT_EQ(result.anonymizedText, sent);
        EXPECT_EQ(redactor().deAnonymize(result.anonymizedText, u"Acme"_qs, u"t"_qs), text);
    }
}

// A word the program wrote in capitals and underscores, a placeholder of an earlier pass and a file's
// name are read as wholes: the tagger's guesses about their parts are never taken, and a known value
// is never found inside one. A file named after the person alone is that person's name.
TEST_F(PIIRedactorTest, PlaceholderShapedWordsAndFileNamesAreJudgedWhole)
{
    tagger->script(u"Raven"_qs, { { NameTag::personalName, 0.9 } });
    tagger->script(u"raven"_qs, { { NameTag::personalName, 0.9 } });
    tagger->script(u"TYPE"_qs, { { NameTag::personalName, 0.9 } });
    tagger->script(u"PLACE"_qs, { { NameTag::placeName, 0.9 } });
    ASSERT_EQ(redactor().redact(u"Raven wrote it"_qs, u"Acme"_qs, u"t"_qs).anonymizedText, u"PERSON_1 wrote it"_qs);
    // Each text, and what leaves of it.
    const QList<std::pair<QString, QString>> cases {
        // The account a home folder is named after is a person's; the file's name holds none.
        { u"Source: /home/sam/notes/project-raven.md"_qs, u"Source: /home/PERSON_2/notes/project-raven.md"_qs },
        { u"see raven-plan.docx, then Raven."_qs, u"see raven-plan.docx, then PERSON_1."_qs },
        { u"Open Raven.md or notes/Raven/todo.txt"_qs, u"Open PERSON_1.md or notes/PERSON_1/todo.txt"_qs },
        { u"Write for a CLIENT_TYPE audience"_qs, u"Write for a CLIENT_TYPE audience"_qs },
        { u"PLACE_1 met Raven at PLACE_2_1"_qs, u"PLACE_1 met PERSON_1 at PLACE_2_1"_qs },
        { u"Mail raven@example.org"_qs, u"Mail EMAIL_1"_qs },
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(redactor().redact(in, u"Acme"_qs, u"t"_qs).anonymizedText, out) << qPrintable(in);
    }
    EXPECT_EQ(redactor().mapSnapshot(u"Acme"_qs, u"t"_qs).entityCount(), 3)
        << "nothing but Raven, the account and the address was taken";
}

// A home folder named with a common word makes its account someone's, and the word stays the user's word in the
// prose around it and in later turns; the folder, wherever it shows again, is still the account.
TEST_F(PIIRedactorTest, AnAccountNamedWithACommonWordLeavesTheUsersWordsAlone)
{
    EXPECT_EQ(redactor()
                  .redact(u"Copied to /home/will/drafts/plan.md, will mark it done."_qs, u"Acme"_qs, u"t"_qs)
                  .anonymizedText,
        u"Copied to /home/PERSON_1/drafts/plan.md, will mark it done."_qs);
    EXPECT_EQ(redactor().redact(u"I will send C:\\Users\\will\\notes.txt"_qs, u"Acme"_qs, u"t"_qs).anonymizedText,
        u"I will send C:\\Users\\PERSON_1\\notes.txt"_qs);
    EXPECT_EQ(redactor().mapSnapshot(u"Acme"_qs, u"t"_qs).entityCount(), 1);
}

TEST_F(PIIRedactorTest, RestoresLongerPlaceholdersFirstAndNotInsideLongerNumbers)
{
    const QString scope = u"Acme::t"_qs;
    QStringList names;
    QString text;
    for (int i = 1; i <= 10; ++i) {
        const QString name = u"Person"_qs + QChar(u'A' + i - 1) + u"x"_qs;
        tagger->script(name, { { NameTag::personalName, 0.9 } });
        text += name + u' ';
        names << name;
    }
    redactor().redact(text, u"Acme"_qs, u"t"_qs);
    // Values are numbered from the end of the text backwards.
    const QString& tenth = names[0];
    const QString& first = names[9];
    EXPECT_EQ(redactor().deAnonymize(u"PERSON_1 and PERSON_10 and PERSON_12"_qs, scope),
        first + u" and "_qs + tenth + u" and PERSON_12"_qs);
}

TEST_F(PIIRedactorTest, SameValueTwiceCountsTwiceWithOneItem)
{
    const auto result = redactor().redact(u"Bob and Bob"_qs, u"Acme"_qs, u"t"_qs);
    EXPECT_EQ(result.redactedCount, 2);
    EXPECT_EQ(result.redactedItems.size(), 1);
    EXPECT_EQ(PIIRedactor::buildSummary(result).totalCount, 1);
    EXPECT_EQ(PIIRedactor::buildSummary(result).displayText(), u"1 name redacted"_qs);
    EXPECT_EQ(RedactionSummary {}.displayText(), QString());
}

TEST_F(PIIRedactorTest, NothingDetectedSkipsTheMapPassAndKeepsTheLastSummary)
{
    redactor().redact(u"Bob"_qs, u"Acme"_qs, u"t"_qs);
    const auto before = redactor().summary(u"Acme::t"_qs);
    tagger = std::make_shared<LanguageTaggerDouble>(); // not used by the existing redactor
    const auto result = redactor().redact(u"plain words"_qs, u"Acme"_qs, u"t"_qs);
    EXPECT_EQ(result.redactedCount, 0);
    EXPECT_EQ(redactor().summary(u"Acme::t"_qs), before);
}

// A value the conversation already holds is replaced even where the detector finds nothing (here a heading in
// capitals the tagger does not know); another conversation knows none of it.
TEST_F(PIIRedactorTest, KnownValuesAreReplacedInATextTheDetectorFindsNothingIn)
{
    redactor().redact(u"Ask Bob"_qs, u"Acme"_qs, u"t"_qs);
    const auto before = redactor().summary(u"Acme::t"_qs);

    const auto known = redactor().redact(u"NOTES FOR BOB"_qs, u"Acme"_qs, u"t"_qs);
    EXPECT_EQ(known.anonymizedText, u"NOTES FOR PERSON_1"_qs);
    EXPECT_EQ(known.redactedCount, 1);
    ASSERT_EQ(known.redactedItems.size(), 1);
    EXPECT_EQ(known.redactedItems.front().original, u"BOB"_qs);
    EXPECT_NE(redactor().summary(u"Acme::t"_qs), before);

    const auto elsewhere = redactor().redact(u"NOTES FOR BOB"_qs, u"Acme"_qs, u"other"_qs);
    EXPECT_EQ(elsewhere.anonymizedText, u"NOTES FOR BOB"_qs);
    EXPECT_EQ(elsewhere.redactedCount, 0);
}

TEST_F(PIIRedactorTest, StatisticsGoToTheBrainByIdOrByName)
{
    const QUuid id = QUuid::createUuid();
    brains->setBrains({ { id, u"Client Work"_qs, 0 } });
    redactor().redact(u"Bob and anna@example.org"_qs, id.toString(QUuid::WithoutBraces), std::nullopt);
    redactor().redact(u"Bob again"_qs, u"clientwork"_qs, u"t1"_qs);
    redactor().redact(u"Bob"_qs, u"Unknown brain"_qs, std::nullopt);
    stats->flush();
    std::lock_guard lock(statsStore->mutex);
    EXPECT_EQ(statsStore->counts.size(), 1);
    EXPECT_EQ(statsStore->counts.value(id), (RedactionCategoryCounts { { u"person"_qs, 2 }, { u"email"_qs, 1 } }));
}

TEST_F(PIIRedactorTest, ClearCacheRemovesTheBrainAndItsConversationsOnly)
{
    for (const char* brain : { "Acme", "Acme Corp", "Acme2" }) {
        redactor().redact(u"Bob"_qs, QString::fromUtf8(brain), std::nullopt);
    }
    redactor().redact(u"Bob"_qs, u"Acme"_qs, u"t1"_qs);
    redactor().clearCache(u"Acme"_qs);
    EXPECT_FALSE(redactor().summary(u"Acme"_qs));
    EXPECT_FALSE(redactor().summary(u"Acme::t1"_qs));
    EXPECT_TRUE(redactor().summary(u"Acme Corp"_qs));
    EXPECT_TRUE(redactor().summary(u"Acme2"_qs));
    redactor().clearCache(std::nullopt);
    EXPECT_FALSE(redactor().summary(u"Acme Corp"_qs));
}

TEST_F(PIIRedactorTest, CacheIsBoundedLeastRecentlyUsedFirst)
{
    maxScopes = 2;
    redactor().redact(u"Bob"_qs, u"A"_qs, u"1"_qs);
    redactor().redact(u"Bob"_qs, u"A"_qs, u"2"_qs);
    redactor().redact(u"Bob"_qs, u"A"_qs, u"1"_qs); // 1 is now the most recent
    redactor().redact(u"Bob"_qs, u"A"_qs, u"3"_qs);
    EXPECT_TRUE(redactor().summary(u"A::1"_qs));
    EXPECT_FALSE(redactor().summary(u"A::2"_qs));
    EXPECT_TRUE(redactor().summary(u"A::3"_qs));
}

TEST_F(PIIRedactorTest, AHeldScopeOutlivesTheCacheSoNumberingContinues)
{
    maxScopes = 1;
    auto held = redactor().redact(u"Anna Schmidt"_qs, u"Acme"_qs, u"t1"_qs);
    ASSERT_EQ(held.anonymizedText, u"PERSON_1"_qs);
    redactor().redact(u"Bob"_qs, u"Other"_qs, u"t9"_qs); // the cache lets Acme::t1 go

    auto later = redactor().redact(u"Bob"_qs, u"Acme"_qs, u"t1"_qs);
    EXPECT_EQ(later.anonymizedText, u"PERSON_2"_qs) << "PERSON_1 already stands for Anna Schmidt here";
    EXPECT_EQ(redactor().deAnonymize(u"PERSON_1 and PERSON_2"_qs, held.scopeId), u"Anna Schmidt and Bob"_qs);
    EXPECT_TRUE(redactor().summary(held.scopeId));

    // Once nobody holds the conversation and the cache has let it go, it is gone (it never goes to disk).
    held = {};
    later = {};
    redactor().redact(u"Bob"_qs, u"Other"_qs, u"t9"_qs);
    EXPECT_FALSE(redactor().summary(u"Acme::t1"_qs));
    EXPECT_EQ(redactor().redact(u"Bob"_qs, u"Acme"_qs, u"t1"_qs).anonymizedText, u"PERSON_1"_qs);
}

TEST_F(PIIRedactorTest, AnEvictedBrainScopeComesBackFromItsFileWithItsNumbering)
{
    settings->setShouldPersistMaps(true);
    maxScopes = 1;
    EntityMapFiles files(dir.path() + u"/maps"_qs);
    // Between rounds the brain's map write has either landed (the scope is read back from its file)
    // or is still on its way (the scope is still alive through it and is taken up again).
    for (const bool waitForWrites : { true, false }) {
        SCOPED_TRACE(waitForWrites ? "writes landed" : "writes pending");
        const QString brain = waitForWrites ? u"Landed"_qs : u"Pending"_qs;
        for (int i = 0; i < 12; ++i) {
            const QString name = u"Name"_qs + QChar(u'A' + i) + u"z"_qs;
            tagger->script(name, { { NameTag::personalName, 0.9 } });
            EXPECT_EQ(
                redactor().redact(name, brain, std::nullopt).anonymizedText, u"PERSON_"_qs + QString::number(i + 1));
            redactor().redact(u"Bob"_qs, u"Other"_qs, std::nullopt); // the cache lets the brain go
            if (waitForWrites) {
                redactor().waitForPendingWrites();
            }
        }
        redactor().waitForPendingWrites();
        const EntityMap map = redactor().mapSnapshot(brain, std::nullopt);
        EXPECT_EQ(map.entityCount(), 12);
        EXPECT_EQ(map.reverseMap().size(), 12) << "no placeholder was issued twice";
        EXPECT_EQ(files.load(brain), map) << "one writer, newest map last";
    }
}

TEST_F(PIIRedactorTest, BrainMapsPersistOnlyWhenAskedAndGoWithTheBrain)
{
    EntityMapFiles files(dir.path() + u"/maps"_qs);
    redactor().redact(u"Bob"_qs, u"Acme"_qs, std::nullopt);
    redactor().waitForPendingWrites();
    EXPECT_FALSE(QFileInfo::exists(files.filePath(u"Acme"_qs))) << "persistence is off by default";

    settings->setShouldPersistMaps(true);
    redactor().redact(u"Anna Schmidt"_qs, u"Acme"_qs, std::nullopt);
    redactor().redact(u"Bob"_qs, u"Acme"_qs, u"t1"_qs);
    redactor().redact(u"Bob"_qs, u"Acme"_qs, u""_qs);
    redactor().waitForPendingWrites();
    EXPECT_TRUE(QFileInfo::exists(files.filePath(u"Acme"_qs)));
    EXPECT_FALSE(QFileInfo::exists(files.filePath(u"Acme::t1"_qs))) << "conversation scopes stay in memory";
    EXPECT_EQ(files.load(u"Acme"_qs).entityCount(), 2);

    // After a restart the brain's placeholders are the same.
    m_redactor.reset();
    EXPECT_EQ(redactor().redact(u"Anna Schmidt"_qs, u"Acme"_qs, std::nullopt).anonymizedText, u"PERSON_2"_qs);
    redactor().forgetBrain(u"Acme"_qs);
    redactor().waitForPendingWrites();
    EXPECT_FALSE(QFileInfo::exists(files.filePath(u"Acme"_qs)));
}

TEST_F(PIIRedactorTest, DeAnonymizeFollowsTheBrainPolicy)
{
    const QUuid id = QUuid::createUuid();
    brains->setBrains({ { id, u"Private"_qs, qint16(BrainSmartRedactionMode::useGlobal) } });
    const auto result = redactor().redact(u"Bob"_qs, u"Private"_qs, u"t"_qs);
    brains->setBrains({ { id, u"Private"_qs, qint16(BrainSmartRedactionMode::disableForBrain) } });
    EXPECT_EQ(redactor().deAnonymize(result.anonymizedText, result.scopeId), u"PERSON_1"_qs);
}

TEST_F(PIIRedactorTest, ConcurrentCallsOfOneScopeKeepTheMapConsistent)
{
    settings->setShouldPersistMaps(true);
    constexpr int threads = 6;
    constexpr int rounds = 40;
    for (int t = 0; t < threads; ++t) {
        tagger->script(u"Name"_qs + QChar(u'A' + t) + u"z"_qs, { { NameTag::personalName, 0.9 } });
    }
    PIIRedactor& r = redactor();
    std::vector<std::thread> workers;
    std::atomic<int> mismatches = 0;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&r, &mismatches, t] {
            const QString name = u"Name"_qs + QChar(u'A' + t) + u"z"_qs;
            const QString text = name + u" and Bob and mail"_qs + QString::number(t) + u"@example.org"_qs;
            for (int i = 0; i < rounds; ++i) {
                const auto result = r.redact(text, u"Shared"_qs, std::nullopt);
                if (r.deAnonymize(result.anonymizedText, result.scopeId) != text) {
                    ++mismatches;
                }
                r.summary(result.scopeId);
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    r.waitForPendingWrites();
    EXPECT_EQ(mismatches.load(), 0);
    const EntityMap map = r.mapSnapshot(u"Shared"_qs, std::nullopt);
    EXPECT_EQ(map.entityCount(), 2 * threads + 1);
    QSet<QString> placeholders(map.reverseMap().keyBegin(), map.reverseMap().keyEnd());
    EXPECT_EQ(placeholders.size(), map.entityCount());
    EXPECT_EQ(EntityMapFiles(dir.path() + u"/maps"_qs).load(u"Shared"_qs), map) << "the last write is the newest map";
}

} // namespace redaction_pii_redactor_test

using namespace redaction_pii_redactor_test;

// The output is written once from the chosen replacements: values found by the detector and known
// values of the scope's map, anywhere in a long text, each replaced whole and exactly once, with
// the text between them untouched.
TEST_F(PIIRedactorTest, ALongTextIsRedactedWholeInOnePass)
{
    const RedactionResult first = redactor().redact(u"Anna Schmidt and Bob met."_qs, u"Acme"_qs, u"t9"_qs);
    ASSERT_EQ(first.anonymizedText, u"PERSON_2 and PERSON_1 met."_qs);
    // "anna schmidt" is only known from the map; "Bob" is found again; "anna schmidtke" is another word.
    QString text;
    QString expected;
    for (int i = 0; i < 2000; ++i) {
        const QString n = QString::number(i);
        text += u"Line "_qs + n + u": anna schmidt paid Bob, not anna schmidtke; "_qs;
        expected += u"Line "_qs + n + u": PERSON_2 paid PERSON_1, not anna schmidtke; "_qs;
    }
    const RedactionResult result = redactor().redact(text, u"Acme"_qs, u"t9"_qs);
    EXPECT_TRUE(result.anonymizedText == expected) << qPrintable(result.anonymizedText.left(200));
    EXPECT_EQ(result.redactedCount, 4000);
    EXPECT_TRUE(redactor().deAnonymize(result.anonymizedText, result.scopeId) == text);
}

// Known values at the start of, inside and between values found in the same text, over a text long enough
// that the map pass meets many of both in turn: only those outside every found value are replaced.
TEST_F(PIIRedactorTest, KnownValuesAreReplacedOnlyOutsideTheValuesFoundInTheSameText)
{
    tagger->script(u"Anna"_qs, { { NameTag::personalName, 0.9 } });
    tagger->script(u"Schmidt"_qs, { { NameTag::personalName, 0.9 } });
    ASSERT_EQ(
        redactor().redact(u"Anna met Schmidt."_qs, u"Acme"_qs, u"t6"_qs).anonymizedText, u"PERSON_2 met PERSON_1."_qs);
    // The tagger finds "Anna Schmidt" whole (and its words, which the longer one absorbs); written in lower
    // case only the map knows them. Met apart before, the given name and the family name are the one person the
    // full name joins, under the family name's placeholder.
    QString text;
    QString expected;
    for (int i = 0; i < 500; ++i) {
        text += u"Anna Schmidt wrote to anna and schmidt, "_qs + QString::number(i) + u". "_qs;
        expected += u"PERSON_1 wrote to PERSON_1 and PERSON_1, "_qs + QString::number(i) + u". "_qs;
    }
    const RedactionResult result = redactor().redact(text, u"Acme"_qs, u"t6"_qs);
    EXPECT_TRUE(result.anonymizedText == expected) << qPrintable(result.anonymizedText.left(200));
    EXPECT_EQ(result.redactedCount, 1500);
}

// Many known values share their first letters, some the start of others: met again in lower case, where only
// the map knows them, each is found whole and the longest first; also beside one with a letter outside the
// basic plane, which only the full comparison tells apart.
TEST_F(PIIRedactorTest, KnownValuesSharingTheirStartAreEachFoundWholeAndLongestFirst)
{
    // Enough that "hanna" and "hanna berg" each start many values, and are values themselves; given names of
    // several lengths, so that their first blanks stand apart, and one of two joined by a hyphen.
    QStringList names { u"Hanna"_qs, u"Hanna-Lena Berg"_qs };
    for (const QString& given : { u"Hanna"_qs, u"Hannes"_qs, u"Hansjörg"_qs }) {
        for (const QString& family :
            { u"Berg"_qs, u"Bergmann"_qs, u"Berger"_qs, u"Bergler"_qs, u"Bergner"_qs, u"Bergen"_qs, u"Bergfeld"_qs,
                u"Berghof"_qs, u"Bergholz"_qs, u"Berghaus"_qs, u"Bergkamp"_qs, u"Bergstein"_qs, u"Bergmüller"_qs,
                u"Bergbauer"_qs, u"Bergheim"_qs, u"Berglund"_qs, u"Bergius"_qs, u"Bergwald"_qs, u"Brandt"_qs }) {
            names << given + u' ' + family;
        }
    }
    for (const QStringList& values : { names, names + QStringList { u"Ha\U00010400ns Berg"_qs } }) {
        const QString thread = u"t8-"_qs + QString::number(values.size());
        tagger = std::make_shared<LanguageTaggerDouble>();
        m_redactor.reset();
        for (const QString& name : values) {
            tagger->script(name, { { NameTag::personalName, 0.9 } });
            redactor().redact(name + u" signed."_qs, u"Acme"_qs, thread);
        }
        const EntityMap map = redactor().mapSnapshot(u"Acme"_qs, thread);
        const auto placeholder = [&](const QString& value) {
            return map.mappings().value(EntityMap::normalize(value)).placeholder;
        };
        tagger->script(u"Zed"_qs, { { NameTag::personalName, 0.9 } });
        QString text = u"Zed:"_qs;
        QString expected;
        for (const QString& name : values) {
            ASSERT_FALSE(placeholder(name).isEmpty()) << name.toStdString();
            // Run on into a longer word, a name is no longer there, but a shorter one at its start may be.
            const QString runOn = name.toLower() + u'x';
            text += u' ' + name.toLower() + u", "_qs + runOn + u';';
            expected += u' ' + placeholder(name) + u", "_qs
                + (name.startsWith(u"Hanna "_qs) || name.startsWith(u"Hanna-"_qs)
                        ? placeholder(u"Hanna"_qs) + runOn.mid(5)
                        : runOn)
                + u';';
        }
        const RedactionResult result = redactor().redact(text, u"Acme"_qs, thread);
        EXPECT_EQ(result.anonymizedText.section(u':', 1), expected) << thread.toStdString();
    }
}

TEST_F(PIIRedactorTest, AKnownValueInsideALongerWordLeavesAShorterKnownValueAtTheSameStart)
{
    tagger->script(u"Anna"_qs, { { NameTag::personalName, 0.9 } });
    // Met alone before her full name, "Anna" keeps a placeholder of her own.
    redactor().redact(u"Anna met Zed."_qs, u"Acme"_qs, u"t7"_qs);
    redactor().redact(u"Anna Schmidt met Anna."_qs, u"Acme"_qs, u"t7"_qs);
    const EntityMap map = redactor().mapSnapshot(u"Acme"_qs, u"t7"_qs);
    const QString anna = map.mappings().value(EntityMap::normalize(u"Anna"_qs)).placeholder;
    const QString whole = map.mappings().value(EntityMap::normalize(u"Anna Schmidt"_qs)).placeholder;
    ASSERT_FALSE(anna.isEmpty());
    ASSERT_FALSE(whole.isEmpty());
    // Written in lower case the tagger finds only "Zed": the rest are known values.
    tagger->script(u"Zed"_qs, { { NameTag::personalName, 0.9 } });
    const RedactionResult result = redactor().redact(u"Zed: anna schmidtke and anna schmidt"_qs, u"Acme"_qs, u"t7"_qs);
    EXPECT_EQ(result.anonymizedText.section(u':', 1), u" "_qs + anna + u" schmidtke and "_qs + whole);
}
