// An add of files whose saves fail part-way (a limit on the size of a file the program may write),
// as the user meets it in the program main() composes: the window says the add stopped and what it
// kept, the run asks for no more embeddings once a save has failed, and every passage the brain
// kept belongs to a file the brain lists.

#include "program/Program.h"
#include "ui/shell/WindowSlots.h"

#include "ProgramOverHome.h"

#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/FilePathHub.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingRun.h"
#include "brain/indexing/IndexingVocabulary.h"
#include "foundation/Tasks.h"
#include "index/vector/VectorStore.h"
#include "platform/TerminationSignals.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/main/LumenoErrorView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>

namespace corvane::ui::failed_add_route_test {

using async_test::awaitResult;
using async_test::processEventsUntil;

/// A limit on the size of every file this process writes, lifted again when it goes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // A write past the limit then fails with its error, as in the program, instead of ending it.
        letOversizedWritesFail();
        m_set = getrlimit(RLIMIT_FSIZE, &m_before) == 0;
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        m_set = m_set && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { lift(); }
    void lift()
    {
        if (std::exchange(m_set, false)) {
            setrlimit(RLIMIT_FSIZE, &m_before);
        }
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_before {};
    bool m_set = false;
};

/// The note a text sent for embedding was cut from; -1 for none.
int noteOf(const QString& text)
{
    const qsizetype at = text.indexOf(u"mark");
    return at < 0 ? -1 : text.mid(at + 4, text.indexOf(u'x', at) - at - 4).toInt();
}

class FailedAddRoute : public program_over_home::ProgramOverHomeTest
{
protected:
    FailedAddRoute()
    {
        server.on("GET", QStringLiteral("/v1/models"),
            test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"house-embedder","object":"model"}]})"));
        server.respond("POST", QStringLiteral("/v1/embeddings"), [this](const test::RecordedRequest& request) {
            const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            nlohmann::json data = nlohmann::json::array();
            const nlohmann::json inputs = body.is_object() && body.contains("input") ? body["input"] : nlohmann::json();
            const int count = inputs.is_array() ? int(inputs.size()) : 1;
            for (int i = 0; i < count; ++i) {
                data.push_back({ { "object", "embedding" }, { "index", i },
                    { "embedding", { 1.0, 0.0, 0.0, 0.0, double(i % 7) / 7.0 } } });
            }
            const nlohmann::json reply { { "object", "list" }, { "model", "house-embedder" }, { "data", data },
                { "usage", { { "prompt_tokens", count }, { "total_tokens", count } } } };
            test::ScriptedResponse answer = test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
            if (++answered > answeredAtOnce) {
                // Long enough for the program to end while it waits.
                answer.delay = std::chrono::minutes(5);
            }
            return answer;
        });
    }

    std::unique_ptr<Program> launch()
    {
        AppEnvironment environment = this->environment();
        ProviderMetaManager connections(
            ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
        EXPECT_TRUE(awaitResult(connections.saveSelection(
            ProviderMeta { server.baseUrl().toString(), QString() }, aiProvider::rawValue(AIProviderEnum::lmStudio))));
        sessions = environment.indexing->hub->services().sessions;
        return launchInstalled(std::move(environment));
    }

    /// `count` notes "ferry-000.txt"… in a folder of their own, each the text `textOf` gives its
    /// number; the folder.
    QString writeNotes(int count, const std::function<QString(int)>& textOf)
    {
        const QString folder = files.filePath(QStringLiteral("ferries"));
        QDir().mkpath(folder);
        for (int i = 0; i < count; ++i) {
            QFile note(folder + QStringLiteral("/ferry-%1.txt").arg(i, 3, 10, QLatin1Char('0')));
            EXPECT_TRUE(note.open(QIODevice::WriteOnly));
            note.write(textOf(i).toUtf8());
        }
        return folder;
    }

    /// The texts of the notes the server was asked to embed.
    QStringList embeddedNotes() const
    {
        QStringList texts;
        for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/embeddings"))) {
            const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            if (!body.is_object() || !body.contains("input") || !body["input"].is_array()) {
                continue;
            }
            for (const auto& text : body["input"]) {
                const QString sent = QString::fromStdString(text.get<std::string>());
                if (noteOf(sent) >= 0) {
                    texts.append(sent);
                }
            }
        }
        return texts;
    }

    /// The requests for embeddings answered at once; the later ones wait.
    std::atomic<int> answeredAtOnce { std::numeric_limits<int>::max() };
    std::atomic<int> answered { 0 };
    /// A new brain "Harbour" whose passages the server embeds, selected; its record id.
    std::optional<QUuid> newHarbour(BrainViewModel& brains)
    {
        if (!brains.saveBrain(BrainItemHub::getNewBrain(QStringLiteral("Harbour"), embedder)).ok()) {
            return std::nullopt;
        }
        for (const BrainItemNew& brain : brains.brain.get()) {
            if (brain.name == QStringLiteral("Harbour")) {
                brains.selectBrain(brain.objectId);
                return brain.objectId;
            }
        }
        return std::nullopt;
    }

    const ModelPreference embedder { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("house-embedder") };
    QTemporaryDir files;
    std::shared_ptr<IndexingSessions> sessions;
};

