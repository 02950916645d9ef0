/*
 * Classifies hosts and addresses, and fetches addresses that came from outside text one hop at a
 * time. fetchFromOutside passes each hop's URL through OutsideAddressGuard::check before sending
 * it, and handles redirects itself so that the next address goes through the same check. The guard
 * accepts a host the user typed at once; otherwise it gathers the host's addresses and refuses if
 * isInternalAddress holds for one of them. IPv4 addresses carried inside IPv6 are unpacked first,
 * so a single range table serves both families.
 */
#include "foundation/NetworkAddress.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"

#include <QDeadlineTimer>
#include <QHostInfo>

#include <algorithm>

namespace corvane {

namespace network_address_detail {

AppError outsideError(OutsideAddressError code, QString message)
{
    return AppError(outsideAddressErrorDomain, int(code), std::move(message));
}

/// "localhost" and the names under it, which name this computer whatever a resolver says.
bool isLocalhostName(const QString& lowered)
{
    // Expects lower case. The dot in the suffix matters: "app.localhost" matches, "mylocalhost"
    // does not.
    return lowered == u"localhost" || lowered.endsWith(u".localhost");
}

// Blocks until the lookup ends. A failed lookup gives an empty list, which the guard reports as
// unresolvedHost.
QList<QHostAddress> systemResolve(const QString& host)
{
    return QHostInfo::fromName(host).addresses();
}

bool isInternalIPv4(quint32 v4)
{
    const auto inRange = [v4](quint32 network, int bits) {
        return (v4 >> (32 - bits)) == (network >> (32 - bits));
    };
    return inRange(0x00000000, 8) // "this network", 0.0.0.0 among it
        || inRange(0x0A000000, 8) || inRange(0xAC100000, 12) || inRange(0xC0A80000, 16) // private
        || inRange(0x64400000, 10) // shared address space (carrier NAT)
        || inRange(0x7F000000, 8) // loopback
        || inRange(0xA9FE0000, 16) // link-local, the cloud metadata service among it
        || inRange(0xC0000000, 24) || inRange(0xC6120000, 15) // protocol assignments, benchmarking
        || inRange(0xE0000000, 4) || inRange(0xF0000000, 4); // multicast, reserved and broadcast
}

/// The IPv4 address an IPv6 address carries in the forms a resolver or a literal may use.
std::optional<quint32> embeddedIPv4(const QHostAddress& address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped) {
        return v4;
    }
    if (address.protocol() != QAbstractSocket::IPv6Protocol) {
        return std::nullopt;
    }
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    const auto word = [&bytes](int at) {
        return (quint32(bytes[at]) << 24) | (quint32(bytes[at + 1]) << 16) | (quint32(bytes[at + 2]) << 8)
            | quint32(bytes[at + 3]);
    };
    // NAT64 (64:ff9b::/96) keeps it in the last four bytes, 6to4 (2002::/16) right after the prefix.
    const bool nat64 = bytes[0] == 0x00 && bytes[1] == 0x64 && bytes[2] == 0xff && bytes[3] == 0x9b
        && std::all_of(bytes.c + 4, bytes.c + 12, [](quint8 b) { return b == 0; });
    if (nat64) {
        // 64:ff9b::7f00:1 ends in the bytes 7f 00 00 01 and so yields 127.0.0.1.
        return word(12);
    }
    if (bytes[0] == 0x20 && bytes[1] == 0x02) {
        // 2002:a00:1:: holds 0a 00 00 01 in bytes 2 to 5 and so yields 10.0.0.1.
        return word(2);
    }
    // IPv4-compatible (::a.b.c.d, deprecated but still parsed).
    if (std::all_of(bytes.c, bytes.c + 12, [](quint8 b) { return b == 0; })) {
        return word(12);
    }
    return std::nullopt;
}

} // namespace network_address_detail

using namespace network_address_detail;

