/*
 * Puts a SQLite VFS in front of the platform's default one and makes chosen file operations return
 * scripted error codes. The constructor makes this layer the default, so SQLite opens files
 * through layerOpen, which places the real file behind a wrapper and installs the wrapper's
 * methods. Opens, reads and writes consult the shared script through faultsFor before going on;
 * the other calls go straight to the real file. fail() and heal() change that script under its
 * lock.
 */
#include "FaultyDisk.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <string>

namespace corvane::storetest {

namespace store_faulty_disk {

struct Script
{
    std::mutex lock;
    std::string prefix;
    FaultyDisk::Faults faults;
};

Script& script()
{
    static Script s;
    return s;
}

sqlite3_vfs* realLayer = nullptr;
sqlite3_vfs faultyLayer;

// SQLite allocates this as raw memory of szOsFile bytes and knows it as a sqlite3_file, so base
// has to stay the first member for the casts to hold. The real layer's file occupies the bytes
// right after the struct.
struct FaultyFile
{
    sqlite3_file base;
    sqlite3_file* real;
    std::string path;
};

// Returns a copy, so callers can use the result after the lock is released. An empty prefix means
// no faults rather than a match for all paths. With the prefix /t/a.sqlite, the file
// /t/a.sqlite-wal is hit as well, because just the start of the path is compared.
FaultyDisk::Faults faultsFor(const std::string& path)
{
    Script& s = script();
    std::lock_guard guard(s.lock);
    if (s.prefix.empty() || path.compare(0, s.prefix.size(), s.prefix) != 0) {
        return {};
    }
    return s.faults;
}

sqlite3_file* real(sqlite3_file* file)
{
    return reinterpret_cast<FaultyFile*>(file)->real;
}

int fileClose(sqlite3_file* file)
{
    sqlite3_file* r = real(file);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    // SQLite releases the memory without running C++ destructors, so the string built in layerOpen
    // is destroyed by hand here.
    reinterpret_cast<FaultyFile*>(file)->path.~basic_string();
    return rc;
}

int fileRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset)
{
    // A nonzero code is returned before the real file is touched, so out stays unfilled; zero,
    // which is SQLITE_OK, lets the read through.
    if (const int fault = faultsFor(reinterpret_cast<FaultyFile*>(file)->path).read) {
        return fault;
    }
    return real(file)->pMethods->xRead(real(file), out, amount, offset);
}

int fileWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    if (const int fault = faultsFor(reinterpret_cast<FaultyFile*>(file)->path).write) {
        return fault;
    }
    return real(file)->pMethods->xWrite(real(file), data, amount, offset);
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    return real(file)->pMethods->xTruncate(real(file), size);
}

int fileSync(sqlite3_file* file, int flags)
{
    return real(file)->pMethods->xSync(real(file), flags);
}

int fileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return real(file)->pMethods->xFileSize(real(file), size);
}

int fileLock(sqlite3_file* file, int level)
{
    return real(file)->pMethods->xLock(real(file), level);
}

int fileUnlock(sqlite3_file* file, int level)
{
    return real(file)->pMethods->xUnlock(real(file), level);
}

int fileCheckReservedLock(sqlite3_file* file, int* out)
{
    return real(file)->pMethods->xCheckReservedLock(real(file), out);
}

int fileControl(sqlite3_file* file, int op, void* arg)
{
    return real(file)->pMethods->xFileControl(real(file), op, arg);
}

int fileSectorSize(sqlite3_file* file)
{
    return real(file)->pMethods->xSectorSize(real(file));
}

int fileDeviceCharacteristics(sqlite3_file* file)
{
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}

int fileShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out)
{
    return real(file)->pMethods->xShmMap(real(file), page, size, extend, out);
}

int fileShmLock(sqlite3_file* file, int offset, int n, int flags)
{
    return real(file)->pMethods->xShmLock(real(file), offset, n, flags);
}

void fileShmBarrier(sqlite3_file* file)
{
    real(file)->pMethods->xShmBarrier(real(file));
}

int fileShmUnmap(sqlite3_file* file, int deleteFlag)
{
    return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}

int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out)
{
    return real(file)->pMethods->xFetch(real(file), offset, amount, out);
}

int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page)
{
    return real(file)->pMethods->xUnfetch(real(file), offset, page);
}

const sqlite3_io_methods faultyMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int layerOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    // SQLite calls xClose on a file whose pMethods is set, even after a failed open. It stays null
    // until the path string exists, so fileClose is not run on a half-built file.
    file->pMethods = nullptr;
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    // Clears the real file's method pointer too, so the check after a failed real open does not
    // read leftover memory.
    std::memset(faulty->real, 0, realLayer->szOsFile);
    const std::string path = name ? name : "";
    const FaultyDisk::Faults faults = faultsFor(path);
    if (faults.open) {
        return faults.open;
    }
    // Applies to the main database file, not to its journal or WAL. Flags 0x106 (main database,
    // create, read-write) become 0x101, so the real layer opens the file read-only and does not
    // create it.
    if (faults.readOnly && (flags & SQLITE_OPEN_MAIN_DB)) {
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = realLayer->xOpen(realLayer, name, faulty->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (faulty->real->pMethods) {
            faulty->real->pMethods->xClose(faulty->real);
        }
        return rc;
    }
    new (&faulty->path) std::string(path);
    file->pMethods = &faultyMethods;
    return SQLITE_OK;
}

int layerDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return realLayer->xDelete(realLayer, name, syncDir);
}

int layerAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return realLayer->xAccess(realLayer, name, flags, out);
}

int layerFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return realLayer->xFullPathname(realLayer, name, size, out);
}

} // namespace store_faulty_disk

using namespace store_faulty_disk;

FaultyDisk::FaultyDisk()
{
    if (!realLayer) {
        sqlite3_initialize();
        // The null lookup returns the current default, so it has to run before faultyLayer is
        // registered; otherwise the layer would forward to itself. The copy below keeps the real
        // layer's other functions, such as sleeping and random bytes.
        realLayer = sqlite3_vfs_find(nullptr);
        faultyLayer = *realLayer;
        faultyLayer.zName = "corvane-faulty";
        faultyLayer.szOsFile = int(sizeof(FaultyFile)) + realLayer->szOsFile;
        faultyLayer.pNext = nullptr;
        faultyLayer.xOpen = layerOpen;
        faultyLayer.xDelete = layerDelete;
        faultyLayer.xAccess = layerAccess;
        faultyLayer.xFullPathname = layerFullPathname;
    }
    heal();
    sqlite3_vfs_register(&faultyLayer, 1);
}

FaultyDisk::~FaultyDisk()
{
    heal();
    sqlite3_vfs_register(realLayer, 1);
}

void FaultyDisk::fail(const QString& pathPrefix, Faults faults)
{
    Script& s = script();
    std::lock_guard guard(s.lock);
    s.prefix = pathPrefix.toStdString();
    s.faults = faults;
}

void FaultyDisk::heal()
{
    Script& s = script();
    std::lock_guard guard(s.lock);
    s.prefix.clear();
    s.faults = {};
}

} // namespace corvane::storetest
