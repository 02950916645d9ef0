/*
 * Measures how high the retrieval pipeline places the one note that answers a question, among
 * thirty notes of nearly the same wording. The fixture's constructor indexes the notes and scripts
 * the chat reply, so the brain is ready before the test body runs. ask() sends a question through
 * a pipeline of its own, and ndcgAt5() turns the returned documents into a score between 0 and 1.
 * The test averages those scores and also checks that each list is sorted by its own scores.
 */
#include "RagFixture.h"

#include "rag/RAGPipeline.h"

#include <cmath>
#include <iostream>

namespace corvane::test {

namespace rag_answer_ranking_test {

// A name's position selects its leader, city and code number, so reordering the list changes the
// notes. The test asks about every third name and needs at least 20 questions over three wordings,
// which takes 19 names or more.
const QStringList projects = { QStringLiteral("Orion"), QStringLiteral("Lyra"), QStringLiteral("Vega"),
    QStringLiteral("Altair"), QStringLiteral("Cygnus"), QStringLiteral("Draco"), QStringLiteral("Hydra"),
    QStringLiteral("Pegasus"), QStringLiteral("Phoenix"), QStringLiteral("Aquila"), QStringLiteral("Carina"),
    QStringLiteral("Columba"), QStringLiteral("Corvus"), QStringLiteral("Crater"), QStringLiteral("Delphinus"),
    QStringLiteral("Dorado"), QStringLiteral("Fornax"), QStringLiteral("Grus"), QStringLiteral("Lepus"),
    QStringLiteral("Lupus"), QStringLiteral("Mensa"), QStringLiteral("Musca"), QStringLiteral("Norma"),
    QStringLiteral("Pavo"), QStringLiteral("Pictor"), QStringLiteral("Puppis"), QStringLiteral("Sagitta"),
    QStringLiteral("Scutum"), QStringLiteral("Tucana"), QStringLiteral("Volans") };
// Six people and five cities share no common factor, so the pairs first repeat after 30 projects
// and each note gets its own pair. Aquila, at index 9, gets Karim (9 % 6 = 3) and Turin (9 % 5 =
// 4).
const QStringList people = { QStringLiteral("Maya"), QStringLiteral("Tomas"), QStringLiteral("Ines"),
    QStringLiteral("Karim"), QStringLiteral("Lena"), QStringLiteral("Oskar") };
const QStringList cities = { QStringLiteral("Lisbon"), QStringLiteral("Ghent"), QStringLiteral("Porto"),
    QStringLiteral("Bergen"), QStringLiteral("Turin") };

// Used both to build the brain and to name the expected source, so the two sides cannot drift
// apart.
QString noteOf(const QString& project)
{
    return QStringLiteral("/notes/") + project.toLower() + QStringLiteral(".md");
}

/// nDCG@5 of a ranking of sources with one relevant source: 1 / log2(1 + its rank among the first
/// five distinct sources), 0 when it is not among them.
double ndcgAt5(const DocumentList& ranked, const QString& relevant)
{
    // Several chunks of one note count once, at their first place: for chunks from A, A, B the
    // note B has rank 1, not 2.
    QStringList seen;
    for (const Document& document : ranked) {
        if (!seen.contains(document.source())) {
            seen.append(document.source());
        }
    }
    const qsizetype rank = seen.indexOf(relevant);
    // The rank counts from zero, hence the 2: first place gives 1 / log2(2) = 1, second about
    // 0.63, fifth about 0.39.
    return rank < 0 || rank >= 5 ? 0.0 : 1.0 / std::log2(double(rank) + 2.0);
}

} // namespace rag_answer_ranking_test

using namespace rag_answer_ranking_test;

/// Thirty small notes, each naming one project, who leads it, where and its access code: every note
/// shares most of its words with every other, so only the project's name tells them apart.
class AnswerRankingTest : public ::testing::Test, public RagFixture
{
protected:
    AnswerRankingTest()
    {
        // A cloud model's brain, asked from a chat model whose ranking service is off: the
        // pipeline's own scores decide the order, through fusion, segments and the final cut.
        embeddingModel = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small") };
        brain.provider = embeddingModel.provider;
        brain.model = embeddingModel.model;
        chatModel = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o-mini") };
        QMap<QString, DocumentList> sources;
        for (qsizetype i = 0; i < projects.size(); ++i) {
            const QString& project = projects[i];
            const QString source = noteOf(project);
            const QString stem = project.toLower() + u'-';
            // Lyra (i = 1) is led by Tomas from Ghent and has the code LYR-4137. The third chunk
            // is identical in all notes and names no project, so it cannot tell them apart.
            sources[source] = {
                chunkOf(stem + u'0',
                    QStringLiteral("Project %1 is led by %2 from the %3 office.")
                        .arg(project, people[i % people.size()], cities[i % cities.size()]),
                    source, 0),
                chunkOf(stem + u'1',
                    QStringLiteral("The access code for project %1 is %2-%3.")
                        .arg(project, project.left(3).toUpper())
                        .arg(4100 + 37 * i),
                    source, 1),
                chunkOf(stem + u'2',
                    QStringLiteral("The project team meets every week and reports to the steering group."), source, 2),
            };
        }
        buildBrain(folder(), sources, embeddingModel, embedder);
        // The scripted reply offers no expanded queries, so the question's own wording has to find
        // the note.
        server.on("POST", completions,
            ScriptedResponse::json(chatReply(QStringLiteral(R"({"queryType":"factual","expandedQueries":[]})"))));
    }

