#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

/// The names a conversation's model knows local files by. A file is told to the model by its
/// name and never by its folders, which carry the user's account and the shape of their disk;
/// the model's tools hand such a name back and it is turned into the file's path here. Where two
/// files share a name, the one named later is told apart by a number ("notes.md (2)"), in the
/// order the files were named, so the same files named in the same order get the same names.
class ModelFileNames
{
public:
    ModelFileNames() = default;
    /// Names each of `paths` in order.
    explicit ModelFileNames(const QStringList& paths);

    /// The name the model knows `path` by, giving it one the first time.
    QString nameOf(const QString& path);
    QStringList namesOf(const QStringList& paths);
    /// The path a name given out here stands for; none for a name never given out.
    std::optional<QString> pathNamed(const QString& name) const;
    /// The path the model means by `nameOrPath`: an absolute path is taken as it is, a name given
    /// out here is the file it stands for; anything else is no file.
    std::optional<QString> resolve(const QString& nameOrPath) const;

private:
    QHash<QString, QString> m_nameByPath;
    QHash<QString, QString> m_pathByName;
};

} // namespace corvane
