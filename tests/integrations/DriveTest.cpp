/*
 * Drives the Drive sign-in, client, source and auto-sync listing against scripted HTTP servers,
 * with an in-memory secret store for the tokens. A test scripts the replies, stores tokens or
 * signs in, awaits the asynchronous call, then checks both the result and the requests the server
 * recorded, so a request that should never have gone out matters as much as a wrong answer. The
 * fixture's config and credential store are shared state, so a test changes them before it builds
 * the client, source or listing that takes them. Sign-in tests play the browser themselves, by
 * calling the redirect address found in the consent URL.
 */
#include "integrations/IntegrationSources.h"
#include "integrations/autosync/FolderListing.h"
#include "integrations/drive/DriveClient.h"
#include "integrations/drive/DriveSource.h"

#include "foundation/Tasks.h"
#include "platform/InMemorySecretStore.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <QCryptographicHash>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace corvane {
namespace {

using test::RecordedRequest;
using test::ScriptedResponse;
using test::ScriptedServer;

// A token request carries its parameters as a form in the body, which has the same
// key=value&key=value shape as a URL query, so QUrlQuery can parse it. Values that may hold
// percent escapes have to be read with QUrl::FullyDecoded.
QUrlQuery formOf(const RecordedRequest& request)
{
    return QUrlQuery(QString::fromUtf8(request.body));
}

// The order of the members matters: http is built from secrets.handedOut() and store is given the
// address of secrets, so secrets must stay declared above both. GoogleTest builds a new fixture
// for each test, so no token or recorded request carries over.
struct DriveFixture : ::testing::Test
{
    ScriptedServer server;
    InMemorySecretStore secrets;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>(QUrl(), secrets.handedOut());
    // Tests that go through IntegrationSources replace this store with one named by the
    // integration's id, because the listing is asked for by that id.
    DriveCredentialStore store { &secrets, QStringLiteral("connection-1") };
    DriveOAuthConfig config;

    // No test fetches the consent URL. It is only taken apart for its redirect_uri and state, so
    // /auth needs no scripted reply while /token does.
    DriveFixture()
    {
        config.clientId = QStringLiteral("client-id");
        config.authorizationUrl = server.url(QStringLiteral("/auth"));
        config.tokenUrl = server.url(QStringLiteral("/token"));
    }
    // Uses config and store as they stand at the call, so a test sets them first. The scripted
    // server's base URL takes the place of the API's root.
    DriveClient client() { return DriveClient(http, config, store, server.baseUrl()); }
    // The expiry chooses the path under test: a time an hour ahead lets the access token go out as
    // it is, one in the past calls for a refresh first. A failed ASSERT in here ends only this
    // helper, not the test that called it.
    void storeTokens(const QString& access, QDateTime expiresAt)
    {
        DriveCredentials credentials;
        credentials.accessToken = SecretString(access);
        credentials.refreshToken = SecretString(QStringLiteral("refresh-1"));
        credentials.expiresAt = expiresAt;
        ASSERT_TRUE(async_test::awaitResult(store.save(credentials)).ok());
    }
    // Loads anew at each call, so it shows what was really saved and not what a client holds in
    // memory. It is nullopt when the connection has no credentials.
    std::optional<DriveCredentials> stored() { return async_test::awaitResult(store.load()); }

