/*
 * Tests how the context for a chat request is prepared: which earlier questions go along, how the
 * answer of the context service becomes a result or an error, and whether a brain holds files. The
 * request tests use a scripted service that records what it was asked. The file tests write brains
 * and file graphs to a store in a temporary folder and then query that store, so rows must be
 * saved before the check.
 */
#include "ChatTestSupport.h"

#include "brain/BrainFileGraph.h"
#include "chat/BrainContext.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <algorithm>

using namespace corvane;
using namespace corvane::chat;
using namespace corvane::chat::test;

namespace {
// Only the sent text is set; the one test that needs a cached context adds it itself.
MessageRow asked(const QString& text)
{
    MessageRow row;
    row.sendText = text;
    return row;
}

// Runs a task to its end and returns its value. The optional lets T be a type without a default
// constructor.
template<typename T> T wait(QCoro::Task<T> task)
{
    std::optional<T> out;
    // The task and the target are passed as arguments and not captured, so they live in the
    // coroutine itself and do not depend on the temporary lambda. The pointer to `out` stays valid
    // because waitFor blocks until the coroutine ends.
    QCoro::waitFor([](QCoro::Task<T> pending, std::optional<T>* into) -> QCoro::Task<> {
        into->emplace(co_await std::move(pending));
    }(std::move(task), &out));
    return std::move(*out);
}

} // namespace

TEST(BrainContextTest, RecentQuestionsAreTheLastEightCleanedOnesOtherThanTheQuestion)
{
    QList<MessageRow> messages;
    // Sixteen messages are built in total. Dropping the one equal to the question and the empty
    // one leaves fourteen, and the last eight of these begin at "question 6".
    for (int i = 0; i < 10; ++i) {
        messages.append(asked(QStringLiteral("question %1").arg(i)));
    }
    // The context block goes along with its content, and so do the spaces around what remains.
    messages.append(asked(QStringLiteral("<Context>notes about q</Context>  what changed?")));
    // The instruction is recognised whatever its letter case.
    messages.append(asked(QStringLiteral("USE THE FOLLOWING CONTEXT to answer, which is due?")));
    // The stored context and the leading "Now, " both have to go, leaving just the question the
    // user typed.
    MessageRow answered
        = asked(QStringLiteral("Use the following contexts to answer, <Context>n</Context>\n\nNow, Can Bill pay?"));
    answered.setCachedContext(QStringLiteral("Use the following contexts to answer, <Context>n</Context>"));
    messages.append(answered);
    messages.append(asked(QStringLiteral("same again")));
    messages.append(asked(QString()));
    // The closing tag comes before the opening one, so they enclose nothing and the text is kept
    // whole.
    messages.append(asked(QStringLiteral("</Context> stray <Context>kept</Context>")));
    const QStringList recent = recentUserQuestions(messages, QStringLiteral("same again"));
    EXPECT_EQ(recent,
        (QStringList { QStringLiteral("question 6"), QStringLiteral("question 7"), QStringLiteral("question 8"),
            QStringLiteral("question 9"), QStringLiteral("what changed?"), QStringLiteral("which is due?"),
            QStringLiteral("Can Bill pay?"), QStringLiteral("</Context> stray <Context>kept</Context>") }));
}

// The service's error fails the request; any context, also empty or beginning with "Error", is
// context.
TEST(BrainContextTest, OnlyTheServicesErrorFailsTheRequest)
{
    struct Case
    {
        const char* name;
        BrainContextResult answer;
        bool fails;
    };
    BrainContextResult failed;
    failed.error = AppError(QStringLiteral("RAG"), 4, QStringLiteral("The brain is being indexed."));
    BrainContextResult synthesis;
    synthesis.context = QStringLiteral("Context 1: themes");
    synthesis.isSynthesisQuery = true;
    BrainContextResult errorLike;
    // Ordinary context that happens to read like a failure; only the `error` field may decide.
    errorLike.context = QStringLiteral("Error");
    const QList<Case> cases {
        { "service error", failed, true },
        { "empty context", BrainContextResult {}, false },
        { "synthesis", synthesis, false },
        { "context reading Error", errorLike, false },
    };
    BrainItemNew work;
    work.brainId = QUuid::createUuid();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refers to the row by reference, which holds because the service is used only within this
        // round of the loop.
        auto service = std::make_shared<ScriptedBrainContext>([&c](const BrainContextRequest&) { return c.answer; });
        BrainContextRequest request = brainContextRequestFor(QStringLiteral("Work"), work,
            { asked(QStringLiteral("earlier")) }, QStringLiteral("now?"), { QStringLiteral("a.md") }, {});
        Result<BrainContextResult> result = wait(fetchSingleContext(service, request));
        if (c.fails) {
            // Stops the test if the result is not an error, since the lines below read the error.
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().domain(), u"RAG");
            EXPECT_EQ(result.error().message(), u"The brain is being indexed.");
        } else {
            ASSERT_TRUE(result.ok());
            EXPECT_EQ(result->context, c.answer.context);
            EXPECT_EQ(result->isSynthesisQuery, c.answer.isSynthesisQuery);
        }
        // The service is asked exactly once, also when it answers with an error, so a failure is
        // not retried.
        ASSERT_EQ(service->asked.size(), 1);
        const BrainContextRequest& seen = service->asked[0];
        EXPECT_EQ(seen.textSelected, QStringLiteral("now?"));
        EXPECT_EQ(seen.recentUserQuestions, QStringList { QStringLiteral("earlier") });
        EXPECT_EQ(seen.fileName, QStringList { QStringLiteral("a.md") });
        ASSERT_TRUE(seen.brainItem.has_value());
        EXPECT_EQ(seen.brainItem->brainId, work.brainId);
    }
}

