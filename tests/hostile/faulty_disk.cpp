/*
 * Puts a layer between SQLite and its default file system that can act like a full or a read-only
 * disk. Constructing a FaultyDisk makes the layer the default VFS; vfsOpen then opens the real
 * file and gives SQLite a file object whose calls go through kMethods to the real one. A single
 * process-wide fault is read again at each open, write, truncate and delete, so changing it also
 * affects files that are already open. Connections opened through the layer must be closed before
 * the FaultyDisk is destroyed, since they still point to it.
 */
#include "faulty_disk.hpp"

#include <atomic>

namespace pinrova {
namespace {

// Shared by all files, because the callbacks are plain functions; atomic so that one thread can
// change it while another is writing.
std::atomic<DiskFault> currentFault{DiskFault::None};

// Our header, followed in the same allocation by the real file system's file.
struct FaultyFile {
  // Must stay the first member: SQLite passes a pointer to it, and realOf casts that pointer back
  // to the whole struct.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file) { return reinterpret_cast<FaultyFile*>(file)->real; }
const sqlite3_io_methods& realMethods(sqlite3_file* file) { return *realOf(file)->pMethods; }

int fileClose(sqlite3_file* file) { return realMethods(file).xClose(realOf(file)); }
int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return realMethods(file).xRead(realOf(file), buffer, amount, offset);
}
// A refused write never reaches the real file, so its contents stay as they were. Full affects
// writes only; reading, truncating and deleting still work.
int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  switch (currentFault.load()) {
    case DiskFault::Full: return SQLITE_FULL;
    case DiskFault::ReadOnly: return SQLITE_IOERR_WRITE;
    case DiskFault::None: break;
  }
  return realMethods(file).xWrite(realOf(file), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
  if (currentFault.load() == DiskFault::ReadOnly) return SQLITE_IOERR_TRUNCATE;
  return realMethods(file).xTruncate(realOf(file), size);
}
int fileSync(sqlite3_file* file, int flags) { return realMethods(file).xSync(realOf(file), flags); }
int fileSize(sqlite3_file* file, sqlite3_int64* size) { return realMethods(file).xFileSize(realOf(file), size); }
int fileLock(sqlite3_file* file, int level) { return realMethods(file).xLock(realOf(file), level); }
int fileUnlock(sqlite3_file* file, int level) { return realMethods(file).xUnlock(realOf(file), level); }
int fileCheckReservedLock(sqlite3_file* file, int* out) {
  return realMethods(file).xCheckReservedLock(realOf(file), out);
}
int fileControl(sqlite3_file* file, int op, void* arg) { return realMethods(file).xFileControl(realOf(file), op, arg); }
int fileSectorSize(sqlite3_file* file) { return realMethods(file).xSectorSize(realOf(file)); }
int fileDeviceCharacteristics(sqlite3_file* file) {
  return realMethods(file).xDeviceCharacteristics(realOf(file));
}
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  return realMethods(file).xShmMap(realOf(file), region, size, extend, out);
}
int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return realMethods(file).xShmLock(realOf(file), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* file) { realMethods(file).xShmBarrier(realOf(file)); }
int fileShmUnmap(sqlite3_file* file, int deleteFlag) { return realMethods(file).xShmUnmap(realOf(file), deleteFlag); }
int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  return realMethods(file).xFetch(realOf(file), offset, amount, out);
}
int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
  return realMethods(file).xUnfetch(realOf(file), offset, pointer);
}

// The entries are matched by position, so their order must follow sqlite3_io_methods. Version 3 is
// what tells SQLite that the shared-memory and fetch entries at the end are present.
const sqlite3_io_methods kMethods = {
    3,           fileClose,      fileRead,         fileWrite,      fileTruncate,
    fileSync,    fileSize,       fileLock,         fileUnlock,     fileCheckReservedLock,
    fileControl, fileSectorSize, fileDeviceCharacteristics,        fileShmMap,
    fileShmLock, fileShmBarrier, fileShmUnmap,     fileFetch,      fileUnfetch,
};