    /// Signs in, the "browser" answering the consent page with `answer(state)` as the query.
    Result<void> signInAnswering(std::function<QString(const QString& state)> answer, QUrl* consentSeen = nullptr,
        std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        // Built anew for each sign-in, so a test can change config between two calls. A local
        // object is enough, since the result is awaited before this function returns.
        DriveSignIn signIn(http, config, store);
        // The lambdas hold their own shared_ptr to the HTTP client, so the detached browser
        // request keeps it alive without reaching back into the fixture.
        std::shared_ptr<HttpClient> browser = http;
        auto opened = [browser, answer, consentSeen](const QUrl& consent) {
            if (consentSeen) {
                *consentSeen = consent;
            }
            const QUrlQuery query(consent);
            // The redirect address is itself percent-encoded inside the consent URL's query. It
            // must be fully decoded to become a URL again before the answer is set as its own
            // query.
            QUrl back(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
            back.setQuery(answer(query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded)));
            // The redirect is requested from the event loop, after this opener has returned to the
            // sign-in. Its reply is not needed here, so the request is detached instead of
            // awaited.
            QTimer::singleShot(
                0, [browser, back] { detach(browser->send(HttpRequest::get(back)), QStringLiteral("browser")); });
            return true;
        };
        return async_test::awaitResult(signIn.signIn(opened, timeout));
    }
};

/// A browser as they are: a spare connection opened ahead of the page, another page's request on
/// the listener first, and the real answer sent late on the spare connection.
QCoro::Task<void> answerLikeABrowser(
    std::shared_ptr<HttpClient> browser, QUrl forged, std::shared_ptr<QTcpSocket> spare, QByteArray right)
{
    // The parameters are taken by value, so the coroutine keeps its own copies across the
    // co_await, even when the timer's lambda that started it is gone.
    auto refusing = browser->send(HttpRequest::get(forged));
    const Result<HttpResponse> refused = co_await std::move(refusing);
    EXPECT_TRUE(refused.ok() && refused->status == 404) << "a forged answer is refused";
    // The right answer is written only after the forged one has its 404. A listener that stopped
    // at the first request it got would therefore never see the real code.
    spare->write(right);
    spare->flush();
}

// The listener meets three things in turn: a connection that stays silent, a request with a
// foreign state, and at last the right answer on the connection that was silent until then.
TEST_F(DriveFixture, TheListenerWaitsPastSpareConnectionsAndForeignAnswersForItsOwnState)
{
    server.on("POST", QStringLiteral("/token"), ScriptedResponse::json(R"({"access_token":"a","expires_in":3600})"));
    auto spare = std::make_shared<QTcpSocket>();
    std::shared_ptr<HttpClient> browser = http;
    auto opened = [browser, spare](const QUrl& consent) {
        const QUrlQuery query(consent);
        const QUrl back(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
        // This only starts the connection, which completes while the event loop runs. Nothing is
        // written on it yet, so a listener that waited for the first connection to speak would
        // hang on it.
        spare->connectToHost(QHostAddress::LocalHost, quint16(back.port()));
        QUrl forged = back;
        forged.setQuery(QStringLiteral("code=stolen&state=forged"));
        // Written out as raw HTTP because it has to travel on this very socket. The state was
        // decoded when it was read, so it is encoded again here, and the empty line at the end
        // closes the request's headers.
        const QByteArray right = "GET /callback?code=the-code&state="
            + QUrl::toPercentEncoding(query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded))
            + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        QTimer::singleShot(0, [browser, forged, spare, right] {
            detach(answerLikeABrowser(browser, forged, spare, right), QStringLiteral("browser"));
        });
        return true;
    };
    const Result<void> signedIn
        = async_test::awaitResult(DriveSignIn(http, config, store).signIn(opened, std::chrono::seconds(20)));
    ASSERT_TRUE(signedIn.ok()) << signedIn.error().describe().toStdString();
    const auto exchanges = server.requestsTo("POST", QStringLiteral("/token"));
    // One exchange that carries the-code also shows that the stolen code never reached the token
    // endpoint.
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_EQ(formOf(exchanges.front()).queryItemValue(QStringLiteral("code")), QStringLiteral("the-code"));
    // The sign-in may be finished before the listener's reply has reached this socket, so the
    // event loop runs on until there is something to read or the socket has closed.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return spare->bytesAvailable() > 0 || !spare->isOpen(); }));
    EXPECT_TRUE(spare->readAll().startsWith("HTTP/1.1 200 OK"));
}

// A foreign state does not end the sign-in, it is passed over, so the attempt ends by running out
// of time. The timeout of one second replaces the helper's twenty to keep the test short.
TEST_F(DriveFixture, ASignInWhoseStateIsNotOursStoresNothingAndSendsNoCode)
{
    // The token endpoint would answer with success, so an exchange sent by mistake would show up
    // both as a recorded request and as a stored token.
    server.on("POST", QStringLiteral("/token"), ScriptedResponse::json(R"({"access_token":"a","expires_in":3600})"));
    const Result<void> signedIn
        = signInAnswering([](const QString&) -> QString { return QStringLiteral("code=stolen&state=forged"); }, nullptr,
            std::chrono::seconds(1));
    ASSERT_FALSE(signedIn.ok());
    EXPECT_EQ(signedIn.error().message(), drivesignin::noAnswerText);
    EXPECT_TRUE(server.requestsTo("POST", QStringLiteral("/token")).empty());
    EXPECT_FALSE(stored().has_value());
}

TEST_F(DriveFixture, TheClientSecretGoesWithTheExchangeAndTheRefreshOnlyWhenSet)
{
    server.on("POST", QStringLiteral("/token"),
        ScriptedResponse::json(R"({"access_token":"access-1","refresh_token":"refresh-1","expires_in":3600})"));
    const auto rightState = [](const QString& state) -> QString {
        return QStringLiteral("code=the-code&state=") + state;
    };
    // Holds nothing but a refresh token, which is all the refresh needs to be given. The
    // credentials are passed in as an argument, so they need not match what the sign-in has just
    // stored.
    DriveCredentials old;
    old.refreshToken = SecretString(QStringLiteral("refresh-0"));
    // The server keeps its requests across the loop, so this counts those already checked. Each
    // pass adds an exchange and a refresh: the first pass checks requests 0 and 1, the second 2
    // and 3.
    size_t seen = 0;
    for (const QString& secret : { QString(), QStringLiteral("GOCSPX-secret") }) {
        SCOPED_TRACE(secret.toStdString());
        config.clientSecret = secret;
        ASSERT_TRUE(signInAnswering(rightState).ok());
        ASSERT_TRUE(async_test::awaitResult(DriveSignIn::refresh(http, config, store, old)).ok());
        const auto sent = server.requestsTo("POST", QStringLiteral("/token"));
        ASSERT_EQ(sent.size(), seen + 2);
        for (; seen < sent.size(); ++seen) {
            const QUrlQuery form = formOf(sent[seen]);
            EXPECT_EQ(form.queryItemValue(QStringLiteral("client_id")), QStringLiteral("client-id"));
            // hasQueryItem tells a parameter that is absent from one sent with an empty value.
            // queryItemValue gives an empty string for both, so the next check alone would not
            // notice an empty client_secret in the form.
            EXPECT_EQ(form.hasQueryItem(QStringLiteral("client_secret")), !secret.isEmpty());
            EXPECT_EQ(form.queryItemValue(QStringLiteral("client_secret"), QUrl::FullyDecoded), secret);
        }
    }
}

TEST_F(DriveFixture, ARefreshTokenGoesOnlyOverHttpsOrToThisComputer)
{
    // A token endpoint the program takes for another computer's, over plain http: the refresh
    // token from the keyring must not be sent there, whatever the form calls it.
    ScriptedServer elsewhere(QStringLiteral("192.0.2.2"));
    // This server would answer the refresh with success, so the failure below can only come from
    // the sending side, and its empty request list shows that the token did not leave.
    elsewhere.on("POST", QStringLiteral("/token"), ScriptedResponse::json(R"({"access_token":"a","expires_in":3600})"));
    server.on("POST", QStringLiteral("/token"), ScriptedResponse::json(R"({"access_token":"a","expires_in":3600})"));
    storeTokens(QStringLiteral("access-0"), QDateTime::currentDateTimeUtc().addSecs(-60));
    // The HTTP client was built with secrets.handedOut(), so the refresh token used here is one
    // loaded from the secret store and not one made up on the spot.
    const std::optional<DriveCredentials> kept = stored();
    ASSERT_TRUE(kept);
    const DriveCredentials old = *kept;
    config.tokenUrl = elsewhere.url(QStringLiteral("/token"));
    const Result<DriveCredentials> refused = async_test::awaitResult(DriveSignIn::refresh(http, config, store, old));
    ASSERT_FALSE(refused.ok());
    // The kind of error matters: KeyInClear is a refusal to send, where a failed connection would
    // also give an error but prove nothing about the token.
    EXPECT_TRUE(isHttpError(refused.error(), HttpError::KeyInClear)) << refused.error().describe().toStdString();
    EXPECT_TRUE(elsewhere.requestsTo("POST", QStringLiteral("/token")).empty());

    // The counterpart: the same credentials, again over plain http, are accepted once the address
    // is this computer's. It is the host that decides, not the scheme alone.
    config.tokenUrl = server.url(QStringLiteral("/token"));
    EXPECT_TRUE(async_test::awaitResult(DriveSignIn::refresh(http, config, store, old)).ok());
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/token")).size(), 1u);
}

// Follows one sign-in from end to end: the consent URL is kept for its challenge, the exchange is
// read back from the server, and the tokens from the store.
TEST_F(DriveFixture, ASignInExchangesTheCodeWithItsProofKeyAndStoresTheTokens)
{
    server.on("POST", QStringLiteral("/token"),
        ScriptedResponse::json(
            R"({"access_token":"access-1","refresh_token":"refresh-1","expires_in":3600,"token_type":"Bearer"})"));
    QUrl consent;
    const Result<void> signedIn = signInAnswering(
        [](const QString& state) -> QString { return QStringLiteral("code=the-code&state=") + state; }, &consent);
    ASSERT_TRUE(signedIn.ok()) << signedIn.error().describe().toStdString();

    const QUrlQuery asked(consent);
    EXPECT_EQ(asked.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
    // The prefix ends at the colon, so every port passes, while a redirect to a host name such as
    // localhost would not.
    EXPECT_TRUE(
        asked.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded).startsWith(u"http://127.0.0.1:"));
    const auto exchanges = server.requestsTo("POST", QStringLiteral("/token"));
    ASSERT_EQ(exchanges.size(), 1u);
    const QUrlQuery form = formOf(exchanges.front());
    EXPECT_EQ(form.queryItemValue(QStringLiteral("code")), QStringLiteral("the-code"));
    const QByteArray verifier = form.queryItemValue(QStringLiteral("code_verifier"), QUrl::FullyDecoded).toLatin1();
    // The challenge has to be the SHA-256 of the verifier's characters as they were sent, in the
    // URL form of Base64 without padding. The 32 bytes of the digest give 43 characters; with the
    // padding kept there would be a 44th, and the two would not match.
    EXPECT_EQ(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals),
        asked.queryItemValue(QStringLiteral("code_challenge")).toLatin1());
    ASSERT_TRUE(stored().has_value());
    EXPECT_EQ(stored()->accessToken.reveal(), QStringLiteral("access-1"));
}

