#pragma once

#include "foundation/Result.h"

#include <QString>

namespace corvane {

/// A file opened for reading that was checked at the open, not before it: what opened is a plain
/// file whose real path lies inside the folder the user chose. A file swapped for a link (or a
/// pipe) after its folder was listed is refused rather than read. The readers open `readPath`,
/// which names the very file this checked however its path changes meanwhile, in this process and
/// in a helper it starts. Move-only; the file stays open for as long as it lives.
class OpenedInFolder
{
public:
    /// Refused, in words for the user, when `path` does not open as a plain file inside `folder`.
    static Result<OpenedInFolder> open(const QString& path, const QString& folder);

    const QString& readPath() const { return m_readPath; }

    OpenedInFolder(OpenedInFolder&& other) noexcept;
    OpenedInFolder& operator=(OpenedInFolder&& other) noexcept;
    OpenedInFolder(const OpenedInFolder&) = delete;
    OpenedInFolder& operator=(const OpenedInFolder&) = delete;
    ~OpenedInFolder();

private:
    explicit OpenedInFolder(int descriptor);

    int m_descriptor = -1;
    QString m_readPath;
};

} // namespace corvane
