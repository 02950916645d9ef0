/*
 * Keeps two hash tables in step, one from path to name and one from name to path, so that a file
 * keeps the name it first got and that name leads back to it. New entries are made in nameOf;
 * pathNamed and resolve only read.
 */
#include "foundation/ModelFileNames.h"

#include <QDir>
#include <QFileInfo>

namespace corvane {

namespace model_file_names_detail {

QString keyOf(const QString& path)
{
    // Spellings such as "/a//b.md" and "/a/./b.md" become one key and share one name. The cleaning
    // is textual, so a symbolic link and its target stay two files.
    return QDir::cleanPath(path);
}

} // namespace model_file_names_detail

using namespace model_file_names_detail;

ModelFileNames::ModelFileNames(const QStringList& paths)
{
    namesOf(paths);
}

QString ModelFileNames::nameOf(const QString& path)
{
    const QString key = keyOf(path);
    const auto known = m_nameByPath.constFind(key);
    if (known != m_nameByPath.constEnd()) {
        return *known;
    }
    QString base = QFileInfo(key).fileName();
    if (base.isEmpty()) {
        // A path such as "/" has no last part to show.
        base = QStringLiteral("file");
    }
    QString name = base;
    // A real file may itself be called "notes.md (2)": the number goes on until the name is free.
    for (int n = 2; m_pathByName.contains(name); ++n) {
        // The number goes onto the base, so a third "notes.md" becomes "notes.md (3)", not
        // "notes.md (2) (3)".
        name = base + QStringLiteral(" (%1)").arg(n);
    }
    m_nameByPath.insert(key, name);
    m_pathByName.insert(name, key);
    return name;
}

QStringList ModelFileNames::namesOf(const QStringList& paths)
{
    QStringList names;
    names.reserve(paths.size());
    for (const QString& path : paths) {
        names << nameOf(path);
    }
    return names;
}

std::optional<QString> ModelFileNames::pathNamed(const QString& name) const
{
    const auto found = m_pathByName.constFind(name);
    if (found == m_pathByName.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<QString> ModelFileNames::resolve(const QString& nameOrPath) const
{
    if (nameOrPath.startsWith(u'/')) {
        return nameOrPath;
    }
    return pathNamed(nameOrPath);
}

} // namespace corvane
