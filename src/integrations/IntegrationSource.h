#pragma once

#include "brain/indexing/DocumentParsers.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace corvane {

/// The error domain of connected sources.
inline const QString integrationErrorDomain = QStringLiteral("Integration");
enum class IntegrationError : int
{
    /// The source cannot be read on this system or by this version.
    Unsupported = 1,
    /// An item's identifier is not one the source hands out; nothing was requested.
    InvalidIdentifier = 2,
    /// The source answered with an error or an answer that could not be read.
    Remote = 3,
    /// No token, or a token the source refused.
    NotSignedIn = 4,
};
AppError integrationError(IntegrationError code, const QString& message);

/// One connected source (a note app, a drive, a folder of notes): reads the items of a brain's
/// integration files into texts and cuts them. Every operation completes: an item the source
/// cannot read gets a failed outcome of its own, never text and never a wait without end.
class IntegrationSource
{
public:
    virtual ~IntegrationSource() = default;

    /// The name of the source's parse limit and log lines ("NotionAPI", "DevonthinkParser", ...).
    virtual QString typeName() const = 0;
    /// Whether the source can be read now (a token is there, the application is reachable). Asks
    /// nobody outside.
    virtual QCoro::Task<bool> authenticate() = 0;
    /// One outcome per item, keyed by the item's `filePath`; items the source leaves out are
    /// filled in as failed by the caller. GUI thread; never throws.
    virtual QCoro::Task<ParsedTexts> fetchItems(QList<IntegrationUploadInfo> items) = 0;
    /// Markdown cut along its headings, unless the source's texts ask for another cut.
    virtual DocumentList split_text(const QString& text, const QString& key) const;
    virtual DocumentList split_text_with_metadata(const FileMetadata& metadata) const;
};

/// The indexing pipeline's parser for the items of one integration: it reads nothing itself but
/// hands the items to its source, so the pipeline sees every connected source as one parser.
class IntegrationParser final : public BaseParser
{
public:
    IntegrationParser(
        indexing::IntegrationType type, std::shared_ptr<IntegrationSource> source, std::optional<QString> connectionId);

    QString typeName() const override { return QStringLiteral("IntegrationParser"); }
    QCoro::Task<ParsedTexts> parseData(QStringList paths, std::optional<QString> urlTitle) override;
    DocumentList split_text(const QString& text, const QString& key) const override;
    DocumentList split_text_with_metadata(const FileMetadata& metadata) const override;

    const IntegrationSource& source() const { return *m_source; }

private:
    indexing::IntegrationType m_type;
    std::shared_ptr<IntegrationSource> m_source;
    std::optional<QString> m_connectionId;
};

/// A source this system cannot read: every item fails with `reason`, at once.
class UnavailableSource final : public IntegrationSource
{
public:
    UnavailableSource(QString typeName, QString reason);
    QString typeName() const override { return m_typeName; }
    QCoro::Task<bool> authenticate() override;
    QCoro::Task<ParsedTexts> fetchItems(QList<IntegrationUploadInfo> items) override;

private:
    QString m_typeName;
    QString m_reason;
};

} // namespace corvane
