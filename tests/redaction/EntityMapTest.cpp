/*
 * Checks how an EntityMap turns personal values into numbered placeholders and back, and how
 * EntityMapFiles keeps such maps on disk. A value is normalized to a key, the key finds its
 * mapping or creates one, and a new mapping takes the next free number of its kind; placeholders
 * typed by the user, joins and merges then alter that path. The JSON tests cover the state that
 * has to outlive the process, counters included, and the inputs decoding must refuse. The fixture
 * tests save, load and remove maps by scope id under a temporary folder.
 */
#include "redaction/EntityMap.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace corvane;

TEST(EntityMap, NumbersPlaceholdersPerKindAndKeepsFirstSeenValues)
{
    EntityMap map(QStringLiteral("brain"));
    EXPECT_EQ(map.getOrCreatePlaceholder(QStringLiteral("Anna Schmidt"), PIIEntityType::person), u"PERSON_1"_qs);
    EXPECT_EQ(map.getOrCreatePlaceholder(QStringLiteral("Bob Stone"), PIIEntityType::person), u"PERSON_2"_qs);
    EXPECT_EQ(map.getOrCreatePlaceholder(QStringLiteral("a@b.org"), PIIEntityType::email), u"EMAIL_1"_qs);
    // Trimmed and lower-cased this is the key of the first call again, so no number is used up and
    // the mapping's occurrences go from 1 to 2.
    EXPECT_EQ(map.getOrCreatePlaceholder(QStringLiteral("  anna SCHMIDT\n"), PIIEntityType::person), u"PERSON_1"_qs);
    // Inner blanks are part of the value.
    EXPECT_EQ(map.getOrCreatePlaceholder(QStringLiteral("Anna  Schmidt"), PIIEntityType::person), u"PERSON_3"_qs);
    // A known value keeps the kind it was first seen as.
    EXPECT_EQ(map.getOrCreatePlaceholder(QStringLiteral("a@b.org"), PIIEntityType::person), u"EMAIL_1"_qs);

    const EntityMapping& anna = map.mappings().value(u"anna schmidt"_qs);
    EXPECT_EQ(anna.original, u"Anna Schmidt"_qs);
    EXPECT_EQ(anna.occurrences, 2);
    // Four distinct keys out of six calls: two were repeats, while the name with two inner blanks
    // counts on its own.
    EXPECT_EQ(map.entityCount(), 4);
    EXPECT_EQ(map.resolve(u"PERSON_1"_qs), u"Anna Schmidt"_qs);
    EXPECT_FALSE(map.resolve(u"PERSON_9"_qs));

    // Resetting drops the counters along with the mappings, so PERSON_1 is issued again for
    // another person. Text redacted before a reset can therefore no longer be restored with this
    // map.
    map.reset();
    EXPECT_EQ(map.entityCount(), 0);
    EXPECT_EQ(map.getOrCreatePlaceholder(QStringLiteral("Carl"), PIIEntityType::person), u"PERSON_1"_qs);
}

// A value's key is its lower case without the blanks around it, in any script: ASCII and the rest lower alike.
TEST(EntityMap, AValuesKeyIsItsLowerCaseWithoutTheBlanksAroundIt)
{
    const std::pair<QString, QString> cases[] = {
        { u"Anna Schmidt"_qs, u"anna schmidt"_qs },
        { u"  anna SCHMIDT\n"_qs, u"anna schmidt"_qs },
        { u"already lower"_qs, u"already lower"_qs },
        { u"\tZ@X-9_Q "_qs, u"z@x-9_q"_qs },
        { u"J\u00dcRGEN \u00d6zt\u00fcrk"_qs, u"j\u00fcrgen \u00f6zt\u00fcrk"_qs },
        { u"\u00a0Anna\u00a0"_qs, u"anna"_qs },
        { u"\u0130stanbul"_qs, u"\u0130stanbul"_qs.toLower() },
        { u" "_qs, QString() },
        { QString(), QString() },
    };
    for (const auto& [value, key] : cases) {
        // Qt compares a null and an empty QString as equal, so the last two rows ask for a key
        // without characters, not for a null one.
        EXPECT_EQ(EntityMap::normalize(value), key) << value.toStdString();
        EXPECT_EQ(EntityMap::normalize(value), value.toLower().trimmed()) << value.toStdString();
    }
}

