#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace corvane {

/// Limits on what reading one archive may cost. Sizes are counted on the bytes actually inflated,
/// never on what the archive's directory claims, so a crafted directory cannot lift them.
struct ArchiveCaps
{
    qint64 fileBytes = 256LL * 1024 * 1024;
    qint64 entryBytes = 64LL * 1024 * 1024;
    qint64 totalBytes = 256LL * 1024 * 1024;
    qint64 entries = 20000;
};

/// A ZIP container (DOCX, PPTX, XLSX, EPUB, Pages) read in memory; nothing is ever unpacked to disk.
///
/// Entry names that could point outside the archive (absolute, "..", backslashes, drive letters)
/// are left out of `names()` and cannot be read. Not thread-safe; one archive per parse.
class ZipArchive
{
public:
    static Result<ZipArchive> open(const QString& path, ArchiveCaps caps = {});
    static Result<ZipArchive> fromBytes(QByteArray bytes, ArchiveCaps caps = {});

    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    /// Entry names in the archive's order, the unsafe ones left out.
    const QStringList& names() const { return m_names; }
    bool contains(const QString& name) const { return m_names.contains(name); }
    /// The whole entry, inflated; fails past the entry cap or once the archive's total is spent.
    Result<QByteArray> read(const QString& name);
    /// Bytes inflated so far by this archive.
    qint64 inflated() const { return m_inflated; }

    /// The entry `href` names relative to the entry `from` (as "a/b.xhtml" from "OEBPS/c.opf"),
    /// percent-decoded and without any fragment; empty when it would leave the archive.
    static QString resolve(const QString& from, const QString& href);
    /// Whether an entry name stays inside the archive.
    static bool isSafeName(const QString& name);

private:
    struct Handle;
    ZipArchive(std::unique_ptr<Handle> handle, ArchiveCaps caps);

    std::unique_ptr<Handle> m_handle;
    ArchiveCaps m_caps;
    QStringList m_names;
    qint64 m_inflated = 0;
};

} // namespace corvane
