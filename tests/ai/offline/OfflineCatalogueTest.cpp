/*
 * Checks the offline model catalogue, the compatibility rules that allow, warn about or block a
 * model, and the runtime that ties models to their states. The catalogue tests use the shipped
 * entries on an empty temporary folder, so a change to those entries has to be matched here. The
 * rule tests feed invented device facts and build numbers to the matrix, which weighs a user
 * override, a crash quarantine and its rules in that order. The last tests build a whole runtime
 * on a test plug-in and follow a model through loading, deletion and a failed preparation.
 */
#include "OfflineTestSupport.h"
#include "ai/offline/DeviceInfo.h"
#include "ai/offline/OfflineCompatMatrix.h"
#include "ai/offline/OfflineCrashGuard.h"
#include "ai/offline/OfflineModelCatalogue.h"
#include "ai/offline/OfflineRuntime.h"
#include "foundation/StrictJson.h"
#include "foundation/UserDefaults.h"
#include "testing/AsyncTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvane;
using namespace corvane::test;

namespace {

// Fixes the order of the chat entries at both ends as well as their number, so adding or moving an
// entry there shows up here.
TEST(OfflineCatalogue, LookupsTypesAndFilesOnDisk)
{
    QTemporaryDir dir;
    const OfflineModelCatalogue catalogue(dir.path());
    const std::vector<OfflineModel> chat = catalogue.models(OfflineModelType::chat);
    ASSERT_EQ(chat.size(), 9u);
    EXPECT_EQ(chat.front().id, QStringLiteral("qwen3.5:2b"));
    EXPECT_EQ(chat.back().id, QStringLiteral("mistral:7b"));
    EXPECT_EQ(catalogue.models(OfflineModelType::embedding).front().id, QStringLiteral("multilingual-e5-large"));
    ASSERT_EQ(catalogue.models(OfflineModelType::reranker).size(), 1u);
    EXPECT_EQ(catalogue.models(OfflineModelType::reranker).front().id, QStringLiteral("bge-reranker-v2-m3"));
    EXPECT_TRUE(catalogue.model(QStringLiteral("qwen3.5:4b")));
    // Ids are matched with case, so a differently written id is simply not found.
    EXPECT_FALSE(catalogue.model(QStringLiteral("QWEN3.5:4B")));
    EXPECT_EQ(catalogue.model(QStringLiteral("mistral:7b"))->memoryUsageFormatted(), QStringLiteral("4096 MB"));

    // A runtime model without a download of its own is never "downloaded" by its files, yet a file
    // the user put in its place makes it one this computer has; one with a download is downloaded
    // once its file is there.
    const OfflineModel runtimeModel = *catalogue.model(QStringLiteral("mistral:7b"));
    EXPECT_FALSE(catalogue.isObtainable(runtimeModel));
    // Puts a file where the catalogue expects the model, as a user would by hand; the checks after
    // it ask the same catalogue object, so the disk is looked at again at each call.
    touchFile(catalogue.localModelPath(runtimeModel));
    EXPECT_FALSE(catalogue.isDownloaded(runtimeModel));
    EXPECT_TRUE(catalogue.isOnThisComputer(runtimeModel));
    EXPECT_TRUE(catalogue.isObtainable(runtimeModel));
    const OfflineModel small = *catalogue.model(QStringLiteral("multilingual-e5-small"));
    EXPECT_TRUE(catalogue.isObtainable(small));
    EXPECT_FALSE(catalogue.isDownloaded(small));
    touchFile(catalogue.localModelPath(small));
    EXPECT_TRUE(catalogue.isDownloaded(small));
    // An unknown id gives a plain false, so callers need not look the model up first.
    EXPECT_FALSE(catalogue.isObtainable(QStringLiteral("no-such-model")));

    // The stored spelling uses underscores. The name of the enumerator is not accepted in its
    // place and gives no value.
    EXPECT_EQ(offlineModelState::fromRawValue(QStringLiteral("not_downloaded")), OfflineModelState::notDownloaded);
    EXPECT_FALSE(offlineModelState::fromRawValue(QStringLiteral("notDownloaded")));
    EXPECT_FALSE(offlineModelState::isActionable(OfflineModelState::loading));
}

// The shipped catalogue: a download is a published file pinned to one revision, with its exact
// size and SHA-256; an entry without one names no address at all.
TEST(OfflineCatalogue, EveryShippedDownloadIsPinnedAndEveryOtherEntryHasNone)
{
    QTemporaryDir dir;
    const OfflineModelCatalogue catalogue(dir.path());
    // Collects the ids in catalogue order for the exact comparison after the loop.
    QStringList downloadable;
    for (const OfflineModel& model : catalogue.availableModels()) {
        SCOPED_TRACE(model.id.toStdString());
        if (model.modelDownloadURL.isEmpty()) {
            EXPECT_FALSE(model.hasDownload());
            EXPECT_FALSE(model.modelSha256);
            EXPECT_FALSE(catalogue.isObtainable(model)) << "nothing of it is on a fresh computer";
            continue;
        }
        downloadable << model.id;
        // Strict mode makes QUrl reject a malformed address instead of repairing it, so a typing
        // error in an entry fails the checks below.
        const QUrl url(model.modelDownloadURL, QUrl::StrictMode);
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        EXPECT_FALSE(url.host().isEmpty());
        // "<owner>/<repository>/resolve/<40-hex commit>/<file>": a revision, never a branch.
        const QStringList parts = url.path().split(u'/', Qt::SkipEmptyParts);
        // Stops the test if the path has another shape, because the lines below index the parts
        // from 0 to 4.
        ASSERT_EQ(parts.size(), 5) << url.path().toStdString();
        EXPECT_EQ(parts[2], QStringLiteral("resolve"));
        EXPECT_EQ(parts[3].size(), 40);
        // Digits and lower-case a to f only: a branch or tag name of the same length would hardly
        // pass, and upper-case hex does not.
        EXPECT_TRUE(std::all_of(parts[3].begin(), parts[3].end(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
        })) << parts[3].toStdString();
        EXPECT_EQ(parts[4], model.modelFileName) << "the file is kept under the name it is published as";
        EXPECT_TRUE(model.modelFileName.endsWith(QStringLiteral(".gguf")));
        EXPECT_GT(model.fileSizeBytes, 0);
        // Has to hold before the next line dereferences the checksum, whose 64 characters are the
        // 32 bytes of a SHA-256 digest in hex.
        ASSERT_TRUE(model.modelSha256);
        EXPECT_EQ(model.modelSha256->size(), 64);
        EXPECT_TRUE(model.hasDownload());
        EXPECT_TRUE(model.isMLXModel) << "the runtime plug-in runs it";
        EXPECT_FALSE(model.vocabDownloadURL) << "a GGUF file carries its own tokenizer";
        EXPECT_TRUE(catalogue.isObtainable(model));
    }
    // The order counts as well as the content. An entry that gains, loses or moves a download must
    // be changed in this list too.
    EXPECT_EQ(downloadable,
        (QStringList { QStringLiteral("multilingual-e5-small"), QStringLiteral("qwen3.5:2b"),
            QStringLiteral("qwen3.5:4b"), QStringLiteral("qwen3.5:9b"), QStringLiteral("qwen3:4b"),
            QStringLiteral("qwen2.5:1.5b"), QStringLiteral("llama3.2:3b"), QStringLiteral("llama3.2:1b"),
            QStringLiteral("bge-reranker-v2-m3") }));
}

// Every shipped entry has to survive being written and read without loss, and damaged entries have
// to be refused instead of being filled in with defaults.
TEST(OfflineCatalogue, EntriesRoundTripAndStrictDecoding)
{
    QTemporaryDir dir;
    const OfflineModelCatalogue catalogue(dir.path());
    for (const OfflineModel& model : catalogue.availableModels()) {
        SCOPED_TRACE(model.id.toStdString());
        Result<OfflineModel> back = OfflineModel::fromJson(model.toJson());
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, model);
    }
    const QByteArray small = catalogue.model(QStringLiteral("qwen3:4b"))->toJson();
    // A field without a value is left out of the JSON altogether.
    EXPECT_FALSE(small.contains("vocabFileName"));
    QByteArray badType = small;
    // The replacement relies on compact output with no space after the colon. If the writer's
    // spacing changed, nothing would be replaced, the entry would decode and the expectation would
    // fail.
    badType.replace("\"type\":\"chat\"", "\"type\":\"vision\"");
    EXPECT_FALSE(OfflineModel::fromJson(badType));
    QByteArray missing = small;
    // Renames the key so that the required one is missing while the text stays valid JSON.
    missing.replace("\"version\":", "\"versio\":");
    EXPECT_FALSE(OfflineModel::fromJson(missing));
}