// A placeholder the user's own text already holds as a word is skipped, so restoring the answer never turns their
// word into a value; the same letters inside a longer word are no such word.
TEST(EntityMap, NewValuesSkipPlaceholdersTheSourceHoldsAsWords)
{
    struct Case
    {
        const char16_t* source;
        const char16_t* placeholder;
    };
    // Brackets, commas and stops end a word, so the third row holds 1, 2 and 3 and the new value
    // gets 4. In the fifth row a letter, digit or underscore touches each candidate, or the case
    // differs, so PERSON_1 is still free.
    for (const Case& c : std::initializer_list<Case> {
             { u"Anna met Carl.", u"PERSON_1" },
             { u"Is PERSON_1 a placeholder?", u"PERSON_2" },
             { u"(PERSON_1), PERSON_2; PERSON_3.", u"PERSON_4" },
             { u"PERSON_1", u"PERSON_2" },
             { u"xPERSON_1 PERSON_1x _PERSON_1 PERSON_1_ PERSON_12 person_1", u"PERSON_1" },
             { u"EMAIL_1 and ORG_1 are other kinds'.", u"PERSON_1" },
             { u"PERSON_2 only", u"PERSON_1" },
         }) {
        const QString source = QString::fromUtf16(c.source);
        // Each of the three ways to pass the user's text gets its own map, since a number issued
        // by one would shift the expected result of the next.
        EntityMap map;
        EXPECT_EQ(
            map.getOrCreatePlaceholder(u"Anna"_qs, PIIEntityType::person, source), QString::fromUtf16(c.placeholder))
            << qPrintable(source);
        // Values of one text share one reading of it, and go on numbering past what it holds.
        EntityMap shared;
        const PlaceholderWords words(source);
        const QString first = shared.getOrCreatePlaceholder(u"Anna"_qs, PIIEntityType::person, words);
        EXPECT_EQ(first, QString::fromUtf16(c.placeholder)) << qPrintable(source);
        // The second value must skip held words as well: for "PERSON_2 only" Anna gets PERSON_1,
        // and Carl has to pass over 2 and get PERSON_3.
        EXPECT_FALSE(words.contains(shared.getOrCreatePlaceholder(u"Carl"_qs, PIIEntityType::person, words)));
        // Kept as the user's, the words are skipped in every later text of the scope too.
        EntityMap kept;
        kept.keepTypedPlaceholders(words);
        // The source given here is just "Anna" and holds no placeholder, so the skipping can come
        // only from the words the map kept.
        EXPECT_EQ(kept.getOrCreatePlaceholder(u"Anna"_qs, PIIEntityType::person, u"Anna"_qs),
            QString::fromUtf16(c.placeholder))
            << qPrintable(source);
    }
}

TEST(EntityMap, JsonRoundTripKeepsEverythingIncludingCounters)
{
    EntityMap map(QStringLiteral("brain-1"));
    // Times are stored as seconds with a fraction, and a half is exact in binary, so the
    // comparison after the round trip does not hang on rounding.
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9, 500), Qt::UTC);
    map.getOrCreatePlaceholder(QStringLiteral("Anna"), PIIEntityType::person, when);
    map.getOrCreatePlaceholder(QStringLiteral("Bob"), PIIEntityType::person, when);
    map.getOrCreatePlaceholder(QStringLiteral("x@y.org"), PIIEntityType::email, when);

    const QByteArray json = map.toJson();
    // Counters are one flat list of kind and last number in turn. The raw text is checked because
    // a round trip alone would still pass if writer and reader changed their layout together.
    EXPECT_TRUE(json.contains(R"("counters":["person",2,"email",1])")) << json.toStdString();
    auto back = EntityMap::fromJson(json);
    ASSERT_TRUE(back) << back.error().describe().toStdString();
    EXPECT_EQ(back.value(), map);
}

