#pragma once

#include "ai/provider/ProviderRedactor.h"
#include "foundation/HttpClient.h"
#include "foundation/SecretString.h"
#include "foundation/SyncedKeyValueStore.h"
#include "vocabulary/ModelPreference.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class BaseAIProvider;
class Clock;
class DynamicAIVM;
class LanguageIdentifier;

/// `request` through a client the caller does not own, held only while the request starts (a
/// request under way needs nothing of its client, so none is kept alive by a waiting provider).
/// Fails with "The program is quitting" (a network error) once the client went.
QCoro::Task<Result<HttpResponse>> sendThrough(
    const std::weak_ptr<HttpClient>& http, HttpRequest request, CancelToken token = CancelToken());
QCoro::Task<Result<HttpStream>> openStreamThrough(
    const std::weak_ptr<HttpClient>& http, HttpRequest request, CancelToken token = CancelToken());

/// Reads the sample texts of a saved writing tone by its title; nothing when no tone has that title.
class ToneRepository
{
public:
    virtual ~ToneRepository() = default;
    virtual std::optional<QStringList> examplesForTone(const QString& title) const = 0;
};

/// The services a provider works with, shared by the providers of one program (or one test).
/// The redactor is required: no environment, and so no provider, exists without one. Other
/// pointers may be null where a test does not need the service: no key-value store means no
/// first-chat marker, no tone store means no saved tones.
struct ProviderEnvironment
{
    /// Throws `std::invalid_argument` without a redactor.
    explicit ProviderEnvironment(const std::shared_ptr<ProviderRedactor>& redactor);

    /// Weak: the program owns its client, and a provider resuming after a wait (the keychain, a
    /// retry after a "too long" reply) may find the program gone. Send through `send` and
    /// `openStream`, which hold the client only while a request starts.
    std::weak_ptr<HttpClient> http;
    /// Weak like the client: a conversation restoring an answer it waited for may find the
    /// program's redactor gone (`ConversationRedaction` then ends it as quitting).
    std::weak_ptr<ProviderRedactor> redactor;
    /// Guarded: an adapter may mark the first chat after a reply it waited for, when the program
    /// that owned the store may be gone.
    QPointer<SyncedKeyValueStore> keyValueStore;
    /// Shared: the providers read them after their waits, and they hold nothing of the program.
    std::shared_ptr<const ToneRepository> tones;
    std::shared_ptr<const LanguageIdentifier> language;
    std::shared_ptr<const Clock> clock;
    /// True in the Tovalo store edition.
    bool tovaloEdition = false;
    /// How long a reply may stay silent before it fails as timed out: long generations (chat
    /// streams and whole answers) and the workflow agent stream. The program sets both from its
    /// one time-out policy (`ProviderTimeouts`).
    std::chrono::milliseconds streamQuietLimit { std::chrono::seconds(300) };
    std::chrono::milliseconds agentStreamQuietLimit { std::chrono::seconds(60) };
    /// Makes the cheap provider that writes conversation summaries for the maker's service; the
    /// answer of the provider factory. Absent: the chat's own provider (on a fresh copy) writes them.
    std::function<std::shared_ptr<BaseAIProvider>(
        const ModelPreference&, const QString& systemPrompt, double temperature)>
        makeProvider;
    /// The user's data-sensitivity level is "highly confidential".
    std::function<bool()> highlyConfidential;
    /// The remote model catalogue (model lists, context sizes); absent: every lookup answers empty.
    std::shared_ptr<const DynamicAIVM> catalogue;
    /// The key the maker's service checks request signatures with, read afresh for each signature
    /// so no adapter keeps it. Absent or empty: requests go unsigned.
    std::function<SecretString()> makerSigningKey;
    /// A text setting by its key; empty when unset (or when there are no settings).
    std::function<QString(const QString& key)> settingText;

    /// `request` through the program's client (see `sendThrough`).
    QCoro::Task<Result<HttpResponse>> send(HttpRequest request, CancelToken token = CancelToken()) const
    {
        return sendThrough(http, std::move(request), std::move(token));
    }
    QCoro::Task<Result<HttpStream>> openStream(HttpRequest request, CancelToken token = CancelToken()) const
    {
        return openStreamThrough(http, std::move(request), std::move(token));
    }
    /// Whether the program's client is still there.
    bool hasHttp() const { return !http.expired(); }
};

} // namespace corvane
