#include "ingest/web/WebAddresses.h"

#include <QHostAddress>

namespace corvane {

bool isWebAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QStringLiteral("https://")) && !trimmed.startsWith(QStringLiteral("http://"))) {
        return false;
    }
    const QUrl url(trimmed);
    return url.isValid() && !url.host().isEmpty();
}

QString hostOf(const QString& address)
{
    const QUrl url(address);
    return url.isValid() ? url.host() : QString();
}

QString schemeAndHost(const QString& address)
{
    const QUrl url(address);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        return {};
    }
    return url.scheme() + QStringLiteral("://") + url.host();
}

QString registrableDomain(const QString& host)
{
    const QString lower = host.toLower();
    if (QHostAddress(lower).protocol() != QAbstractSocket::UnknownNetworkLayerProtocol) {
        return lower;
    }
    const QStringList labels = lower.split(u'.', Qt::SkipEmptyParts);
    if (labels.size() <= 2) {
        return labels.join(u'.');
    }
    static const QSet<QString> secondLevels { QStringLiteral("co"), QStringLiteral("com"), QStringLiteral("net"),
        QStringLiteral("org"), QStringLiteral("gov"), QStringLiteral("edu"), QStringLiteral("ac"), QStringLiteral("or"),
        QStringLiteral("ne"), QStringLiteral("go"), QStringLiteral("gob"), QStringLiteral("nic"), QStringLiteral("ltd"),
        QStringLiteral("plc"), QStringLiteral("sch"), QStringLiteral("mil") };
    const qsizetype n = labels.size();
    const bool countrySecondLevel = labels[n - 1].size() == 2 && secondLevels.contains(labels[n - 2]);
    const qsizetype kept = countrySecondLevel ? 3 : 2;
    return labels.mid(n - kept).join(u'.');
}

bool isSameSite(const QUrl& site, const QUrl& address, bool sameDomain)
{
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"http" && scheme != u"https") || address.host().isEmpty()) {
        return false;
    }
    const QString siteHost = site.host().toLower();
    const QString host = address.host().toLower();
    if (host == siteHost) {
        return true;
    }
    return sameDomain && registrableDomain(host) == registrableDomain(siteHost);
}

namespace {

QString trimmedSlashes(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u'/') {
        ++start;
    }
    while (end > start && text[end - 1] == u'/') {
        --end;
    }
    return text.mid(start, end - start);
}

} // namespace

QString pageKey(const QString& address)
{
    QString withoutFragment = address;
    if (const qsizetype hash = withoutFragment.indexOf(u'#'); hash >= 0) {
        withoutFragment.truncate(hash);
    }
    return trimmedSlashes(withoutFragment);
}

QStringList deduplicatedAddresses(const QStringList& addresses, const QSet<QString>& seen)
{
    QStringList result;
    QSet<QString> kept;
    for (const QString& address : addresses) {
        const QString trimmed = trimmedSlashes(address);
        const QString key = pageKey(trimmed);
        if (seen.contains(key) || kept.contains(key)) {
            continue;
        }
        kept.insert(key);
        result.append(trimmed);
    }
    return result;
}

} // namespace corvane
