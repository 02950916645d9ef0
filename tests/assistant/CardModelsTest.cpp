/*
 * Checks the logic behind the assistant's cards without any view: how a card is presented, how
 * typed text picks an option, what the welcome says, and how live indexing counts reach a card.
 * Most tests call free functions with literal input and compare the result. The live indexing
 * tests are asynchronous: the model counts on worker threads through a `ScriptedStatusSource`, and
 * the tests pump the event loop until the result is published. That source can hold one chosen
 * count back, which lets a test fix the order in which counts finish.
 */
#include "assistant/cards/AssistantLiveIndexingModel.h"
#include "assistant/cards/AssistantWelcomeCopy.h"
#include "assistant/cards/CardPresentation.h"
#include "assistant/cards/ChoiceDock.h"
#include "foundation/UserDefaults.h"
#include "testing/AsyncTestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

namespace corvane::assistant_test {

using namespace corvane::assistant;
using indexing::FileLoadedType;

TEST(CardPresentationTest, FormFollowsTheStructuredFieldsThenTheKind)
{
    ActionCardPayload card;
    card.kind = ActionCardPayload::Kind::result;
    card.title = QStringLiteral("Done");
    card.subtitle = QStringLiteral("All good");
    EXPECT_EQ(cardForm(card), CardForm::successBanner);
    // An empty list is enough: what makes the card structured is that `kvRows` is set, not that it
    // has rows.
    card.kvRows = QList<CardKeyValueRow>();
    EXPECT_EQ(cardForm(card), CardForm::structured);
    card.kvRows.reset();
    // Progress fields do not count as structured content, so the kind decides again.
    card.progressBrain = QStringLiteral("Work");
    card.progress = 0.5;
    EXPECT_EQ(cardForm(card), CardForm::successBanner);
    card.kind = ActionCardPayload::Kind::error;
    EXPECT_EQ(cardForm(card), CardForm::bordered);
}

TEST(CardPresentationTest, LiveCountsReplaceStoredRowsAndBadge)
{
    ActionCardPayload card;
    card.kvRows = QList<CardKeyValueRow> { { QStringLiteral("Files"), QStringLiteral("3"), false } };
    card.badge = CardBadge { QStringLiteral("Indexing"), CardBadge::Tone::progress };
    card.progress = 0.25;
    card.progressBrain = QStringLiteral("Work");

    const LiveCounts running { 12, 40, false };
    // The live counts replace the stored "Files" row entirely; its old value of 3 is not merged
    // in.
    const auto rows = displayKvRows(card, running);
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows,
        (QList<CardKeyValueRow> { { QStringLiteral("Total files"), QStringLiteral("40"), false },
            { QStringLiteral("Indexed so far"), QStringLiteral("12 of 40"), true } }));
    EXPECT_EQ(headerBadge(card, running), card.badge);
    // 12 of 40 gives 0.3, which wins over the stored 0.25.
    EXPECT_DOUBLE_EQ(*progressValue(card, running), 0.3);

    // The finished flag changes both the row label and the badge text; the run above kept the
    // stored badge.
    const LiveCounts finished { 40, 40, true };
    EXPECT_EQ(displayKvRows(card, finished)->at(1).label, QStringLiteral("Indexed"));
    EXPECT_EQ(headerBadge(card, finished)->text, QStringLiteral("Done"));

    const LiveCounts empty { 0, 0, false };
    EXPECT_EQ(displayKvRows(card, empty)->at(1).value, QStringLiteral("0 of 0"));
    // A total of zero gives no usable fraction, so the bar falls back to the stored 0.25 instead
    // of dividing by zero.
    EXPECT_DOUBLE_EQ(*progressValue(card, empty), 0.25);
    // With no live counts at all, the stored rows pass through unchanged.
    EXPECT_EQ(displayKvRows(card, {}), card.kvRows);
}

