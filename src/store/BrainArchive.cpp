/*
 * Writes a brain folder's index files into a ZIP archive and reads them back, with failures
 * returned as Result values in one error domain. Both directions take their file names from
 * indexFileNames, so a file missing from that list neither leaves nor arrives. Packing builds the
 * archive under a temporary name and renames it once libzip has closed it. Unpacking goes through
 * all entry names first, then copies the wanted entries one by one under byte limits, and tests
 * each file's content as soon as it is closed. The libzip handles sit in unique_ptr wrappers, so
 * early returns release them.
 */
#include "store/BrainArchive.h"

#include "foundation/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <zip.h>

#include <memory>

namespace corvane::brainarchive {

namespace {
struct ZipCloser
{
    // zip_discard drops the archive without writing pending changes, so an early return from pack
    // produces no output file. It also frees the handle that unpack opened for reading.
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;
struct ZipFileCloser
{
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

Result<void> archiveError(ErrorCode code, const QString& message)
{
    return Failure(errorDomain, code, message);
}

// Accepts relative names with forward slashes only. Empty names fail too, which is how unpack
// turns down an entry whose name cannot be read. Dots are compared per path part: "a/../b" is
// refused, while "notes..txt" passes.
bool archiveEntryNameIsSafe(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(QChar(0))) {
        return false;
    }
    if (name.size() >= 2 && name.at(1) == u':') {
        return false; // a drive letter
    }
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"..") {
            return false;
        }
    }
    return true;
}

// Chooses the test by file name, so the file must already carry its final name. A name outside the
// three known ones passes untested; unpack calls this only for names from indexFileNames.
Result<void> checkIndexFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name == u"index.json") {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            return archiveError(InvalidIndex, QStringLiteral("cannot read index.json"));
        }
        const QByteArray bytes = f.readAll();
        if (!nlohmann::json::accept(bytes.constBegin(), bytes.constEnd())) {
            return archiveError(InvalidIndex, QStringLiteral("index.json is not JSON"));
        }
    } else if (name == u"docs.sqlite") {
        // Read-only and without creation, so the check asks for no change to the received file and
        // a missing file is not replaced by a new database.
        sqlite::OpenOptions options;
        options.readOnly = true;
        options.create = false;
        options.walJournal = false;
        auto db = sqlite::Database::open(path, options);
        if (!db) {
            return archiveError(InvalidIndex, QStringLiteral("docs.sqlite is not a database"));
        }
        auto check = db->prepare(QStringLiteral("PRAGMA quick_check"));
        // quick_check gives a single row "ok" for a sound database and rows describing the
        // problems otherwise, so the first row is enough to decide.
        if (!check || !check->step().valueOr(false) || check->text(0) != u"ok") {
            return archiveError(InvalidIndex, QStringLiteral("docs.sqlite is damaged"));
        }
    } else if (name == u"index.faiss") {
        // Every vector-index file starts with a four-letter type tag beginning with "I".
        QFile f(path);
        // Reading four bytes first proves the file is long enough for the tag; the seek then goes
        // back so that the letter compared is the first one.
        if (!f.open(QIODevice::ReadOnly) || f.read(4).size() != 4 || !f.seek(0) || f.read(1) != "I") {
            return archiveError(InvalidIndex, QStringLiteral("index.faiss is not a vector index"));
        }
    }
    return {};
}
} // namespace

const QStringList& indexFileNames()
{
    static const QStringList names { QStringLiteral("index.faiss"), QStringLiteral("index.json"),
        QStringLiteral("docs.sqlite") };
    return names;
}