TEST(BrainContextTest, SharedBrainHasFilesWhateverItsRowsAndAnUnknownBrainHasNone)
{
    QTemporaryDir dir;
    ObjectStore main(mainStoreDefinition(), mainStoreProfile(), dir.path());
    ASSERT_TRUE(main.isLoaded());
    BrainItemNew shared;
    shared.name = QStringLiteral("Team Notes");
    shared.safeName = QStringLiteral("teamnotes");
    // No file rows are stored for this brain; being shared by someone else is enough for it to
    // count as having files.
    shared.sharedByOther = true;
    BrainItemNew empty;
    empty.name = QStringLiteral("Empty");
    empty.safeName = QStringLiteral("empty");
    main.viewContext().insert(shared);
    main.viewContext().insert(empty);
    ASSERT_TRUE(main.viewContext().save().ok());
    // Brains are looked up by their display name here, not by the `safeName` stored beside it.
    EXPECT_TRUE(checkBrainHasFiles(QStringLiteral("Team Notes"), main.viewContext()));
    EXPECT_FALSE(checkBrainHasFiles(QStringLiteral("Empty"), main.viewContext()));
    EXPECT_FALSE(checkBrainHasFiles(QStringLiteral("Nobody"), main.viewContext()));
}

// Whether a brain holds a file is asked of its rows as stored: a file at any depth counts, folders
// alone (nor the top level's placeholder) do not, and a set naming an ancestor ends the walk.
TEST(BrainContextTest, ABrainHasFilesWhenAFileIsReachableAtAnyDepth)
{
    struct Case
    {
        const char* name;
        int depth; // folders above the file; -1: no file
        bool cycle;
        bool hasFiles;
    };
    const QList<Case> cases {
        { "a file at the top", 0, false, true },
        { "a file four folders down", 4, false, true },
        { "folders without a file", -1, false, false },
        { "a folder naming its parent", -1, true, false },
        { "a file below a folder naming its parent", 2, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ObjectStore main(mainStoreDefinition(), mainStoreProfile(), dir.path());
        ASSERT_TRUE(main.isLoaded());
        StoreContext& context = main.viewContext();
        BrainItemNew brain;
        brain.name = QStringLiteral("Notes");
        brain.safeName = QStringLiteral("notes");
        context.insert(brain);
        BrainFileGraph graph;
        // Added to the roots in every case, so the rows expecting no files also show that the
        // placeholder is not counted as one.
        const QUuid placeholder = BrainFileHub::selectEmptyBrainFile(graph);
        QList<QUuid> folders;
        // Builds a chain of at least three folders, each holding the next. A depth of -1, 0 or 2
        // gives three folders and a depth of 4 gives four.
        for (int level = 0; level < std::max(c.depth, 3); ++level) {
            BrainFiles folder;
            folder.path = QStringLiteral("/notes/%1").arg(level);
            folders.append(graph.add(folder, QList<QUuid>()));
            if (level > 0) {
                graph.setChildren(folders[level - 1], QList<QUuid> { folders[level] });
            }
        }
        if (c.cycle) {
            // Closes the chain into a ring, 0 to 1 to 2 and back to 0. A walk without a guard
            // against ancestors would not end.
            graph.setChildren(folders.last(), QList<QUuid> { folders.first() });
        }
        QList<QUuid> roots { placeholder, folders.first() };
        if (c.depth >= 0) {
            BrainFiles file;
            file.isFile = true;
            file.path = QStringLiteral("/notes/ferries.md");
            const QUuid key = graph.add(file);
            if (c.depth == 0) {
                roots.append(key);
            } else {
                // Starts from the folder's present members so that its subfolder stays listed.
                // With depth 2 the file joins folder 2 inside folder 1, so it lies on the ring
                // itself; with depth 4 the last folder has no members yet and the list starts
                // empty.
                QList<QUuid> members = graph.children(folders[c.depth - 1]).value_or(QList<QUuid>());
                members.append(key);
                graph.setChildren(folders[c.depth - 1], members);
            }
        }
        // The graph's rows go into the context before the brain is linked to its roots, and the
        // save below makes both part of what is stored.
        ASSERT_TRUE(graph.commit(context, roots).ok());
        context.setRelated(relationships::brainFiles, brain.objectId, roots);
        ASSERT_TRUE(context.save().ok());
        EXPECT_EQ(checkBrainHasFiles(QStringLiteral("Notes"), context), c.hasFiles);
    }
}