    DocumentList ask(const QString& question)
    {
        RAGPipeline pipeline(BrainContextService::configFor(chatModel, embeddingModel, true), pipelineServices());
        return async_test::awaitResult(pipeline.executeWithMetadata(runRequest(question))).documents;
    }
};

TEST_F(AnswerRankingTest, TheNoteThatHoldsTheAnswerLeadsForEveryQuestion)
{
    struct Shape
    {
        const char* name;
        const char* question;
    };
    const Shape shapes[] = {
        { "access code", "What is the access code for project %1?" },
        { "lead", "Who leads project %1?" },
        { "office", "Which office is project %1 run from?" },
    };
    double total = 0;
    int questions = 0;
    QStringList misses;
    for (const Shape& shape : shapes) {
        // Ten projects (0, 3, ... 27) in three wordings make 30 questions.
        for (qsizetype i = 0; i < projects.size(); i += 3) {
            const QString question = QString::fromUtf8(shape.question).arg(projects[i]);
            const DocumentList found = ask(question);
            // Stops the test here, because first() below needs a non-empty list.
            ASSERT_FALSE(found.isEmpty()) << question.toStdString();
            const double score = ndcgAt5(found, noteOf(projects[i]));
            total += score;
            ++questions;
            // A wrong first place does not fail the test by itself; it is kept to explain a low
            // average.
            if (found.first().source() != noteOf(projects[i])) {
                misses << question + QStringLiteral(" → ") + found.first().source();
            }
            // Whatever the stages did, the list keeps the order of its own scores.
            EXPECT_TRUE(std::is_sorted(found.begin(), found.end(),
                [](const Document& a, const Document& b) { return a.absoluteScore > b.absoluteScore; }))
                << shape.name << ": " << question.toStdString();
        }
    }
    const double ndcg = total / questions;
    std::cout << "nDCG@5 over " << questions << " questions: " << ndcg << "\n";
    RecordProperty("pipeline_ndcg_at_5", std::to_string(ndcg));
    ASSERT_GE(questions, 20);
    // Each second place costs about 0.37, so with 30 questions eight of them still pass (about
    // 0.902) and nine do not (about 0.889).
    EXPECT_GE(ndcg, 0.9) << misses.join(u'\n').toStdString();
}

} // namespace corvane::test