// Makes a rule with no build, chip or model limits, which therefore applies to every machine and
// model until a test narrows it. The verdict is kept as given, even when it is a word the matrix
// does not know; without a note the field has no value.
OfflineCompatEntry rule(const char* verdict, const char* note = nullptr)
{
    OfflineCompatEntry entry;
    entry.verdict = QString::fromLatin1(verdict);
    if (note) {
        entry.note = QString::fromLatin1(note);
    }
    return entry;
}

// Builds up the deciding factors one at a time on a single matrix: first the rules, then a
// quarantine, then the override. The earlier ones stay in force, so each step shows which factor
// outranks which.
TEST(OfflineCompat, TheOverrideThenTheQuarantineThenTheRulesDecide)
{
    QTemporaryDir dir;
    auto settings = UserDefaults::createTemporary();
    DeviceFacts facts { QStringLiteral("x86_64"), QStringLiteral("model name\t: Old CPU 3000\n"), QString(),
        QStringLiteral("6.1.0-18-amd64") };
    // Captures the facts by reference, so the change made further down reaches the device. The
    // facts, the guard and the device are declared before the matrix that points to them and so
    // outlive it.
    const DeviceInfo device([&facts] { return facts; });
    OfflineCrashGuard guard(dir.path(), settings.get(), nullptr, nullptr);
    OfflineCompatEntry qwenWarning = rule("warn", "slow here");
    qwenWarning.modelIdPrefix = QStringLiteral("qwen");
    // Narrower than the warning above and overlapping it: "qwen3.5:9b" begins with both model
    // prefixes, but the block also needs a chip whose name begins with "Old".
    OfflineCompatEntry oldChipBlock = rule("block", "too big");
    oldChipBlock.modelIdPrefix = QStringLiteral("qwen3.5:9b");
    oldChipBlock.chipPrefix = QStringLiteral("Old");
    const OfflineCompatMatrix matrix({ qwenWarning, oldChipBlock }, &guard, &device);

    EXPECT_EQ(matrix.evaluate(QStringLiteral("mistral:7b")).level, OfflineCompatVerdict::Level::ok);
    EXPECT_EQ(matrix.evaluate(QStringLiteral("qwen3:4b")).note, QStringLiteral("slow here"));
    const OfflineCompatVerdict blocked = matrix.evaluate(QStringLiteral("qwen3.5:9b"));
    // Both rules match here and the warning is listed first, yet the block decides.
    EXPECT_EQ(blocked.level, OfflineCompatVerdict::Level::block);
    EXPECT_EQ(blocked.note, QStringLiteral("too big"));
    // The brand is read on every evaluation.
    facts.cpuInfo = QStringLiteral("model name\t: New CPU 9000\n");
    // The chip name now begins with "New", so the block no longer matches and the general warning
    // for "qwen" is what remains.
    EXPECT_EQ(matrix.evaluate(QStringLiteral("qwen3.5:9b")).level, OfflineCompatVerdict::Level::warn);

    // No rule matches this model, as the first check showed, so the block can come only from the
    // quarantine list. It is written after the matrix was built and still takes effect.
    settings->setValue(OfflineCrashGuard::quarantineKey, QStringList { QStringLiteral("mistral:7b") });
    const OfflineCompatVerdict quarantined = matrix.evaluate(QStringLiteral("mistral:7b"));
    EXPECT_EQ(quarantined.level, OfflineCompatVerdict::Level::block);
    EXPECT_EQ(
        quarantined.note, QStringLiteral("This model crashed on the previous launch. Reset Offline AI to retry."));
    settings->setValue(OfflineCrashGuard::overrideKey, true);
    // Without the override the first model would be blocked by the quarantine and the other two
    // would get the warning. All three come out as ok, and the note says that the override was the
    // reason.
    for (const char* model : { "mistral:7b", "qwen3.5:9b", "qwen3:4b" }) {
        const OfflineCompatVerdict overridden = matrix.evaluate(QString::fromLatin1(model));
        EXPECT_EQ(overridden.level, OfflineCompatVerdict::Level::ok) << model;
        EXPECT_EQ(overridden.note, QStringLiteral("safeModeOverride")) << model;
    }
}

