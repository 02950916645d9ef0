#include "brain/DemoSupportBrain.h"

#include "store/BrainRecords.h"

#include <QUrl>

namespace corvane::DemoSupportBrain {

QString name()
{
    return demoBrainName();
}

QString mainDomain()
{
    return QStringLiteral("https://help.corvane.app/articles");
}

QStringList urls()
{
    return {
        QStringLiteral("https://help.corvane.app/articles/connecting-apple-notes"),
        QStringLiteral("https://help.corvane.app/articles/connecting-obsidian-and-devonthink"),
        QStringLiteral("https://help.corvane.app/articles/adding-files-to-a-brain"),
    };
}

QStringList onHost(const QStringList& addresses, const QString& hostSetting)
{
    const QUrl host(hostSetting, QUrl::StrictMode);
    if (hostSetting.isEmpty() || !host.isValid() || host.host().isEmpty()) {
        return addresses;
    }
    QStringList moved;
    for (const QString& address : addresses) {
        QUrl url(address);
        url.setScheme(host.scheme());
        url.setHost(host.host());
        url.setPort(host.port());
        moved.append(url.toString());
    }
    return moved;
}

QList<TryAskingQuestion> tryAskingQuestions()
{
    return {
        { QStringLiteral("How do I connect Apple Notes to Corvane?"),
            QStringLiteral("Steps to index your Apple Notes into a Duzev Arizi.") },
        { QStringLiteral("How does auto-sync keep my brain up to date?"),
            QStringLiteral("How Corvane automatically re-indexes your connected sources.") },
        { QStringLiteral("How do I get help or contact Corvane support?"),
            QStringLiteral("Where to reach the team and find support articles.") },
    };
}

bool isDemoBrain(const std::optional<QString>& candidate)
{
    return candidate && isDemoBrainName(*candidate);
}

} // namespace corvane::DemoSupportBrain