TEST_F(FailedAddRoute, ASaveThatFailsStopsTheAddAndTheWindowSaysWhatItKept)
{
    constexpr int notes = 100;
    // Each note is cut into several passages, so the brain's files outgrow the limit well before the
    // program's own records do.
    const QString folder = writeNotes(notes, [](int i) {
        QString text;
        for (int line = 0; line < 640; ++line) {
            text += QStringLiteral("Ferry mark%1x line %2 leaves the north pier at ten and calls at the isles. ")
                        .arg(i)
                        .arg(line);
        }
        return text;
    });

    std::unique_ptr<Program> shell = launch();
    ASSERT_FALSE(HasFailure());
    BrainViewModel* brains = shell->delegate().brains();
    const std::optional<QUuid> harbour = newHarbour(*brains);
    ASSERT_TRUE(harbour.has_value());
    QWidget* window = program_over_home::shownMainWindow(*shell);
    ASSERT_NE(window, nullptr);
    // The brain is saved every ten files, so the first saves go through and a later one fails. The
    // limit is above what the program's own records reach (their journal included) and below what
    // the brain's passages of the whole folder weigh.
    sessions->setCheckpoints({ 10, std::chrono::hours(1), 0 });

    FileSizeLimit limit(rlim_t(5) << 20);
    ASSERT_TRUE(limit.isSet());
    detach(brains->startIndexing({ folder }), QStringLiteral("The add whose saves fail"));
    QString said;
    LumenoErrorItemView* card = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (LumenoErrorItemView* shown : window->findChildren<LumenoErrorItemView*>()) {
            if (shown->isVisible() && shown->message()->text().startsWith(u"Adding to Harbour stopped")) {
                said = shown->message()->text();
                card = shown;
            }
        }
        return !said.isEmpty() && !brains->isLoading.get();
    })) << "the window says nothing of the failed add";
    limit.lift();
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/failed-add");
    QDir().mkpath(shots);
    test::view_checks::checkedShot(window, shots + QStringLiteral("/window-after-failed-save.png"));
    EXPECT_EQ(card->item().type, LumenoErrorType::error);
    std::printf("the window says: %s\n", qPrintable(said));

    // "Adding to Harbour stopped. <why>. 30 of the 100 files were kept in the brain; the other 70
    // were not added."
    const QRegularExpression words(QStringLiteral(
        R"(^Adding to Harbour stopped\. (.+)\. (\d+) of the 100 files were kept in the brain; the other (\d+) )"
        R"(were not added\.$)"));
    const QRegularExpressionMatch match = words.match(said);
    ASSERT_TRUE(match.hasMatch()) << said.toStdString();
    const int kept = match.captured(2).toInt();
    EXPECT_GT(kept, 0) << "the saves before the failing one kept their files";
    EXPECT_EQ(kept + match.captured(3).toInt(), notes);

    // What the window says was kept is what the brain lists as indexed, and every passage the brain
    // holds is of a file it lists.
    const Result<QList<BrainFiles>> rows = shell->delegate().stores().main().viewContext().fetch<BrainFiles>();
    ASSERT_TRUE(rows.ok());
    QSet<int> listed;
    QSet<int> indexed;
    for (const BrainFiles& row : *rows) {
        const QString name = QFileInfo(row.path.value_or(QString())).completeBaseName();
        if (!name.startsWith(u"ferry-")) {
            continue;
        }
        const int note = name.mid(6).toInt();
        listed.insert(note);
        if (row.isLoaded == indexing::rawValue(indexing::FileLoadedType::Indexed)) {
            indexed.insert(note);
        }
    }
    EXPECT_EQ(listed.size(), notes) << "every file of the add is listed";
    EXPECT_EQ(indexed.size(), kept);
    const BrainItemNew stored = *brains->selectedBrain.get();
    VectorStore::Options options;
    options.preference = embedder;
    std::shared_ptr<VectorStore> store
        = VectorStore::open(sessions->brainFolder(stored.safeName.value_or(stored.name.value_or(QString()))), options);
    QSet<int> saved;
    for (const Document& chunk : store->documents()) {
        saved.insert(noteOf(chunk.text()));
    }
    EXPECT_EQ(saved, indexed) << "the passages kept are those of the files listed as indexed";

    // Once a save failed nothing more was sent: at most the batches already on their way then.
    QSet<int> sent;
    for (const QString& text : embeddedNotes()) {
        sent.insert(noteOf(text));
    }
    EXPECT_LE(sent.size(), kept + 20 + 4 * IndexingRequest().batchSize) << "the run went on embedding";
    EXPECT_LT(sent.size(), notes);
}

