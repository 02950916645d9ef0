#pragma once

#include "foundation/AsyncSemaphore.h"
#include "foundation/HttpClient.h"
#include "ingest/ParserDispatch.h"
#include "integrations/IntegrationSource.h"
#include "integrations/drive/DriveClient.h"
#include "integrations/meetings/MeetingSource.h"
#include "integrations/notion/NotionClient.h"

#include <QPointer>
#include <QUrl>

#include <memory>

namespace corvane {

/// What the connected sources reach: the HTTP client, the document parsers, and the addresses of
/// the services (injectable so tests talk to a local server).
struct IntegrationSourceServices
{
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<ParserDispatch> parsers;
    /// Notion pages read at once across the whole program.
    std::shared_ptr<AsyncSemaphore> notionGate = std::make_shared<AsyncSemaphore>(10);
    QUrl notionBaseUrl;
    /// Where Drive connections keep their tokens; none: Drive is not signed in.
    QPointer<SecretStore> secrets;
    DriveOAuthConfig drive;
    QUrl driveApiBase;
    /// Meeting recordings' summaries; without a summarizer each meeting fails on its own.
    MeetingSummaryServices meetings;
};

/// The one place that knows which source reads which kind of integration.
class IntegrationSources
{
public:
    explicit IntegrationSources(IntegrationSourceServices services);

    /// The source of `type` with the integration's token (empty when none is stored), the
    /// integration record's key and the brain it reads for. Never null: a kind this system cannot
    /// read gets a source that refuses every item with the reason.
    std::shared_ptr<IntegrationSource> make(indexing::IntegrationType type, SecretString token,
        std::optional<QString> connectionId, ActiveBrain brain = {}) const;

    /// The parser factory the indexing pipeline's dispatcher is given.
    ParserCaller::IntegrationFactory parserFactory() const;
    /// The Drive client of one connection (by its record key).
    DriveClient driveClient(const QString& connectionId) const;
    /// The sign-in of one connection, and where its tokens are kept.
    DriveSignIn driveSignIn(const QString& connectionId) const;
    DriveCredentialStore driveCredentials(const QString& connectionId) const;
    /// Whether Google sign-in has its client id.
    bool isDriveConfigured() const { return !m_services.drive.clientId.trimmed().isEmpty(); }
    /// A Notion client for a token the user typed (the connection sheet's listing).
    NotionClient notionClient(SecretString token) const;

    static const QString appleNotesUnavailableText;

private:
    IntegrationSourceServices m_services;
};

} // namespace corvane
