#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

/// A programming or markup language known by a file's extension, for cutting its text along the
/// language's own structure.
struct SourceLanguage
{
    QString name;
    /// The extension that names it (lower case; "py" for Python, "cs" for C#).
    QString extension;
    /// Tried in order by the splitter; none for a language whose structure the splitter does not know.
    std::optional<QStringList> separators;
};

/// The language whose extension equals the path's last extension, lower-cased ("Main.PY" is
/// Python; "main.py.txt" and "guide.md" are none).
std::optional<SourceLanguage> detectSourceLanguage(const QString& path);

} // namespace corvane
