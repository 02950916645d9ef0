/*
 * Puts a file of questions to the agent one by one, saves the answers as a JSON report and logs a
 * keyword score. runTests() is the entry: it decodes the questions, checks the model, awaits
 * runSingleTest() for each question, then writes the report and sums up. runSingleTest() makes a
 * new provider and agent, gathers the streamed answer through readGuardedAnswer() and takes the
 * retrieved documents from the response's artifacts. Unreadable input or an offline model that is
 * not loaded ends the run before any question is asked. An AppException within one question
 * becomes an "ERROR: " result and the run goes on.
 */
#include "agent/RAGQualityTester.h"

#include "agent/AgentTypes.h"
#include "agent/ReActChatAgent.h"
#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/StrictJson.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <nlohmann/json.hpp>

#include <typeinfo>

using namespace Qt::StringLiterals;

namespace corvane::agent {

namespace rag_tester_detail {

const QString tag = u"🧪 [RAGTest] "_s;

void harnessLog(const QString& line)
{
    print(tag + line);
}

// UTC, to the second; Qt::ISODate leaves out milliseconds.
QString isoNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

QString modelLine(const ModelPreference& preference)
{
    return preference.provider + u"/"_s + preference.model;
}

QString escapedQuoted(const QString& text)
{
    QString out = u"\""_s;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += u"\\\""_s;
            break;
        case u'\\':
            out += u"\\\\"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        case u'\r':
            out += u"\\r"_s;
            break;
        case u'\t':
            out += u"\\t"_s;
            break;
        default:
            if (c.unicode() < 0x20) {
                out += u"\\u{"_s + QString::number(c.unicode(), 16) + u"}"_s;
            } else {
                out += c;
            }
        }
    }
    return out + u"\""_s;
}

double secondsSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

nlohmann::json resultJson(const RAGQualityTester::TestResult& result)
{
    // Started as an array so that a result without chunks is written as [] and not as null; the
    // same holds for the keywords below.
    nlohmann::json chunks = nlohmann::json::array();
    for (const RAGQualityTester::ChunkInfo& chunk : result.retrievedChunks) {
        // nlohmann::json takes a braced list for an object only when each element is a pair that
        // begins with a string. One entry of another shape would turn the whole chunk into an
        // array.
        chunks.push_back({ { "relevanceScore", chunk.relevanceScore }, { "title", toStd(chunk.title) },
            { "source", toStd(chunk.source) }, { "contentPreview", toStd(chunk.contentPreview) } });
    }
    nlohmann::json keywords = nlohmann::json::array();
    for (const QString& keyword : result.expectedKeywords) {
        keywords.push_back(toStd(keyword));
    }
    return { { "id", toStd(result.id) }, { "question", toStd(result.question) },
        { "brainName", toStd(result.brainName) }, { "expectedAnswer", toStd(result.expectedAnswer) },
        { "expectedKeywords", keywords }, { "actualAnswer", toStd(result.actualAnswer) }, { "retrievedChunks", chunks },
        { "toolUsed", toStd(result.toolUsed) }, { "modelUsed", toStd(result.modelUsed) },
        { "durationSeconds", result.durationSeconds }, { "timestamp", toStd(result.timestamp) } };
}

} // namespace rag_tester_detail

using namespace rag_tester_detail;

RAGQualityTester::RAGQualityTester(Services services)
    : m_services(std::move(services))
{
    // Settled once here, so inputPath() and outputPath() refer to the same directory for the life
    // of the object.
    if (m_services.testDirectory.isEmpty()) {
        m_services.testDirectory = defaultTestDirectory();
    }
}

QString RAGQualityTester::defaultTestDirectory()
{
    return QDir::home().filePath(u"Documents/brains/rag_tests"_s);
}

QString RAGQualityTester::inputPath() const
{
    return QDir(m_services.testDirectory).filePath(u"test_questions.json"_s);
}

QString RAGQualityTester::outputPath() const
{
    return QDir(m_services.testDirectory).filePath(u"test_results.json"_s);
}