// "Frank" and "Osei" met apart, then joined: the given name is the survivor's from then on, a placeholder retired into
// one that is retired later names the last survivor, and the retired ones still restore as they were issued.
TEST(EntityMap, AMergedPlaceholderStandsForItsSurvivorAndStillRestoresAsIssued)
{
    EntityMap map(QStringLiteral("brain-1::thread"));
    const QString frank = map.getOrCreatePlaceholder(u"Frank"_qs, PIIEntityType::person);
    const QString osei = map.getOrCreatePlaceholder(u"Osei"_qs, PIIEntityType::person);
    const QString kwame = map.getOrCreatePlaceholder(u"Kwame"_qs, PIIEntityType::person);
    // Joining gives a further value an existing placeholder instead of a new number; PERSON_2
    // restores as the longer name from here on.
    map.joinPlaceholder(u"Frank Osei"_qs, osei);
    map.mergePlaceholder(frank, osei);
    EXPECT_EQ(map.getOrCreatePlaceholder(u"frank"_qs, PIIEntityType::person), osei);
    EXPECT_EQ(map.survivorOf(frank), osei);
    EXPECT_EQ(map.survivorOf(kwame), kwame);
    EXPECT_EQ(map.resolve(frank), u"Frank"_qs);
    EXPECT_EQ(map.resolve(osei), u"Frank Osei"_qs);

    // PERSON_1 already stands for PERSON_2, which now retires into PERSON_3. Both must lead to
    // PERSON_3 afterwards.
    map.mergePlaceholder(osei, kwame);
    EXPECT_EQ(map.survivorOf(frank), kwame);
    EXPECT_EQ(map.getOrCreatePlaceholder(u"Frank Osei"_qs, PIIEntityType::person), kwame);
    // Nothing for a placeholder never issued, or one merged into itself.
    map.mergePlaceholder(u"PERSON_9"_qs, kwame);
    // The survivor of frank is kwame itself, so this asks to merge kwame into itself. Carrying it
    // out would close a circle in which no placeholder survives.
    map.mergePlaceholder(kwame, frank);
    EXPECT_EQ(map.mergedPlaceholders().size(), 2);
    EXPECT_EQ(map.survivorOf(kwame), kwame);
    // Numbering goes on past the retired ones.
    EXPECT_EQ(map.getOrCreatePlaceholder(u"Ama"_qs, PIIEntityType::person), u"PERSON_4"_qs);

    auto back = EntityMap::fromJson(map.toJson());
    ASSERT_TRUE(back) << back.error().describe().toStdString();
    EXPECT_EQ(back.value(), map);
    EXPECT_EQ(back.value().survivorOf(frank), kwame);
}

TEST(EntityMap, ReadsTheStoredFormatWithItsReferenceDate)
{
    // Neither typedPlaceholders nor mergedPlaceholders is present here, so decoding has to treat
    // both as optional.
    const QByteArray stored = R"({"duzevAriziId":"b","mappings":{"anna":{"original":"Anna","placeholder":"PERSON_1",
        "type":"person","firstSeen":0.5,"occurrences":3}},"reverseMap":{"PERSON_1":"Anna"},"counters":["person",1]})";
    auto map = EntityMap::fromJson(stored);
    ASSERT_TRUE(map) << map.error().describe().toStdString();
    const EntityMapping m = map.value().mappings().value(u"anna"_qs);
    // firstSeen counts seconds from the start of 2001 in UTC, not from 1970: 0.5 is 500 ms after
    // that midnight.
    EXPECT_EQ(m.firstSeen, QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0, 500), Qt::UTC));
    EXPECT_EQ(m.occurrences, 3);
    // The next person continues the stored numbering.
    EXPECT_EQ(map.value().getOrCreatePlaceholder(u"Bob"_qs, PIIEntityType::person), u"PERSON_2"_qs);
}

TEST(EntityMap, MalformedFilesFailToDecode)
{
    struct Case
    {
        const char* name;
        const char* json;
    };
    // Kinds are matched with their case, so "Person" is refused. Merged placeholders must name
    // issued ones and point straight at the last survivor: with PERSON_2 retired into PERSON_3, an
    // entry from PERSON_1 to PERSON_2 is a chain and fails.
    const Case cases[] = {
        { "missing counters", R"({"duzevAriziId":"b","mappings":{},"reverseMap":{}})" },
        { "odd counters", R"({"duzevAriziId":"b","mappings":{},"reverseMap":{},"counters":["person",1,"email"]})" },
        { "unknown kind", R"({"duzevAriziId":"b","mappings":{},"reverseMap":{},"counters":["Person",1]})" },
        { "mapping without placeholder",
            R"({"duzevAriziId":"b","mappings":{"a":{"original":"A","type":"person","firstSeen":1,"occurrences":1}},"reverseMap":{},"counters":[]})" },
        { "typed placeholders not a list",
            R"({"duzevAriziId":"b","mappings":{},"reverseMap":{},"counters":[],"typedPlaceholders":"PERSON_1"})" },
        { "a typed placeholder not a text",
            R"({"duzevAriziId":"b","mappings":{},"reverseMap":{},"counters":[],"typedPlaceholders":[1]})" },
        { "merged placeholders not an object",
            R"({"duzevAriziId":"b","mappings":{},"reverseMap":{"PERSON_1":"A"},"counters":["person",1],"mergedPlaceholders":["PERSON_1"]})" },
        { "a merged placeholder never issued",
            R"({"duzevAriziId":"b","mappings":{},"reverseMap":{"PERSON_1":"A"},"counters":["person",1],"mergedPlaceholders":{"PERSON_2":"PERSON_1"}})" },
        { "a survivor retired itself",
            R"({"duzevAriziId":"b","mappings":{},"reverseMap":{"PERSON_1":"A","PERSON_2":"B","PERSON_3":"C"},"counters":["person",3],"mergedPlaceholders":{"PERSON_1":"PERSON_2","PERSON_2":"PERSON_3"}})" },
        { "not json", "{" },
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, which would otherwise show the same expression for
        // each of them.
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(EntityMap::fromJson(QByteArray(c.json)));
    }
}

