/*
 * Checks how a Notion page or a Drive file is judged changed since the last indexing, by setting
 * the edit times in scripted replies against one fixed moment. The fixture points
 * IntegrationSources at the scripted server and saves Drive tokens under connection c1, which the
 * Drive checks then name.
 */
#include "integrations/IntegrationChangeChecks.h"
#include "integrations/IntegrationSources.h"

#include "platform/InMemorySecretStore.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using test::ScriptedResponse;

struct ChangeChecksFixture : ::testing::Test
{
    test::ScriptedServer server;
    InMemorySecretStore secrets;
    std::shared_ptr<IntegrationSources> sources;
    // A fixed moment, so the results do not depend on the clock.
    const QDateTime indexedAt = QDateTime::fromString(QStringLiteral("2026-03-01T10:00:00.000Z"), Qt::ISODateWithMs);

    ChangeChecksFixture()
    {
        IntegrationSourceServices services { std::make_shared<HttpClient>(), nullptr, {}, server.baseUrl() };
        services.secrets = &secrets;
        services.driveApiBase = server.baseUrl();
        services.drive.tokenUrl = server.url(QStringLiteral("/token"));
        // The services are moved from here, so every field has to be set above this line.
        sources = std::make_shared<IntegrationSources>(std::move(services));
        DriveCredentials credentials;
        credentials.accessToken = SecretString(QStringLiteral("access"));
        // An hour ahead, so that no refresh is called for; no test here scripts a reply for
        // /token.
        credentials.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
        // An ASSERT cannot be used in a constructor, since it returns from the function, hence
        // EXPECT.
        EXPECT_TRUE(
            async_test::awaitResult(DriveCredentialStore(&secrets, QStringLiteral("c1")).save(credentials)).ok());
    }
};

TEST_F(ChangeChecksFixture, ANotionPageChangedOnlyWhenEditedAfterTheLastIndexing)
{
    // The id is passed without dashes, but only the dashed path is scripted, so the check has to
    // convert it.
    const QString id = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString dashed = QStringLiteral("01234567-89ab-cdef-0123-456789abcdef");
    server.on("GET", QStringLiteral("/v1/pages/") + dashed,
        ScriptedResponse::json(
            QStringLiteral(R"({"id":"%1","last_edited_time":"2026-03-01T10:00:00.000Z"})").arg(dashed).toUtf8()));
    IntegrationChangeChecks checks(nullptr, sources);
    const SecretString token(QStringLiteral("t"));
    // Edited at the very moment of indexing counts as unchanged. Indexed at 09:59, the same edit
    // at 10:00 is newer.
    EXPECT_EQ(async_test::awaitResult(checks.notionPageChanged(token, id, indexedAt)), std::optional<bool>(false));
    EXPECT_EQ(async_test::awaitResult(checks.notionPageChanged(token, id, indexedAt.addSecs(-60))),
        std::optional<bool>(true));
    EXPECT_EQ(async_test::awaitResult(checks.notionPageChanged(SecretString(), id, indexedAt)), std::nullopt)
        << "without a token nothing is known";
}

// The folder's own time and file a are older than the indexing. Only file b, edited on 2 March,
// makes the folder count as changed.
TEST_F(ChangeChecksFixture, ADriveFolderChangedWhenAFileInItWasEdited)
{
    server.on("GET", QStringLiteral("/drive/v3/files/folder1"),
        ScriptedResponse::json(
            R"({"id":"folder1","mimeType":"application/vnd.google-apps.folder","modifiedTime":"2026-01-01T00:00:00.000Z"})"));
    server.on("GET", QStringLiteral("/drive/v3/files"),
        ScriptedResponse::json(
            R"({"files":[{"id":"a","mimeType":"text/plain","modifiedTime":"2026-02-01T00:00:00.000Z"},
            {"id":"b","mimeType":"text/plain","modifiedTime":"2026-03-02T00:00:00.000Z"}]})"));
    server.on("GET", QStringLiteral("/drive/v3/files/file1"),
        ScriptedResponse::json(R"({"id":"file1","mimeType":"text/plain","modifiedTime":"2026-02-01T00:00:00.000Z"})"));
    IntegrationChangeChecks checks(nullptr, sources);
    EXPECT_TRUE(
        async_test::awaitResult(checks.driveFileChanged(QStringLiteral("c1"), QStringLiteral("folder1"), indexedAt)));
    EXPECT_FALSE(
        async_test::awaitResult(checks.driveFileChanged(QStringLiteral("c1"), QStringLiteral("file1"), indexedAt)));
    EXPECT_FALSE(async_test::awaitResult(checks.driveFileChanged(QString(), QStringLiteral("file1"), indexedAt)))
        << "a file of no known connection is left as it is";
}

} // namespace
} // namespace corvane