/// The ferry notes of the brain's rows as the store holds them now: all, and those indexed.
std::pair<QSet<int>, QSet<int>> listedNotes(Program& shell)
{
    QSet<int> listed;
    QSet<int> indexed;
    const Result<QList<BrainFiles>> rows = shell.delegate().stores().main().viewContext().fetch<BrainFiles>();
    for (const BrainFiles& row : rows ? *rows : QList<BrainFiles>()) {
        const QString name = QFileInfo(row.path.value_or(QString())).completeBaseName();
        if (name.startsWith(u"ferry-")) {
            listed.insert(name.mid(6).toInt());
            if (row.isLoaded == indexing::rawValue(indexing::FileLoadedType::Indexed)) {
                indexed.insert(name.mid(6).toInt());
            }
        }
    }
    return { listed, indexed };
}

TEST_F(FailedAddRoute, AnAddCutShortAfterSomeSavesListsWhatTheyHeldAndItsBannerSaysWhatWasKept)
{
    constexpr int notes = 60;
    const QString folder
        = writeNotes(notes, [](int i) { return QStringLiteral("Ferry mark%1x leaves the north pier at ten.").arg(i); });
    std::unique_ptr<Program> shell = launch();
    ASSERT_FALSE(HasFailure());
    BrainViewModel* brains = shell->delegate().brains();
    const std::optional<QUuid> harbour = newHarbour(*brains);
    ASSERT_TRUE(harbour.has_value());
    sessions->setCheckpoints({ 10, std::chrono::hours(1), 0 });
    // The first requests are answered and saved; the add then waits on the service, and the program
    // ends there.
    answeredAtOnce = answered.load() + 3;
    detach(brains->startIndexing({ folder }), QStringLiteral("The add the program's end cuts short"));
    ASSERT_TRUE(processEventsUntil([&] { return !listedNotes(*shell).second.isEmpty(); }))
        << "no save listed the files it held";
    ASSERT_TRUE(processEventsUntil([&] { return answered.load() > answeredAtOnce.load(); }));
    const auto [listedBefore, keptBefore] = listedNotes(*shell);
    EXPECT_EQ(listedBefore.size(), notes) << "every file of the add is listed before any is embedded";
    EXPECT_LT(keptBefore.size(), notes);
    shell.reset();
    // What the ended program had handed to its workers is written before the next launch reads it,
    // as it is when a process ends.
    ASSERT_TRUE(workerPool().waitForDone(60000));

    answeredAtOnce = std::numeric_limits<int>::max();
    const int sentBefore = int(embeddedNotes().size());
    shell = launch();
    ASSERT_FALSE(HasFailure());
    brains = shell->delegate().brains();
    const auto [listed, kept] = listedNotes(*shell);
    EXPECT_EQ(listed.size(), notes);
    ASSERT_FALSE(kept.isEmpty());
    // Every passage the brain kept is of a file it lists as indexed.
    BrainItemNew stored;
    for (const BrainItemNew& brain : brains->brain.get()) {
        stored = brain.objectId == *harbour ? brain : stored;
    }
    ASSERT_EQ(stored.objectId, *harbour);
    VectorStore::Options options;
    options.preference = embedder;
    QSet<int> saved;
    {
        std::shared_ptr<VectorStore> store = VectorStore::open(
            sessions->brainFolder(stored.safeName.value_or(stored.name.value_or(QString()))), options);
        for (const Document& chunk : store->documents()) {
            saved.insert(noteOf(chunk.text()));
        }
    }
    EXPECT_TRUE(saved.contains(kept)) << "a file listed as indexed has its passages";
    EXPECT_TRUE(listed.contains(saved)) << "no passage stays unlisted";

    QWidget* window = program_over_home::shownMainWindow(*shell);
    ASSERT_NE(window, nullptr);
    brains->selectBrain(*harbour);
    LumenoErrorItemView* card = program_over_home::shownActionBanner(window);
    ASSERT_NE(card, nullptr) << "the window says nothing of the add";
    EXPECT_EQ(card->message()->text().toStdString(),
        QStringLiteral("Adding to Harbour was cut short when the program ended. %1 of the 60 files were kept in the "
                       "brain; the other %2 were not added.")
            .arg(kept.size())
            .arg(notes - kept.size())
            .toStdString());

    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        return brains->lastReport.get().has_value() && !brains->isLoading.get()
            && brains->fileAdds().interruptedAdds().isEmpty();
    }));
    EXPECT_EQ(listedNotes(*shell).second.size(), notes);
    QSet<int> resent;
    for (const QString& text : embeddedNotes().mid(sentBefore)) {
        resent.insert(noteOf(text));
    }
    EXPECT_TRUE((resent & kept).isEmpty()) << "a file the cut add kept is embedded again";
}

