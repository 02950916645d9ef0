#include "agent/tools/AgentToolSupport.h"

#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace corvane::agent {

QString toolStatusText(const UpdateType& update)
{
    return ReActStreamFormatter::formatJSON(update);
}

QCoro::Task<void> sendToolStatus(StatusSink* status, QString text)
{
    if (!status) {
        co_return;
    }
    try {
        co_await status->update(std::move(text));
    } catch (...) {
        // Ignored on purpose: see the declaration.
    }
}

namespace agent_tool_support_detail {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

std::optional<QString> strictPercentDecode(const QString& text)
{
    if (!text.contains(u'%')) {
        return text;
    }
    QByteArray bytes;
    const QByteArray utf8 = text.toUtf8();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '%') {
            bytes.append(utf8[i]);
            continue;
        }
        if (i + 2 >= utf8.size()) {
            return std::nullopt;
        }
        const int high = hexValue(QLatin1Char(utf8[i + 1]));
        const int low = hexValue(QLatin1Char(utf8[i + 2]));
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.append(char(high * 16 + low));
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return decoded;
}

} // namespace agent_tool_support_detail

QString cleanToolPath(const QString& raw)
{
    const QString trimmed = raw.trimmed();
    return agent_tool_support_detail::strictPercentDecode(trimmed).value_or(trimmed);
}

QString toolPathFileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace corvane::agent
