/*
 * Builds graph rows for the brain file tests and turns results into plain path lists that one
 * assertion can compare. Children are made first, since folder() takes their keys. The key finds a
 * row in the graph, while parentId holds the row's separate id.
 */
#pragma once

#include "brain/BrainFileGraph.h"

#include <QStringList>

#include <initializer_list>

namespace corvane::brainfiletest {

/// A leaf row with a fresh id.
inline QUuid leaf(BrainFileGraph& graph, const QString& path, qint16 isLoaded = brainfile::notIndexed,
    const QString& type = brainfile::typeFile)
{
    BrainFiles row;
    row.id = QUuid::createUuid();
    row.path = path;
    row.isFile = true;
    row.isLoaded = isLoaded;
    row.type = type;
    return graph.add(row);
}

/// A folder row holding `children`, each of which names it as parent.
inline QUuid folder(
    BrainFileGraph& graph, const QString& path, const QList<QUuid>& children, const QString& type = brainfile::typeFile)
{
    BrainFiles row;
    row.id = QUuid::createUuid();
    row.path = path;
    row.type = type;
    const QUuid key = graph.add(row, children);
    // Each call overwrites parentId, so a child placed in two folders is listed by both but names
    // only the later one as its parent.
    for (const QUuid& child : children) {
        graph.edit(child).parentId = row.id;
    }
    return key;
}

inline QStringList pathsOf(const BrainFileGraph& graph, const QList<QUuid>& rows)
{
    QStringList paths;
    for (const QUuid& key : rows) {
        paths.append(graph.path(key));
    }
    return paths;
}

inline QStringList childPaths(const BrainFileGraph& graph, const QUuid& key)
{
    return pathsOf(graph, graph.children(key).value_or(QList<QUuid>()));
}

inline QStringList texts(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items) {
        list.append(QString::fromUtf8(item));
    }
    return list;
}

} // namespace corvane::brainfiletest
