#include "ai/completions/CompletionReplies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::completionApi {
namespace {

Json parsed(const char* text)
{
    Result<Json> json = parseJson(QByteArray(text));
    EXPECT_TRUE(json) << text;
    return json ? *json : Json();
}

TEST(CompletionEngineId, NamesBuildTheirCaseAndEverythingElseTravelsUnchanged)
{
    struct Case
    {
        const char* text;
        EngineId::Kind kind;
    };
    const Case cases[] = {
        { "ada", EngineId::Kind::ada },
        { "babbage", EngineId::Kind::babbage },
        { "curie", EngineId::Kind::curie },
        { "davinci", EngineId::Kind::davinci },
        { "Davinci", EngineId::Kind::other },
        { " curie", EngineId::Kind::other },
        { "davinci-instruct-beta", EngineId::Kind::other },
        { "gpt-3.5-turbo-instruct", EngineId::Kind::other },
        { "", EngineId::Kind::other },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const EngineId id(QString::fromUtf8(c.text));
        EXPECT_EQ(id.kind(), c.kind);
        EXPECT_EQ(id.description(), QString::fromUtf8(c.text));
        Result<EngineId> decoded = EngineId::fromJson(id.toJson());
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, id);
    }
}

TEST(CompletionEngineId, OtherCurieIsNotCurieYetPrintsSortsAndDecodesLikeIt)
{
    const EngineId named(QStringLiteral("curie"));
    const EngineId other = EngineId::other(QStringLiteral("curie"));
    EXPECT_NE(named, other);
    EXPECT_EQ(named.description(), other.description());
    EXPECT_FALSE(named < other);
    EXPECT_FALSE(other < named);
    EXPECT_EQ(other.toJson(), Json("curie"));
    EXPECT_EQ(*EngineId::fromJson(other.toJson()), named) << "decoding always gives the named case";
    EXPECT_NE(qHash(named), qHash(other));

    std::vector<EngineId> sorted { EngineId(EngineId::Kind::davinci), EngineId(EngineId::Kind::ada),
        EngineId(EngineId::Kind::curie), EngineId(EngineId::Kind::babbage) };
    std::sort(sorted.begin(), sorted.end());
    QStringList names;
    for (const EngineId& id : sorted) {
        names << id.description();
    }
    EXPECT_EQ(names.join(u','), QStringLiteral("ada,babbage,curie,davinci"));

    EXPECT_FALSE(EngineId::fromJson(Json(3)));
    EXPECT_FALSE(EngineId::fromJson(Json()));
}

TEST(CompletionEngine, CreatedIsOptionalAndTheOtherMembersAreRequired)
{
    Result<Engine> bare = Engine::fromJson(parsed(R"({"id":"davinci","owner":"openai","ready":true})"));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->creationDate());
    EXPECT_FALSE(bare->toJson().contains("created"));
    Result<Engine> nulled
        = Engine::fromJson(parsed(R"({"id":"davinci","owner":"openai","ready":true,"created":null})"));
    ASSERT_TRUE(nulled);
    EXPECT_EQ(*nulled, *bare);
    Result<Engine> dated = Engine::fromJson(parsed(R"({"id":"x","owner":"o","ready":false,"created":86400})"));
    ASSERT_TRUE(dated);
    EXPECT_EQ(dated->creationDate()->toString(Qt::ISODate), QStringLiteral("1970-01-02T00:00:00Z"));

    EXPECT_FALSE(Engine::fromJson(parsed(R"({"id":"davinci","ready":true})")));
    EXPECT_FALSE(Engine::fromJson(parsed(R"({"id":"davinci","owner":"o"})")));
    EXPECT_FALSE(Engine::fromJson(parsed(R"({"id":"davinci","owner":"o","ready":true,"created":1.5})")));

    Engine other = *bare;
    other.owner = QStringLiteral("someone");
    EXPECT_NE(other, *bare);
    EXPECT_FALSE(other < *bare);
    EXPECT_FALSE(*bare < other);
}

