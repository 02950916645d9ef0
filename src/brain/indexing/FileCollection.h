#pragma once

#include "brain/indexing/IndexingRun.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>

namespace corvane {

/// The first step of a run: walks the rows under the run's roots and examines every file found,
/// writing each one's state and telling which must be parsed again or removed. It reads and writes
/// the run's rows on the run's thread, like the run's other steps; the examinations themselves ask
/// the disk and the sources on workers and at home.
class FileCollection
{
public:
    explicit FileCollection(std::shared_ptr<IndexingRun::State> state);

    /// The examined top-level rows and the files (any depth) to parse again or remove; files
    /// whose paths are in `updatedFilePath` are not walked again.
    QCoro::Task<IndexingRun::Collection> collect(QList<QUuid> roots, QStringList updatedFilePath = {},
        CollectionProgress progress = {}, std::function<bool()> cancelled = {});
    /// Decides for one file whether it must be parsed again and writes its state; true when it must.
    QCoro::Task<bool> examine(QUuid file);

private:
    std::shared_ptr<IndexingRun::State> m_state;
};

} // namespace corvane
