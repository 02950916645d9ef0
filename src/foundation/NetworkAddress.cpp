#include "foundation/NetworkAddress.h"

#include <QHostAddress>

namespace corvane {

bool isLoopbackHost(const QString& host)
{
    QString lowered = host.toLower();
    if (lowered.startsWith(u'[') && lowered.endsWith(u']')) {
        lowered = lowered.mid(1, lowered.size() - 2);
    }
    if (lowered.endsWith(u'.')) {
        lowered.chop(1);
    }
    if (lowered == u"localhost" || lowered.endsWith(u".localhost")) {
        return true;
    }
    QHostAddress address;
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

} // namespace corvane