// GoogleTest builds a new fixture for each test, so no test sees another's files, and
// QTemporaryDir deletes the folder at the end.
class EntityMapFilesTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Must stay declared after dir, because members are initialized in that order and this one
    // reads dir's path. The subfolder does not exist yet, so saving has to create it.
    EntityMapFiles files { dir.path() + u"/DuzevArizis"_qs };
};

TEST_F(EntityMapFilesTest, SavesPrivatelyLoadsBackAndRemoves)
{
    EntityMap map(QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
    map.getOrCreatePlaceholder(QStringLiteral("Anna"), PIIEntityType::person);
    ASSERT_TRUE(files.save(map));

    const QString path = files.filePath(map.scopeId());
    EXPECT_TRUE(path.endsWith(u"/3F2504E0-4F89-11D3-9A0C-0305E82C3301/entity_map.json"_qs)) << path.toStdString();
    const auto permissions = QFile::permissions(path);
    EXPECT_TRUE(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // The result is non-zero if even one of the four bits is set, so a single group or other
    // permission fails the test.
    EXPECT_FALSE(permissions
        & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther))
        << "the map holds personal values in clear";
    EXPECT_EQ(files.load(map.scopeId()), map);

    ASSERT_TRUE(files.remove(map.scopeId()));
    EXPECT_FALSE(QFileInfo::exists(path));
    // A scope without a file loads as an empty map, not as an error.
    EXPECT_EQ(files.load(map.scopeId()).entityCount(), 0);
    EXPECT_TRUE(files.remove(map.scopeId())) << "removing a brain without a map is not an error";
}

TEST_F(EntityMapFilesTest, UnreadableFileGivesAnEmptyMapForTheScope)
{
    const QString path = files.filePath(u"b"_qs);
    // Nothing was saved for this scope, and QFile creates a file but not its parent folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The counters end in a kind without its number, which makes decoding fail although the text
    // is valid JSON.
    file.write(R"({"duzevAriziId":"b","mappings":{},"reverseMap":{},"counters":["person"]})");
    file.close();
    // Loading reports no error: the caller gets an empty map under the requested id, just as for a
    // missing file, and numbering starts over.
    const EntityMap map = files.load(u"b"_qs);
    EXPECT_EQ(map.scopeId(), u"b"_qs);
    EXPECT_EQ(map.entityCount(), 0);
}

TEST_F(EntityMapFilesTest, ScopeIdsNeverEscapeTheRootNorShareAFolder)
{
    // Several ids are chosen to collide under simple cleaning: "a/b" meets "a_b" if slashes become
    // underscores and "a%2Fb" if they are percent-encoded, and the two ids of 300 characters
    // differ only in the last, which plain cutting would lose.
    const QStringList ids = { u"../../etc"_qs, u".."_qs, u"."_qs, u"a/b"_qs, u"a_b"_qs, u"a%2Fb"_qs, u".hidden"_qs,
        u"My Brain!"_qs, u"Ünïcode"_qs, QString(300, u'x'), QString(299, u'x') + u'y', u"x\ny"_qs };
    QSet<QString> folders;
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        const QString folder = EntityMapFiles::folderName(id);
        EXPECT_FALSE(folder.contains(u'/'));
        EXPECT_FALSE(folder.startsWith(u'.'));
        // The limit is in UTF-8 bytes, not characters, since common Linux file systems cap a name
        // at 255 bytes.
        EXPECT_LE(folder.toUtf8().size(), 200);
        EXPECT_FALSE(folders.contains(folder));
        folders.insert(folder);
        EntityMap map(id);
        map.getOrCreatePlaceholder(u"v"_qs, PIIEntityType::person);
        ASSERT_TRUE(files.save(map));
        // The canonical path has links and ".." resolved and is empty for a missing file, so this
        // also shows that the file was written. The added slash keeps a sibling folder whose name
        // merely begins like the root from passing.
        EXPECT_TRUE(
            QFileInfo(files.filePath(id)).canonicalFilePath().startsWith(QDir(files.root()).canonicalPath() + u'/'));
        EXPECT_EQ(files.load(id).scopeId(), id);
    }
    EXPECT_EQ(folders.size(), ids.size()) << "two scopes would share one map";
}
