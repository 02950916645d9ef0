/*
 * Tests a settings store that keeps its values in memory and writes them to a JSON file, so many
 * tests follow one pattern: change values on one instance, then open a second on the same path to
 * see what truly reached the disk. The store's own getters answer from memory and would hide a
 * failed save. setValue() normally saves before it returns; a SaveTogether guard postpones that to
 * one write, which may be handed to a writer thread. A guard works on the store it was given, so
 * it must end before that store does.
 */
#include "foundation/UserDefaults.h"
#include "foundation/AtomicFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtConcurrent/QtConcurrent>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace corvane {
namespace {

class UserDefaultsTest : public testing::Test
{
protected:
    // Only the temporary folder exists at the start, not config/ inside it: the first save has to
    // create that, and a test can block saving by putting a file in its place.
    QString settingsPath() const { return folder.filePath(QStringLiteral("config/settings.json")); }
    std::unique_ptr<UserDefaults> open() const { return std::make_unique<UserDefaults>(settingsPath()); }
    QStringList filesInConfig() const
    {
        // Hidden files are listed too, so that a leftover temporary file with a leading dot is
        // also seen.
        return QDir(folder.filePath(QStringLiteral("config"))).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir folder;
};

TEST_F(UserDefaultsTest, EveryKindSurvivesAReopenWithItsKind)
{
    // The odd 123 milliseconds would be lost by a format that stores whole seconds.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1714557600123, Qt::UTC);
    // The length is passed because the first byte is zero, which would otherwise end the string at
    // once: three escaped bytes plus the seven of " binary" make 10.
    const QByteArray bytes("\0\x01\xff binary", 10);
    // A user's own map may contain a key that looks like the store's marker for dates; it has to
    // come back as a map with its text, not be taken for a date or refused.
    const QVariantMap nested { { QStringLiteral("list"), QVariantList { 1, 2.5, QStringLiteral("x") } },
        { QStringLiteral("$date"), QStringLiteral("not a date") } };
    const struct
    {
        const char* key;
        QVariant value;
        // The kind expected after reloading, which may differ from the one handed in: the int 42
        // returns as LongLong and the QUrl as QString, while 1.0 must stay a double although its
        // value is whole.
        QMetaType::Type kind;
    } cases[] = {
        { "flag", true, QMetaType::Bool },
        { "count", 42, QMetaType::LongLong },
        { "big", std::numeric_limits<qint64>::min(), QMetaType::LongLong },
        { "whole double", 1.0, QMetaType::Double },
        { "fraction", 0.1, QMetaType::Double },
        { "text", QStringLiteral(u"naïve 😀 \"quoted\"\n"), QMetaType::QString },
        { "empty text", QString(), QMetaType::QString },
        // An address handed over as a URL is kept as its text, which every reader of the key reads.
        { "address", QUrl(QStringLiteral("http://127.0.0.1:8080/catalogue.json")), QMetaType::QString },
        { "date", when, QMetaType::QDateTime },
        { "data", bytes, QMetaType::QByteArray },
        { "array", QVariantList { true, 3, QStringList { QStringLiteral("a") } }, QMetaType::QVariantList },
        { "dictionary", nested, QMetaType::QVariantMap },
        { "looks tagged", QVariantMap { { QStringLiteral("$data"), QStringLiteral("AAAA") } }, QMetaType::QVariantMap },
    };
    {
        auto defaults = open();
        for (const auto& c : cases) {
            ASSERT_TRUE(defaults->setValue(QString::fromUtf8(c.key), c.value)) << c.key;
        }
        EXPECT_TRUE(defaults->lastSaveResult().ok());
    }
    auto reopened = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto value = reopened->value(QString::fromUtf8(c.key));
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->typeId(), c.kind);
        // The input is normalized before comparing, since the stored form can be of another type:
        // an int comes back as a 64-bit integer and a URL as text.
        EXPECT_TRUE(sameSetting(*value, *normalizedSetting(c.value))) << value->toString().toStdString();
    }
    EXPECT_EQ(reopened->dateValue(QStringLiteral("date")), when);
    EXPECT_EQ(reopened->dataValue(QStringLiteral("data")), bytes);
    EXPECT_EQ(reopened->stringValue(QStringLiteral("address")), QStringLiteral("http://127.0.0.1:8080/catalogue.json"));
    EXPECT_EQ(
        reopened->read<QVariantList>(QStringLiteral("array")).value[2].toList()[0].toString(), QStringLiteral("a"));
}

