/*
 * Suggests questions about a brain: samples text from its index, asks a chat model for a JSON list
 * and keeps the outcome in the user defaults under one key per brain. Two coroutines choose the
 * text and the model, and both end in generateFromContent, which builds the prompt, sends it and
 * then parses, caches and returns the answer. Failures handled on the way lead to the same fixed
 * questions rather than to an error. Those given before a reply arrives are not cached, while an
 * empty or unusable reply does put them in the cache. A finished write announces itself through
 * questionsUpdated.
 */
#include "brain/ArcQuestionGenerator.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/AppError.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "index/document/DocumentManager.h"
#include "index/fulltext/BM25.h"
#include "platform/Analytics.h"
#include "redaction/DataSensitivity.h"
#include "redaction/ProgramText.h"
#include "store/BrainRecords.h"
#include "store/StoreValue.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>

namespace corvane {

namespace question_detail {

const QString logPrefix = QStringLiteral("[ArcQuestionGenerator] ");
// An upper bound: fewer sources are used when the text reaches its limit first.
const int sourcesToSample = 4;

// Appends "File: <name>" and the chunks of one source; true once the text is long enough.
bool appendSource(QString& text, const QString& source, const DocumentList& chunks)
{
    // Only the file's name enters the prompt, not the folder it lies in.
    text += QStringLiteral("File: ") + QFileInfo(source).fileName() + QLatin1Char('\n');
    for (const Document& chunk : chunks) {
        text += chunk.text() + QStringLiteral("\n\n");
    }
    // Tested after the whole source has been added, so the text may overshoot the limit; callers
    // trim it with cutToLimit.
    return graphemeCount(text) > ArcQuestionGenerator::maxContentLength;
}

// Counts and cuts by graphemes, so a character made of several code units is kept or dropped as a
// whole.
QString cutToLimit(const QString& text)
{
    return graphemeCount(text) > ArcQuestionGenerator::maxContentLength
        ? firstGraphemes(text, ArcQuestionGenerator::maxContentLength)
        : text;
}

QString contentFromJSON(const QString& jsonPath)
{
    const DocumentManager store(jsonPath);
    const QMap<QString, DocumentList>& bySource = store.getAllDocuments();
    QStringList sources = bySource.keys();
    // A QMap lists its keys in sorted order, so without the shuffle an unchanged index would give
    // the same first four files on each run.
    std::shuffle(sources.begin(), sources.end(), *QRandomGenerator::global());
    print(logPrefix
        + QStringLiteral("Selected %1 files from %2 total (JSON)")
              .arg(std::min<qsizetype>(sourcesToSample, sources.size()))
              .arg(sources.size()));
    QString text;
    for (const QString& source : sources.mid(0, sourcesToSample)) {
        // Chunks are taken from the start of each source, so the sample shows how the files begin.
        // A source with fewer chunks gives what it has, as mid does not go past the end.
        if (appendSource(text, source, bySource.value(source).mid(0, ArcQuestionGenerator::chunksToExtract))) {
            break;
        }
    }
    text = cutToLimit(text);
    print(logPrefix + QStringLiteral("Extracted %1 characters of content (JSON)").arg(graphemeCount(text)));
    return text;
}

QString contentFromBM25(const QString& indexFolder)
{
    BM25 store;
    // An index that cannot be opened gives the same empty text as one without documents, and
    // buildPrompt then states that no content is available.
    if (!store.initialize(indexFolder)) {
        return {};
    }
    const qint64 total = store.getDocumentCount();
    if (total < 1) {
        print(logPrefix + QStringLiteral("No documents found in BM25 index"));
        return {};
    }
    const DocumentList sample = store.getSampleDocuments(sourcesToSample, ArcQuestionGenerator::chunksToExtract);
    print(
        logPrefix + QStringLiteral("Retrieved %1 sample documents from %2 total (BM25)").arg(sample.size()).arg(total));
    // A QHash has no dependable order, so a separate list remembers when each source first turned
    // up. Chunks from A, B, A give the text of A with two chunks, then B with one.
    QStringList order;
    QHash<QString, DocumentList> groups;
    for (const Document& chunk : sample) {
        // This test has to come before the groups[] access below, which inserts the source.
        if (!groups.contains(chunk.source())) {
            order.append(chunk.source());
        }
        groups[chunk.source()].append(chunk);
    }
    print(logPrefix + QStringLiteral("Selected content from %1 files (BM25)").arg(order.size()));
    QString text;
    for (const QString& source : order) {
        if (appendSource(text, source, groups.value(source))) {
            break;
        }
    }
    text = cutToLimit(text);
    print(logPrefix + QStringLiteral("Extracted %1 characters of content (BM25)").arg(graphemeCount(text)));
    return text;
}

// The key names must stay the same as those decodeQuestions requires, since it reads this text
// back from the cache.
QByteArray encodeQuestions(const QList<GeneratedQuestion>& questions)
{
    QJsonArray array;
    for (const GeneratedQuestion& question : questions) {
        array.append(QJsonObject {
            { QStringLiteral("title"), question.title }, { QStringLiteral("subtitle"), question.subtitle } });
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Both keys must be strings; one element that is not a question makes the whole list unreadable,
// as a typed decoder would.
std::optional<QList<GeneratedQuestion>> decodeQuestions(const QByteArray& data, QString* problem)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // A single JSON object is refused although it is valid JSON. An empty array passes and gives
    // an empty list, which the callers handle themselves.
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        // A caller that needs no reason may pass null.
        if (problem) {
            *problem = error.error != QJsonParseError::NoError ? error.errorString()
                                                               : QStringLiteral("not a list of questions");
        }
        return std::nullopt;
    }
    QList<GeneratedQuestion> questions;
    for (const QJsonValue& value : document.array()) {
        // toObject gives an empty object for a value of another type, so the two lookups come back
        // undefined and the one condition below covers that case too.
        const QJsonObject object = value.toObject();
        const QJsonValue title = object.value(QStringLiteral("title"));
        const QJsonValue subtitle = object.value(QStringLiteral("subtitle"));
        if (!value.isObject() || !title.isString() || !subtitle.isString()) {
            if (problem) {
                *problem = QStringLiteral("an element lacks \"title\" or \"subtitle\"");
            }
            return std::nullopt;
        }
        questions.append({ title.toString(), subtitle.toString() });
    }
    return questions;
}

// A provider without a model, or a model without a provider, counts as no choice.
bool isUsable(const ModelPreference& model)
{
    return !model.provider.isEmpty() && !model.model.isEmpty();
}

} // namespace question_detail

using namespace question_detail;

QString description(ArcQuestionGeneratorError error)
{
    // There is no default branch, so a compiler that warns about unhandled enumerators can point
    // out a new one. The return after the switch serves values outside the enum.
    switch (error) {
    case ArcQuestionGeneratorError::brainNotFound:
        return QStringLiteral("Brain item not found or invalid");
    case ArcQuestionGeneratorError::invalidBrainData:
        return QStringLiteral("Brain data is missing required information");
    case ArcQuestionGeneratorError::indexFileNotFound:
        return QStringLiteral("Brain index file not found at expected path");
    case ArcQuestionGeneratorError::contentExtractionFailed:
        return QStringLiteral("Failed to extract content from brain index");
    case ArcQuestionGeneratorError::aiGenerationFailed:
        return QStringLiteral("AI provider failed to generate questions");
    case ArcQuestionGeneratorError::cachingFailed:
        return QStringLiteral("Failed to save questions to cache");
    }
    return {};
}

// Worded without reference to a particular content, because they stand in when no usable answer
// about it exists. They can also be stored in the cache, after a reply that could not be used.
const QList<GeneratedQuestion> ArcQuestionGenerator::fallbackQuestions = {
    { QStringLiteral("What are the main points and key takeaways from this document?"),
        QStringLiteral("Get a concise summary highlighting the most important information") },
    { QStringLiteral("What key topics are mentioned in the documents?"),
        QStringLiteral("Discover the main themes and concepts covered") },
    { QStringLiteral("What is this document about?"),
        QStringLiteral("Get a quick overview of the document's content") },
    { QStringLiteral("What are the most important details I should know?"),
        QStringLiteral("Find the critical information and highlights") },
};

ArcQuestionGenerator::ArcQuestionGenerator(ArcQuestionGeneratorServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
{ }

QString ArcQuestionGenerator::cacheKey(const QUuid& brainId)
{
    // Capitals and no braces give a brain the same key each time. Another spelling would leave
    // stored lists out of reach, and clearAllQuestions finds its entries by the prefix.
    return cacheKeyPrefix + brainId.toString(QUuid::WithoutBraces).toUpper();
}

// Looks up by id alone; the second argument plays no part. A missing, an unreadable and an empty
// list all give nullopt, so a returned list holds at least one question.
// getLatestBrainsWithQuestions relies on that when it takes the first.
std::optional<QList<GeneratedQuestion>> ArcQuestionGenerator::getCachedQuestions(
    const QUuid& brainId, const QString&) const
{
    if (!m_services.defaults || !m_services.defaults->contains(cacheKey(brainId))) {
        print(logPrefix + QStringLiteral("No cached questions found for brain ")
            + brainId.toString(QUuid::WithoutBraces));
        return std::nullopt;
    }
    QString problem;
    std::optional<QList<GeneratedQuestion>> questions
        = decodeQuestions(m_services.defaults->dataValue(cacheKey(brainId)), &problem);
    if (!questions) {
        print(logPrefix + QStringLiteral("Failed to decode cached questions: ") + problem);
        return std::nullopt;
    }
    print(logPrefix + QStringLiteral("Loaded %1 cached questions for the brain").arg(questions->size()));
    if (questions->isEmpty()) {
        return std::nullopt;
    }
    return questions;
}

// Tells only that an entry exists, without decoding it. An unreadable entry counts here, yet
// getCachedQuestions returns nothing for it.
bool ArcQuestionGenerator::hasGeneratedQuestions(const QUuid& brainId) const
{
    return m_services.defaults && m_services.defaults->contains(cacheKey(brainId));
}

// The safe name takes precedence over the brain's name. When nothing is left after cleaning, the
// path is empty, which extractBrainContent answers with empty text, instead of leading to a folder
// with a name built from nothing.
QString ArcQuestionGenerator::indexFolder(const QString& brainName, const QString& safeName) const
{
    const QString folderName
        = safeName.isEmpty() ? removeSpecialCharsFromString(brainName) : removeSpecialCharsFromString(safeName);
    if (folderName.isEmpty()) {
        return {};
    }
    return m_services.brainsDirectory + QLatin1Char('/') + brainIndexFolderName(folderName);
}

// Called through offload while the generator may be destroyed, so it works from the path alone and
// uses no member. Empty text stands for a missing folder name, a missing index and an index
// without content alike.
QString ArcQuestionGenerator::extractBrainContent(const QString& indexFolder)
{
    if (indexFolder.isEmpty()) {
        print(logPrefix + QStringLiteral("Brain safeName is empty"));
        return {};
    }
    const QString jsonPath = indexFolder + QLatin1Char('/') + DocumentManager::fileName;
    const QString sqlitePath = indexFolder + QLatin1Char('/') + BM25::databaseFileName;
    // The JSON index takes precedence: with both files present the SQLite one is not opened, even
    // when the JSON one yields no text.
    if (QFileInfo(jsonPath).isFile()) {
        print(logPrefix + QStringLiteral("Using the JSON index"));
        return contentFromJSON(jsonPath);
    }
    if (QFileInfo(sqlitePath).isFile()) {
        print(logPrefix + QStringLiteral("Using the BM25 SQLite index"));
        return contentFromBM25(indexFolder);
    }
    print(logPrefix + QStringLiteral("No index found (checked JSON and SQLite)"));
    return {};
}

QString ArcQuestionGenerator::buildPrompt(const QString& content)
{
    // The document is the user's; the instructions and their example are the program's and are never
    // redacted ("Tesla" in the example names no one).
    using programText::ours;
    // The prompt has three parts: the task, the document, then the rules with the wanted count and
    // the JSON shape. The document is the one part not wrapped in ours; wrapping it would mark the
    // user's text as the program's and exempt it from redaction. The keys "title" and "subtitle"
    // in the requested shape are the ones decodeQuestions insists on, so they can only change
    // together.
    return ours(QStringLiteral(
               "You are analyzing a document to generate helpful questions. First, carefully read the document "
               "content below and identify the KEY TOPICS, NAMES, CONCEPTS, and ENTITIES mentioned.\n\nDOCUMENT "
               "CONTENT:\n"))
        + (content.isEmpty() ? ours(u"No content available") : content)
        + ours(QStringLiteral("\n\n---\n\nBased on the ACTUAL CONTENT above, generate exactly ")
            + QString::number(questionCount)
            + QStringLiteral(
                " natural questions that a user might ask about this document. Each question MUST reference specific "
                "topics, names, or concepts from the document.\n\nCRITICAL REQUIREMENTS:\n1. Questions MUST use "
                "specific terms, names, topics, or concepts that appear in the document above\n2. DO NOT use generic "
                "placeholders like \"{{topic}}\" or \"{project}\" - use ACTUAL content\n3. Each question should be "
                "8-15 words\n4. Use natural question formats like \"What are...\", \"How does...\", \"Tell me "
                "about...\", \"What is...\"\n\nEXAMPLE (if document was about \"Tesla Q3 2024 earnings\"):\n\u2713 "
                "\"What are the key points about Tesla's Q3 revenue?\"\n\u2713 \"How did Model Y sales perform in Q3 "
                "2024?\"\n\u2713 \"What were Tesla's profit margins this quarter?\"\n\u2717 \"What are the main "
                "points?\" (too generic - doesn't use document content)\n\nReturn ONLY a valid JSON array:\n"
                "[{\"title\": \"question text here\", \"subtitle\": \"brief description of what this question helps "
                "discover\"}, ...]"));
}

QList<GeneratedQuestion> ArcQuestionGenerator::parseJSONResponse(const QString& response)
{
    QString text = response.trimmed();
    const qsizetype first = text.indexOf(QLatin1Char('['));
    const qsizetype last = text.lastIndexOf(QLatin1Char(']'));
    // A model may put prose or a code fence around the list, so the piece from the first "[" to
    // the last "]" is taken. In "OK: [1]" these are at 4 and 6, and mid(4, 3) gives "[1]". Without
    // such a pair the text stays as it is and decoding fails.
    if (first >= 0 && last > first) {
        text = text.mid(first, last - first + 1);
    }
    QString problem;
    std::optional<QList<GeneratedQuestion>> questions = decodeQuestions(text.toUtf8(), &problem);
    if (!questions) {
        // The reply may hold the user's own text: only its size is logged.
        print(logPrefix + QStringLiteral("Failed to parse JSON response: ") + problem);
        print(logPrefix + QStringLiteral("Response was: %1 characters").arg(text.size()));
        // An empty list stands for an unreadable reply as well as for one without questions. The
        // caller compares the size with questionCount, so it need not tell them apart.
        return {};
    }
    print(logPrefix + QStringLiteral("Successfully parsed %1 questions from JSON").arg(questions->size()));
    return *questions;
}

// Settles the model first, then whether the brain's text may go to it, and reads the index last,
// so for a refused model the files are not opened at all.
QCoro::Task<QList<GeneratedQuestion>> ArcQuestionGenerator::generateQuestions(
    QUuid brainId, QString brainName, BrainModels models)
{
    print(logPrefix + QStringLiteral("Starting question generation for the brain"));
    ModelPreference model;
    // The brain's own model counts only when both its parts are filled; otherwise the default is
    // taken. With neither, the preference stays empty and is refused by generateFromContent at the
    // latest.
    if (models.preferredModel && isUsable(*models.preferredModel)) {
        model = *models.preferredModel;
        print(
            logPrefix + QStringLiteral("Using brain's chat model: ") + model.provider + QLatin1Char('/') + model.model);
    } else if (m_services.defaultChatModel) {
        model = m_services.defaultChatModel();
        print(
            logPrefix + QStringLiteral("Using default chat model: ") + model.provider + QLatin1Char('/') + model.model);
    }
    // A brain kept on this machine never has its text sent to a service elsewhere: without an
    // on-device model it gets the general questions.
    if (models.onDeviceOnly && !modelPreference::isLocalModel(model)) {
        print(logPrefix + QStringLiteral("On-device brain without an on-device chat model, using fallback"));
        co_return fallbackQuestions;
    }
    // The files' text is sent before the user asked anything: it leaves this computer only once the
    // user has made the privacy choice (the data sensitivity level). Until then a model on this
    // computer may still be asked; a service elsewhere is not, and the general questions stand.
    const bool privacyChosen = m_services.defaults && m_services.defaults->boolValue(DataSensitivityStore::explicitKey);
    if (!privacyChosen && !modelPreference::isLocalModel(model)) {
        print(logPrefix + QStringLiteral("No privacy choice made yet, using fallback"));
        co_return fallbackQuestions;
    }
    const QString folder = indexFolder(brainName, models.safeName);
    // The guard is set up before the wait, because the generator may be destroyed while the index
    // is read. For the same reason the lambda captures the folder and not this.
    QPointer<ArcQuestionGenerator> self(this);
    auto sampling = offload([folder] { return extractBrainContent(folder); });
    const QString content = co_await std::move(sampling);
    if (!self) {
        co_return fallbackQuestions;
    }
    auto asking = generateFromContent(brainId, brainName, content, model);
    co_return co_await std::move(asking);
}

// Uses the file names in place of the files' text, so it needs no index to exist yet. No brain
// preference is passed in, so the default chat model is asked.
QCoro::Task<QList<GeneratedQuestion>> ArcQuestionGenerator::generateQuestionsForOnboarding(
    QUuid brainId, QString brainName, QStringList fileNames)
{
    print(logPrefix + QStringLiteral("Starting onboarding question generation for the brain"));
    print(logPrefix + QStringLiteral("Files: %1 names").arg(fileNames.size()));
    QStringList lines;
    for (const QString& name : fileNames) {
        lines.append(QStringLiteral("- ") + name);
    }
    // For a.pdf and b.txt the content is the heading followed by the lines "- a.pdf" and "-
    // b.txt".
    const QString content = QStringLiteral("Files in this brain:\n") + lines.join(QLatin1Char('\n'));
    // Without a function for the default model the preference is empty, and generateFromContent
    // answers with the fixed questions.
    const ModelPreference model = m_services.defaultChatModel ? m_services.defaultChatModel() : ModelPreference();
    auto asking = generateFromContent(brainId, brainName, content, model);
    co_return co_await std::move(asking);
}

// The half that both kinds of generation share. After each wait self is tested before a member is
// used, since the generator may be gone by then; the id, name, content and model are parameters
// held by value and remain valid.
QCoro::Task<QList<GeneratedQuestion>> ArcQuestionGenerator::generateFromContent(
    QUuid brainId, QString brainName, QString content, ModelPreference model)
{
    QPointer<ArcQuestionGenerator> self(this);
    if (!m_services.makeProvider) {
        co_return fallbackQuestions;
    }
    // No model chosen: nothing of the brain leaves, and the general questions stand.
    if (!isUsable(model)) {
        print(logPrefix + QStringLiteral("No chat model chosen, using fallback"));
        co_return fallbackQuestions;
    }
    auto making = m_services.makeProvider(model, QStringLiteral("You are a helpful assistant."), 0.5);
    auto made = co_await std::move(making);
    if (!self) {
        co_return fallbackQuestions;
    }
    if (!made) {
        print(logPrefix + QStringLiteral("AI generation failed: ") + made.error().message()
            + QStringLiteral(", using fallback"));
        co_return fallbackQuestions;
    }
    // This shared pointer keeps the provider alive during the wait for its reply, even if the
    // generator goes in the meantime.
    std::shared_ptr<BaseAIProvider> provider = *made;
    // The prompt leaves redacted under the brain's policy, and the reply is restored in the same
    // scope before it is parsed. The policy is the brain's by its id: a brain may be named "default",
    // the name redaction reads as no brain.
    provider->setRedactionBrainId(brainId.isNull() ? brainName : storecodec::uuidText(brainId));
    // Each request gets a context id of its own, so two runs for the same brain do not share one.
    provider->setRedactionContextId(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QString reply;
    // sendMessage reports failure by an exception, while makeProvider returns it in its result.
    // Only AppException is handled here; another type passes through to whoever awaits this
    // coroutine.
    try {
        auto sending = provider->sendMessage(buildPrompt(content));
        reply = co_await std::move(sending);
    } catch (const AppException& failure) {
        if (self) {
            print(logPrefix + QStringLiteral("AI generation failed: ") + failure.error().message()
                + QStringLiteral(", using fallback"));
        }
        // Nothing is written to the cache on this path, so hasGeneratedQuestions answers as it did
        // before the attempt.
        co_return fallbackQuestions;
    }
    if (!self) {
        co_return fallbackQuestions;
    }
    QList<GeneratedQuestion> questions;
    if (reply.isEmpty()) {
        print(logPrefix
            + QStringLiteral("Warning: AI response is empty - model may not be available or returned an error"));
        // Unlike the early returns above, this goes on to the cache, so the brain counts as having
        // questions afterwards.
        questions = fallbackQuestions;
    } else {
        print(logPrefix + QStringLiteral("Received %1 characters from AI").arg(graphemeCount(reply)));
        questions = parseJSONResponse(reply);
        // A short list is replaced as a whole, not topped up, and a long one is cut. If
        // questionCount were 4, three questions would give way to the fixed ones, and of six the
        // first four would stay.
        if (questions.size() < questionCount) {
            print(logPrefix
                + QStringLiteral("Insufficient questions generated (%1), using fallback").arg(questions.size()));
            questions = fallbackQuestions;
        } else {
            questions = questions.mid(0, questionCount);
        }
    }
    // Questions that could not be stored are not returned either, so the model's questions reach
    // the caller only when the cache holds them too.
    if (Result<void> saved = saveToCacheInternal(questions, brainId); !saved) {
        print(logPrefix + QStringLiteral("AI generation failed: ") + saved.error().message()
            + QStringLiteral(", using fallback"));
        co_return fallbackQuestions;
    }
    print(logPrefix + QStringLiteral("Successfully generated and cached %1 questions").arg(questions.size()));
    co_return questions;
}

// For callers that are not coroutines: starts the work detached and reports through completion,
// which may be empty. A fallback list is handed over like one from the model, so completion cannot
// tell the two apart.
void ArcQuestionGenerator::generateQuestions(QUuid brainId, QString brainName, BrainModels models,
    std::function<void(std::optional<QList<GeneratedQuestion>>)> completion)
{
    // Copied out here so that the code after the wait can send its event without reaching into the
    // generator, which may be gone by then.
    std::shared_ptr<Analytics> analytics = m_services.analytics;
    // Captures nothing and takes what it needs as parameters. A coroutine lambda's captures live
    // in the closure, which ends with this function, while its parameters are kept in the
    // coroutine's own frame.
    auto run = [](ArcQuestionGenerator* self, QUuid id, QString name, BrainModels choice,
                   std::function<void(std::optional<QList<GeneratedQuestion>>)> done,
                   std::shared_ptr<Analytics> events) -> QCoro::Task<void> {
        auto asking = self->generateQuestions(id, std::move(name), std::move(choice));
        QList<GeneratedQuestion> questions = co_await std::move(asking);
        // Usage events never carry the brain's name.
        if (events) {
            events->send(QStringLiteral("Brain.Questions.Generated"), {});
        }
        if (done) {
            done(std::move(questions));
        }
    };
    detach(run(this, brainId, std::move(brainName), std::move(models), std::move(completion), std::move(analytics)),
        QStringLiteral("Suggested questions"));
}

Result<void> ArcQuestionGenerator::saveToCacheInternal(const QList<GeneratedQuestion>& questions, const QUuid& brainId)
{
    // A missing settings store and a refused write are reported as the same error.
    if (!m_services.defaults || !m_services.defaults->setValue(cacheKey(brainId), encodeQuestions(questions))) {
        print(logPrefix + QStringLiteral("Failed to cache questions"));
        return AppError(QStringLiteral("ArcQuestionGenerator"), int(ArcQuestionGeneratorError::cachingFailed),
            description(ArcQuestionGeneratorError::cachingFailed));
    }
    print(logPrefix + QStringLiteral("Cached %1 questions").arg(questions.size()));
    // Observers hear of the write after it, from the event loop, as they would of any change.
    QPointer<ArcQuestionGenerator> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self) {
                // A new id for each write changes the published value even when the same questions
                // are stored again.
                self->questionsUpdated.set(QUuid::createUuid());
            }
        },
        Qt::QueuedConnection);
    return {};
}

