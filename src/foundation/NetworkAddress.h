#pragma once

#include "foundation/CancelToken.h"
#include "foundation/HttpClient.h"
#include "foundation/Result.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>

namespace corvane {

/// The one place that classifies network addresses: which host is this computer, which address is
/// not on the public internet, where a key may travel, and the guard on fetches of addresses that
/// came from outside text (documents, pages, model output, workflows, search results).

/// The host is this computer: "localhost" (and names under ".localhost"), 127.0.0.0/8, ::1 and
/// IPv4-mapped loopback. The unspecified addresses 0.0.0.0 and :: are not: a request to them may
/// reach another computer, and a server bound there listens on every network.
bool isLoopbackHost(const QString& host);

/// Whether a secret (an API key, an access token) may be sent to this address: over https to any
/// host, over plain http only to this computer. Every send that carries a key asks this first.
bool keyMayTravelTo(const QUrl& url);

/// Whether a model file (a chat, embedding, ranking or speech model the program runs) may be
/// downloaded from this address: over https from any host, over plain http only from this
/// computer. A file the program runs is never taken over a road anyone on the way could rewrite.
bool modelMayComeFrom(const QUrl& url);
/// What the user reads when a model's download address is refused by `modelMayComeFrom`.
QString refusedModelAddressMessage();

inline const QString outsideAddressErrorDomain = QStringLiteral("OutsideAddress");
enum class OutsideAddressError
{
    /// Not http or https, no host, or a host on this computer or the local network.
    refused = 1,
    /// The host name resolves to nothing.
    unresolvedHost = 2,
    /// More redirects than allowed, or a redirect to no valid address.
    tooManyRedirects = 3,
};

/// True for an address that is not on the public internet: this computer (127/8, ::1), the
/// unspecified address (0.0.0.0, ::, and all of 0/8), private networks (10/8, 172.16/12,
/// 192.168/16, fc00::/7, fec0::/10), link-local (169.254/16 with the cloud metadata service,
/// fe80::/10), carrier NAT (100.64/10), multicast, broadcast and reserved ranges; also an IPv4
/// address of any of those written as IPv6 (mapped, NAT64 or 6to4).
bool isInternalAddress(const QHostAddress& address);

/// Says whether an address from outside text may be fetched: http or https only, and never an
/// internal address unless the user typed that host. A host name is resolved first and every
/// address it resolves to must pass, so a public name that points at this computer is refused too.
class OutsideAddressGuard
{
public:
    /// Blocking name resolution; the guard runs it off the GUI thread.
    using Resolver = std::function<QList<QHostAddress>(const QString& host)>;

    /// `userTypedHosts`: hosts the user typed (in settings, a chat message, an address to add),
    /// compared without case: a bare host counts on every port, "host:port" on that port only. An
    /// empty resolver means the system's.
    explicit OutsideAddressGuard(QStringList userTypedHosts = {}, Resolver resolver = {});

    /// Fails with `OutsideAddressError::refused` or `unresolvedHost` and a readable message.
    QCoro::Task<Result<void>> check(QUrl url) const;

    const QStringList& userTypedHosts() const { return m_userTypedHosts; }
    /// The same guard with `hosts` also counted as typed.
    OutsideAddressGuard allowing(const QStringList& hosts) const;

private:
    QStringList m_userTypedHosts;
    Resolver m_resolver;
};

/// Fetches an address from outside text. The address and every redirect hop pass `guard` before
/// anything is sent to them, and at most `maxRedirects` hops are followed. The request is sent as
/// `urlFromOutside`, its own `followRedirects` is ignored, its `failOnHttpError` applies to the
/// last hop, and its time-out bounds the whole exchange, redirects included. The response is the
/// last hop's, with its address in `url`.
///
/// `http` must outlive the task (GUI thread).
QCoro::Task<Result<HttpResponse>> fetchFromOutside(
    HttpClient* http, HttpRequest request, OutsideAddressGuard guard, CancelToken token = {}, int maxRedirects = 5);

} // namespace corvane