// All or nothing: one incomplete entry or one keyword that is not a string rejects the whole list,
// and the error does not say which entry it was. An empty array is valid and gives an empty list.
// Ids are not compared, so duplicates pass.
Result<QList<RAGQualityTester::TestQuestion>> RAGQualityTester::decodeQuestions(const QByteArray& json)
{
    const AppError malformed(u"RAGQualityTester"_s, 1, u"The test questions are not a list of complete entries."_s);
    Result<Json> parsed = parseJson(json);
    if (!parsed.ok() || !parsed->is_array()) {
        return malformed;
    }
    QList<TestQuestion> questions;
    for (const Json& entry : *parsed) {
        auto id = requiredString(entry, u"id"_s);
        auto question = requiredString(entry, u"question"_s);
        auto brain = requiredString(entry, u"brainName"_s);
        auto expected = requiredString(entry, u"expectedAnswer"_s);
        auto keywords = requiredArray(entry, u"expectedKeywords"_s);
        // All five are checked before the first is dereferenced, since a failed Result has no
        // value to give.
        if (!id.ok() || !question.ok() || !brain.ok() || !expected.ok() || !keywords.ok()) {
            return malformed;
        }
        TestQuestion test { *id, *question, *brain, *expected, {} };
        for (const Json& keyword : *keywords) {
            // Must come before get<std::string>(), which throws nlohmann's own exception for any
            // other type instead of giving an AppError.
            if (!keyword.is_string()) {
                return malformed;
            }
            test.expectedKeywords << fromStd(keyword.get<std::string>());
        }
        questions << test;
    }
    return questions;
}