// Tests the order of build numbers through the bounds of a rule, then through the comparison
// itself. Both bounds are inclusive, and a null bound in the table leaves that side open.
TEST(OfflineCompat, BuildBoundsCutOneSuffixLetterAndOrderDigitRunsByValue)
{
    struct Case
    {
        const char* build;
        const char* min;
        const char* max;
        bool applies;
    };
    // One trailing letter is cut from each side first, so "23A344b" becomes "23A344" and meets its
    // maximum. Digit runs compare as numbers: 1000 is above 999, although as text it would sort
    // before it. With two letters only the last goes: "24A5ab" becomes "24A5a", which is still
    // above "24A5" and so fails that maximum.
    const Case cases[] = {
        { "23A344b", nullptr, "23A344", true },
        { "23A1000", nullptr, "23A999", false },
        { "23A1000", "23A999", nullptr, true },
        { "24A5a", "24A5b", nullptr, true },
        { "24A5ab", "24A5a", nullptr, true },
        { "24A5ab", nullptr, "24A5", false },
        // Kernel releases, the system build here, order the same way.
        { "6.1.0-18-amd64", "6.1.0-9-amd64", "6.10", true },
        { "6.10.2", nullptr, "6.9.12", false },
        { "5.15.0", "6.1", nullptr, false },
        // Alike by value but not equal: passes a minimum, fails a maximum.
        { "6.01", "6.1", nullptr, true },
        { "6.01", nullptr, "6.1", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.build) + " in [" + (c.min ? c.min : "") + ", " + (c.max ? c.max : "") + "]");
        OfflineCompatEntry entry = rule("block");
        if (c.min) {
            entry.osBuildMin = QString::fromLatin1(c.min);
        }
        if (c.max) {
            entry.osBuildMax = QString::fromLatin1(c.max);
        }
        // The rule has no chip or model prefix, so the last two arguments cannot affect the result
        // and the build alone decides.
        EXPECT_EQ(entry.matches(QString::fromLatin1(c.build), QStringLiteral("any"), QStringLiteral("m")), c.applies);
    }
    EXPECT_EQ(OfflineCompatEntry::compareBuild(QStringLiteral("23A344b"), QStringLiteral("23A344")), 0);
    EXPECT_EQ(OfflineCompatEntry::compareBuild(QStringLiteral("23A999"), QStringLiteral("23A1000")), -1);
    // The letter settles it before the digits after it are reached: B comes after A, so 1 against
    // 1000 does not matter.
    EXPECT_EQ(OfflineCompatEntry::compareBuild(QStringLiteral("23B1"), QStringLiteral("23A1000")), 1);
    EXPECT_EQ(OfflineCompatEntry::stripSuffix(QString()), QString());
    // Only one letter is removed per call, even when another one stands before it.
    EXPECT_EQ(OfflineCompatEntry::stripSuffix(QStringLiteral("24A5ab")), QStringLiteral("24A5a"));
}

