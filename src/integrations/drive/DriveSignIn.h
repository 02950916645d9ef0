#pragma once

#include "foundation/HttpClient.h"
#include "integrations/drive/DriveCredentials.h"

#include <QCoro/QCoroTask>

#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace corvane {

/// Google's sign-in for an installed application. The client id is a setting: without one, Drive
/// is "not configured" and nothing is started. Google issues desktop clients a secret as well; it is
/// a setting beside the id and goes with the code exchange and every refresh when it is set.
struct DriveOAuthConfig
{
    QString clientId;
    QString clientSecret;
    QUrl authorizationUrl = QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
    QUrl tokenUrl = QUrl(QStringLiteral("https://oauth2.googleapis.com/token"));
    QString scope = QStringLiteral("https://www.googleapis.com/auth/drive.readonly");
};

/// The error texts a user may see.
namespace drivesignin {
inline const QString notConfiguredText = QStringLiteral("Google Drive is not configured.");
inline const QString noAnswerText = QStringLiteral("The sign-in did not come back from Google.");
} // namespace drivesignin

/// Signs a Drive connection in: the consent page opens in the browser with a proof key (PKCE) and
/// a one-time state; Google sends the browser back to a listener on 127.0.0.1 that lives only for
/// this sign-in; an answer whose state is not ours is refused and stores nothing. The code is
/// exchanged for tokens, which are stored only once an access token came back. GUI thread.
class DriveSignIn
{
public:
    DriveSignIn(std::shared_ptr<HttpClient> http, DriveOAuthConfig config, DriveCredentialStore store);

    /// The whole sign-in; `openBrowser` gets the consent page's address (false: it could not be
    /// opened). Waits at most `timeout` for the browser to come back.
    QCoro::Task<Result<void>> signIn(
        std::function<bool(const QUrl&)> openBrowser, std::chrono::milliseconds timeout = std::chrono::minutes(5));

    /// New tokens for the stored refresh token, stored before they are handed back.
    static QCoro::Task<Result<DriveCredentials>> refresh(
        std::shared_ptr<HttpClient> http, DriveOAuthConfig config, DriveCredentialStore store, DriveCredentials old);

private:
    std::shared_ptr<HttpClient> m_http;
    DriveOAuthConfig m_config;
    DriveCredentialStore m_store;
};

/// The tokens of a token-endpoint reply; an error when it holds no access token.
Result<DriveCredentials> driveCredentialsFromTokenReply(const QByteArray& body, const QDateTime& now);

} // namespace corvane
