#pragma once

#include <QString>
#include <QUrl>

namespace corvane {

/// Classification of network addresses: the one place that says which host is this computer.

/// The host is this computer: "localhost" (and names under ".localhost"), 127.0.0.0/8, ::1 and
/// IPv4-mapped loopback. The unspecified addresses 0.0.0.0 and :: are not: a request to them may
/// reach another computer, and a server bound there listens on every network.
bool isLoopbackHost(const QString& host);

/// Whether a secret (an API key, an access token) may be sent to this address: over https to any
/// host, over plain http only to this computer. Every send that carries a key asks this first.
bool keyMayTravelTo(const QUrl& url);

} // namespace corvane