// The two attempts share the flag opened, which stays false only if neither got as far as calling
// its opener. The assignment in each opener also serves as its return value.
TEST_F(DriveFixture, WithoutAClientIdOrAConnectionIdNothingStarts)
{
    bool opened = false;
    config.clientId.clear();
    const Result<void> unconfigured = async_test::awaitResult(
        DriveSignIn(http, config, store).signIn([&opened](const QUrl&) { return opened = true; }));
    ASSERT_FALSE(unconfigured.ok());
    EXPECT_EQ(unconfigured.error().message(), drivesignin::notConfiguredText);
    // The client id is put back so that the second failure can only come from the credential store
    // that was made without a connection id.
    config.clientId = QStringLiteral("client-id");
    const Result<void> anonymous = async_test::awaitResult(
        DriveSignIn(http, config, DriveCredentialStore(&secrets, QString())).signIn([&opened](const QUrl&) {
            return opened = true;
        }));
    EXPECT_FALSE(anonymous.ok());
    EXPECT_FALSE(opened);
}

// The folder's 150 files come on two replies, so the client has to follow nextPageToken and join
// the pages in order.
TEST_F(DriveFixture, EveryPageOfAFolderListingArrives)
{
    storeTokens(QStringLiteral("access-1"), QDateTime::currentDateTimeUtc().addSecs(3600));
    server.respond("GET", QStringLiteral("/drive/v3/files"), [](const RecordedRequest& request) {
        const bool second = request.query.contains(QStringLiteral("pageToken=p2"));
        Json reply = { { "files", Json::array() } };
        // The first request gets f0 to f99, the one with pageToken=p2 gets f100 to f149. A page
        // that is lost or fetched twice changes the count of 150, and pages joined in the wrong
        // order change the last id.
        for (int i = second ? 100 : 0; i < (second ? 150 : 100); ++i) {
            reply["files"].push_back({ { "id", "f" + std::to_string(i) }, { "name", "File " + std::to_string(i) },
                { "mimeType", "text/plain" } });
        }
        // Only the first reply names a next page. Its absence on the second is what ends the
        // listing.
        if (!second) {
            reply["nextPageToken"] = "p2";
        }
        return ScriptedResponse::json(writeJson(reply));
    });

    DriveClient drive = client();
    // The id mixes capitals, digits, an underscore and a hyphen, so it also shows that the id
    // check lets these through and that they reach the q parameter unchanged.
    const Result<QList<DriveItem>> children = async_test::awaitResult(drive.listChildren(QStringLiteral("folder_1-A")));

    ASSERT_TRUE(children.ok());
    ASSERT_EQ(children->size(), 150);
    EXPECT_EQ(children->last().id, QStringLiteral("f149"));
    const auto asked = server.requestsTo("GET", QStringLiteral("/drive/v3/files"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.front().header("authorization"), QByteArray("Bearer access-1"));
    EXPECT_TRUE(QUrlQuery(asked.front().query)
                    .queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded)
                    .startsWith(u"'folder_1-A' in parents"));
}

