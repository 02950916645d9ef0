/*
 * Works out the two texts that stand for a parsed file: a short name to show and the origin given
 * for its chunks. Both are derived from the struct's fields on each call and change nothing.
 * sourceIdentifier handles integration items and web addresses itself and falls back on
 * displayName for the rest, so a change to the order of choices there shows in both.
 */
#include "brain/indexing/FileMetadata.h"

#include "foundation/DebugLog.h"

#include <QUrl>

namespace corvane {

using namespace indexing;

namespace {
bool hasText(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

std::optional<QString> hostWithoutWww(const QString& path)
{
    const QUrl url(path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    QString host = url.host();
    host.remove(QStringLiteral("www."));
    return host;
}

QString integrationItemName(IntegrationType type)
{
    switch (type) {
    case IntegrationType::AppleNotes:
        return QStringLiteral("Apple Note");
    case IntegrationType::GoogleDrive:
        return QStringLiteral("Google Drive Document");
    case IntegrationType::Notion:
        return QStringLiteral("Notion Page");
    default:
        return rawValue(type);
    }
}
} // namespace

QString FileMetadata::displayName() const
{
    if (hasText(urlTitle)) {
        return *urlTitle;
    }
    if (hasText(fileName)) {
        return *fileName;
    }
    if (integrationType) {
        return integrationItemName(*integrationType);
    }
    if (fileType == BrainFileType::WebURL && QUrl(path, QUrl::StrictMode).isValid()) {
        return hostWithoutWww(path).value_or(QStringLiteral("Web Page"));
    }
    return path.section(u'/', -1);
}

QString FileMetadata::sourceIdentifier() const
{
    // Carries its own separator, so an untitled page reads "example.org" and a titled one
    // "example.org: Intro", with no stray colon.
    const QString titled = hasText(urlTitle) ? QStringLiteral(": ") + *urlTitle : QString();
    if (fileType == BrainFileType::Integrations) {
        if (!integrationType) {
            return displayName();
        }
        switch (*integrationType) {
        case IntegrationType::AppleNotes:
        case IntegrationType::Devonthink:
        case IntegrationType::GoogleDrive:
        case IntegrationType::Notion:
            return indexing::displayName(*integrationType) + titled;
        default:
            print(QStringLiteral("Integration type ") + rawValue(*integrationType)
                + QStringLiteral(" does not have a display name"));
            return displayName();
        }
    }
    if (fileType == BrainFileType::WebURL) {
        if (std::optional<QString> host = hostWithoutWww(path)) {
            return *host + titled;
        }
    }
    // A web address without a host also ends here and gives its title alone when it has one.
    return displayName();
}

} // namespace corvane
