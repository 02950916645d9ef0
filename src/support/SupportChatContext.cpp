/*
 * Builds the texts that leave the program for support: the wire record, the fact lines of a
 * ticket, and the body and address of a prefilled e-mail. One helper makes the six fact lines
 * shared by ticket and e-mail, so their wording and order stay the same in both. Nothing here
 * keeps state; every result depends on the arguments alone.
 */
#include "support/SupportChatContext.h"

using namespace Qt::StringLiterals;

namespace corvane::support {

QString appVersionText(const QString& version, const QString& build)
{
    if (version.isEmpty()) {
        return u"Unknown"_s;
    }
    return build.isEmpty() ? version : version + u" ("_s + build + u')';
}

SupportChatContext SupportChatContext::forPane(QString pane, QDateTime timestamp, const SupportSystemFacts& facts)
{
    SupportChatContext context;
    context.currentPane = std::move(pane);
    context.timestamp = std::move(timestamp);
    context.appVersion = facts.appVersion;
    context.osVersion = facts.osVersion;
    return context;
}

QString isoSeconds(const QDateTime& time)
{
    // The shift to UTC comes first, so 15:05:09 at +01:00 reads "14:05:09Z"; Qt::ISODate leaves
    // out the milliseconds.
    return time.toUTC().toString(Qt::ISODate);
}

namespace {
std::string uuidText(const QUuid& id)
{
    return toStd(id.toString(QUuid::WithoutBraces).toUpper());
}
} // namespace

Json SupportChatContext::toWireJson() const
{
    Json json = Json::object();
    json["currentPane"] = toStd(currentPane);
    if (brainId) {
        json["brainId"] = uuidText(*brainId);
    }
    if (chatId) {
        json["chatId"] = uuidText(*chatId);
    }
    json["timestamp"] = toStd(isoSeconds(timestamp));
    json["appVersion"] = toStd(appVersion);
    json["osVersion"] = toStd(osVersion);
    // A list that is set but empty still writes an empty array; only an absent one leaves the key
    // out.
    if (openFiles) {
        Json files = Json::array();
        for (const QString& kind : *openFiles) {
            files.push_back(toStd(kind));
        }
        json["openFiles"] = std::move(files);
    }
    return json;
}

namespace {
QStringList informationLines(const QString& appVersion, const SupportSystemFacts& facts)
{
    return { u"App Version: "_s + appVersion, u"Platform: "_s + facts.platform, u"AI Engine: "_s + facts.aiEngine,
        u"Anonymous ID: "_s + facts.anonymousId, u"OS Version: "_s + facts.osVersion,
        u"Hardware: "_s + facts.hardware };
}
} // namespace

QString systemInformationBlock(const SupportChatContext& context, const SupportSystemFacts& facts)
{
    // The version comes from the context, caught when that was made, while the other five lines
    // follow the facts passed in now.
    QStringList lines = informationLines(context.appVersion, facts);
    lines.append(u"Current Pane: "_s + context.currentPane);
    return lines.join(u'\n');
}

QString supportEmailBody(const SupportSystemFacts& facts)
{
    return u"\n\n\n--- System Information (please keep this — it helps us assist you) ---\n"_s
        + informationLines(facts.appVersion, facts).join(u'\n');
}

QUrl supportEmailUrl(const QString& address, const QString& subject, const SupportSystemFacts& facts)
{
    return supportMailUrl(address, subject, supportEmailBody(facts));
}

QUrl supportMailUrl(const QString& address, const QString& subject, const QString& body)
{
    const QString trimmed = address.trimmed();
    // An address with "?" or "/" gives an invalid URL, so a web link set by mistake never becomes
    // a mail draft.
    if (trimmed.isEmpty() || trimmed.contains(u'?') || trimmed.contains(u'/')) {
        return QUrl();
    }
    // Only unreserved characters stay as they are: a query item would leave "&", "+" and ";" of a
    // value unencoded, and a mail program would cut the value there.
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(trimmed, "@")
        + "?subject=" + QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(body);
    // The bytes are already percent-encoded and must be parsed as such: a subject "A&B" stands
    // here as "A%26B". Strict mode refuses malformed input instead of repairing it.
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

} // namespace corvane::support