QByteArray RAGQualityTester::encodeReport(const TestReport& report)
{
    nlohmann::json results = nlohmann::json::array();
    for (const TestResult& result : report.results) {
        results.push_back(resultJson(result));
    }
    // A plain json object keeps its keys sorted.
    const nlohmann::json out { { "testDate", toStd(report.testDate) }, { "modelUsed", toStd(report.modelUsed) },
        { "brainName", toStd(report.brainName) }, { "totalQuestions", report.totalQuestions }, { "results", results } };
    // Indents by two spaces and leaves non-ASCII characters unescaped. The replace handler puts
    // U+FFFD in place of invalid UTF-8; the default handler would throw and the report would be
    // lost.
    return QByteArray::fromStdString(out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

// A plain substring test without regard to case, so "cat" is hit by "Concatenate". An empty
// keyword is always hit, and a keyword listed twice counts twice. Hits come back in the list's
// order and spelling, which runSingleTest() relies on to find the missed ones.
QStringList RAGQualityTester::keywordsHit(const QString& answer, const QStringList& keywords)
{
    QStringList hit;
    for (const QString& keyword : keywords) {
        if (answer.contains(keyword, Qt::CaseInsensitive)) {
            hit << keyword;
        }
    }
    return hit;
}

// Gives ["a", "b"] for two keywords and [] for none.
QString RAGQualityTester::listNotation(const QStringList& keywords)
{
    QStringList quoted;
    for (const QString& keyword : keywords) {
        quoted << escapedQuoted(keyword);
    }
    return u"["_s + quoted.join(u", "_s) + u"]"_s;
}

// The results file is opened only after the last question, so each early co_return leaves an
// earlier report untouched.
QCoro::Task<void> RAGQualityTester::runTests()
{
    harnessLog(u"========== STARTING RAG QUALITY TEST =========="_s);
    harnessLog(u"Input path: "_s + inputPath());
    harnessLog(u"Output path: "_s + outputPath());
    // Comes before the input is opened, so a first run without a questions file still leaves the
    // directory ready for one.
    QDir().mkpath(m_services.testDirectory);
    harnessLog(u"Input file exists: "_s + (QFile::exists(inputPath()) ? u"true"_s : u"false"_s));

    QFile input(inputPath());
    if (!input.open(QIODevice::ReadOnly)) {
        harnessLog(u"ERROR: Could not read file at "_s + inputPath());
        co_return;
    }
    const QByteArray bytes = input.readAll();
    input.close();
    harnessLog(u"Read "_s + QString::number(bytes.size()) + u" bytes from input file"_s);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion takes place when the decoder's result becomes a QString, so hasError() has to
    // be asked after this line. The text serves only the preview: invalid UTF-8 skips that log
    // line, and decodeQuestions() gets the raw bytes either way.
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        harnessLog(u"Raw JSON preview: "_s + firstGraphemes(text, 200) + u"..."_s);
    }
    Result<QList<TestQuestion>> questions = decodeQuestions(bytes);
    if (!questions.ok()) {
        harnessLog(u"ERROR: Could not decode JSON. Check format."_s);
        harnessLog(
            u"Expected format: [{\"id\": \"q1\", \"question\": \"...\", \"brainName\": \"...\", \"expectedAnswer\": \"...\", \"expectedKeywords\": [\"...\"]}]"_s);
        co_return;
    }
    harnessLog(u"Loaded "_s + QString::number(questions->size()) + u" test questions"_s);
    for (const TestQuestion& question : std::as_const(*questions)) {
        harnessLog(u"  - ["_s + question.id + u"] brain="_s + question.brainName + u" q=\""_s
            + firstGraphemes(question.question, 50) + u"...\""_s);
    }

    const ModelPreference model = m_services.chatModel ? m_services.chatModel() : ModelPreference();
    harnessLog(u"Current model: "_s + modelLine(model));
    // The run does not load an offline model itself. If the service that answers the question is
    // not set, the model counts as not loaded. Other models go ahead unchecked.
    if (modelPreference::isCorvaneOffline(model)) {
        if (m_services.isOfflineModelLoaded && m_services.isOfflineModelLoaded(model.model)) {
            harnessLog(u"Offline model '"_s + model.model + u"' is loaded ✓"_s);
        } else {
            harnessLog(u"ERROR: Offline model '"_s + model.model + u"' is not loaded!"_s);
            harnessLog(u"Please select the model in the app and send a test message first to load it."_s);
            co_return;
        }
    }

    QList<TestResult> results;
    const QString total = QString::number(questions->size());
    // Each question is finished before the next begins, so the results keep the order of the file.
    for (qsizetype i = 0; i < questions->size(); ++i) {
        const QString position = u"["_s + QString::number(i + 1) + u"/"_s + total + u"] "_s;
        harnessLog(position + u"Testing: "_s + firstGraphemes(questions->at(i).question, 60) + u"..."_s);
        auto running = runSingleTest(questions->at(i));
        TestResult result = co_await std::move(running);
        harnessLog(position + u"Done. Answer length: "_s + QString::number(graphemeCount(result.actualAnswer))
            + u" chars, Chunks: "_s + QString::number(result.retrievedChunks.size()));
        // Moved only now, because the log line above still reads the result.
        results << std::move(result);
    }

    TestReport report;
    report.testDate = isoNow();
    // The report's head takes model and brain from the first result alone; questions may name
    // different brains, and each result keeps its own. An empty question list still gives a
    // report, with "unknown" in both places.
    report.modelUsed = results.isEmpty() ? u"unknown"_s : results.first().modelUsed;
    report.brainName = results.isEmpty() ? u"unknown"_s : results.first().brainName;
    report.totalQuestions = int(questions->size());
    report.results = results;
    // QSaveFile writes to a temporary file and replaces the target on commit(), so a half-written
    // report never takes the place of the old one.
    QSaveFile output(outputPath());
    if (output.open(QIODevice::WriteOnly)) {
        output.write(encodeReport(report));
        output.commit();
    }
    harnessLog(u"Results written to: "_s + outputPath());

    harnessLog(u"========== TEST SUMMARY =========="_s);
    harnessLog(u"Total: "_s + QString::number(results.size()) + u" questions"_s);
    harnessLog(u"Output: "_s + outputPath());
    qint64 keywordTotal = 0;
    qint64 hits = 0;
    // Keywords are pooled over all questions, not averaged per question: 3 of 4 and 1 of 5 make 4
    // of 9. A failed question still adds its keywords to the total.
    for (const TestResult& result : std::as_const(results)) {
        keywordTotal += result.expectedKeywords.size();
        hits += keywordsHit(result.actualAnswer, result.expectedKeywords).size();
    }
    // Guards the division when no question has keywords. The percentage is cut, not rounded: 2 of
    // 3 gives 200 / 3 = 66.
    if (keywordTotal > 0) {
        harnessLog(u"Keyword match: "_s + QString::number(hits) + u"/"_s + QString::number(keywordTotal) + u" ("_s
            + QString::number(hits * 100 / keywordTotal) + u"%)"_s);
    }
    harnessLog(u"================================"_s);
}

// Reads the stream to its end or until one of two guards trips, and returns what has been gathered
// so far, including the chunk that tripped the guard. A cut answer is returned like a full one;
// only the log tells them apart.
QCoro::Task<QString> RAGQualityTester::readGuardedAnswer(TextStream stream)
{
    QString answer;
    QString previous;
    int repeats = 0;
    auto it = co_await stream.begin();
    while (it != stream.end()) {
        const QString element = *it;
        answer += element;
        // Chunks under 21 graphemes never count as repeats, so short tokens that recur normally do
        // not trip the guard. The counter compares neighbours: four equal long chunks in a row
        // give 0, 1, 2, 3 and stop at the fourth, while a short or different chunk sets it back to
        // 0.
        if (graphemeCount(element) >= 21 && element == previous) {
            ++repeats;
        } else {
            repeats = 0;
        }
        previous = element;
        if (repeats >= 3) {
            harnessLog(u"⚠️ LOOP DETECTED! Same chunk repeated 3 times. Truncating response."_s);
            harnessLog(u"⚠️ Repeated text: "_s + firstGraphemes(element, 80) + u"..."_s);
            co_return answer;
        }
        const qsizetype length = graphemeCount(answer);
        // Tested after the chunk was added, so the result can be longer than the limit: 1990
        // graphemes plus a chunk of 30 returns 2020. Exactly 2000 reads on.
        if (length > 2000) {
            harnessLog(u"⚠️ Answer exceeded 2000 chars ("_s + QString::number(length)
                + u"). Possible loop — truncating."_s);
            co_return answer;
        }
        co_await ++it;
    }
    co_return answer;
}

// Takes the question by value, so the coroutine owns it across its suspensions. Only AppException
// is turned into a result; an exception of another type passes on to the caller.
QCoro::Task<RAGQualityTester::TestResult> RAGQualityTester::runSingleTest(TestQuestion question)
{
    QElapsedTimer timer;
    // Started before the provider is made, so the duration includes setting up the provider and
    // the agent.
    timer.start();
    TestResult result;
    result.id = question.id;
    result.question = question.question;
    result.brainName = question.brainName;
    result.expectedAnswer = question.expectedAnswer;
    result.expectedKeywords = question.expectedKeywords;
    result.timestamp = isoNow();
    harnessLog(u"--- Running test: "_s + question.id + u" ---"_s);
    harnessLog(u"Brain: "_s + question.brainName);
    harnessLog(u"Question: "_s + question.question);
    harnessLog(u"Expected keywords: "_s + listNotation(question.expectedKeywords));

    // Asked again for each question, so a model changed during the run shows in that question's
    // `modelUsed`.
    const ModelPreference model = m_services.chatModel ? m_services.chatModel() : ModelPreference();
    harnessLog(u"Model: "_s + modelLine(model));
    result.modelUsed = model.model;

    // Both are declared outside the try block because the code after it reads them: `failure`
    // decides between the two endings, and `answer` is assigned only once the stream has been read
    // through.
    std::optional<AppError> failure;
    QString answer;
    try {
        if (!m_services.makeProvider || !m_services.makeAgent) {
            // Thrown rather than returned, so that a missing factory ends in the same error result
            // as a provider that could not be made.
            throw AppException(AppError(u"RAGQualityTester"_s, 2, u"The agent is not available."_s));
        }
        auto making = m_services.makeProvider(model, u"You are a helpful assistant."_s, 0.5);
        Result<std::shared_ptr<BaseAIProvider>> provider = co_await std::move(making);
        if (!provider.ok()) {
            throw AppException(provider.error());
        }
        harnessLog(u"Provider created: "_s + corvane::detail::plainTypeName(typeid(**provider)));
        // Owned by the try block, so the agent is still alive while its answer stream is read
        // below.
        std::unique_ptr<ReActChatAgent> agent = m_services.makeAgent(*provider, question.brainName, 3);
        harnessLog(u"Agent created for brain: "_s + question.brainName);
        auto asking = agent->processQueryWithHistory(question.question, question.brainName, {}, nullptr);
        ReActChatResponse response = co_await std::move(asking);

        auto reading = readGuardedAnswer(std::move(response.stream));
        answer = co_await std::move(reading);

        // Only the stream was moved out of the response, so its artifacts are still there. A
        // missing key gives an invalid QVariant, which fails the type test below and leaves the
        // chunk list empty.
        if (response.artifacts) {
            const QVariant context = response.artifacts->value(brainContextArtifact);
            if (context.metaType() == QMetaType::fromType<DocumentList>()) {
                for (const Document& document : context.value<DocumentList>()) {
                    result.retrievedChunks << ChunkInfo { document.relevanceScore,
                        document.content.metadata.context.value_or(u"untitled"_s), document.content.metadata.source,
                        firstGraphemes(document.content.page_content, 200) };
                }
            }
        }
    } catch (const AppException& e) {
        failure = e.error();
    }

    if (failure) {
        harnessLog(u"❌ Error: "_s + failure->message());
        result.durationSeconds = secondsSince(timer);
        harnessLog(u"Duration: "_s + QString::number(result.durationSeconds, 'f', 1) + u"s"_s);
        result.actualAnswer = u"ERROR: "_s + failure->message();
        // The exception may have come after some chunks were added, so they are dropped; an error
        // result carries none.
        result.retrievedChunks.clear();
        result.toolUsed = u"unknown"_s;
        co_return result;
    }

    result.actualAnswer = answer;
    result.toolUsed = u"BrainSearch"_s;
    harnessLog(u"✅ Answer received: "_s + QString::number(graphemeCount(answer)) + u" chars"_s);
    harnessLog(u"Answer preview: "_s + firstGraphemes(answer, 150) + u"..."_s);
    harnessLog(u"Retrieved chunks: "_s + QString::number(result.retrievedChunks.size()));
    // The log shows three chunks at most, while the result keeps them all.
    for (qsizetype i = 0; i < std::min<qsizetype>(3, result.retrievedChunks.size()); ++i) {
        const ChunkInfo& chunk = result.retrievedChunks.at(i);
        harnessLog(u"  Chunk "_s + QString::number(i + 1) + u" (score: "_s
            + QString::number(chunk.relevanceScore, 'f', 2) + u"): "_s + firstGraphemes(chunk.title, 60));
    }
    const QStringList hit = keywordsHit(answer, question.expectedKeywords);
    QStringList missed;
    for (const QString& keyword : std::as_const(question.expectedKeywords)) {
        if (!hit.contains(keyword)) {
            missed << keyword;
        }
    }
    harnessLog(u"Keywords hit: "_s + listNotation(hit));
    harnessLog(u"Keywords missed: "_s + listNotation(missed));
    result.durationSeconds = secondsSince(timer);
    harnessLog(u"Duration: "_s + QString::number(result.durationSeconds, 'f', 1) + u"s"_s);
    co_return result;
}

} // namespace corvane::agent
