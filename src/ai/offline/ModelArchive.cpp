/*
 * Unpacks a zip archive into a folder and computes the SHA-256 of a file. Extraction takes two
 * passes over the same open archive: the first turns the entry names into absolute targets and
 * collects them, the second creates folders and copies contents in that order. The small helpers
 * in front decide where a name lands, whether an entry is a link, and how libzip handles are
 * released on each return. Failures come back as errors in the download manager's domain, with
 * code 2 for extraction and 5 for a file that cannot be read.
 */
#include "ai/offline/ModelArchive.h"

#include "foundation/PrivateFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <zip.h>

#include <memory>

namespace corvane {

namespace {

AppError extractionError(const QString& why)
{
    return AppError(downloadManagerErrorDomain, 2, QStringLiteral("Failed to extract ZIP file: ") + why);
}

/// The entry's path inside `folder`, or nothing when it would leave it.
std::optional<QString> targetOf(const QString& folder, const QString& name)
{
    // An entry name without text arrives here as an empty string and is refused too. The colon
    // test catches drive forms such as "C:x", which have no leading slash.
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || (name.size() > 1 && name.at(1) == u':')) {
        return std::nullopt;
    }
    // Whole path parts are compared, so "a/../b" is refused while a file called "a..b" passes.
    for (const QString& part : name.split(u'/')) {
        if (part == u"..") {
            return std::nullopt;
        }
    }
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString target = QDir::cleanPath(root + u'/' + name);
    // The slash belongs to the comparison: with root "/m/a", the target "/m/ab/x" shares the
    // prefix "/m/a" but not "/m/a/". A name like "." cleans to the root itself and is refused as
    // well.
    if (!target.startsWith(root + u'/')) {
        return std::nullopt;
    }
    return target;
}

bool isSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return false;
    }
    // For entries made on Unix the upper 16 bits hold the file mode: 0xA1FF0000 shifted gives
    // 0xA1FF, octal 0120777, which is a link. For other systems these bits have no such meaning,
    // hence the check of the system first.
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

struct ArchiveCloser
{
    // The archive is opened for reading, so it is discarded rather than closed with a write-back.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

Result<void> extractModelArchive(const QString& archivePath, const QString& folder)
{
    int openError = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        // The text is copied before zip_error_fini releases the storage it may point to.
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return extractionError(text);
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    struct Entry
    {
        zip_uint64_t index;
        QString target;
        bool directory;
    };
    std::vector<Entry> entries;
    // Every name is judged before anything is written: a refused archive leaves nothing behind.
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        // Skipped ahead of the path checks, so metadata entries can neither fail the archive nor
        // reach the second pass.
        if (name.startsWith(u"__MACOSX/") || name == u"__MACOSX") {
            continue;
        }
        const std::optional<QString> target = targetOf(folder, name);
        if (!target) {
            return extractionError(QStringLiteral("an entry points outside the model folder"));
        }
        if (isSymbolicLink(archive.get(), zip_uint64_t(i))) {
            return extractionError(QStringLiteral("the archive holds a symbolic link"));
        }
        entries.push_back(Entry { zip_uint64_t(i), *target, name.endsWith(u'/') });
    }
    for (const Entry& entry : entries) {
        if (entry.directory) {
            if (!makePrivateFolder(entry.target)) {
                return extractionError(QStringLiteral("a folder could not be created"));
            }
            continue;
        }
        // An archive may list "a/b.bin" without an entry for "a/", so the parent is created for
        // each file. If that fails, opening the file below reports it.
        makePrivateFolder(QFileInfo(entry.target).absolutePath());
        std::unique_ptr<zip_file_t, EntryCloser> source(zip_fopen_index(archive.get(), entry.index, 0));
        QFile out(entry.target);
        if (!source || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return extractionError(QStringLiteral("an entry could not be unpacked"));
        }
        // One buffer of 1 MiB per entry bounds the memory used, however large the model file is.
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        for (;;) {
            const zip_int64_t read = zip_fread(source.get(), buffer.data(), zip_uint64_t(buffer.size()));
            if (read < 0) {
                // A checksum mismatch is reported here, at the end of the entry.
                return extractionError(QString::fromUtf8(zip_file_strerror(source.get())));
            }
            if (read == 0) {
                break;
            }
            if (out.write(buffer.constData(), read) != read) {
                return extractionError(out.errorString());
            }
        }
    }
    return {};
}

Result<QString> fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return AppError(downloadManagerErrorDomain, 5, QStringLiteral("The downloaded file could not be read."));
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The hash reads from the device piece by piece, so a large model is not loaded whole. A read
    // that breaks off midway gives an error, not the hash of a part.
    if (!hash.addData(&file)) {
        return AppError(downloadManagerErrorDomain, 5, QStringLiteral("The downloaded file could not be read."));
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace corvane