// Files chosen one by one are each a row of the brain's top level. An add lists its rows as it goes:
// the first listing writes that top level, and every later one writes the rows it changed without
// writing the whole top level again, which a choice of thousands of files made cost each listing
// thousands of rows. The window still lists every chosen file.
TEST_F(FailedAddRoute, AnAddOfChosenFilesWritesTheBrainsTopLevelOnceAndItsLaterListingsOnlyTheirRows)
{
    constexpr int notes = 60;
    const QString folder
        = writeNotes(notes, [](int i) { return QStringLiteral("Ferry mark%1x leaves the north pier at ten.").arg(i); });
    QStringList chosen;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        chosen.append(folder + u'/' + name);
    }
    std::unique_ptr<Program> shell = launch();
    ASSERT_FALSE(HasFailure());
    BrainViewModel* brains = shell->delegate().brains();
    const std::optional<QUuid> harbour = newHarbour(*brains);
    ASSERT_TRUE(harbour.has_value());
    sessions->setCheckpoints({ 10, std::chrono::hours(1), 0 });
    // The saves of file rows while the add runs: whether each wrote the brain's top level, and how
    // many rows it wrote.
    struct Save
    {
        bool topLevel = false;
        qsizetype rows = 0;
    };
    QList<Save> saves;
    ObjectStore& store = shell->delegate().stores().main();
    QObject guard;
    QObject::connect(&store, &ObjectStore::didSave, &guard, [&](const StoreChanges& changes) {
        if (changes.entities.contains(QLatin1String(BrainFiles::entityName)) && !brains->lastReport.get()) {
            saves.append({ changes.updated.contains(*harbour), changes.inserted.size() + changes.updated.size() });
        }
    });
    detach(brains->startIndexing(chosen), QStringLiteral("The add of chosen files"));
    ASSERT_TRUE(processEventsUntil([&] { return brains->lastReport.get().has_value() && !brains->isLoading.get(); }));
    EXPECT_EQ(brains->lastReport.get()->indexed, notes);

    ASSERT_GE(saves.size(), 4) << "the add listed its rows fewer times than its checkpoints";
    EXPECT_TRUE(saves.first().topLevel) << "the first listing wrote no top level";
    EXPECT_GE(saves.first().rows, notes) << "the first listing left chosen files out";
    // The end's write of every row writes the top level once more.
    const qsizetype rewritten
        = std::count_if(saves.cbegin(), saves.cend(), [](const Save& save) { return save.topLevel; });
    EXPECT_EQ(rewritten, 2) << "of " << saves.size() << " saves";
    for (qsizetype at = 1; at + 1 < saves.size(); ++at) {
        EXPECT_LT(saves[at].rows, notes) << "listing " << at << " wrote every row again";
    }

    const Result<std::optional<QList<BrainFiles>>> top
        = store.viewContext().related<BrainFiles>(relationships::brainFiles, *harbour);
    ASSERT_TRUE(top.ok() && top->has_value());
    EXPECT_EQ((*top)->size(), notes);
    ASSERT_TRUE(processEventsUntil([&] { return brains->topLevelRows().brainFilesArray.get().size() == notes; }))
        << "the window lists " << brains->topLevelRows().brainFilesArray.get().size() << " files";
}