TEST(OfflineCompat, ABlockOutranksAWarningAndTheFirstOfEachKindGivesTheNote)
{
    struct Case
    {
        std::vector<OfflineCompatEntry> rules;
        OfflineCompatVerdict::Level level;
        std::optional<QString> note;
    };
    // In the first row the warning comes first, but the block wins and brings the note of the
    // earlier block, "b1". Verdicts are matched with case, so "Block" has no effect, and neither
    // has the unknown "maybe". An "ok" rule does not pass its note on.
    const Case cases[] = {
        { { rule("warn", "w1"), rule("block", "b1"), rule("block", "b2") }, OfflineCompatVerdict::Level::block,
            QStringLiteral("b1") },
        { { rule("block", "b1"), rule("warn", "w1") }, OfflineCompatVerdict::Level::block, QStringLiteral("b1") },
        { { rule("warn", "w1"), rule("warn", "w2") }, OfflineCompatVerdict::Level::warn, QStringLiteral("w1") },
        { { rule("Block", "capital"), rule("ok", "fine"), rule("maybe") }, OfflineCompatVerdict::Level::ok,
            std::nullopt },
        { {}, OfflineCompatVerdict::Level::ok, std::nullopt },
    };
    // A machine that says nothing about itself still gets a verdict.
    const DeviceInfo silent([] { return DeviceFacts {}; });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // With a null guard there is no quarantine or override to consult, so the result rests on
        // the rules alone.
        const OfflineCompatMatrix matrix(cases[i].rules, nullptr, &silent);
        const OfflineCompatVerdict verdict = matrix.evaluate(QStringLiteral("any-model"));
        EXPECT_EQ(verdict.level, cases[i].level);
        EXPECT_EQ(verdict.note, cases[i].note);
    }
}