TEST(CardPresentationTest, ProgressIsClampedAndNonFiniteValuesShowNoBar)
{
    ActionCardPayload card;
    // Finite values are clamped to 0 through 1, so 1.7 shows as 1.0. Infinity is not clamped to a
    // full bar: like NaN it yields no value, and so no bar.
    const std::pair<double, std::optional<double>> cases[]
        = { { 1.7, 1.0 }, { -0.2, 0.0 }, { 0.4, 0.4 }, { std::numeric_limits<double>::quiet_NaN(), std::nullopt },
              { std::numeric_limits<double>::infinity(), std::nullopt } };
    for (const auto& [stored, shown] : cases) {
        card.progress = stored;
        EXPECT_EQ(progressValue(card, {}), shown) << stored;
    }
}

TEST(CardPresentationTest, OptionIdsReachEventsOnlyAsShortSlugs)
{
    EXPECT_EQ(optionEventValue(QStringLiteral("add-files")), QStringLiteral("add-files"));
    // One id for each way to fail: a capital, a space, 17 letters, a leading hyphen and a doubled
    // hyphen. All are replaced by "custom", so the raw text of such an id does not end up in an
    // event.
    for (const char* id : { "Add-files", "add files", "abcdefghijklmnopq", "-x", "a--b" }) {
        EXPECT_EQ(optionEventValue(QString::fromUtf8(id)), QStringLiteral("custom")) << id;
    }
}

TEST(ChoiceDockTest, TypedNumbersPickRows)
{
    // Rows count from 1, and there are three here. Surrounding whitespace, a plus sign, leading
    // zeros and one closing "." or ")" are accepted. A space before the dot, a second dot or an
    // opening bracket is not. The non-ASCII digit is refused too, and 9223372036854775808 is one
    // more than a signed 64-bit integer can hold, so it must yield no row instead of wrapping.
    const std::pair<QString, std::optional<int>> cases[] = { { QStringLiteral("2"), 2 }, { QStringLiteral("  3\n"), 3 },
        { QStringLiteral("2."), 2 }, { QStringLiteral("2)"), 2 }, { QStringLiteral("+1"), 1 },
        { QStringLiteral("02"), 2 }, { QStringLiteral("0"), std::nullopt }, { QStringLiteral("4"), std::nullopt },
        { QStringLiteral("-1"), std::nullopt }, { QStringLiteral("2 ."), std::nullopt },
        { QStringLiteral("(2)"), std::nullopt }, { QStringLiteral("2.."), std::nullopt },
        { QStringLiteral("."), std::nullopt }, { QStringLiteral("two"), std::nullopt },
        { QStringLiteral(""), std::nullopt }, { QStringLiteral("\u0662"), std::nullopt },
        { QStringLiteral("9223372036854775808"), std::nullopt }, { QStringLiteral("+0"), std::nullopt } };
    for (const auto& [typed, row] : cases) {
        EXPECT_EQ(ChoiceDock::row(typed, 3), row) << typed.toStdString();
    }
    // The range check follows the row count: with no rows even "1" picks nothing, and "007" is
    // valid once there are nine.
    EXPECT_EQ(ChoiceDock::row(QStringLiteral("1"), 0), std::nullopt);
    EXPECT_EQ(ChoiceDock::row(QStringLiteral("007"), 9), 7);

    // With nothing typed, the last argument decides whether the first row is highlighted. Text
    // that is not a row number clears the highlight even when it is true.
    EXPECT_EQ(ChoiceDock::highlightedRow(QString(), 3, true), 1);
    EXPECT_EQ(ChoiceDock::highlightedRow(QString(), 3, false), std::nullopt);
    EXPECT_EQ(ChoiceDock::highlightedRow(QStringLiteral("hello"), 3, true), std::nullopt);

    const QList<ActionCardOption> options { { QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("status of A") },
        { QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("status of B") } };
    // The one-based row is turned into a list index, so "2." selects the second option and returns
    // its command, not its id or label.
    EXPECT_EQ(ChoiceDock::command(QStringLiteral("2."), options), QStringLiteral("status of B"));
    EXPECT_EQ(ChoiceDock::command(QStringLiteral("3"), options), std::nullopt);

    EXPECT_EQ(ChoiceDock::instantFireRow(QLatin1Char('4'), 4, true, true), 4);
    EXPECT_EQ(ChoiceDock::instantFireRow(QLatin1Char('5'), 4, true, true), std::nullopt);
    EXPECT_EQ(ChoiceDock::instantFireRow(QLatin1Char('0'), 4, true, true), std::nullopt);
    // With 12 rows a typed 1 could also be the start of 10, 11 or 12, so a single key must not
    // fire. With four rows a digit is unambiguous.
    EXPECT_EQ(ChoiceDock::instantFireRow(QLatin1Char('1'), 12, true, true), std::nullopt);
    // Both flags have to be true; either one being false holds the key back.
    EXPECT_EQ(ChoiceDock::instantFireRow(QLatin1Char('1'), 4, false, true), std::nullopt);
    EXPECT_EQ(ChoiceDock::instantFireRow(QLatin1Char('1'), 4, true, false), std::nullopt);
}

