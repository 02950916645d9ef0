#pragma once

#include "brain/BrainFileGraph.h"

#include <QSet>
#include <QString>

namespace corvane::BrainFileHub {

/// Merges an incoming list of rows into the rows already in place, level by level, so that each
/// path is there once. A current row takes over the first incoming row that has its path (or,
/// for an incoming address, whose host is the current row's path); an indexed row stays indexed;
/// a web page matched by its site's host becomes a child of the site row. Incoming rows with new
/// paths follow the current rows; matched incoming rows are left out. `processedPaths` carries the
/// paths already handled through every nested merge; callers start with an empty set. The caller
/// sets the returned list where the current rows were.
QList<QUuid> mergeBrainFiles(
    BrainFileGraph& graph, const QList<QUuid>& current, const QList<QUuid>& incoming, QSet<QString>& processedPaths);

/// Copies the incoming row's attributes onto the current row and merges their children. The
/// current row keeps its id, path and place in the tree (its parent), and an indexed row keeps
/// the checksum and times that tell whether its file changed when the incoming row has none.
QUuid mergeSingleBrainFile(
    BrainFileGraph& graph, const QUuid& current, const QUuid& incoming, QSet<QString>& processedPaths);

} // namespace corvane::BrainFileHub
