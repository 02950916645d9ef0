#include "RagFixture.h"

#include "brain/IndexingTestSupport.h"
#include "rag/RAGPipeline.h"

#include <QFileInfo>

namespace corvane::test {

// A folder of small notes in several formats, each holding one short fact beside the same meeting
// chatter, indexed by the program's own run and asked through the answering pipeline in words the
// notes partly do not use: the note that holds the answer comes first for every question.
class ShortAnswersTest : public ::testing::Test, public RagFixture
{
};

TEST_F(ShortAnswersTest, TheNoteThatHoldsTheAnswerComesFirstForEveryQuestion)
{
    struct Note
    {
        const char* file;
        const char* name;
        const char* fact;
        const char* question;
    };
    const Note notes[] = {
        { "orion.md", "Orion", "The Orion badge is teal.", "What colour is the Orion badge?" },
        { "vega.md", "Vega", "The Vega office door code is 4711.", "Which code opens the door of the Vega office?" },
        { "lyra.md", "Lyra", "Lyra can be reached on 0171 555 0199.", "What is the phone number of Lyra?" },
        { "draco.md", "Draco", "Draco parks in bay 12.", "Where does Draco leave his car?" },
        { "cygnus.md", "Cygnus", "The Cygnus server restarts at 03:00.", "When is the Cygnus server rebooted?" },
        { "pavo.md", "Pavo", "Pavo's favourite tea is jasmine.", "Which tea does Pavo like best?" },
        { "hydra.txt", "Hydra", "The Hydra invoice was paid on 2 May.", "When did we pay the Hydra invoice?" },
        { "aquila.txt", "Aquila", "Aquila's locker is number 38.", "Which locker belongs to Aquila?" },
        { "lupus.txt", "Lupus", "The Lupus printer needs A3 paper.", "What paper size does the Lupus printer take?" },
        { "corvus.html", "Corvus", "Corvus meetings are held in room 5B.",
            "In which room does the Corvus meeting take place?" },
        { "fornax.html", "Fornax", "The Fornax wifi password is saffron.", "What is the wifi password for Fornax?" },
        { "carina.html", "Carina", "Carina's birthday is 14 July.", "On which date is the birthday of Carina?" },
        { "musca.csv", "Musca", "The Musca budget is 12000 euros.", "How much money is the Musca budget?" },
        { "norma.csv", "Norma", "Norma's train leaves at 7:42.", "What time does the train of Norma depart?" },
        { "ara.csv", "Ara", "The Ara plant is watered on Fridays.", "On which day is the Ara plant watered?" },
    };
    const QString chatter = QStringLiteral(
        "These notes were taken during the weekly team meeting. We went over the schedule for the coming weeks, "
        "the state of the shared office, the budget for the next quarter and who looks after the plants.");
    QTemporaryDir docs;
    for (const Note& note : notes) {
        const QString name = QString::fromUtf8(note.name);
        const QString fact = QString::fromUtf8(note.fact);
        const QString path = docs.filePath(QString::fromUtf8(note.file));
        QString text;
        if (path.endsWith(u".html")) {
            text = QStringLiteral("<html><body><h1>%1</h1><p>%2</p><p>%3</p></body></html>").arg(name, chatter, fact);
        } else if (path.endsWith(u".csv")) {
            text = QStringLiteral("topic,note\nmeeting,\"%1\"\n%2,\"%3\"\n").arg(chatter, name, fact);
        } else if (path.endsWith(u"a.md") || path.endsWith(u"o.md")) {
            text = QStringLiteral("# %1\n\n%2\n\n## Facts\n\n%3\n").arg(name, chatter, fact);
        } else {
            text = QStringLiteral("%1 notes\n\n%2\n\n%3\n").arg(name, chatter, fact);
        }
        indexingtest::writeFile(path, text.toUtf8());
    }
    auto sessions = std::make_shared<IndexingSessions>(
        brainsDirectory, [this](const ModelPreference&) { return embedder; },
        std::make_shared<EmbeddingRateLimiterManager>(
            EmbeddingRateLimiterManager::Options { std::make_shared<ManualPacingScheduler>() }));
    const Result<IndexingReport> report
        = indexingtest::indexFolder(sessions, docs.path(), *brain.safeName, embeddingModel);
    ASSERT_TRUE(report.ok()) << report.error().describe().toStdString();
    ASSERT_EQ(report->indexed, std::size(notes));

    RAGConfig config;
    config.enableSmartChunking = false;
    for (const Note& note : notes) {
        SCOPED_TRACE(note.question);
        RAGRunRequest request = runRequest(QString::fromUtf8(note.question));
        request.indexFolder = sessions->brainFolder(*brain.safeName);
        RAGPipeline pipeline(config, pipelineServices());
        const auto outcome = async_test::waitForOutcome(pipeline.executeWithMetadata(request));
        ASSERT_FALSE(outcome.failed());
        const DocumentList& found = outcome.value->documents;
        ASSERT_FALSE(found.isEmpty());
        EXPECT_EQ(QFileInfo(found.first().source()).fileName(), QString::fromUtf8(note.file));
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const Document& chunk) {
            return chunk.text().contains(QString::fromUtf8(note.fact));
        })) << "the answer is not among what the pipeline hands on";
    }
}

} // namespace corvane::test