TEST(CompletionSampling, EqualityIsNumericAndHashingAgrees)
{
    EXPECT_NE(Sampling::temperature(0.5), Sampling::nucleus(0.5));
    EXPECT_EQ(Sampling::temperature(0.0), Sampling::temperature(-0.0));
    EXPECT_EQ(qHash(Sampling::temperature(0.0)), qHash(Sampling::temperature(-0.0)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(Sampling::nucleus(nan), Sampling::nucleus(nan));
}

TEST(CompletionRecord, ReadsTheReplyAndFailsWholeOnABadFinishReason)
{
    Result<LegacyCompletion> davinci = LegacyCompletion::fromJson(parsed(
        R"({"id":"c1","created":0,"model":"davinci","choices":[{"text":"Hi","index":0,"finish_reason":"length"}]})"));
    ASSERT_TRUE(davinci) << davinci.error().describe().toStdString();
    EXPECT_EQ(davinci->engine, EngineId(EngineId::Kind::davinci));
    EXPECT_EQ(davinci->choices.at(0).finishReason, LegacyCompletionChoice::FinishReason::length);
    EXPECT_EQ(davinci->creationDate().toString(Qt::ISODate), QStringLiteral("1970-01-01T00:00:00Z"));
    EXPECT_EQ(*LegacyCompletion::fromJson(davinci->toJson()), *davinci);

    Result<LegacyCompletion> empty = LegacyCompletion::fromJson(
        parsed(R"({"id":"c2","created":1,"model":"gpt-3.5-turbo-instruct","choices":[]})"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->choices.empty());
    EXPECT_EQ(empty->engine, EngineId::other(QStringLiteral("gpt-3.5-turbo-instruct")));

    for (const char* reason : { "null", "\"other\"", "3", "\"Stop\"" }) {
        SCOPED_TRACE(reason);
        const QByteArray body = QByteArray(R"({"id":"c","created":1,"model":"m","choices":[{"text":"t","index":0,)")
            + R"("finish_reason":)" + reason + "}]}";
        EXPECT_FALSE(LegacyCompletion::fromJson(*parseJson(body)));
    }
    EXPECT_FALSE(LegacyCompletion::fromJson(parsed(R"({"id":"c","model":"m","choices":[]})"))) << "created is required";
}

TEST(CompletionEngineError, DescriptionHintNeedsTheExactTextAndEveryRecordIsItsOwn)
{
    const QString hint = QStringLiteral("\n\nYou can change the model under Preferences -> General -> Cost & Accuracy");
    struct Case
    {
        const char* message;
        bool hinted;
    };
    const Case cases[] = {
        { "The model `text-davinci-003` has been deprecated, learn more here.", true },
        { "Note: The model `text-davinci-003` has been deprecated", true },
        { "the model `text-davinci-003` has been deprecated", false },
        { "The model text-davinci-003 has been deprecated", false },
        { "Rate limit reached", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EngineError error;
        error.message = QString::fromUtf8(c.message);
        EXPECT_EQ(error.errorDescription(), c.hinted ? error.message + hint : error.message);
    }

    const Json body = parsed(R"({"message":"m","type":"t","param":null})");
    Result<EngineError> first = EngineError::fromJson(body);
    Result<EngineError> second = EngineError::fromJson(body);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_NE(first->id, second->id);
    EXPECT_EQ(first->toJson(), parsed(R"({"message":"m","type":"t"})")) << "no id and no absent members";
    EXPECT_FALSE(EngineError::fromJson(parsed(R"({"message":"m"})")));
    EXPECT_FALSE(EngineError::fromJson(parsed(R"({"message":"m","type":"t","code":401})")));
}

TEST(CompletionClientError, DebugDescriptionSpellsCodeAndParamOnlyWhenPresent)
{
    const QString t = QStringLiteral("T");
    const QString m = QStringLiteral("M");
    EXPECT_EQ(
        (ClientError { t, 400, QStringLiteral("P"), m }.debugDescription()), QStringLiteral("Error (400) T - P: M"));
    EXPECT_EQ((ClientError { t, 401, std::nullopt, m }.debugDescription()), QStringLiteral("Error (401) T - M"));
    EXPECT_EQ((ClientError { t, std::nullopt, std::nullopt, m }.debugDescription()), QStringLiteral("Error T - M"));
}

TEST(CompletionApiResponse, MembersAreOptionalButMustDecodeWhenPresent)
{
    Result<OpenAIAPIResponse> empty = OpenAIAPIResponse::fromJson(parsed("{}"));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->completion);
    EXPECT_FALSE(empty->error);
    EXPECT_EQ(empty->toJson(), Json::object());
    Result<OpenAIAPIResponse> nulls = OpenAIAPIResponse::fromJson(parsed(R"({"completion":null,"error":null})"));
    ASSERT_TRUE(nulls);
    EXPECT_FALSE(nulls->completion || nulls->error);
    EXPECT_TRUE(OpenAIAPIResponse::fromJson(parsed(R"({"error":{"message":"m","type":"t"}})"))->error);
    EXPECT_FALSE(OpenAIAPIResponse::fromJson(parsed(R"({"error":{"message":"m"}})")));
}

TEST(CompletionEdit, ChoicesAndDatesIncludingBefore1970)
{
    Result<Edit> edit = Edit::fromJson(parsed(R"({"choices":[],"created":-86400})"));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->choices.empty());
    EXPECT_EQ(edit->creationDate().toString(Qt::ISODate), QStringLiteral("1969-12-31T00:00:00Z"));
    EXPECT_FALSE(Edit::fromJson(parsed(R"({"choices":{},"created":1})")));
    EXPECT_FALSE(Edit::fromJson(parsed(R"({"choices":[{"text":"a"}],"created":1})")));
}

TEST(CompletionSearchResult, MetadataNullMissingAndEmptyUnderEqualityHashAndOrder)
{
    const SearchResult missing = *SearchResult::fromJson(parsed(R"({"document":1,"score":2.5})"));
    const SearchResult null = *SearchResult::fromJson(parsed(R"({"document":1,"score":2.5,"metadata":null})"));
    const SearchResult empty = *SearchResult::fromJson(parsed(R"({"document":1,"score":2.5,"metadata":{}})"));
    EXPECT_EQ(missing, null);
    EXPECT_NE(missing, empty);
    EXPECT_EQ(qHash(missing), qHash(empty)) << "metadata plays no part in the hash";
    EXPECT_FALSE(missing.toJson().contains("metadata"));
    EXPECT_EQ(*SearchResult::fromJson(missing.toJson()), missing);
    EXPECT_EQ(*SearchResult::fromJson(parsed(R"({"document":1,"score":2.5,"metadata":{"a":1,"b":"x"}})")),
        *SearchResult::fromJson(parsed(R"({"document":1,"score":2.5,"metadata":{"b":"x","a":1.0}})")))
        << "a map's key order is not part of it";
    EXPECT_FALSE(SearchResult::fromJson(parsed(R"({"document":1,"score":2.5,"metadata":[1]})")));
    EXPECT_FALSE(SearchResult::fromJson(parsed(R"({"document":1,"score":"2.5"})")));

    const SearchResult other = *SearchResult::fromJson(parsed(R"({"document":2,"score":2.5})"));
    EXPECT_FALSE(other < missing);
    EXPECT_FALSE(missing < other);
    EXPECT_NE(other, missing);
    EXPECT_TRUE(missing < *SearchResult::fromJson(parsed(R"({"document":0,"score":3})")));
}

TEST(CompletionClassification, ExampleSourceTable)
{
    struct Case
    {
        const char* example;
        std::optional<std::variant<qint64, QString>> source;
        const char* failure;
    };
    const Case cases[] = {
        { R"({"document":3,"file":"a","label":"l","text":"t"})", qint64(3), "" },
        { R"({"document":"3","file":"a","label":"l","text":"t"})", QStringLiteral("a"), "" },
        { R"({"document":null,"file":"a","label":"l","text":"t"})", QStringLiteral("a"), "" },
        { R"({"document":"3","label":"l","text":"t"})", std::nullopt, "unable to decode document or file" },
        { R"({"document":3,"text":"t"})", std::nullopt, "label" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.example);
        Result<Classification::Example> example = Classification::Example::fromJson(parsed(c.example));
        if (c.source) {
            ASSERT_TRUE(example) << example.error().describe().toStdString();
            EXPECT_EQ(example->source, *c.source);
            continue;
        }
        ASSERT_FALSE(example);
        EXPECT_TRUE(example.error().message().contains(QString::fromUtf8(c.failure)))
            << example.error().describe().toStdString();
    }
    const Classification::Example both
        = *Classification::Example::fromJson(parsed(R"({"document":3,"file":"a","label":"l","text":"t"})"));
    EXPECT_FALSE(both.toJson().contains("file")) << "a document source writes only \"document\"";
    const Classification::Example zero
        = *Classification::Example::fromJson(parsed(R"({"document":0,"label":"l","text":"t"})"));
    const Classification::Example file
        = *Classification::Example::fromJson(parsed(R"({"file":"0","label":"l","text":"t"})"));
    EXPECT_NE(zero, file);
}

TEST(CompletionAnswers, SelectedDocumentsBecomeAMapAndRoundTripInAnyOrder)
{
    const Json body = parsed(R"({"completion":"c","answers":["a1"],"model":"davinci","search_model":"ada",)"
                             R"("selected_documents":[{"document":2,"text":"two"},{"document":0,"text":"zero"}]})");
    Result<Answers> answers = Answers::fromJson(body);
    ASSERT_TRUE(answers) << answers.error().describe().toStdString();
    EXPECT_EQ(answers->selectedDocuments.value(2), QStringLiteral("two"));
    EXPECT_EQ(answers->selectedDocuments.size(), 2);
    EXPECT_EQ(*Answers::fromJson(answers->toJson()), *answers);

    Json twice = body;
    twice["selected_documents"].push_back(parsed(R"({"document":2,"text":"again"})"));
    EXPECT_FALSE(Answers::fromJson(twice)) << "a position named twice cannot be kept whole";
    Json empty = body;
    empty["selected_documents"] = Json::array();
    EXPECT_TRUE(Answers::fromJson(empty)->selectedDocuments.isEmpty());
}

TEST(CompletionFile, WireKeysPurposesAndTheOneMutableField)
{
    Result<File> file = File::fromJson(parsed(R"({"id":"f1","filename":"a.jsonl","bytes":10,"created_at":0})"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->creationDate().toString(Qt::ISODate), QStringLiteral("1970-01-01T00:00:00Z"));
    EXPECT_FALSE(File::fromJson(parsed(R"({"id":"f1","filename":"a.jsonl","size":10,"created":0})")));
    File copy = *file;
    copy.size = 11;
    EXPECT_EQ(file->size, 10);
    EXPECT_NE(copy, *file);
    EXPECT_EQ(*File::fromJson(file->toJson()), *file);

    EXPECT_FALSE(filePurposeFromString(QStringLiteral("Search")));
    EXPECT_EQ(filePurposeFromString(QStringLiteral("answers")), FilePurpose::answers);
    QStringList order;
    for (FilePurpose purpose : allFilePurposes) {
        order << toString(purpose);
    }
    EXPECT_EQ(order.join(u','), QStringLiteral("search,answers,classifications"));
}

} // namespace
} // namespace corvane::completionApi
