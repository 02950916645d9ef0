/*
 * Runs FileAdds::indexNotes against a scripted host to check when a note is started, held back or
 * given up. The fixture hands the host over through services(), and the host counts the looks at
 * its lock and records the brain of each start. A test sets the script, awaits the outcome and
 * then reads those counts. The script and the counts live in the host, which the cases of a test
 * share.
 */
#include "brain/FileAdds.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

namespace corvane::file_adds_test {

/// An index that answers from a script, with the lock held for a number of looks.
class ScriptedBrains : public FileAddHost
{
public:
    // Mutable because lockHeld() is const and still has to count its calls.
    mutable int looks = 0;
    int heldForLooks = 0;
    QList<IndexingStartOutcome> answers;
    QList<QUuid> indexed;

    std::optional<BrainItemNew> storedBrain(const QUuid&) const override { return std::nullopt; }
    std::optional<BrainItemNew> selectedBrain() const override { return std::nullopt; }
    void filesUploadStarted() override { }
    QCoro::Task<IndexingStartOutcome> index(
        std::optional<QUuid> brain, IndexingRowsAdd, std::function<void(IndexingStartOutcome)>, QStringList) override
    {
        // A start without a brain is recorded as a null id, so the list grows by one for each
        // start either way.
        indexed.append(brain.value_or(QUuid()));
        // Answers are used up from the front, and an empty script means success. One scripted
        // refusal therefore gives a refused first start and a second one that goes through.
        co_return answers.isEmpty() ? IndexingStartOutcome::started(1) : answers.takeFirst();
    }
    bool lockHeld() const override
    {
        ++looks;
        // The look is counted before the comparison: with heldForLooks at 2, looks 1 and 2 find
        // the lock held and look 3 finds it free.
        return looks <= heldForLooks;
    }
    void showBanner(const LumenoErrorItem&) override { }
    void closeBanner(const QUuid&) override { }
    void warn(const QString&) override { }
};

/// A note's add over the scripted index.
class FileAddsTest : public ::testing::Test
{
protected:
    FileAddServices services()
    {
        FileAddServices s;
        s.host = brains;
        return s;
    }

    std::shared_ptr<ScriptedBrains> brains = std::make_shared<ScriptedBrains>();
    // These references are bound to the object that brains points to at construction, so brains
    // has to be declared above them and must not be pointed at another host later.
    int& looks = brains->looks;
    int& heldForLooks = brains->heldForLooks;
    QList<IndexingStartOutcome>& answers = brains->answers;
    QList<QUuid>& indexed = brains->indexed;
};

TEST_F(FileAddsTest, ANoteWaitsForTheLockInsteadOfBeingRefused)
{
    struct Case
    {
        const char* name;
        int heldForLooks;
        QList<IndexingStartOutcome> answers;
        int runs;
    };
    const Case cases[] = {
        { "the lock free", 0, {}, 1 },
        { "the lock held for two looks", 2, {}, 1 },
        { "another run took the lock between the look and the start", 0,
            { IndexingStartOutcome::rejected(IndexingStartOutcome::lockHeldReason) }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host outlives a case, so the counts and the script of the case before are replaced
        // here.
        looks = 0;
        heldForLooks = c.heldForLooks;
        answers = c.answers;
        indexed.clear();
        FileAdds adds(services());
        adds.noteRetryInterval = std::chrono::milliseconds(1);
        const QUuid brain = QUuid::createUuid();

        const IndexingStartOutcome outcome
            = async_test::awaitResult(adds.indexNotes(brain, { QStringLiteral("/notes/n.md") }));

        EXPECT_EQ(outcome, IndexingStartOutcome::started(1));
        // The list is the brain repeated `runs` times, so the refused case must start twice and
        // for the same brain.
        EXPECT_EQ(indexed, QList<QUuid>(c.runs, brain));
        EXPECT_GT(looks, c.heldForLooks) << "the note started only once the lock was free";
    }
}

TEST_F(FileAddsTest, ANoteRefusedForAnotherReasonIsNotTriedAgain)
{
    answers = { IndexingStartOutcome::rejected(IndexingStartOutcome::sharedByOtherReason) };
    FileAdds adds(services());
    adds.noteRetryInterval = std::chrono::milliseconds(1);

    const IndexingStartOutcome outcome
        = async_test::awaitResult(adds.indexNotes(QUuid::createUuid(), { QStringLiteral("/notes/n.md") }));

    EXPECT_EQ(outcome, IndexingStartOutcome::rejected(IndexingStartOutcome::sharedByOtherReason));
    EXPECT_EQ(indexed.size(), 1);
}

} // namespace corvane::file_adds_test