bool isLoopbackHost(const QString& host)
{
    QString lowered = host.toLower();
    if (lowered.startsWith(u'[') && lowered.endsWith(u']')) {
        // URLs write IPv6 hosts in brackets, but QHostAddress parses only the bare address.
        lowered = lowered.mid(1, lowered.size() - 2);
    }
    if (lowered.endsWith(u'.')) {
        // A final dot marks a fully qualified name, so "localhost." is the same host as
        // "localhost".
        lowered.chop(1);
    }
    if (isLocalhostName(lowered)) {
        return true;
    }
    QHostAddress address;
    // No lookup is made here: a name outside localhost is not loopback, even if it would resolve
    // to 127.0.0.1.
    if (!address.setAddress(lowered)) {
        return false;
    }
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4) {
        return (v4 >> 24) == 127;
    }
    return address == QHostAddress(QHostAddress::LocalHostIPv6);
}

bool keyMayTravelTo(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || (scheme == u"http" && isLoopbackHost(url.host()));
}

bool modelMayComeFrom(const QUrl& url)
{
    // Shares the rule for keys, so a change to keyMayTravelTo also changes where models may come
    // from.
    return keyMayTravelTo(url);
}

QString refusedModelAddressMessage()
{
    return QStringLiteral(
        "This model's download address is not https: models are downloaded only over https or from this computer.");
}

bool isInternalAddress(const QHostAddress& address)
{
    // A null address counts as internal, so one that could not be parsed is refused rather than
    // let through. The private IPv4 ranges are not asked about here; the table below covers them.
    if (address.isNull() || address.isLoopback() || address.isLinkLocal() || address.isMulticast()
        || address.isBroadcast() || address.isSiteLocal() || address.isUniqueLocalUnicast()) {
        return true;
    }
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        return isInternalIPv4(address.toIPv4Address());
    }
    if (const std::optional<quint32> v4 = embeddedIPv4(address)) {
        return isInternalIPv4(*v4);
    }
    return false;
}

OutsideAddressGuard::OutsideAddressGuard(QStringList userTypedHosts, Resolver resolver)
    : m_resolver(resolver ? std::move(resolver) : Resolver(systemResolve))
{
    for (const QString& host : userTypedHosts) {
        // check compares by exact match against a lowercased host, so entries must be stored
        // trimmed and in lower case.
        const QString lowered = host.trimmed().toLower();
        if (!lowered.isEmpty() && !m_userTypedHosts.contains(lowered)) {
            m_userTypedHosts << lowered;
        }
    }
}

OutsideAddressGuard OutsideAddressGuard::allowing(const QStringList& hosts) const
{
    // Leaves this guard as it is. The constructor normalises the joined list again and drops
    // repeats.
    return OutsideAddressGuard(m_userTypedHosts + hosts, m_resolver);
}

QCoro::Task<Result<void>> OutsideAddressGuard::check(QUrl url) const
{
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https") {
        co_return Failure(
            outsideError(OutsideAddressError::refused, QStringLiteral("Only http and https pages are read.")));
    }
    const QString host = url.host().toLower();
    if (host.isEmpty()) {
        co_return Failure(outsideError(OutsideAddressError::refused, QStringLiteral("The address names no host.")));
    }
    // A bare host (typed in the settings) counts on every port; a host with its port (an address
    // the user typed) only there, so the page it redirects to on another service of the same
    // computer is not the user's to give.
    const QString origin = host + u':' + QString::number(url.port(scheme == u"https" ? 443 : 80));
    if (m_userTypedHosts.contains(host) || m_userTypedHosts.contains(origin)) {
        co_return Result<void>();
    }
    QList<QHostAddress> addresses;
    if (QHostAddress literal(host); !literal.isNull()) {
        addresses.append(literal);
    } else if (isLocalhostName(host)) {
        addresses.append(QHostAddress(QHostAddress::LocalHost));
    } else {
        // The lambda owns copies of the resolver and the host, so the lookup does not reach into
        // the guard from another thread.
        auto resolving = offload([resolver = m_resolver, host] { return resolver(host); });
        addresses = co_await std::move(resolving);
    }
    if (addresses.isEmpty()) {
        co_return Failure(
            outsideError(OutsideAddressError::unresolvedHost, QStringLiteral("The page's host could not be found.")));
    }
    for (const QHostAddress& address : addresses) {
        if (isInternalAddress(address)) {
            co_return Failure(outsideError(OutsideAddressError::refused,
                QStringLiteral(
                    "Pages on this computer or the local network are read only when you type their address.")));
        }
    }
    co_return Result<void>();
}

