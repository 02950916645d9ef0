/*
 * Tests the workflow search against a real SQLite file, and the mention editor model against a
 * lookup whose answers the test releases by hand. The model starts a lookup from processText and
 * shows the result later, so these tests pump the event loop until a condition holds. Holding
 * answers back makes it possible to let them arrive in the wrong order or after the list was
 * dismissed.
 */
#include "chat/composer/MentionEditorModel.h"
#include "chat/composer/WorkflowLookup.h"
#include "foundation/Sqlite.h"
#include "testing/AsyncTestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <QCoro/QCoroTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace corvane::chat::test {

using async_test::processEventsUntil;

namespace mention_lookup_test_detail {

/// A main-store file with the workflow table and the given names.
class WorkflowTableFixture : public ::testing::Test
{
protected:
    // Builds a new file for each test. A failed ASSERT here keeps the test body from running on a
    // half-filled table.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("main.sqlite"));
        auto db = sqlite::Database::open(path);
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE workflow (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, "
                                            "description TEXT NOT NULL, brain_name TEXT NOT NULL)"))
                        .ok());
        // The last name is empty, and the search for everything is expected to leave that row out.
        // Results are compared in this order of insertion.
        const QStringList names = { QStringLiteral("Weekly Report"), QStringLiteral("RÉSUMÉ builder"),
            QStringLiteral("Grow 100% faster"), QStringLiteral("snake_case tidy"), QStringLiteral("Plan"), QString() };
        for (const QString& name : names) {
            auto insert = db->prepare(QStringLiteral("INSERT INTO workflow VALUES (?1, ?2, ?3, '')"));
            ASSERT_TRUE(insert.ok());
            insert->bind(1, QUuid::createUuid().toString(QUuid::WithoutBraces))
                .bind(2, name)
                .bind(3, QStringLiteral("d"));
            ASSERT_TRUE(insert->run().ok());
        }
    }

    // A failed search returns a marker instead of an empty list, so it cannot pass for a case that
    // expects no match.
    QStringList find(const QString& query)
    {
        Result<QList<TaggedName>> found = SqliteWorkflowLookup::findNow(path, query);
        EXPECT_TRUE(found.ok()) << (found.ok() ? "" : qPrintable(found.error().message()));
        return found.ok() ? namesOf(*found) : QStringList { QStringLiteral("<error>") };
    }

    QTemporaryDir dir;
    QString path;
};

/// Answers each lookup when the test says so, in any order.
class ControlledLookup : public WorkflowLookup
{
public:
    // The query is taken by value, so the coroutine keeps its own copy across the waits.
    QCoro::Task<Result<QList<TaggedName>>> find(QString query) override
    {
        queries << query;
        // Fixed before the first wait, because later lookups make the list longer. Index 0 is the
        // lookup that started first, and answers are filed under this number.
        const int index = int(queries.size()) - 1;
        ++waiting;
        // Looks again every millisecond while the event loop runs. An answer filed beforehand
        // skips the loop, and closing ends it with the empty default list.
        while (!answers.contains(index) && !closed) {
            auto tick = QCoro::sleepFor(std::chrono::milliseconds(1));
            co_await std::move(tick);
        }
        --waiting;
        co_return answers.value(index);
    }

    QStringList queries;
    QHash<int, QList<TaggedName>> answers;
    /// Lookups still waiting for their answer; closing ends them with none.
    int waiting = 0;
    bool closed = false;
};

/// Ends the lookups a test left unanswered before it ends, so none keeps polling into the next.
struct LookupGuard
{
    std::shared_ptr<ControlledLookup> lookup;
    // Declare the guard before the model: locals go in reverse order, so the model is gone first
    // and then the guard waits for the remaining lookups. They finish only while events are
    // processed.
    ~LookupGuard()
    {
        lookup->closed = true;
        EXPECT_TRUE(processEventsUntil([this] { return lookup->waiting == 0; }));
    }
};

TaggedName workflow(const QString& name)
{
    return TaggedName { name, QString(), QUuid::createUuid(), workflowsGroupTitle };
}

} // namespace mention_lookup_test_detail

using namespace mention_lookup_test_detail;