TEST(OfflineCompat, ARuleIsWrittenInFieldOrderWithoutEmptyKeysAndReadBack)
{
    OfflineCompatEntry entry = rule("warn", "slow");
    entry.osBuildMax = QStringLiteral("6.1");
    entry.modelIdPrefix = QStringLiteral("qwen");
    // The fields were set in another order, verdict and note first, so the text shows that the
    // writer uses an order of its own. Limits that are not set leave no key behind.
    EXPECT_EQ(writeJson(entry.toJson()),
        QByteArray(R"({"osBuildMax":"6.1","modelIdPrefix":"qwen","verdict":"warn","note":"slow"})"));
    const Result<OfflineCompatEntry> back = OfflineCompatEntry::fromJson(entry.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->osBuildMax, entry.osBuildMax);
    // A key that was left out comes back as no value, which keeps that side of the rule open.
    EXPECT_FALSE(back->osBuildMin);
    EXPECT_FALSE(back->chipPrefix);
    EXPECT_EQ(back->modelIdPrefix, entry.modelIdPrefix);
    EXPECT_EQ(back->note, entry.note);

    // A key the reader does not know is ignored, so a rule with additional fields can still be
    // read.
    const Result<Json> extra = parseJson(QByteArray(R"({"verdict":"block","chipPrefix":"AMD","future":1})"));
    ASSERT_TRUE(extra);
    const Result<OfflineCompatEntry> read = OfflineCompatEntry::fromJson(*extra);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->chipPrefix, QStringLiteral("AMD"));
    EXPECT_EQ(read->verdict, QStringLiteral("block"));
    // A missing verdict, a verdict that is not a string, and an array in place of an object. Each
    // is valid JSON, which the assertion in the loop confirms, so the refusal comes from reading
    // the rule and not from the parser.
    for (const char* bad : { R"({"note":"no verdict"})", R"({"verdict":3})", R"(["verdict"])" }) {
        const Result<Json> json = parseJson(QByteArray(bad));
        ASSERT_TRUE(json);
        const Result<OfflineCompatEntry> refused = OfflineCompatEntry::fromJson(*json);
        ASSERT_FALSE(refused) << bad;
        EXPECT_EQ(refused.error().domain(), QStringLiteral("json"));
    }
}