TEST_F(FailedAddRoute, EveryEntryAFolderAddLeftOutIsOneClickAwayFromTheSentenceNamingTheFirst)
{
    const QString folder = writeNotes(1, [](int) { return QStringLiteral("Ferry leaves the north pier at ten."); });
    // Links to files that are gone: the walk leaves each out, with its reason.
    QStringList gone;
    for (const char* name : { "tide-a", "tide-b", "tide-c", "tide-d", "tide-e", "tide-f" }) {
        ASSERT_TRUE(QFile::link(files.filePath(QStringLiteral("missing/") + QLatin1String(name)),
            folder + u'/' + QLatin1String(name) + QStringLiteral(".txt")));
        gone << QLatin1String(name) + QStringLiteral(".txt");
    }
    std::unique_ptr<Program> shell = launch();
    ASSERT_FALSE(HasFailure());
    BrainViewModel* brains = shell->delegate().brains();
    BrainItemNew draft = BrainItemHub::getNewBrain(QStringLiteral("Harbour"), embedder);
    draft.provider = QStringLiteral("Corvane");
    draft.model = modelPreference::bm25ModelId;
    ASSERT_TRUE(brains->saveBrain(draft).ok());
    for (const BrainItemNew& brain : brains->brain.get()) {
        if (brain.name == QStringLiteral("Harbour")) {
            brains->selectBrain(brain.objectId);
        }
    }
    QWidget* window = program_over_home::shownMainWindow(*shell);
    ASSERT_NE(window, nullptr);
    detach(brains->startIndexing({ folder }), QStringLiteral("The add that leaves entries out"));
    LumenoErrorItemView* card = program_over_home::shownActionBanner(window);
    ASSERT_NE(card, nullptr) << "the sentence offers nothing more";
    const QString sentence = card->message()->text();
    EXPECT_TRUE(sentence.startsWith(u"6 entries of the folder were not added: ")) << sentence.toStdString();
    EXPECT_TRUE(sentence.endsWith(u" and 3 more.")) << sentence.toStdString();
    EXPECT_EQ(card->actionButton()->text(), QStringLiteral("Show all"));

    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    QString list;
    ASSERT_TRUE(processEventsUntil([&] {
        for (LumenoErrorItemView* shown : window->findChildren<LumenoErrorItemView*>()) {
            if (shown->isVisible() && shown->message()->text().contains(u'\n')) {
                list = shown->message()->text();
            }
        }
        return !list.isEmpty();
    })) << "the list does not open";
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/failed-add");
    QDir().mkpath(shots);
    test::view_checks::checkedShot(window, shots + QStringLiteral("/entries-left-out-opened.png"));
    const QStringList lines = list.split(u'\n');
    ASSERT_EQ(lines.size(), 7) << list.toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("6 entries of the folder were not added:"));
    for (const QString& name : gone) {
        EXPECT_EQ(lines.filter(QStringLiteral("ferries/") + name + QStringLiteral(" (")).size(), 1)
            << name.toStdString() << " is not in the list: " << list.toStdString();
    }
    EXPECT_TRUE(processEventsUntil([&] { return !brains->isLoading.get() && brains->lastReport.get().has_value(); }));
}

} // namespace corvane::ui::failed_add_route_test