TEST(ChoiceDockTest, OnlyAFinishedQuestionWithOptionsIsOffered)
{
    ActionCardPayload confirm;
    confirm.kind = ActionCardPayload::Kind::confirm;
    // A confirm card without options has nothing to choose from, so it is not offered.
    EXPECT_EQ(ChoiceDock::activeChoiceAsk(confirm, false), std::nullopt);
    confirm.options.append({ QStringLiteral("yes"), QStringLiteral("Yes"), QStringLiteral("yes") });
    EXPECT_EQ(ChoiceDock::activeChoiceAsk(confirm, false), confirm);
    EXPECT_EQ(ChoiceDock::activeChoiceAsk(confirm, true), std::nullopt);
    EXPECT_EQ(ChoiceDock::activeChoiceAsk(std::nullopt, false), std::nullopt);
    // Same options as the offered card, so the kind alone is what rules this one out.
    ActionCardPayload info = confirm;
    info.kind = ActionCardPayload::Kind::info;
    EXPECT_EQ(ChoiceDock::activeChoiceAsk(info, false), std::nullopt);
}

TEST(AssistantWelcomeCopyTest, StoredTextsWinOnlyWhenNotBlank)
{
    using namespace AssistantWelcomeCopy;
    AssistantWelcomeCopy::Copy stored;
    // Stored text is trimmed before use, and text that is blank after trimming counts as not
    // stored, so `howToStart` falls back to the built-in wording.
    stored.identity = QStringLiteral("  word \n");
    stored.howToStart = QStringLiteral("   ");
    EXPECT_EQ(identity(stored), QStringLiteral("word"));
    // The first argument selects between the wording with integrations and the one without; the
    // false case below expects the `NoIntegrations` texts, joined by blank lines.
    EXPECT_EQ(howToStart(true, stored), *builtInDefaults().howToStart);
    EXPECT_EQ(introductionText(false, std::nullopt),
        *builtInDefaults().identity + u"\n\n" + *builtInDefaults().brainExplainerNoIntegrations + u"\n\n"
            + *builtInDefaults().howToStartNoIntegrations);
    EXPECT_FALSE(identity(std::nullopt).contains(QStringLiteral("Mac")));
    // Nothing the welcome suggests is out of reach on this system.
    EXPECT_FALSE(introductionText(true, std::nullopt).contains(QStringLiteral("Apple Notes")));
    EXPECT_TRUE(howToStart(true, std::nullopt).contains(QStringLiteral("\"connect Notion\"")));

    const ActionCardPayload card = introductionCard(std::nullopt);
    EXPECT_EQ(card.kind, ActionCardPayload::Kind::info);
    EXPECT_EQ(card.title, QStringLiteral("Get started"));
    // Must stop the test on failure, because `first()` below needs a list that is not empty.
    ASSERT_EQ(card.options.size(), 1);
    EXPECT_EQ(card.options.first(),
        (ActionCardOption { QStringLiteral("welcome-create-brain"), QStringLiteral("Create a brain"),
            QStringLiteral("create a brain"), ActionCardOption::Style::primary }));
}