TEST_F(DriveFixture, AnExpiredTokenIsRefreshedOnceBeforeTheExport)
{
    storeTokens(QStringLiteral("old"), QDateTime::currentDateTimeUtc().addSecs(-10));
    // The reply holds no refresh token. The saved credentials must then keep refresh-1, since
    // overwriting it with nothing would leave the connection unable to refresh again.
    server.on("POST", QStringLiteral("/token"), ScriptedResponse::json(R"({"access_token":"new","expires_in":3600})"));
    // Only the refreshed token gets the text and any other gets a 401, so the text arriving proves
    // that the new token was used.
    server.respond("GET", QStringLiteral("/drive/v3/files/doc1/export"), [](const RecordedRequest& request) {
        return request.header("authorization") == "Bearer new"
            ? ScriptedResponse { 200, { { "Content-Type", "text/plain" } }, "Doc text" }
            : ScriptedResponse::json("{}", 401);
    });

    DriveClient drive = client();
    const Result<QByteArray> text
        = async_test::awaitResult(drive.exportFile(QStringLiteral("doc1"), QStringLiteral("text/plain")));

    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, QByteArray("Doc text"));
    const auto refreshes = server.requestsTo("POST", QStringLiteral("/token"));
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(formOf(refreshes.front()).queryItemValue(QStringLiteral("grant_type")), QStringLiteral("refresh_token"));
    EXPECT_EQ(stored()->accessToken.reveal(), QStringLiteral("new"));
    EXPECT_EQ(stored()->refreshToken.reveal(), QStringLiteral("refresh-1")) << "the refresh token is kept";
}

// By its expiry this token is still good, so only the server's 401 can show that it is not. The
// client then refreshes once and tries once more; the second 401 is final. That makes two GETs and
// one POST, and a client that kept trying would show more.
TEST_F(DriveFixture, ARefusedTokenIsRefreshedOnceAndThenTheRefusalStands)
{
    storeTokens(QStringLiteral("revoked"), QDateTime::currentDateTimeUtc().addSecs(3600));
    server.on(
        "POST", QStringLiteral("/token"), ScriptedResponse::json(R"({"access_token":"still-bad","expires_in":3600})"));
    server.on("GET", QStringLiteral("/drive/v3/files/doc1"), ScriptedResponse::json("{}", 401));

    DriveClient drive = client();
    const Result<DriveItem> item = async_test::awaitResult(drive.file(QStringLiteral("doc1")));

    EXPECT_FALSE(item.ok());
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/drive/v3/files/doc1")).size(), 2u);
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/token")).size(), 1u);
}

