#pragma once

#include "brain/indexing/IndexingRun.h"

#include <memory>

namespace corvane {

class IntegrationSources;

/// The indexing run's change tests for connected sources: a Notion page changed when Notion says
/// it was edited after the last indexing (or gives no time); a Drive file when its modification
/// time is later, and a Drive folder when any file directly in it is (a folder's own time does not
/// move when a file in it is edited). A source that cannot be asked answers "not known" (Notion) or
/// "unchanged" (Drive), never "changed". Web pages are asked through `pages`.
class IntegrationChangeChecks final : public SourceChangeChecks
{
public:
    IntegrationChangeChecks(std::shared_ptr<SourceChangeChecks> pages, std::shared_ptr<IntegrationSources> sources);

    QCoro::Task<std::optional<QDateTime>> pageModifiedDate(QString url) override;
    QCoro::Task<std::optional<bool>> notionPageChanged(
        SecretString token, QString pageId, QDateTime lastUpdate) override;
    QCoro::Task<bool> driveFileChanged(QString connectionId, QString path, QDateTime lastUpdate) override;

private:
    std::shared_ptr<SourceChangeChecks> m_pages;
    std::shared_ptr<IntegrationSources> m_sources;
};

} // namespace corvane
