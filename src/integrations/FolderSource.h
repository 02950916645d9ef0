#pragma once

#include "ingest/ParserDispatch.h"
#include "integrations/IntegrationSource.h"

#include <memory>

namespace corvane {

/// A source whose items are files of a folder the user chose (a DEVONthink export, an Obsidian
/// vault, a Logseq or Roam folder): each file goes to the document parser of its format, one
/// routing table for every such source. An item that is an http or https address is read as a page
/// from outside (guarded like any outside address); any other kind of address is refused.
class FolderSource final : public IntegrationSource
{
public:
    FolderSource(QString typeName, std::shared_ptr<ParserDispatch> parsers);

    QString typeName() const override { return m_typeName; }
    QCoro::Task<bool> authenticate() override;
    QCoro::Task<ParsedTexts> fetchItems(QList<IntegrationUploadInfo> items) override;
    /// Cut the way the file's format asks (headings for Markdown, rows for CSV, ...).
    DocumentList split_text(const QString& text, const QString& key) const override;

private:
    QString m_typeName;
    std::shared_ptr<ParserDispatch> m_parsers;
};

} // namespace corvane
