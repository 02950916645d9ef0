/*
 * Builds the sources, clients and sign-ins of the integration kinds from one set of services. The
 * constructor fills in some absent services once, so the methods pass them on untested.
 * `parserFactory` returns a closure that calls `make` and wraps the result in an
 * `IntegrationParser` for the pipeline. The HTTP client and the Notion gate are shared pointers,
 * so copies of this object still use the same ones.
 */
#include "integrations/IntegrationSources.h"

#include "integrations/FolderSource.h"
#include "integrations/drive/DriveSource.h"
#include "integrations/notion/NotionSource.h"
#include "platform/SecretStore.h"

namespace corvane {

using indexing::IntegrationType;

const QString IntegrationSources::appleNotesUnavailableText
    = QStringLiteral("Apple Notes is unavailable on this system.");

// Parsers, secrets and meeting services are left as given, so an absent one reaches the sources as
// absent.
IntegrationSources::IntegrationSources(IntegrationSourceServices services)
    : m_services(std::move(services))
{
    if (!m_services.http) {
        m_services.http = std::make_shared<HttpClient>();
    }
    // The struct starts out with a gate of 10; this covers a caller who set it to null.
    if (!m_services.notionGate) {
        m_services.notionGate = std::make_shared<AsyncSemaphore>(10);
    }
    if (m_services.notionBaseUrl.isEmpty()) {
        m_services.notionBaseUrl = NotionClient::defaultBaseUrl;
    }
    if (m_services.driveApiBase.isEmpty()) {
        m_services.driveApiBase = DriveClient::defaultApiBase;
    }
}

DriveClient IntegrationSources::driveClient(const QString& connectionId) const
{
    return DriveClient(m_services.http, m_services.drive, DriveCredentialStore(m_services.secrets, connectionId),
        m_services.driveApiBase);
}

DriveSignIn IntegrationSources::driveSignIn(const QString& connectionId) const
{
    return DriveSignIn(m_services.http, m_services.drive, driveCredentials(connectionId));
}

// Made anew on each call from the secret store and the connection's key. `driveClient` uses the
// same pair, so a sign-in and a client for one connection reach the same tokens.
DriveCredentialStore IntegrationSources::driveCredentials(const QString& connectionId) const
{
    return DriveCredentialStore(m_services.secrets, connectionId);
}

// `token` matters only to Notion, `connectionId` only to Drive and `brain` only to Zoom; the other
// kinds ignore all three.
std::shared_ptr<IntegrationSource> IntegrationSources::make(
    IntegrationType type, SecretString token, std::optional<QString> connectionId, ActiveBrain brain) const
{
    switch (type) {
    case IntegrationType::Notion:
        // Each source gets the same gate, so Notion sources for several brains share its permits
        // instead of having ten each.
        return std::make_shared<NotionSource>(
            m_services.http, std::move(token), m_services.notionGate, m_services.notionBaseUrl);
    case IntegrationType::Devonthink:
        // The four folder kinds differ only in the name they report; reading and cutting are the
        // same.
        return std::make_shared<FolderSource>(QStringLiteral("DevonthinkParser"), m_services.parsers);
    case IntegrationType::Obsidian:
        return std::make_shared<FolderSource>(QStringLiteral("ObsidianParser"), m_services.parsers);
    case IntegrationType::Loqseq:
        return std::make_shared<FolderSource>(QStringLiteral("LoqseqParser"), m_services.parsers);
    case IntegrationType::Roam:
        return std::make_shared<FolderSource>(QStringLiteral("RoamParser"), m_services.parsers);
    case IntegrationType::AppleNotes:
        return std::make_shared<UnavailableSource>(QStringLiteral("AppleNotesParser"), appleNotesUnavailableText);
    case IntegrationType::GoogleDrive:
        // The tokens are the connection's own: without its id there is nothing to sign in with.
        if (!connectionId || connectionId->isEmpty()) {
            return std::make_shared<UnavailableSource>(
                QStringLiteral("GoogleDriveAPI"), QStringLiteral("The Drive connection is not known."));
        }
        return std::make_shared<DriveSource>(driveClient(*connectionId), m_services.parsers);
    case IntegrationType::Zoom:
        return std::make_shared<MeetingSource>(m_services.parsers, m_services.meetings, std::move(brain));
    }
    // Reached when `type` matches no case above. It keeps the result non-null, which
    // `IntegrationParser` relies on.
    return std::make_shared<UnavailableSource>(
        QStringLiteral("IntegrationParser"), QStringLiteral("The connected source is not known."));
}

// No gate is handed over, unlike in `make`: a caller using this client directly takes no permit
// from the shared ten here.
NotionClient IntegrationSources::notionClient(SecretString token) const
{
    return NotionClient(m_services.http, std::move(token), m_services.notionBaseUrl);
}

ParserCaller::IntegrationFactory IntegrationSources::parserFactory() const
{
    // A copy of the sources: the factory outlives nothing it needs.
    auto sources = std::make_shared<IntegrationSources>(*this);
    // Copies of the closure share one `IntegrationSources`. `connectionId` is needed twice, by the
    // source and by the parser that stamps it on the items, so it is copied while the token and
    // brain are moved.
    return [sources](IntegrationType type, SecretString token, std::optional<QString> connectionId, ActiveBrain brain) {
        return std::make_shared<IntegrationParser>(
            type, sources->make(type, std::move(token), connectionId, std::move(brain)), connectionId);
    };
}

} // namespace corvane