// An id ends up in a request path and, for a listing, between single quotes in the search term. A
// quote, a slash or a space could change what is asked, so such an id has to fail before anything
// is sent.
TEST_F(DriveFixture, AnIdThatIsNotADriveIdSendsNoRequest)
{
    // With a valid token in the store, the failures below cannot be put down to missing
    // credentials.
    storeTokens(QStringLiteral("access-1"), QDateTime::currentDateTimeUtc().addSecs(3600));
    DriveClient drive = client();
    for (const QString& id :
        { QStringLiteral("a'b"), QStringLiteral("../x"), QStringLiteral(""), QStringLiteral("a b") }) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(async_test::awaitResult(drive.listChildren(id)).ok());
        EXPECT_FALSE(async_test::awaitResult(drive.exportFile(id, QStringLiteral("text/plain"))).ok());
        EXPECT_FALSE(async_test::awaitResult(drive.download(id)).ok());
    }
    // Looks at all requests and not just those to the Drive paths, so a needless token refresh
    // would be caught as well.
    EXPECT_TRUE(server.requests().empty());
    // The other side of the check: a well-formed id has to pass, or refusing everything would
    // satisfy the loop above.
    EXPECT_TRUE(DriveClient::isValidId(QStringLiteral("1AbC_d-9")));
}