// The wrapped VFS must be passed its own pointer, not ours, because it may read its own fields
// such as pAppData.
sqlite3_vfs* realVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  sqlite3_vfs* real = realVfs(vfs);
  auto* faulty = reinterpret_cast<FaultyFile*>(file);
  // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until the
  // real file is open.
  faulty->base.pMethods = nullptr;
  // One FaultyFile further on is the room that szOsFile reserved for the real file. SQLite owns
  // the whole block, so nothing here frees it.
  faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
  faulty->real->pMethods = nullptr;
  // A null name means a temporary file, which opens as usual even under this fault.
  if (currentFault.load() == DiskFault::ReadOnly && name != nullptr) {
    // As on a read-only mount: nothing new can be made, what exists opens for reading only.
    int exists = 0;
    real->xAccess(real, name, SQLITE_ACCESS_EXISTS, &exists);
    if (!exists) return SQLITE_CANTOPEN;
    // A request for READWRITE and CREATE becomes READONLY alone; the other flags, such as the kind
    // of file, are kept.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  const int rc = real->xOpen(real, name, faulty->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    // The real VFS may set its methods and still fail. SQLite sees only our null pMethods and will
    // not close that file, so it is closed here.
    if (faulty->real->pMethods != nullptr) faulty->real->pMethods->xClose(faulty->real);
    return rc;
  }
  faulty->base.pMethods = &kMethods;
  return SQLITE_OK;
}
int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  if (currentFault.load() == DiskFault::ReadOnly) return SQLITE_IOERR_DELETE;
  return realVfs(vfs)->xDelete(realVfs(vfs), name, syncDir);
}
int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return realVfs(vfs)->xAccess(realVfs(vfs), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return realVfs(vfs)->xFullPathname(realVfs(vfs), name, size, out);
}
void* vfsDlOpen(sqlite3_vfs* vfs, const char* name) { return realVfs(vfs)->xDlOpen(realVfs(vfs), name); }
void vfsDlError(sqlite3_vfs* vfs, int size, char* out) { realVfs(vfs)->xDlError(realVfs(vfs), size, out); }
void (*vfsDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return realVfs(vfs)->xDlSym(realVfs(vfs), handle, symbol);
}
void vfsDlClose(sqlite3_vfs* vfs, void* handle) { realVfs(vfs)->xDlClose(realVfs(vfs), handle); }
int vfsRandomness(sqlite3_vfs* vfs, int size, char* out) { return realVfs(vfs)->xRandomness(realVfs(vfs), size, out); }
int vfsSleep(sqlite3_vfs* vfs, int micros) { return realVfs(vfs)->xSleep(realVfs(vfs), micros); }
int vfsCurrentTime(sqlite3_vfs* vfs, double* out) { return realVfs(vfs)->xCurrentTime(realVfs(vfs), out); }
int vfsGetLastError(sqlite3_vfs* vfs, int size, char* out) {
  return realVfs(vfs)->xGetLastError(realVfs(vfs), size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return realVfs(vfs)->xCurrentTimeInt64(realVfs(vfs), out);
}

}  // namespace

// Looks up the default VFS before ours is registered as the default; afterwards the same lookup
// would find this layer itself.
FaultyDisk::FaultyDisk() : real_(sqlite3_vfs_find(nullptr)) {
  // Version 2 is the first with xCurrentTimeInt64, which is set below.
  vfs_.iVersion = 2;
  // SQLite allocates this many bytes for each file: our header plus whatever the real VFS needs
  // behind it.
  vfs_.szOsFile = static_cast<int>(sizeof(FaultyFile)) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = "pinrova-faulty-disk";
  vfs_.pAppData = real_;
  vfs_.xOpen = vfsOpen;
  vfs_.xDelete = vfsDelete;
  vfs_.xAccess = vfsAccess;
  vfs_.xFullPathname = vfsFullPathname;
  vfs_.xDlOpen = vfsDlOpen;
  vfs_.xDlError = vfsDlError;
  vfs_.xDlSym = vfsDlSym;
  vfs_.xDlClose = vfsDlClose;
  vfs_.xRandomness = vfsRandomness;
  vfs_.xSleep = vfsSleep;
  vfs_.xCurrentTime = vfsCurrentTime;
  vfs_.xGetLastError = vfsGetLastError;
  vfs_.xCurrentTimeInt64 = vfsCurrentTimeInt64;
  sqlite3_vfs_register(&vfs_, 1);
  currentFault = DiskFault::None;
}

FaultyDisk::~FaultyDisk() {
  currentFault = DiskFault::None;
  // Unregistering the default leaves SQLite to pick another one, so the real VFS is then
  // registered again with 1 to make it the default explicitly.
  sqlite3_vfs_unregister(&vfs_);
  sqlite3_vfs_register(real_, 1);
}

void FaultyDisk::setFault(DiskFault fault) { currentFault = fault; }
DiskFault FaultyDisk::fault() { return currentFault.load(); }

}  // namespace pinrova