// Raises no questionsUpdated, and neither does clearAllQuestions, so a view that shows the list
// must refresh by other means. The second argument is not used.
void ArcQuestionGenerator::clearQuestions(const QUuid& brainId, const QString&)
{
    if (m_services.defaults) {
        m_services.defaults->remove(cacheKey(brainId));
    }
    print(logPrefix + QStringLiteral("Cleared questions for brain ") + brainId.toString(QUuid::WithoutBraces));
}

int ArcQuestionGenerator::clearAllQuestions()
{
    int removed = 0;
    if (m_services.defaults) {
        for (const QString& key : m_services.defaults->keys()) {
            // The same store also holds other settings, such as the privacy choice, so only keys
            // with the cache prefix may go.
            if (key.startsWith(cacheKeyPrefix)) {
                m_services.defaults->remove(key);
                ++removed;
            }
        }
    }
    print(logPrefix + QStringLiteral("Cleared all cached questions (%1 brains)").arg(removed));
    return removed;
}

// Returns the newest brains with the first cached question of each. The limit is applied before
// the entries are decoded, so an unreadable one takes up a place: of three chosen brains with one
// bad entry, two pairs come back.
QList<std::pair<BrainItemNew, GeneratedQuestion>> ArcQuestionGenerator::getLatestBrainsWithQuestions(
    const QList<BrainItemNew>& brains, int limit) const
{
    QList<BrainItemNew> withQuestions;
    for (const BrainItemNew& brain : brains) {
        // A brain without an id is left out here, which makes the dereference of brainId in the
        // last loop valid.
        if (brain.brainId && hasGeneratedQuestions(*brain.brainId)) {
            withQuestions.append(brain);
        }
    }
    // A stable sort keeps brains with equal dates, or with none, in the order they were passed in.
    std::stable_sort(withQuestions.begin(), withQuestions.end(), [](const BrainItemNew& a, const BrainItemNew& b) {
        // No date counts as the most distant past.
        if (!a.createdDate || !b.createdDate) {
            // A dated brain goes before an undated one. Two undated ones give false both ways, as
            // the strict ordering needed by the sort demands.
            return a.createdDate.has_value() && !b.createdDate.has_value();
        }
        return *a.createdDate > *b.createdDate;
    });
    QList<std::pair<BrainItemNew, GeneratedQuestion>> latest;
    // mid reads a length of -1 as everything up to the end, so a negative limit is raised to 0 and
    // gives an empty result.
    for (const BrainItemNew& brain : withQuestions.mid(0, std::max(0, limit))) {
        if (auto questions = getCachedQuestions(*brain.brainId, brain.name.value_or(QString()))) {
            latest.append({ brain, questions->constFirst() });
        }
    }
    return latest;
}

} // namespace corvane

#include "moc_ArcQuestionGenerator.cpp"