TEST(AssistantWelcomeCopyTest, IntroductionIsForUsersWithoutBrainsOfTheirOwn)
{
    using AssistantWelcomeCopy::shouldIntroduce;
    EXPECT_TRUE(shouldIntroduce({}));
    // A demo brain does not count as the user's own. Its name is matched without regard to case or
    // brackets, as the next two lines show.
    EXPECT_TRUE(shouldIntroduce({ QStringLiteral("Corvane Support (Demo)") }));
    EXPECT_TRUE(shouldIntroduce({ QStringLiteral("CORVANE SUPPORT (DEMO)") }));
    EXPECT_TRUE(shouldIntroduce({ QStringLiteral("corvane support demo") }));
    // A brain with no name is still treated as the user's own, so no introduction is given.
    EXPECT_FALSE(shouldIntroduce({ QString() }));
    EXPECT_FALSE(shouldIntroduce({ QStringLiteral("Work") }));

    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    // Arming works once per set of defaults: the first call sets the pending key and returns true,
    // the second finds the work done and returns false.
    EXPECT_TRUE(AssistantWelcomeCopy::armIntroForExistingUserIfNeeded(*defaults));
    EXPECT_TRUE(defaults->boolValue(AssistantWelcomeCopy::pendingIntroductionKey));
    EXPECT_FALSE(AssistantWelcomeCopy::armIntroForExistingUserIfNeeded(*defaults));
}

TEST(AssistantWelcomeCopyTest, ThePromptDocumentIsSeededButAMalformedOneIsLeftAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Corvane/assistant-prompts.json"));
    // The subfolder does not exist yet in the fresh directory, so loading has to create it as well
    // as the file, and still return the defaults.
    EXPECT_EQ(AssistantWelcomeCopy::loadStored(path), AssistantWelcomeCopy::builtInDefaults());
    QFile seeded(path);
    ASSERT_TRUE(seeded.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QJsonDocument::fromJson(seeded.readAll()).object().value(QStringLiteral("welcome")).isObject());

    const QString broken = dir.filePath(QStringLiteral("broken.json"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{not json");
    // Closing flushes the bytes before the loader reads them, and frees the object to be opened
    // again for reading below.
    file.close();
    // A document that does not parse gives no value, not the defaults, and the check below makes
    // sure it was not overwritten by a new seed.
    EXPECT_EQ(AssistantWelcomeCopy::loadStored(broken), std::nullopt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{not json"));
}

/// File states and the lock flag, scripted; a count can be held back until released.
class ScriptedStatusSource : public IndexingStatusSource
{
public:
    bool isIndexing() const override { return indexing.load(); }
    BrainFileQuery::Breakdown breakdown(const QString&) const override
    {
        // `fetch_add` returns the earlier value, so calls are numbered from 0 and a `holdCall` of
        // -1 matches none.
        const int call = calls.fetch_add(1);
        // Waits before taking the mutex. Holding the lock here would block `setCounts` for as long
        // as the gate is shut. It also means that a held call returns the counts in place when it
        // is released, not those from when it began.
        if (call == holdCall) {
            gate.acquire();
        }
        std::lock_guard lock(mutex);
        return counts;
    }
    bool brainExists(const QString&) const override { return exists; }
    void setCounts(BrainFileQuery::Breakdown value)
    {
        std::lock_guard lock(mutex);
        counts = std::move(value);
    }

    std::atomic<bool> indexing { true };
    std::atomic<bool> exists { true };
    // Mutable, like the gate and the mutex, because the const `breakdown` has to change them.
    mutable std::atomic<int> calls { 0 };
    // A plain int read from worker threads, so set it while no count can be running.
    int holdCall = -1;
    mutable QSemaphore gate;
    mutable std::mutex mutex;
    BrainFileQuery::Breakdown counts;
};

TEST(AssistantLiveIndexingModelTest, CountsWhileIndexingAndSettlesOnRelease)
{
    auto source = std::make_shared<ScriptedStatusSource>();
    source->setCounts({ { FileLoadedType::Indexed, 12 }, { FileLoadedType::PartiallyIndexed, 3 },
        { FileLoadedType::NotIndexed, 25 }, { FileLoadedType::Ignoring, 4 } });
    AssistantLiveIndexingModel model(QStringLiteral("Work"), source, std::chrono::milliseconds(80));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return model.total.get().has_value(); }));
    // Partly indexed files count as done: 12 + 3 = 15. The total adds the 25 not indexed but
    // leaves out the 4 ignored, giving 40, and 15 / 40 = 0.375.
    EXPECT_EQ(model.done.get(), 15);
    EXPECT_EQ(model.total.get(), 40);
    EXPECT_DOUBLE_EQ(*model.fraction(), 0.375);
    EXPECT_FALSE(model.settled.get());

    // Changes inside the interval start no count at once, but the last one is never lost: one
    // trailing count follows.
    model.progressChanged();
    model.progressChanged();
    // Still just the count started on construction: both changes fall inside the 80 ms interval
    // and are merged into one later count.
    EXPECT_EQ(model.countsStarted(), 1);
    source->setCounts({ { FileLoadedType::Indexed, 40 } });
    ASSERT_TRUE(async_test::processEventsUntil([&] { return model.done.get() == 40; }));
    EXPECT_EQ(model.countsStarted(), 2);
    // All 40 files are done but the indexing flag is still set, so a full count alone does not
    // settle the card.
    EXPECT_FALSE(model.settled.get());

    // The run ends without a further progress change: the release alone settles the card.
    source->indexing = false;
    // The flag is cleared before the release is announced, so whatever the model reads in response
    // already shows the run as over.
    model.lockReleased();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return model.settled.get(); }));
    // Once settled, the model ignores further progress, so the number of counts started must stay
    // the same.
    const int started = model.countsStarted();
    model.progressChanged();
    EXPECT_EQ(model.countsStarted(), started);
}