// The request, guard and token are taken by value, so the coroutine owns them across its
// suspensions; http is only borrowed.
QCoro::Task<Result<HttpResponse>> fetchFromOutside(
    HttpClient* http, HttpRequest request, OutsideAddressGuard guard, CancelToken token, int maxRedirects)
{
    QUrl url = request.url;
    const bool timed = request.timeout.count() > 0;
    // -1 makes a deadline that never expires. The clock starts before the first check, so time
    // spent on lookups is taken from the later sends.
    const QDeadlineTimer deadline(timed ? qint64(request.timeout.count()) : qint64(-1));
    for (int hop = 0;; ++hop) {
        auto checking = guard.check(url);
        Result<void> allowed = co_await std::move(checking);
        if (!allowed) {
            print("Outside address refused at hop", hop);
            co_return allowed.error();
        }
        // The lookup may have taken a while, so cancellation is tested again before anything is
        // sent.
        if (token.isCancelled()) {
            co_return AppError(
                httpErrorDomain, int(HttpError::Cancelled), QStringLiteral("The request was cancelled."));
        }
        // Each hop works on a fresh copy, because the copy is moved into send while request keeps
        // the caller's own settings for the last hop.
        HttpRequest hopRequest = request;
        hopRequest.url = url;
        hopRequest.urlFromOutside = true;
        hopRequest.followRedirects = false;
        // A redirect is a hop to check here, not a failure; the caller's wish applies to the end.
        hopRequest.failOnHttpError = false;
        if (timed) {
            // With 10000 ms in all and 7000 used, this hop gets 3000. The floor of 1 matters
            // because a time-out of 0 stands for no limit in this function.
            hopRequest.timeout = std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime()));
        }
        auto sending = http->send(std::move(hopRequest), token);
        Result<HttpResponse> response = co_await std::move(sending);
        if (!response) {
            co_return response;
        }
        const int status = response->status;
        const bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        if (!redirect) {
            // Statuses outside the five above end the loop, so a 304 is treated as the final
            // answer.
            if (request.failOnHttpError && !response->isSuccess()) {
                co_return AppError(httpErrorDomain, int(HttpError::HttpStatus),
                    QStringLiteral("The server answered with status %1.").arg(status));
            }
            co_return response;
        }
        const QUrl next = url.resolved(QUrl(QString::fromUtf8(response->header("Location")), QUrl::StrictMode));
        // hop starts at 0, so a limit of 5 allows six requests, the sixth of which must not
        // redirect; a limit of 0 follows none.
        if (hop + 1 > maxRedirects || !next.isValid() || next.isRelative()) {
            co_return AppError(outsideAddressErrorDomain, int(OutsideAddressError::tooManyRedirects),
                QStringLiteral("The page redirected too often or to no valid address."));
        }
        // A key goes only to the server it was meant for.
        const bool sameOrigin = next.scheme() == url.scheme() && next.host() == url.host()
            && next.port(next.scheme() == u"https" ? 443 : 80) == url.port(url.scheme() == u"https" ? 443 : 80);
        if (!sameOrigin && detail::carriesCredentials(request, http->secretValues())) {
            co_return AppError(outsideAddressErrorDomain, int(OutsideAddressError::refused),
                QStringLiteral("The server redirected a request with credentials to another server; it was not "
                               "followed."));
        }
        // A 303, and by long custom a 301 or 302 after a POST, continues as a GET without body.
        if (status == 303 || ((status == 301 || status == 302) && request.method == "POST")) {
            // Changes request, not the hop's copy, so later hops stay a GET too. A 307 or 308
            // keeps its method and body.
            request.method = "GET";
            request.body.clear();
        }
        // The new address becomes the base for the next relative Location and origin comparison,
        // and goes through the guard at the top of the loop.
        url = next;
    }
}

} // namespace corvane
