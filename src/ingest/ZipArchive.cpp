/*
 * Serves the entries of a ZIP archive from memory through libzip, within caps on size and count.
 * open loads the file and passes its bytes to fromBytes, which indexes the acceptable entry names
 * by their position in the archive; read looks a name up in that index and inflates the entry.
 * resolve turns a link found in one entry into a name that read can take. The archive's bytes and
 * libzip's handle live and die together, and the count of inflated bytes runs on from one read to
 * the next.
 */
#include "ingest/ZipArchive.h"

#include <QFile>
#include <QUrl>

#include <zip.h>

namespace corvane {

namespace {

AppError archiveError(QString message)
{
    return AppError(QStringLiteral("ingest"), 1, std::move(message));
}

} // namespace

// The destructor's body runs before the members are destroyed, so libzip lets go of the archive
// while `bytes`, which it reads from, still exists.
struct ZipArchive::Handle
{
    QByteArray bytes;
    zip_t* archive = nullptr;
    QHash<QString, zip_uint64_t> indexes;
    ~Handle()
    {
        if (archive) {
            zip_discard(archive);
        }
    }
};

ZipArchive::ZipArchive(std::unique_ptr<Handle> handle, ArchiveCaps caps)
    : m_handle(std::move(handle))
    , m_caps(caps)
{ }

// Defaulted here because destroying the unique_ptr needs the complete Handle, which the header
// only declares.
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

Result<ZipArchive> ZipArchive::open(const QString& path, ArchiveCaps caps)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return archiveError(QStringLiteral("The file could not be opened."));
    }
    if (file.size() > caps.fileBytes) {
        return archiveError(QStringLiteral("The file is larger than the program reads."));
    }
    return fromBytes(file.readAll(), caps);
}

Result<ZipArchive> ZipArchive::fromBytes(QByteArray bytes, ArchiveCaps caps)
{
    auto handle = std::make_unique<Handle>();
    // Moved in first: the source below points straight into this array, so it must not change
    // while the archive is open.
    handle->bytes = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    // The buffer stays owned by the handle (freep = 0), so libzip never frees Qt's memory.
    zip_source_t* source
        = zip_source_buffer_create(handle->bytes.constData(), zip_uint64_t(handle->bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return archiveError(QStringLiteral("The archive could not be read."));
    }
    handle->archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!handle->archive) {
        // libzip takes over the source only when opening succeeds; after a failure it is still
        // ours to free.
        zip_source_free(source);
        return archiveError(QStringLiteral("The file is not a ZIP archive."));
    }
    const zip_int64_t count = zip_get_num_entries(handle->archive, 0);
    if (count < 0 || count > caps.entries) {
        return archiveError(QStringLiteral("The archive holds more entries than the program reads."));
    }
    ZipArchive archive(std::move(handle), caps);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive.m_handle->archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw) {
            continue;
        }
        const QString name = QString::fromUtf8(raw);
        // Of entries sharing a name the first wins. The stored number is the position in the
        // archive, not in m_names: with "a", "../b" and "c", the entry "c" is second in m_names
        // but keeps index 2.
        if (!isSafeName(name) || archive.m_handle->indexes.contains(name)) {
            continue;
        }
        archive.m_handle->indexes.insert(name, zip_uint64_t(i));
        archive.m_names.append(name);
    }
    return archive;
}

Result<QByteArray> ZipArchive::read(const QString& name)
{
    const auto found = m_handle->indexes.constFind(name);
    if (found == m_handle->indexes.constEnd()) {
        return archiveError(QStringLiteral("The archive has no such entry."));
    }
    zip_file_t* entry = zip_fopen_index(m_handle->archive, *found, 0);
    if (!entry) {
        return archiveError(QStringLiteral("An entry of the archive could not be opened."));
    }
    QByteArray out;
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t got = zip_fread(entry, buffer, sizeof buffer);
        if (got < 0) {
            zip_fclose(entry);
            return archiveError(QStringLiteral("An entry of the archive is damaged."));
        }
        if (got == 0) {
            break;
        }
        // Counted before the check and the append, so `out` stays within its cap. Repeated reads
        // count again: under the default total of 256 MiB, a 40 MiB entry can be read six times
        // (240 MiB) and fails on the seventh.
        m_inflated += got;
        if (out.size() + got > m_caps.entryBytes || m_inflated > m_caps.totalBytes) {
            zip_fclose(entry);
            return archiveError(QStringLiteral("The archive inflates to more than the program reads."));
        }
        out.append(buffer, qsizetype(got));
    }
    zip_fclose(entry);
    return out;
}

bool ZipArchive::isSafeName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(QChar(0))) {
        return false;
    }
    if (name.size() >= 2 && name[1] == u':') {
        return false;
    }
    // Only a whole part of two dots is refused; "a..b/c" passes.
    for (const QString& part : name.split(u'/')) {
        if (part == u"..") {
            return false;
        }
    }
    return true;
}

QString ZipArchive::resolve(const QString& from, const QString& href)
{
    QString target = href;
    if (const qsizetype hash = target.indexOf(u'#'); hash >= 0) {
        target.truncate(hash);
    }
    // Decoded after the fragment is cut, so "%23" stays a "#" inside the name, and before the
    // checks, so an encoded slash or ".." counts like a plain one.
    target = QUrl::fromPercentEncoding(target.toUtf8());
    if (target.isEmpty() || target.startsWith(u'/') || target.contains(u"://") || target.contains(u'\\')) {
        return {};
    }
    QStringList parts = from.split(u'/');
    parts.removeLast();
    for (const QString& part : target.split(u'/')) {
        if (part.isEmpty() || part == u".") {
            continue;
        }
        // From "OEBPS/text/c1.xhtml", "../img/a%20b.png" drops "text" and gives "OEBPS/img/a
        // b.png"; one ".." more than there are folders gives the empty text.
        if (part == u"..") {
            if (parts.isEmpty()) {
                return {};
            }
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return parts.join(u'/');
}

} // namespace corvane