TEST_F(UserDefaultsTest, AbsentIsToldFromWrongType)
{
    auto defaults = open();
    ASSERT_TRUE(defaults->setValue(QStringLiteral("name"), QStringLiteral("Ada")));
    ASSERT_TRUE(defaults->setValue(QStringLiteral("count"), 3));
    // 2^40 is 1,099,511,627,776, far above the int limit of 2,147,483,647, so read<int> must
    // refuse it rather than truncate, while read<qint64> returns it whole.
    ASSERT_TRUE(defaults->setValue(QStringLiteral("huge"), qint64(1) << 40));
    ASSERT_TRUE(defaults->setValue(QStringLiteral("ratio"), 3.0));
    ASSERT_TRUE(defaults->setValue(QStringLiteral("mixed"), QVariantList { QStringLiteral("a"), 1 }));

    EXPECT_EQ(defaults->read<bool>(QStringLiteral("missing")).status, ReadStatus::Absent);
    EXPECT_EQ(defaults->read<bool>(QStringLiteral("name")).status, ReadStatus::WrongType);
    EXPECT_EQ(defaults->read<QString>(QStringLiteral("count")).status, ReadStatus::WrongType);
    EXPECT_EQ(defaults->read<int>(QStringLiteral("ratio")).status, ReadStatus::WrongType) << "3.0 is a double";
    EXPECT_EQ(defaults->read<int>(QStringLiteral("huge")).status, ReadStatus::WrongType) << "does not fit an int";
    EXPECT_EQ(defaults->read<qint64>(QStringLiteral("huge")).value, qint64(1) << 40);
    EXPECT_EQ(defaults->read<double>(QStringLiteral("count")).value, 3.0) << "an integer is a number";
    // One element that is not text makes the whole list the wrong type; no shortened or converted
    // list is offered.
    EXPECT_EQ(defaults->read<QStringList>(QStringLiteral("mixed")).status, ReadStatus::WrongType);
    EXPECT_FALSE(defaults->value(QStringLiteral("missing")).has_value());

    // The short getters give the fallback for a wrong type as well as for a missing key, so a
    // caller who needs to tell the two apart has to use read().
    EXPECT_EQ(defaults->stringValue(QStringLiteral("count"), QStringLiteral("fallback")), QStringLiteral("fallback"));
    EXPECT_EQ(defaults->intValue(QStringLiteral("missing"), 7), 7);
    EXPECT_EQ(defaults->stringValue(QStringLiteral("name")), QStringLiteral("Ada"));
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAreFallbacksNotStoredValues)
{
    auto defaults = open();
    defaults->registerDefaults({ { QStringLiteral("sendAnonymousEvents"), true }, { QStringLiteral("fontSize"), 14 } });
    EXPECT_TRUE(defaults->boolValue(QStringLiteral("sendAnonymousEvents")));
    // contains() and keys() look at stored values alone, although boolValue() already answers from
    // the registered ones.
    EXPECT_FALSE(defaults->contains(QStringLiteral("sendAnonymousEvents")));

    ASSERT_TRUE(defaults->setValue(QStringLiteral("sendAnonymousEvents"), false));
    // A stored false wins over both the registered true and the fallback true passed in the call.
    EXPECT_FALSE(defaults->boolValue(QStringLiteral("sendAnonymousEvents"), true));
    EXPECT_TRUE(defaults->contains(QStringLiteral("sendAnonymousEvents")));

    // Removing the stored value uncovers the registered one again instead of leaving the key
    // without an answer.
    defaults->remove(QStringLiteral("sendAnonymousEvents"));
    EXPECT_TRUE(defaults->boolValue(QStringLiteral("sendAnonymousEvents")));
    EXPECT_EQ(defaults->keys(), QStringList());

    // Defaults never reach the file: a fresh instance without registration has none.
    ASSERT_TRUE(defaults->setValue(QStringLiteral("other"), 1));
    EXPECT_FALSE(open()->value(QStringLiteral("fontSize")).has_value());
}