TEST_F(WorkflowTableFixture, MatchesIgnoreCaseAndDiacriticsAndTakeWildcardsLiterally)
{
    struct Case
    {
        const char* name;
        QString query;
        QStringList found;
    };
    // Case and accents are folded on both sides, so RE finds RÉSUMÉ and Résumé finds it too. The
    // percent sign would match every name if it reached LIKE as a wildcard; here it finds only the
    // name that contains one.
    const Case cases[] = {
        { "substring any case", QStringLiteral("RE"),
            { QStringLiteral("Weekly Report"), QStringLiteral("RÉSUMÉ builder") } },
        { "diacritics ignored", QStringLiteral("resume"), { QStringLiteral("RÉSUMÉ builder") } },
        { "diacritics in the query", QStringLiteral("Résumé"), { QStringLiteral("RÉSUMÉ builder") } },
        { "percent is literal", QStringLiteral("%"), { QStringLiteral("Grow 100% faster") } },
        { "underscore is literal", QStringLiteral("e_c"), { QStringLiteral("snake_case tidy") } },
        { "quote cannot escape the parameter", QStringLiteral("' OR 1=1 --"), {} },
        { "empty lists every named workflow", QString(),
            { QStringLiteral("Weekly Report"), QStringLiteral("RÉSUMÉ builder"), QStringLiteral("Grow 100% faster"),
                QStringLiteral("snake_case tidy"), QStringLiteral("Plan") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find(c.query), c.found);
    }
}

TEST_F(WorkflowTableFixture, LookupRunsOffTheCallerAndAMissingStoreIsAnError)
{
    SqliteWorkflowLookup lookup(path);
    Result<QList<TaggedName>> found = async_test::awaitResult(lookup.find(QStringLiteral("plan")));
    ASSERT_TRUE(found.ok());
    ASSERT_EQ(found->size(), 1);
    EXPECT_EQ(found->at(0).groupTitle, workflowsGroupTitle);
    EXPECT_FALSE(found->at(0).id.isNull());

    // A store that is not there must be reported as an error, not as a search without matches.
    EXPECT_FALSE(SqliteWorkflowLookup::findNow(dir.filePath(QStringLiteral("absent.sqlite")), QString()).ok());
}

TEST(MentionEditorModelTest, OnlyTheNewestLookupIsShown)
{
    auto lookup = std::make_shared<ControlledLookup>();
    LookupGuard guard { lookup };
    MentionEditorModel model(lookup);
    model.processText(QStringLiteral("@p"), {});
    model.processText(QStringLiteral("@pl"), {});
    // Both lookups must have started before any answer is filed, so that index 0 is surely @p and
    // index 1 is @pl.
    ASSERT_TRUE(processEventsUntil([&] { return lookup->queries.size() == 2; }));

    // The newer lookup answers first; the older one's late answer must not replace it.
    lookup->answers.insert(1, { workflow(QStringLiteral("Plan")) });
    ASSERT_TRUE(processEventsUntil([&] { return model.isOpen(); }));
    lookup->answers.insert(0, { workflow(QStringLiteral("Pitch")), workflow(QStringLiteral("Plan")) });
    // That something does not happen cannot be waited for, so the loop gives the older lookup
    // about 20 ms, many of its polling steps, to finish and do its damage.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    EXPECT_EQ(namesOf(model.allSuggestions()), QStringList { QStringLiteral("Plan") });
}

TEST(MentionEditorModelTest, LateResultAfterEscapeKeepsTheListClosed)
{
    auto lookup = std::make_shared<ControlledLookup>();
    LookupGuard guard { lookup };
    MentionEditorModel model(lookup);
    model.processText(QStringLiteral("@re"), {});
    ASSERT_TRUE(processEventsUntil([&] { return lookup->queries.size() == 1; }));
    // The lookup is still waiting at this point, so its answer reaches a list that is already
    // closed and must not open it again.
    model.dismiss();
    lookup->answers.insert(0, { workflow(QStringLiteral("Report")) });
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    EXPECT_FALSE(model.isOpen());
}

TEST(MentionEditorModelTest, HighlightChoiceAndNames)
{
    auto lookup = std::make_shared<ControlledLookup>();
    LookupGuard guard { lookup };
    lookup->answers.insert(0, { workflow(QStringLiteral("Pitch")), workflow(QStringLiteral("Plan")) });
    MentionEditorModel model(lookup);
    model.processText(QStringLiteral("run @p"), {});
    ASSERT_TRUE(processEventsUntil([&] { return model.isOpen(); }));
    // The highlight stops at both ends and does not wrap: from 0 a step up stays at 0, and two
    // steps down over two entries end at 1.
    model.moveHighlight(-1);
    EXPECT_EQ(model.selectedSuggestionIndex.get(), 0);
    model.moveHighlight(1);
    model.moveHighlight(1);
    EXPECT_EQ(model.selectedSuggestionIndex.get(), 1);
    ASSERT_TRUE(model.highlighted().has_value());
    // Copied before the choice, because choosing closes the list.
    const TaggedName plan = *model.highlighted();
    model.chosen(plan);
    EXPECT_FALSE(model.isOpen());
    EXPECT_EQ(namesOf(model.names.get()), QStringList { QStringLiteral("Plan") });

    // The query now spans the mention and what follows; the text still mentions Plan.
    model.processText(QStringLiteral("run @Plan  notes"), { QStringLiteral("Plan") });
    EXPECT_EQ(namesOf(model.names.get()), QStringList { QStringLiteral("Plan") });
    // With one letter gone and no token listed, the text no longer mentions Plan. Only answer 0
    // was filed, so a lookup started by these later texts stays open until the guard ends it.
    model.processText(QStringLiteral("run @Pla  notes"), {});
    EXPECT_TRUE(model.names.get().isEmpty());
}

} // namespace corvane::chat::test