// Files that are absent are left out and do not cause an error; only a folder with none of them
// fails. A folder holding just index.json gives an archive with one entry.
Result<void> pack(const QString& folder, const QString& archivePath)
{
    if (!QFileInfo(folder).isDir()) {
        return archiveError(CannotRead, QStringLiteral("The brain folder does not exist."));
    }
    QStringList present;
    for (const QString& name : indexFileNames()) {
        const QFileInfo info(QDir(folder).filePath(name));
        // isFile follows links, so the extra test is needed to keep a link's target, which may lie
        // outside the folder, out of the archive.
        if (info.isFile() && !info.isSymLink()) {
            present.append(name);
        }
    }
    if (present.isEmpty()) {
        return archiveError(NothingToShare, QStringLiteral("The brain folder holds no index files."));
    }
    // Written beside the target and renamed, so a receiver never gets half an archive.
    const QString temporary = archivePath + QStringLiteral(".part-") + QUuid::createUuid().toString(QUuid::Id128);
    int error = 0;
    // ZIP_EXCL makes the open fail if the temporary name already exists, so no other file is
    // overwritten.
    zip_t* raw = zip_open(temporary.toUtf8().constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!raw) {
        return archiveError(CannotWrite, QStringLiteral("Cannot create the archive."));
    }
    ZipHandle zip(raw);
    for (const QString& name : present) {
        const QByteArray source = QDir(folder).filePath(name).toUtf8();
        // The source only remembers the path; libzip reads the content during zip_close. The files
        // must therefore stay in place until then, and a read error can still show up there.
        zip_source_t* file = zip_source_file(zip.get(), source.constData(), 0, -1);
        if (!file) {
            return archiveError(CannotWrite, QStringLiteral("Cannot read ") + name);
        }
        const zip_int64_t index = zip_file_add(zip.get(), name.toUtf8().constData(), file, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // zip_file_add takes ownership of the source only when it succeeds, so after a failure
            // it must be freed here.
            zip_source_free(file);
            return archiveError(CannotWrite, QStringLiteral("Cannot add ") + name);
        }
        zip_set_file_compression(zip.get(), zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // A failed zip_close leaves the archive open, so its error text can still be read and the
    // handle's deleter still has to run.
    if (zip_close(zip.get()) != 0) {
        QFile::remove(temporary);
        return archiveError(CannotWrite, QString::fromUtf8(zip_strerror(zip.get())));
    }
    // zip_close has freed the archive; only the handle is left to drop.
    static_cast<void>(zip.release());
    QFile::remove(archivePath);
    if (!QFile::rename(temporary, archivePath)) {
        QFile::remove(temporary);
        return archiveError(CannotWrite, QStringLiteral("Cannot move the archive into place."));
    }
    return {};
}

Result<void> unpack(const QString& archivePath, const QString& target, const Limits& limits)
{
    int error = 0;
    zip_t* raw = zip_open(archivePath.toUtf8().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!raw) {
        return archiveError(CannotRead, QStringLiteral("The shared brain is not a readable archive."));
    }
    ZipHandle zip(raw);
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    // Counts all entries, including those that would be ignored. With the default limit, 64
    // entries pass and 65 are refused.
    if (count < 0 || count > limits.maxEntries) {
        return archiveError(TooLarge, QStringLiteral("The shared brain has too many entries."));
    }
    // Every name is checked before anything is written.
    QList<zip_uint64_t> wanted;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* rawName = zip_get_name(zip.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = rawName ? QString::fromUtf8(rawName) : QString();
        if (!archiveEntryNameIsSafe(name)) {
            return archiveError(UnsafeEntry, QStringLiteral("The shared brain has an entry outside its folder."));
        }
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(zip.get(), zip_uint64_t(i), 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK) {
            return archiveError(UnsafeEntry, QStringLiteral("The shared brain holds a link."));
        }
        // Matches the full entry name, so "index.json" is taken and "sub/index.json" is ignored.
        // This also means that output paths never need subfolders.
        if (indexFileNames().contains(name)) {
            wanted.append(zip_uint64_t(i));
        }
    }
    if (wanted.isEmpty()) {
        return archiveError(InvalidIndex, QStringLiteral("The shared brain holds no index files."));
    }
    qint64 total = 0;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (zip_uint64_t index : wanted) {
        const QString name = QString::fromUtf8(zip_get_name(zip.get(), index, ZIP_FL_ENC_GUESS));
        std::unique_ptr<zip_file_t, ZipFileCloser> entry(zip_fopen_index(zip.get(), index, 0));
        if (!entry) {
            return archiveError(CannotRead, QStringLiteral("Cannot read ") + name);
        }
        QFile out(QDir(target).filePath(name));
        // An existing file is never overwritten. This is why the target must start empty, and it
        // also stops a second entry of the same name.
        if (out.exists() || !out.open(QIODevice::WriteOnly)) {
            return archiveError(CannotWrite, QStringLiteral("Cannot write ") + name);
        }
        qint64 written = 0;
        while (true) {
            // Sizes in the directory can lie: the limits are enforced on the bytes actually read.
            const zip_int64_t n = zip_fread(entry.get(), buffer.data(), zip_uint64_t(buffer.size()));
            // libzip also reports a CRC mismatch as a read error once the entry's data has been
            // read to its end, so the loop must go on until it gets 0.
            if (n < 0) {
                return archiveError(CannotRead, QStringLiteral("The shared brain is damaged (%1).").arg(name));
            }
            if (n == 0) {
                break;
            }
            written += n;
            total += n;
            // Tested before the write, so bytes beyond a limit never reach the disk. An entry of
            // exactly maxEntryBytes passes; one byte more fails. total runs on across entries,
            // while written starts again for each.
            if (written > limits.maxEntryBytes || total > limits.maxTotalBytes) {
                return archiveError(TooLarge, QStringLiteral("The shared brain is too large."));
            }
            if (out.write(buffer.constData(), n) != n) {
                return archiveError(CannotWrite, QStringLiteral("Cannot write ") + name);
            }
        }
        // Closing flushes buffered bytes; the check below opens the file again by path and must
        // see all of it.
        out.close();
        if (auto checked = checkIndexFile(out.fileName()); !checked) {
            return checked;
        }
    }
    return {};
}

} // namespace corvane::brainarchive
