#pragma once

#include "brain/BrainFileGraph.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace corvane {

/// A folder's state follows the files below it, at any depth: folders never pass through the
/// indexing pipeline themselves.
namespace FolderStatuses {

inline const QString notIndexedError = QStringLiteral("The files are not indexed.");
inline const QString partlyIndexedError = QStringLiteral("Some of the files are not indexed.");

/// Derives the state, text, child count and progress of every folder among and below `roots`,
/// deepest first, each once (a folder under two parents, or one that leads back to an ancestor,
/// included). Files deleted by auto-sync count as done; unsupported files are left out of the
/// reckoning, but a folder that holds nothing else is "unsupported", never "indexed". Returns the
/// number of folders derived; the changes are the graph's, written at its next commit.
int updateAllFolderStatuses(BrainFileGraph& graph, const QList<QUuid>& roots, const QDateTime& now);

/// The mean progress of the rows of `rows` that lie in the folder `parentId`, over all of `rows`;
/// 0 for an empty list.
double getProgressForParent(const BrainFileGraph& graph, const QList<QUuid>& rows, const QUuid& parentId);

/// Sets a progress file that exists back to "0.0"; a missing one stays missing.
void resetProgressFileIfExists(const QString& path);

} // namespace FolderStatuses

} // namespace corvane