TEST_F(UserDefaultsTest, ChangeSignalFollowsRealChangesOnly)
{
    auto defaults = open();
    QSignalSpy spy(defaults.get(), &KeyValueStore::changed);
    ASSERT_TRUE(defaults->setValue(QStringLiteral("k"), 1));
    // Storing an equal value again announces nothing, and neither does the second remove() of an
    // already absent key. That leaves three signals for k: the first value, the change to 1.0 and
    // the first removal.
    ASSERT_TRUE(defaults->setValue(QStringLiteral("k"), 1));
    ASSERT_TRUE(defaults->setValue(QStringLiteral("k"), 1.0)); // another kind is a change
    defaults->remove(QStringLiteral("k"));
    defaults->remove(QStringLiteral("k"));
    ASSERT_TRUE(defaults->setValue(QStringLiteral("list"), QVariantList { 1, 2 }));
    // Kinds are compared inside lists too: 2 becoming 2.0 counts as a change.
    ASSERT_TRUE(defaults->setValue(QStringLiteral("list"), QVariantList { 1, 2.0 }));
    QStringList keys;
    for (const auto& call : spy) {
        keys << call.at(0).toString();
    }
    EXPECT_EQ(keys,
        (QStringList { QStringLiteral("k"), QStringLiteral("k"), QStringLiteral("k"), QStringLiteral("list"),
            QStringLiteral("list") }));
}