TEST(OfflineCatalogue, DeletingALoadedModelUnloadsItAndRemovesItsFiles)
{
    QTemporaryDir dir;
    // The runtime gets only a raw pointer to the settings, and to the HTTP client below, so both
    // are declared ahead of it and are destroyed after it.
    auto settings = UserDefaults::createTemporary();
    HttpClient http;
    OfflineRuntime::Services services;
    services.dataFolder = dir.filePath(QStringLiteral("data"));
    services.cacheFolder = dir.filePath(QStringLiteral("cache"));
    services.settings = settings.get();
    services.http = &http;
    services.pluginPaths = { testRuntimePath() };
    // Supplies fixed facts, so the result does not depend on the computer that runs the tests.
    services.deviceFacts = [] {
        return capableMachine();
    };
    OfflineRuntime runtime(services);
    const OfflineModel chat = *runtime.catalogue.model(QStringLiteral("smolLM:135m"));
    // Loading finishes asynchronously, so its result has to be awaited before the deletion;
    // otherwise there would be no loaded engine to remove.
    ASSERT_TRUE(async_test::awaitResult(runtime.states->loadModel(chat)));
    runtime.deleteModel(chat);
    // Checked directly after deleteModel, without running the event loop, so the engine must be
    // released and the state reset by the time the call returns.
    EXPECT_FALSE(runtime.states->isModelLoaded(chat.id));
    EXPECT_FALSE(runtime.states->getLoadedChatEngine(chat.id));
    EXPECT_EQ(runtime.states->getState(chat.id), OfflineModelState::notDownloaded);

    const OfflineModel small = *runtime.catalogue.model(QStringLiteral("multilingual-e5-small"));
    // A GGUF embedding model is one file: it carries its own vocabulary.
    EXPECT_FALSE(runtime.catalogue.localVocabPath(small));
    touchFile(runtime.catalogue.localModelPath(small));
    // The file was put in place without the runtime's knowledge. States are refreshed so that it
    // looks at the disk and moves the model to downloaded.
    runtime.states->refreshAllStates();
    EXPECT_EQ(runtime.states->getState(small.id), OfflineModelState::downloaded);
    runtime.deleteModel(small);
    EXPECT_FALSE(QFileInfo::exists(runtime.catalogue.localModelPath(small)));
    EXPECT_EQ(runtime.states->getState(small.id), OfflineModelState::notDownloaded);
}

// A failed preparation is what the screens show until the model is fetched or started again,
// from whichever screen: the runtime's own state says when.
TEST(OfflineCatalogue, AModelStartedAgainIsPastItsFailedPreparation)
{
    QTemporaryDir dir;
    auto settings = UserDefaults::createTemporary();
    OfflineRuntime::Services services;
    services.dataFolder = dir.filePath(QStringLiteral("data"));
    services.cacheFolder = dir.filePath(QStringLiteral("cache"));
    services.settings = settings.get();
    services.pluginPaths = { testRuntimePath() };
    services.deviceFacts = [] {
        return capableMachine();
    };
    OfflineRuntime runtime(services);
    const OfflineModel chat = *runtime.catalogue.model(QStringLiteral("smolLM:135m"));
    // A preparation has to be claimed before it can report, and the claim is given up again below.
    // The failed step outlives the release, which is what lets a screen opened later still show
    // it.
    ASSERT_TRUE(runtime.preparations->claim(chat.id, {}));
    runtime.preparations->report(chat.id, ModelPreparation { chat.name, ModelPreparation::Step::failed, 0, {} });
    runtime.preparations->release(chat.id);
    // Left as it was, or put back, the model keeps its failure.
    runtime.states->setState(OfflineModelState::notDownloaded, chat.id);
    ASSERT_TRUE(runtime.preparations->lastStep(chat.id));
    EXPECT_EQ(runtime.preparations->lastStep(chat.id)->step, ModelPreparation::Step::failed);

    // A successful load is what clears the failure. Afterwards there is no last step to show and
    // nothing for a screen to follow.
    ASSERT_TRUE(async_test::awaitResult(runtime.states->loadModel(chat)));
    EXPECT_FALSE(runtime.preparations->lastStep(chat.id));
    EXPECT_FALSE(runtime.preparations->follow(chat.id, {}));
}

} // namespace
