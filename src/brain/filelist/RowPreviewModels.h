#pragma once

#include "brain/BrainFileGraph.h"
#include "brain/filelist/BrainFilesPreviewViewModel.h"
#include "store/Entities.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace corvane::filelist {

/// The progress models of a file list's rows, one per file id (upper-case), made when a row asks
/// for one. Each reads its folder's progress from the list's tree as it is then, so `graph` must
/// outlive the models' owner. GUI thread.
class RowPreviewModels
{
public:
    /// `listing`: the rows on screen; `isIndexing`: whether a run holds the indexing lock; the
    /// models are children of `owner`.
    RowPreviewModels(QObject* owner, const BrainFileGraph& graph, std::function<QList<BrainFiles>()> listing,
        std::function<bool()> isIndexing);

    /// The preview of the row with that id among the listing (or below its first row); null when
    /// none has it.
    BrainFilesPreviewViewModel* modelFor(const QString& fileID);
    /// A new preview for every row of the listing.
    void renew();
    const QHash<QString, QPointer<BrainFilesPreviewViewModel>>& models() const { return m_models; }

private:
    QPointer<QObject> m_owner;
    const BrainFileGraph& m_graph;
    std::function<QList<BrainFiles>()> m_listing;
    std::function<bool()> m_isIndexing;
    QHash<QString, QPointer<BrainFilesPreviewViewModel>> m_models;
};

} // namespace corvane::filelist