TEST(AssistantLiveIndexingModelTest, AStaleCountNeverOverwritesANewerOne)
{
    auto source = std::make_shared<ScriptedStatusSource>();
    source->holdCall = 0;
    source->setCounts({ { FileLoadedType::Indexed, 1 }, { FileLoadedType::NotIndexed, 9 } });
    AssistantLiveIndexingModel model(QStringLiteral("Work"), source, std::chrono::milliseconds(0));
    // Makes sure that call 0 has entered `breakdown` before the refresh; otherwise the newer count
    // might take number 0 and be the one held.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return source->calls.load() == 1; }));
    source->setCounts({ { FileLoadedType::Indexed, 7 }, { FileLoadedType::NotIndexed, 3 } });
    model.refresh();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return model.done.get() == 7; }));
    // The held call reads the counts only after its release, so the old numbers are put back for
    // it to return. Without this it would also report 7, and the test could not tell a stale
    // result from a fresh one.
    source->setCounts({ { FileLoadedType::Indexed, 1 }, { FileLoadedType::NotIndexed, 9 } });
    source->gate.release();
    // Waiting for the worker and then pumping events gives the late result its chance to arrive,
    // so the last check does not pass merely by running early.
    workerPool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.done.get(), 7);
}

TEST(AssistantLiveIndexingModelTest, WithoutABrainOrForAGoneBrainNothingIsShown)
{
    auto source = std::make_shared<ScriptedStatusSource>();
    AssistantLiveIndexingModel inert(std::nullopt, source);
    inert.progressChanged();
    // Without a brain name the source is not asked at all.
    EXPECT_EQ(source->calls.load(), 0);
    EXPECT_FALSE(inert.total.get());

    source->exists = false;
    source->indexing = false;
    // With the indexing flag down a known brain could settle, but for a missing one neither a
    // total nor a settled state may appear.
    AssistantLiveIndexingModel gone(QStringLiteral("Renamed"), source, std::chrono::milliseconds(0));
    workerPool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(gone.total.get());
    EXPECT_FALSE(gone.settled.get());

    // A model released while its count runs publishes nothing and does not crash.
    source->exists = true;
    // The number the next call will get, so the hold hits the count of `shortLived` however many
    // ran before.
    source->holdCall = source->calls.load();
    auto shortLived = std::make_unique<AssistantLiveIndexingModel>(QStringLiteral("Work"), source);
    // The gate is still shut, so destroying the model must not wait for its running count.
    shortLived.reset();
    // Has to come before `waitForDone`, which would otherwise wait forever on the held count. The
    // semaphore keeps the permit if the worker has not reached the gate yet.
    source->gate.release();
    workerPool().waitForDone();
    QCoreApplication::processEvents();
}

} // namespace corvane::assistant_test