TEST(DriveLinks, TheIdIsTakenFromEveryFormOfLinkAndCheckedAfterwards)
{
    struct Case
    {
        QString path;
        // nullopt stands for a path that yields no usable id, whether none was found in it or the
        // one found did not pass the check.
        std::optional<QString> id;
    };
    // The first four rows yield an id, the bare one with its surrounding spaces cut off. The link
    // with x'y has the right form, but its id fails the check. The my-drive link carries no id at
    // all, and the file URL is no Drive link.
    const QList<Case> cases {
        { QStringLiteral("https://drive.google.com/file/d/1AbC_d-9/view?usp=sharing"), QStringLiteral("1AbC_d-9") },
        { QStringLiteral("https://drive.google.com/drive/folders/F0lder"), QStringLiteral("F0lder") },
        { QStringLiteral("https://drive.google.com/open?id=Xy_1"), QStringLiteral("Xy_1") },
        { QStringLiteral("  plainId  "), QStringLiteral("plainId") },
        { QStringLiteral("https://drive.google.com/open?id=x'y"), std::nullopt },
        { QStringLiteral("https://drive.google.com/drive/my-drive"), std::nullopt },
        { QStringLiteral("file:///etc/passwd"), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(driveFileIdOf(c.path), c.id);
    }
}

// Four items go into one fetch: two that work, one the server answers with 404, and one whose id
// is refused. The results are looked up by the path each item was given.
TEST_F(DriveFixture, EachFileOfASourceSucceedsOrFailsOnItsOwnAndNoFailureBecomesText)
{
    storeTokens(QStringLiteral("access-1"), QDateTime::currentDateTimeUtc().addSecs(3600));
    // Google's own document types have no file content to download, so they take two requests: the
    // metadata, whose mimeType tells what the file is, and then an export as text or CSV.
    server.on("GET", QStringLiteral("/drive/v3/files/doc"),
        ScriptedResponse::json(R"({"id":"doc","name":"Plan","mimeType":"application/vnd.google-apps.document"})"));
    server.on("GET", QStringLiteral("/drive/v3/files/doc/export"),
        ScriptedResponse { 200, { { "Content-Type", "text/plain" } }, "The plan." });
    server.on("GET", QStringLiteral("/drive/v3/files/sheet"),
        ScriptedResponse::json(R"({"id":"sheet","name":"Sums","mimeType":"application/vnd.google-apps.spreadsheet"})"));
    server.on("GET", QStringLiteral("/drive/v3/files/sheet/export"),
        ScriptedResponse { 200, { { "Content-Type", "text/csv" } }, "Name,Age\nAnn,31\n" });
    server.on("GET", QStringLiteral("/drive/v3/files/gone"), ScriptedResponse::json(R"({"error":{"code":404}})", 404));
    DriveSource source(client(), nullptr);
    QList<IntegrationUploadInfo> items;
    for (const QString& path :
        { QStringLiteral("doc"), QStringLiteral("sheet"), QStringLiteral("gone"), QStringLiteral("bad'id") }) {
        IntegrationUploadInfo info;
        info.filePath = path;
        items.append(info);
    }

    const ParsedTexts texts = async_test::awaitResult(source.fetchItems(items));

    EXPECT_EQ(texts.value(QStringLiteral("doc")).text, QStringLiteral("The plan."));
    EXPECT_TRUE(texts.value(QStringLiteral("sheet")).text.contains(QStringLiteral("Ann,31")));
    EXPECT_FALSE(texts.value(QStringLiteral("gone")).parsed());
    // The 404 has a JSON body. If that landed in the text, it would be taken for the file's
    // content.
    EXPECT_TRUE(texts.value(QStringLiteral("gone")).text.isEmpty());
    EXPECT_FALSE(texts.value(QStringLiteral("bad'id")).parsed());
    // The fourth item has to be refused before a request is built, so no path the server saw may
    // contain its quote.
    for (const RecordedRequest& request : server.requests()) {
        EXPECT_FALSE(request.path.contains(u'\''));
    }
}

// Each fetched item is cut the way its MIME type asks: a sheet row by row, a PDF along its
// paragraphs, a document along its headings; text no fetch delivered that reads as CSV rows is
// cut as rows too.
TEST_F(DriveFixture, FetchedTextIsCutTheWayItsMimeTypeAsks)
{
    storeTokens(QStringLiteral("access-1"), QDateTime::currentDateTimeUtc().addSecs(3600));
    // Scripts only the metadata reply, which is where the source learns the MIME type. Both
    // arguments are pasted into the JSON unescaped, so they must not contain quotes or
    // backslashes.
    const auto item = [&](const char* id, const char* mimeType) {
        server.on("GET", QStringLiteral("/drive/v3/files/") + QString::fromLatin1(id),
            ScriptedResponse::json(
                QByteArray(R"({"id":")") + id + R"(","name":"N","mimeType":")" + mimeType + R"("})"));
    };
    item("sheet", "application/vnd.google-apps.spreadsheet");
    server.on("GET", QStringLiteral("/drive/v3/files/sheet/export"),
        ScriptedResponse { 200, { { "Content-Type", "text/csv" } }, "Name,Age\nAnn,31\nBob,40\n" });
    item("doc", "application/vnd.google-apps.document");
    server.on("GET", QStringLiteral("/drive/v3/files/doc/export"),
        ScriptedResponse { 200, { { "Content-Type", "text/plain" } }, "x" });
    // No content is scripted for the PDF. Its metadata is enough here, because the text to cut is
    // handed to split_text directly.
    item("deck", "application/pdf");
    DriveSource source(client(), nullptr);
    QList<IntegrationUploadInfo> items;
    for (const QString& path : { QStringLiteral("sheet"), QStringLiteral("doc"), QStringLiteral("deck") }) {
        IntegrationUploadInfo info;
        info.filePath = path;
        items.append(info);
    }
    // The fetch has to come before the cutting, and on the same source: split_text is given only a
    // text and a key, so the MIME type must come from what the fetch left behind under that key.
    const ParsedTexts texts = async_test::awaitResult(source.fetchItems(items));
    ASSERT_TRUE(texts.value(QStringLiteral("sheet")).parsed());

    const auto contents = [](const DocumentList& chunks) {
        QStringList out;
        for (const Document& chunk : chunks) {
            out << chunk.content.page_content;
        }
        return out;
    };
    struct Case
    {
        const char* name;
        // The path an item was fetched under. The last case uses one that was never fetched, so
        // there the text alone has to decide.
        QString key;
        QString text;
        QStringList chunks;
    };
    // In the sheet, the header Name,Age is joined with each row, so the row Ann,31 becomes one
    // chunk of two lines, "Name: Ann" and "Age: 31", and the header gives no chunk of its own. The
    // PDF's blank line makes two chunks.
    const QList<Case> cases {
        { "a sheet, row by row", QStringLiteral("sheet"), texts.value(QStringLiteral("sheet")).text,
            { QStringLiteral("Name: Ann\nAge: 31"), QStringLiteral("Name: Bob\nAge: 40") } },
        { "a PDF, paragraph by paragraph", QStringLiteral("deck"),
            QStringLiteral("Orion launches in March.\n\nThe crew trains in Lisbon."),
            { QStringLiteral("Orion launches in March."), QStringLiteral("The crew trains in Lisbon.") } },
        { "CSV rows under a key no fetch delivered", QStringLiteral("elsewhere"),
            QStringLiteral("City,Team\nLisbon,Crew\n"), { QStringLiteral("City: Lisbon\nTeam: Crew") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(contents(source.split_text(c.text, c.key)), c.chunks);
    }
    // The blank line that parts two chunks in the PDF case must not part them here, since both
    // paragraphs belong to the heading Plan.
    const QString document = QStringLiteral("# Plan\nThe plan.\n\nStill the plan.");
    EXPECT_EQ(contents(source.split_text(document, QStringLiteral("doc"))).size(), 1)
        << "a document's paragraphs under one heading stay together, as its Markdown asks";
}

// The auto-sync learns what a followed Drive folder holds through that connection's Drive: the
// rows' own links, names as titles, ignored files left out; a folder Drive cannot read is an error,
// never an empty folder.
TEST_F(DriveFixture, TheAutoSyncListsAFollowedDriveFolderThroughItsConnection)
{
    const QUuid integration = QUuid::createUuid();
    // The store is replaced before the tokens are saved, because the listing looks for them under
    // the integration's id, written without braces. Tokens saved under connection-1 would not be
    // found.
    store = DriveCredentialStore(&secrets, integration.toString(QUuid::WithoutBraces));
    storeTokens(QStringLiteral("access-1"), QDateTime::currentDateTimeUtc().addSecs(3600));
    server.on("GET", QStringLiteral("/drive/v3/files/plans_A"),
        ScriptedResponse::json(R"({"id":"plans_A","name":"Plans","mimeType":"application/vnd.google-apps.folder"})"));
    // Listings of all folders arrive at this one path, and only the quoted parent id at the start
    // of q tells them apart. A folder not known here gets a 404.
    server.respond("GET", QStringLiteral("/drive/v3/files"), [](const RecordedRequest& request) {
        const QString q = QUrlQuery(request.query).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        if (q.startsWith(u"'plans_A'")) {
            return ScriptedResponse::json(R"({"files":[
                {"id":"drafts_B","name":"Drafts","mimeType":"application/vnd.google-apps.folder"},
                {"id":"doc_1","name":"Brief","mimeType":"application/vnd.google-apps.document"},
                {"id":"pic_2","name":"Photo.png","mimeType":"image/png"}]})");
        }
        if (q.startsWith(u"'drafts_B'")) {
            return ScriptedResponse::json(R"({"files":[{"id":"txt_3","name":"Draft","mimeType":"text/plain"}]})");
        }
        return ScriptedResponse::json(R"({"error":"gone"})", 404);
    });
    IntegrationSourceServices services { http, nullptr, {}, QUrl() };
    // The services are filled in before IntegrationSources is made from them. The secret store is
    // passed by address, so it has to outlive the listing.
    services.secrets = &secrets;
    services.drive = config;
    services.driveApiBase = server.baseUrl();
    DiskFolderListing listing(nullptr, std::make_shared<IntegrationSources>(services));

    const auto listed
        = async_test::awaitResult(listing.list(QStringLiteral("https://drive.google.com/drive/folders/plans_A"),
            QStringLiteral("googleDrive"), { QStringLiteral("*.png") }, CancelToken(), integration));
    ASSERT_TRUE(listed.ok()) << listed.error().describe().toStdString();
    // There are two layers to open: the call can succeed and still hold no entry. Both are checked
    // before the double dereference below, where the first star opens the result and the second
    // the optional.
    ASSERT_TRUE(listed->has_value());
    const BrainFileHub::LocalEntry& top = **listed;
    EXPECT_EQ(top.path, QStringLiteral("https://drive.google.com/drive/folders/plans_A"));
    ASSERT_EQ(top.children.size(), 2) << "the sub-folder and the document; the picture is ignored";
    // Entries are identified by links rebuilt from their ids: the folders/ form for a folder, the
    // file/d/ form with /view for a file.
    EXPECT_EQ(top.children[0].path, QStringLiteral("https://drive.google.com/drive/folders/drafts_B"));
    ASSERT_EQ(top.children[0].children.size(), 1);
    EXPECT_EQ(top.children[0].children[0].path, QStringLiteral("https://drive.google.com/file/d/txt_3/view"));
    EXPECT_TRUE(top.children[1].isFile);
    EXPECT_EQ(top.children[1].title, QStringLiteral("Brief"));

    // The folder's id is well formed, but the server answers 404 for it. The listing has to report
    // that as an error.
    const auto gone
        = async_test::awaitResult(listing.list(QStringLiteral("https://drive.google.com/drive/folders/gone_Z"),
            QStringLiteral("googleDrive"), {}, CancelToken(), integration));
    EXPECT_FALSE(gone.ok());
    // Counted just before the call with the quoted id, so an equal count afterwards means that
    // this call sent nothing.
    const std::size_t asked = server.requests().size();
    const auto quoted
        = async_test::awaitResult(listing.list(QStringLiteral("https://drive.google.com/drive/folders/a'b"),
            QStringLiteral("googleDrive"), {}, CancelToken(), integration));
    EXPECT_FALSE(quoted.ok());
    EXPECT_EQ(server.requests().size(), asked) << "an id with a quote sends nothing";
}

// The auto-sync takes a file missing from a listing for a file deleted, so a listing is whole or
// it fails: a folder past fifty replies is read to its end, and one whose listing never ends or
// whose tree is too deep fails, which leaves every row as it was.
TEST_F(DriveFixture, AFolderListingIsWholeOrItFailsSoTheAutoSyncDeletesNothing)
{
    const QUuid integration = QUuid::createUuid();
    store = DriveCredentialStore(&secrets, integration.toString(QUuid::WithoutBraces));
    storeTokens(QStringLiteral("access-1"), QDateTime::currentDateTimeUtc().addSecs(3600));
    // Only the three starting folders have metadata of their own. The deeper folders of the chain
    // appear just as rows in their parent's listing.
    for (const char* id : { "big_A", "loop_B", "deep_0" }) {
        server.on("GET", QStringLiteral("/drive/v3/files/") + QString::fromLatin1(id),
            ScriptedResponse::json(writeJson(
                Json { { "id", id }, { "name", id }, { "mimeType", "application/vnd.google-apps.folder" } })));
    }
    server.respond("GET", QStringLiteral("/drive/v3/files"), [](const RecordedRequest& request) {
        const QUrlQuery query(request.query);
        const QString q = query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        // The first request has no pageToken, and toInt turns the empty value into 0, so the first
        // page needs no case of its own.
        const int page = query.queryItemValue(QStringLiteral("pageToken")).toInt();
        Json reply = { { "files", Json::array() } };
        if (q.startsWith(u"'big_A'")) {
            // 5,100 files on 51 replies of 100.
            for (int i = page * 100; i < page * 100 + 100; ++i) {
                reply["files"].push_back({ { "id", "f" + std::to_string(i) }, { "name", "F" + std::to_string(i) },
                    { "mimeType", "text/plain" } });
            }
            // Pages 0 to 49 each name the next one and page 50 names none, which makes 51 replies.
            // The last file is number 50 * 100 + 99 = 5099.
            if (page < 50) {
                reply["nextPageToken"] = std::to_string(page + 1);
            }
        } else if (q.startsWith(u"'loop_B'")) {
            // These replies hold no files and the same token each time, so nothing the server
            // sends will end the listing; the client has to give up by itself.
            reply["nextPageToken"] = "1"; // the same page again, and again
        } else {
            // Each folder of the chain holds the next one, one level deeper, far past any sane depth.
            const int level = q.section(u'_', 1, 1).section(u'\'', 0, 0).toInt();
            // For a q that starts with 'deep_7', the part after the underscore up to the closing
            // quote gives level 7, so the reply holds deep_8. There is always a next folder, and
            // only a limit on the client's side can stop the descent.
            reply["files"].push_back({ { "id", "deep_" + std::to_string(level + 1) }, { "name", "D" },
                { "mimeType", "application/vnd.google-apps.folder" } });
        }
        return ScriptedResponse::json(writeJson(reply));
    });
    IntegrationSourceServices services { http, nullptr, {}, QUrl() };
    services.secrets = &secrets;
    services.drive = config;
    services.driveApiBase = server.baseUrl();
    DiskFolderListing listing(nullptr, std::make_shared<IntegrationSources>(services));
    const auto list = [&](const char* id) {
        return async_test::awaitResult(
            listing.list(QStringLiteral("https://drive.google.com/drive/folders/") + QString::fromLatin1(id),
                QStringLiteral("googleDrive"), {}, CancelToken(), integration));
    };

    const auto big = list("big_A");
    ASSERT_TRUE(big.ok()) << big.error().describe().toStdString();
    // The exact count matters: a listing cut off at fifty pages would hold 5000 files, and the
    // missing hundred would look deleted.
    ASSERT_EQ((*big)->children.size(), 5100);
    EXPECT_EQ((*big)->children.last().title, QStringLiteral("F5099"));

    const auto loop = list("loop_B");
    ASSERT_FALSE(loop.ok());
    EXPECT_EQ(loop.error().message(),
        QStringLiteral(
            "Google Drive's listing of the folder did not come to an end; nothing of the folder was changed."));
    const auto deep = list("deep_0");
    ASSERT_FALSE(deep.ok());
    // The message names two limits. This chain has a single folder at each level, so it passes 50
    // long before it could reach 2000 folders.
    EXPECT_TRUE(deep.error().message().startsWith(u"The Drive folder holds more than 2000 folders or more than 50"));
}

TEST_F(DriveFixture, CancellingTheAutoSyncMidListingStopsTheDriveRequests)
{
    const QUuid integration = QUuid::createUuid();
    store = DriveCredentialStore(&secrets, integration.toString(QUuid::WithoutBraces));
    storeTokens(QStringLiteral("access-1"), QDateTime::currentDateTimeUtc().addSecs(3600));
    server.on("GET", QStringLiteral("/drive/v3/files/plans_A"),
        ScriptedResponse::json(R"({"id":"plans_A","name":"Plans","mimeType":"application/vnd.google-apps.folder"})"));
    // The copy held by the server's handler and the one given to the listing share their state, so
    // cancelling inside the handler reaches the walk.
    CancelToken token;
    // The first page of the folder holds a sub-folder and promises a second page; the run is
    // cancelled while that page is on its way.
    server.respond("GET", QStringLiteral("/drive/v3/files"), [token](const RecordedRequest&) {
        token.cancel();
        ScriptedResponse page = ScriptedResponse::json(R"({"nextPageToken":"p2","files":[
            {"id":"drafts_B","name":"Drafts","mimeType":"application/vnd.google-apps.folder"},
            {"id":"txt_3","name":"Draft","mimeType":"text/plain"}]})");
        // The delay keeps the reply on its way after the token is cancelled, so the cancellation
        // falls in the middle of a request and not between two.
        page.delay = std::chrono::milliseconds(100);
        return page;
    });
    IntegrationSourceServices services { http, nullptr, {}, QUrl() };
    services.secrets = &secrets;
    services.drive = config;
    services.driveApiBase = server.baseUrl();
    DiskFolderListing listing(nullptr, std::make_shared<IntegrationSources>(services));

    const auto listed
        = async_test::awaitResult(listing.list(QStringLiteral("https://drive.google.com/drive/folders/plans_A"),
            QStringLiteral("googleDrive"), {}, token, integration));

    ASSERT_FALSE(listed.ok()) << "a cancelled walk is no tree: an empty one would read as everything deleted";
    // A cancelled run has to be told apart from a failed one, so the kind of error is checked and
    // not just that there is one.
    EXPECT_TRUE(isHttpError(listed.error(), HttpError::Cancelled)) << listed.error().describe().toStdString();
    // The second page and the sub-folder's listing would both be requests to this same path, so a
    // count of one rules out both.
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/drive/v3/files")).size(), 1u)
        << "neither the second page nor the sub-folder is asked for";
}

} // namespace
} // namespace corvane