TEST_F(UserDefaultsTest, UnsupportedValuesAreRefusedAndNothingChanges)
{
    auto defaults = open();
    ASSERT_TRUE(defaults->setValue(QStringLiteral("k"), QStringLiteral("kept")));
    QSignalSpy spy(defaults.get(), &KeyValueStore::changed);
    // NaN and infinity have no JSON number, the largest quint64 exceeds the qint64 range, and one
    // bad element spoils the whole list.
    const struct
    {
        const char* name;
        QVariant value;
    } cases[] = {
        { "null", QVariant() },
        { "NaN", std::nan("") },
        { "infinity", std::numeric_limits<double>::infinity() },
        { "empty URL", QUrl() },
        { "list holding an empty URL", QVariantList { 1, QUrl() } },
        { "unsigned past int64", std::numeric_limits<quint64>::max() },
        { "invalid date", QDateTime() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused value leaves the old one in place, both in memory and, as the last line of the
        // test checks, in the file.
        EXPECT_FALSE(defaults->setValue(QStringLiteral("k"), c.value));
        EXPECT_EQ(defaults->stringValue(QStringLiteral("k")), QStringLiteral("kept"));
    }
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(open()->stringValue(QStringLiteral("k")), QStringLiteral("kept"));
}

TEST_F(UserDefaultsTest, UnreadableFileIsKeptAsideAndSettingsStartEmpty)
{
    // Damage to one entry condemns the file as a whole: a bad $data or $date value is treated like
    // broken JSON, so no half-read settings are used.
    const struct
    {
        const char* name;
        QByteArray content;
    } cases[] = {
        { "not JSON", QByteArray("{\"k\": tru") },
        { "not an object", QByteArray("[1, 2]") },
        { "bad data value", QByteArray(R"({"k": {"$data": "!!not base64"}})") },
        { "bad date value", QByteArray(R"({"k": {"$date": "yesterday"}})") },
        { "raw control character", QByteArray("{\"k\": \"a\tb\"}") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, its settings file and its set-aside copy, which
        // would break the count of one file below.
        QDir(folder.filePath(QStringLiteral("config"))).removeRecursively();
        ASSERT_TRUE(writeFileAtomically(settingsPath(), c.content).ok());

        auto defaults = open();
        EXPECT_TRUE(defaults->keys().isEmpty());
        const QStringList files = filesInConfig();
        // One file means that the original was moved, not copied, and that opening did not write a
        // new settings.json.
        ASSERT_EQ(files.size(), 1);
        ASSERT_TRUE(files[0].startsWith(QStringLiteral("settings.json.corrupt-")));
        EXPECT_EQ(*readFile(folder.filePath(QStringLiteral("config/")) + files[0], 1 << 20), c.content);

        ASSERT_TRUE(defaults->setValue(QStringLiteral("fresh"), true));
        EXPECT_TRUE(open()->boolValue(QStringLiteral("fresh")));
    }
}

TEST_F(UserDefaultsTest, FailedSaveIsReportedAndValuesStayInMemory)
{
    // A file where the settings folder should be makes every save fail, even for root.
    ASSERT_TRUE(writeFileAtomically(folder.filePath(QStringLiteral("config")), "in the way").ok());
    auto defaults = open();
    // setValue() returns true although the save fails: its result tells whether the value was
    // accepted, and the outcome of writing is asked for through lastSaveResult().
    ASSERT_TRUE(defaults->setValue(QStringLiteral("k"), 5));
    EXPECT_EQ(defaults->intValue(QStringLiteral("k")), 5);
    auto saved = defaults->lastSaveResult();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().domain(), fileErrorDomain);
}

TEST_F(UserDefaultsTest, ConcurrentWritersAndReadersLoseNothing)
{
    auto defaults = open();
    QList<int> writers { 0, 1, 2, 3 };
    // The workers only count; the test asserts once they have all finished.
    std::atomic<int> tornReads { 0 };
    QtConcurrent::blockingMap(writers, [&defaults, &tornReads](int writer) {
        for (int i = 0; i < 10; ++i) {
            const QString key = QStringLiteral("w%1-%2").arg(writer).arg(i);
            defaults->setValue(key, i);
            // Reading others' keys while they write must see whole values or nothing.
            const auto other = defaults->read<int>(QStringLiteral("w%1-%2").arg((writer + 1) % 4).arg(i));
            if (other.status == ReadStatus::WrongType) {
                ++tornReads;
            }
        }
    });
    EXPECT_EQ(tornReads.load(), 0);
    // Four writers with ten keys each make 40; a save built from a stale set of values could lose
    // some of them on reopening.
    EXPECT_EQ(defaults->keys().size(), 40);
    auto reopened = open();
    EXPECT_EQ(reopened->keys().size(), 40);
    EXPECT_EQ(reopened->intValue(QStringLiteral("w3-9")), 9);
}

// Saves from several threads go to the disk outside the store's lock: however their writes
// interleave, the file ends with the values the store holds, never with an older save's.
TEST_F(UserDefaultsTest, RacingSavesOfOneKeyLeaveTheLastValueOnDisk)
{
    auto defaults = open();
    for (int round = 0; round < 5; ++round) {
        std::vector<std::thread> writers;
        for (int writer = 0; writer < 4; ++writer) {
            writers.emplace_back([&defaults, writer, round] {
                for (int i = 0; i < 25; ++i) {
                    // All four threads compete for this key, so which text wins is not known in
                    // advance; the test can only compare the file with what memory holds.
                    defaults->setValue(
                        QStringLiteral("shared"), QStringLiteral("%1-%2-%3").arg(round).arg(writer).arg(i));
                    defaults->setValue(QStringLiteral("own%1").arg(writer), i);
                }
            });
        }
        for (std::thread& writer : writers) {
            writer.join();
        }
        const QString held = defaults->stringValue(QStringLiteral("shared"));
        auto reopened = open();
        EXPECT_EQ(reopened->stringValue(QStringLiteral("shared")), held) << "round " << round;
        for (int writer = 0; writer < 4; ++writer) {
            // Each thread ends its loop at i = 24, and -1 would reveal a key missing from the
            // file.
            EXPECT_EQ(reopened->intValue(QStringLiteral("own%1").arg(writer), -1), 24);
        }
    }
    EXPECT_TRUE(defaults->lastSaveResult().ok());
    EXPECT_EQ(filesInConfig(), QStringList { QStringLiteral("settings.json") }) << "a save left its temporary file";
}

// Changes made together are read and announced at once but reach the file in one write when the
// outermost guard ends; a change from another thread meanwhile saves at once and takes them along.
TEST_F(UserDefaultsTest, ChangesSavedTogetherReachTheFileOnceWhenTheGuardEnds)
{
    auto defaults = open();
    ASSERT_TRUE(defaults->setValue(QStringLiteral("before"), 1));
    const QByteArray atStart = *readFile(settingsPath(), 1 << 20);
    QSignalSpy announced(defaults.get(), &KeyValueStore::changed);
    {
        const KeyValueStore::SaveTogether outer(*defaults);
        ASSERT_TRUE(defaults->setValue(QStringLiteral("a"), QStringLiteral("one")));
        {
            const KeyValueStore::SaveTogether inner(*defaults);
            ASSERT_TRUE(defaults->setValue(QStringLiteral("b"), 2));
            defaults->remove(QStringLiteral("before"));
        }
        EXPECT_EQ(defaults->stringValue(QStringLiteral("a")), QStringLiteral("one"));
        EXPECT_FALSE(defaults->contains(QStringLiteral("before")));
        // Three changes, a, b and the removal of before, have been announced already, since a
        // guard delays the file and not the signals.
        EXPECT_EQ(announced.count(), 3);
        EXPECT_EQ(*readFile(settingsPath(), 1 << 20), atStart) << "the inner guard's end wrote the file";
    }
    auto reopened = open();
    EXPECT_EQ(reopened->stringValue(QStringLiteral("a")), QStringLiteral("one"));
    EXPECT_EQ(reopened->intValue(QStringLiteral("b")), 2);
    EXPECT_FALSE(reopened->contains(QStringLiteral("before")));
    EXPECT_TRUE(defaults->lastSaveResult().ok());

    {
        const KeyValueStore::SaveTogether together(*defaults);
        ASSERT_TRUE(defaults->setValue(QStringLiteral("held"), true));
        // A thread of its own: a pool's waiting may run the task on this very thread.
        std::thread elsewhere([&defaults] { defaults->setValue(QStringLiteral("elsewhere"), 7); });
        elsewhere.join();
        auto meanwhile = open();
        EXPECT_EQ(meanwhile->intValue(QStringLiteral("elsewhere")), 7) << "another thread's change waited";
        EXPECT_TRUE(meanwhile->boolValue(QStringLiteral("held")));
    }
    EXPECT_TRUE(open()->boolValue(QStringLiteral("held")));
}

// A guard may leave its one write to the store's writer thread. Whoever asks for the outcome, or
// ends the store, gets the file as that write left it: nothing is lost, and a failure is told.
TEST_F(UserDefaultsTest, ChangesLeftToTheWriterAreOnDiskOnceAskedForOrOnceTheStoreEnds)
{
    using Write = KeyValueStore::SaveTogether::Write;
    {
        auto defaults = open();
        {
            const KeyValueStore::SaveTogether together(*defaults, Write::OnTheWriter);
            ASSERT_TRUE(defaults->setValue(QStringLiteral("asked"), 1));
            ASSERT_TRUE(defaults->setValue(QStringLiteral("also"), QStringLiteral("two")));
            EXPECT_EQ(defaults->intValue(QStringLiteral("asked")), 1);
        }
        // Asking for the result has to wait for the pending write, otherwise the file opened next
        // might still lack both values.
        EXPECT_TRUE(defaults->lastSaveResult().ok());
        auto meanwhile = open();
        EXPECT_EQ(meanwhile->intValue(QStringLiteral("asked")), 1);
        EXPECT_EQ(meanwhile->stringValue(QStringLiteral("also")), QStringLiteral("two"));

        // Twenty quick rounds leave the store ending right behind a guard, so its destructor may
        // meet a write still pending; the file must then hold 19, from the last round.
        for (int round = 0; round < 20; ++round) {
            const KeyValueStore::SaveTogether together(*defaults, Write::OnTheWriter);
            ASSERT_TRUE(defaults->setValue(QStringLiteral("ended"), round));
        }
    }
    EXPECT_EQ(open()->intValue(QStringLiteral("ended"), -1), 19) << "the store ended before its last write";

    QString temporaryPath;
    {
        auto temporary = UserDefaults::createTemporary();
        temporaryPath = temporary->path();
        // Declared after the store and so destroyed before it: the guard hands its write to the
        // writer, then the store ends at once. That write must be over before the folder is
        // removed, or it would create the folder anew.
        const KeyValueStore::SaveTogether together(*temporary, Write::OnTheWriter);
        ASSERT_TRUE(temporary->setValue(QStringLiteral("k"), true));
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(temporaryPath).absolutePath())) << "the writer made its folder again";

    QDir(folder.filePath(QStringLiteral("config"))).removeRecursively();
    ASSERT_TRUE(writeFileAtomically(folder.filePath(QStringLiteral("config")), "in the way").ok());
    auto blocked = open();
    {
        const KeyValueStore::SaveTogether together(*blocked, Write::OnTheWriter);
        ASSERT_TRUE(blocked->setValue(QStringLiteral("k"), 5));
    }
    // The write failed on the writer thread, yet its error has to arrive here.
    const Result<void> saved = blocked->lastSaveResult();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().domain(), fileErrorDomain);
    EXPECT_EQ(blocked->intValue(QStringLiteral("k")), 5);
}

TEST(UserDefaultsTemporaryTest, TemporaryInstanceCleansUpAfterItself)
{
    QString path;
    {
        auto defaults = UserDefaults::createTemporary();
        // Noted while the store exists, as the checks after the block need the path once it is
        // gone.
        path = defaults->path();
        ASSERT_TRUE(defaults->setValue(QStringLiteral("k"), true));
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_NE(path, UserDefaults::defaultPath());
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));
}

} // namespace
} // namespace corvane
