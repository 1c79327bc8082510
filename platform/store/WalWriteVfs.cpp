/*
 * Registers a SQLite file layer that sits on the default one and joins a WAL frame header to the
 * page that follows it. SQLite hands Open a block of memory that holds our File and, right behind
 * it, the default layer's own file object; the method table set there brings later calls on that
 * file back here, to be passed on to the real file. Write parks a header in the File, and the next
 * call either sends it with its page or, where contents or locks matter, puts it out first through
 * Release.
 */
#include "platform/store/WalWriteVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>

namespace platform::store_detail {
namespace {

// A WAL frame header: page number, commit size, salts and checksums.
constexpr int kFrameHeaderSize = 24;
constexpr const char* kName = "tanglory-wal-write";

// Room for the default layer's file beyond what it asked for when the layer was registered: the
// default may be replaced later (tests put a failing one in place) by one with a larger file.
constexpr int kFileSlack = 512;

// The layer passes calls to whatever the default layer is now, not to the one it found first, so a
// default installed later (say, one that fails writes as a full disk would) still sees every call.
sqlite3_vfs* Base(sqlite3_vfs* vfs) {
    // When this layer is itself the default, passing the call to it would recurse without end, so
    // the layer stored in pAppData at registration takes it instead.
    sqlite3_vfs* current = sqlite3_vfs_find(nullptr);
    return current && current != vfs ? current : static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// Lives in raw memory that SQLite sizes from szOsFile, so no constructor runs and Open must set
// the fields before they are read.
struct File {
    sqlite3_file base;  // first, so SQLite's pointer is ours
    sqlite3_file* real;
    bool wal;
    bool held;  // header holds a frame header not yet written, for offset heldAt
    // The last call was a read: SQLite then writes a header alone (it rewrites the checksums
    // of frames already in the journal, and no page follows), so such a write goes straight out.
    bool afterRead;
    sqlite3_int64 heldAt;
    unsigned char header[kFrameHeaderSize];
    unsigned char* joined;  // header and page, for the one write; sqlite3_malloc'd
    int joinedSize;
};

File* Own(sqlite3_file* file) {
    return reinterpret_cast<File*>(file);
}

// Writes a held header alone (nothing follows it at its place).
int Release(File* f) {
    if (!f->held) return SQLITE_OK;
    // Cleared before the write, so the header is tried once; a failure becomes the result of
    // whichever call caused the release.
    f->held = false;
    return f->real->pMethods->xWrite(f->real, f->header, kFrameHeaderSize, f->heldAt);
}

// The held header must go out while the real file is still open. The real file is closed and the
// buffer freed even when that write fails, and the earlier error wins over the one from closing.
int Close(sqlite3_file* file) {
    File* f = Own(file);
    int rc = Release(f);
    const int closed = f->real->pMethods ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
    sqlite3_free(f->joined);
    f->joined = nullptr;
    return rc != SQLITE_OK ? rc : closed;
}

int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    File* f = Own(file);
    // The read could cover the held header's offset, and the kernel does not have those bytes
    // until they are released.
    if (int rc = Release(f); rc != SQLITE_OK) return rc;
    f->afterRead = true;
    return f->real->pMethods->xRead(f->real, out, amount, offset);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    File* f = Own(file);
    const bool afterRead = f->afterRead;
    f->afterRead = false;
    // Offsets must touch exactly. With a header held at 32, a 4096-byte page at 56 leaves as one
    // 4120-byte write at 32; the same page at another offset sends the header alone first.
    if (f->held && offset == f->heldAt + kFrameHeaderSize && amount > 0) {
        // The page of the held header: both in one write.
        const int total = kFrameHeaderSize + amount;
        if (f->joinedSize < total) {
            auto* grown = static_cast<unsigned char*>(sqlite3_realloc(f->joined, total));
            if (!grown) {
                // Without memory for the joined buffer the frame still goes to the file, as two
                // writes in SQLite's own order.
                if (int rc = Release(f); rc != SQLITE_OK) return rc;
                return f->real->pMethods->xWrite(f->real, data, amount, offset);
            }
            f->joined = grown;
            f->joinedSize = total;
        }
        std::memcpy(f->joined, f->header, kFrameHeaderSize);
        std::memcpy(f->joined + kFrameHeaderSize, data, static_cast<size_t>(amount));
        f->held = false;
        return f->real->pMethods->xWrite(f->real, f->joined, total, f->heldAt);
    }
    if (int rc = Release(f); rc != SQLITE_OK) return rc;
    // SQLite is told the header is written although it is only copied here, so an error in writing
    // it shows up in a later call. The WAL's own 32-byte file header does not match this size and
    // passes through.
    if (f->wal && amount == kFrameHeaderSize && !afterRead) {
        std::memcpy(f->header, data, kFrameHeaderSize);
        f->heldAt = offset;
        f->held = true;
        return SQLITE_OK;
    }
    return f->real->pMethods->xWrite(f->real, data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    File* f = Own(file);
    if (int rc = Release(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xTruncate(f->real, size);
}

int Sync(sqlite3_file* file, int flags) {
    File* f = Own(file);
    if (int rc = Release(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xSync(f->real, flags);
}

// The size must count the held header: with one held at 4152, the real file may still end there,
// 24 bytes short of what SQLite has written.
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    File* f = Own(file);
    if (int rc = Release(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xFileSize(f->real, size);
}

int Lock(sqlite3_file* file, int level) {
    File* f = Own(file);
    if (int rc = Release(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xLock(f->real, level);
}

int Unlock(sqlite3_file* file, int level) {
    File* f = Own(file);
    if (int rc = Release(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xUnlock(f->real, level);
}

// Does not release: the answer concerns locks, not contents, so a held header stays held, as it
// does across the sector, characteristics, shared-memory and Unfetch calls below.
int CheckReservedLock(sqlite3_file* file, int* out) {
    File* f = Own(file);
    return f->real->pMethods->xCheckReservedLock(f->real, out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    File* f = Own(file);
    if (int rc = Release(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xFileControl(f->real, op, arg);
}

int SectorSize(sqlite3_file* file) {
    File* f = Own(file);
    return f->real->pMethods->xSectorSize(f->real);
}

int DeviceCharacteristics(sqlite3_file* file) {
    File* f = Own(file);
    return f->real->pMethods->xDeviceCharacteristics(f->real);
}

int ShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
    File* f = Own(file);
    return f->real->pMethods->xShmMap(f->real, page, pageSize, extend, out);
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    File* f = Own(file);
    return f->real->pMethods->xShmLock(f->real, offset, n, flags);
}

void ShmBarrier(sqlite3_file* file) {
    File* f = Own(file);
    f->real->pMethods->xShmBarrier(f->real);
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    File* f = Own(file);
    return f->real->pMethods->xShmUnmap(f->real, deleteFlag);
}

// A fetched pointer may look straight into the mapped file, so the held header has to be there
// first.
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    File* f = Own(file);
    if (int rc = Release(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xFetch(f->real, offset, amount, out);
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    File* f = Own(file);
    return f->real->pMethods->xUnfetch(f->real, offset, page);
}

// The methods SQLite sees, one table per version the real file offers, so a method the real
// file lacks is absent here too.
sqlite3_io_methods MethodsOfVersion(int version) {
    sqlite3_io_methods methods{};
    methods.iVersion = version;
    methods.xClose = Close;
    methods.xRead = Read;
    methods.xWrite = Write;
    methods.xTruncate = Truncate;
    methods.xSync = Sync;
    methods.xFileSize = FileSize;
    methods.xLock = Lock;
    methods.xUnlock = Unlock;
    methods.xCheckReservedLock = CheckReservedLock;
    methods.xFileControl = FileControl;
    methods.xSectorSize = SectorSize;
    methods.xDeviceCharacteristics = DeviceCharacteristics;
    if (version >= 2) {
        methods.xShmMap = ShmMap;
        methods.xShmLock = ShmLock;
        methods.xShmBarrier = ShmBarrier;
        methods.xShmUnmap = ShmUnmap;
    }
    if (version >= 3) {
        methods.xFetch = Fetch;
        methods.xUnfetch = Unfetch;
    }
    return methods;
}

const sqlite3_io_methods kMethods[] = {MethodsOfVersion(1), MethodsOfVersion(2), MethodsOfVersion(3)};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = Own(file);
    // SQLite calls xClose on a file whose pMethods is set even if opening failed, so it stays null
    // until there is a real file to close.
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->wal = (flags & SQLITE_OPEN_WAL) != 0;
    f->held = false;
    f->afterRead = false;
    f->heldAt = 0;
    f->joined = nullptr;
    f->joinedSize = 0;
    sqlite3_vfs* base = Base(vfs);
    // The default may have changed since registration, and its file must fit behind ours in memory
    // already sized. If the first one asked for 120 bytes, a replacement may use up to 632; a
    // larger one is refused before it can write past the block.
    if (static_cast<int>(sizeof(File)) + base->szOsFile > vfs->szOsFile) return SQLITE_CANTOPEN;
    const int rc = base->xOpen(base, name, f->real, flags, outFlags);
    if (f->real->pMethods) {
        // Clamped to the three tables: a real file of version 4 gets the version 3 table, whose
        // methods it also has.
        int version = f->real->pMethods->iVersion;
        version = version < 1 ? 1 : version > 3 ? 3 : version;
        f->base.pMethods = &kMethods[version - 1];
    }
    return rc;
}

// Calls that concern no open file go straight through. The base is also the first argument,
// because a layer finds its own data through that pointer.
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return Base(vfs)->xDelete(Base(vfs), name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return Base(vfs)->xAccess(Base(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return Base(vfs)->xFullPathname(Base(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
    return Base(vfs)->xDlOpen(Base(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int size, char* out) {
    Base(vfs)->xDlError(Base(vfs), size, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return Base(vfs)->xDlSym(Base(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) {
    Base(vfs)->xDlClose(Base(vfs), handle);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    return Base(vfs)->xRandomness(Base(vfs), size, out);
}
int Sleep(sqlite3_vfs* vfs, int microseconds) {
    return Base(vfs)->xSleep(Base(vfs), microseconds);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
    return Base(vfs)->xCurrentTime(Base(vfs), out);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return Base(vfs)->xGetLastError ? Base(vfs)->xGetLastError(Base(vfs), size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    if (Base(vfs)->iVersion >= 2 && Base(vfs)->xCurrentTimeInt64)
        return Base(vfs)->xCurrentTimeInt64(Base(vfs), out);
    // This layer declares version 2 and so must answer in milliseconds even over a version 1
    // default, which gives only days: 1.5 days becomes 129600000.
    double days = 0;
    const int rc = Base(vfs)->xCurrentTime(Base(vfs), &days);
    *out = static_cast<sqlite3_int64>(days * 86400000.0);
    return rc;
}

}  // namespace

const char* WalWriteVfsName() {
    // Runs once, and concurrent first callers wait for it. The outcome is kept, so a failed
    // registration goes on answering nullptr.
    static const char* name = [] () -> const char* {
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        if (!base) return nullptr;
        // Static because SQLite keeps this pointer in its list after registration.
        static sqlite3_vfs vfs{};
        vfs.iVersion = 2;
        vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile + kFileSlack;
        vfs.mxPathname = base->mxPathname;
        vfs.zName = kName;
        vfs.pAppData = base;
        vfs.xOpen = Open;
        vfs.xDelete = Delete;
        vfs.xAccess = Access;
        vfs.xFullPathname = FullPathname;
        vfs.xDlOpen = DlOpen;
        vfs.xDlError = DlError;
        vfs.xDlSym = DlSym;
        vfs.xDlClose = DlClose;
        vfs.xRandomness = Randomness;
        vfs.xSleep = Sleep;
        vfs.xCurrentTime = CurrentTime;
        vfs.xGetLastError = GetLastError;
        vfs.xCurrentTimeInt64 = CurrentTimeInt64;
        // The 0 leaves the current default in place: databases opened without this name do not
        // pass through here, and Base can still find the layer below.
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? kName : nullptr;
    }();
    return name;
}

}  // namespace platform::store_detail
