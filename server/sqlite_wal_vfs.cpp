#include "server/sqlite_wal_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace server {

namespace {

constexpr const char* kVfsName = "sniper-wal-gather";
// WAL layout: a 32-byte file header, then frames of a 24-byte header and one page. Bytes 4-7 of a
// frame header (big-endian) hold the database size in pages for a commit frame, 0 otherwise.
constexpr int kFrameHeaderBytes = 24;
// Gathered writes are written out early once they reach this size.
constexpr std::size_t kMaxGathered = 4 * 1024 * 1024;
// The size of each write handed down: SQLite's unix layer cuts a write's length to its low 17 bits
// (so 128 KiB would become 0 and read as "disk full"), so writes stay well below that.
constexpr std::size_t kMaxWrite = 64 * 1024;

sqlite3_vfs* baseVfs = nullptr;

struct WalFile {
  sqlite3_file base;   // our methods
  sqlite3_file* real;  // the file of the underlying layer, in the same allocation after this one
  std::vector<char>* gathered;
  sqlite3_int64 gatheredAt;  // file offset of gathered->front()
  sqlite3_int64 end;         // where the last write ended; only a write that starts there is gathered
  bool commitPending;        // the last write was a commit frame's header; its page comes next
};

WalFile* self(sqlite3_file* f) { return reinterpret_cast<WalFile*>(f); }

int flush(WalFile* w) {
  auto& g = *w->gathered;
  int rc = SQLITE_OK;
  for (std::size_t at = 0; at < g.size() && rc == SQLITE_OK; at += kMaxWrite) {
    std::size_t n = std::min(kMaxWrite, g.size() - at);
    rc = w->real->pMethods->xWrite(w->real, g.data() + at, static_cast<int>(n),
                                   w->gatheredAt + static_cast<sqlite3_int64>(at));
  }
  g.clear();
  return rc;
}

int walClose(sqlite3_file* f) {
  WalFile* w = self(f);
  int rc = flush(w);
  int closed = w->real->pMethods->xClose(w->real);
  delete w->gathered;
  w->gathered = nullptr;
  return rc != SQLITE_OK ? rc : closed;
}

int walRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  WalFile* w = self(f);
  int rc = flush(w);
  if (rc != SQLITE_OK) return rc;
  return w->real->pMethods->xRead(w->real, out, amount, offset);
}

// Appends (a write that starts where the last one ended) are gathered; any other write (SQLite
// rewriting a frame of the open transaction, or starting the WAL over) first writes out what is
// gathered and then goes to the file at once.
int walWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  WalFile* w = self(f);
  bool endsCommit = w->commitPending && amount != kFrameHeaderBytes;
  w->commitPending = false;
  if (amount == kFrameHeaderBytes) {
    const auto* h = static_cast<const unsigned char*>(data);
    w->commitPending = (h[4] | h[5] | h[6] | h[7]) != 0;
  }
  int rc = SQLITE_OK;
  auto& g = *w->gathered;
  if (offset == w->end) {
    if (g.empty()) w->gatheredAt = offset;
    const char* bytes = static_cast<const char*>(data);
    g.insert(g.end(), bytes, bytes + amount);
    if (endsCommit || g.size() >= kMaxGathered) rc = flush(w);
  } else {
    rc = flush(w);
    if (rc == SQLITE_OK) rc = w->real->pMethods->xWrite(w->real, data, amount, offset);
  }
  w->end = offset + amount;
  return rc;
}

int walTruncate(sqlite3_file* f, sqlite3_int64 size) {
  WalFile* w = self(f);
  int rc = flush(w);
  return rc != SQLITE_OK ? rc : w->real->pMethods->xTruncate(w->real, size);
}

int walSync(sqlite3_file* f, int flags) {
  WalFile* w = self(f);
  int rc = flush(w);
  return rc != SQLITE_OK ? rc : w->real->pMethods->xSync(w->real, flags);
}

int walFileSize(sqlite3_file* f, sqlite3_int64* size) {
  WalFile* w = self(f);
  int rc = flush(w);
  return rc != SQLITE_OK ? rc : w->real->pMethods->xFileSize(w->real, size);
}

int walLock(sqlite3_file* f, int level) { return self(f)->real->pMethods->xLock(self(f)->real, level); }
int walUnlock(sqlite3_file* f, int level) { return self(f)->real->pMethods->xUnlock(self(f)->real, level); }
int walCheckReservedLock(sqlite3_file* f, int* out) {
  return self(f)->real->pMethods->xCheckReservedLock(self(f)->real, out);
}

int walFileControl(sqlite3_file* f, int op, void* arg) {
  WalFile* w = self(f);
  int rc = flush(w);
  return rc != SQLITE_OK ? rc : w->real->pMethods->xFileControl(w->real, op, arg);
}

int walSectorSize(sqlite3_file* f) { return self(f)->real->pMethods->xSectorSize(self(f)->real); }
int walDeviceCharacteristics(sqlite3_file* f) {
  return self(f)->real->pMethods->xDeviceCharacteristics(self(f)->real);
}

// A WAL file has no shared memory of its own (that belongs to the database file), and SQLite maps
// no WAL pages into memory; these only forward.
int walShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return self(f)->real->pMethods->xShmMap(self(f)->real, region, size, extend, out);
}
int walShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return self(f)->real->pMethods->xShmLock(self(f)->real, offset, n, flags);
}
void walShmBarrier(sqlite3_file* f) { self(f)->real->pMethods->xShmBarrier(self(f)->real); }
int walShmUnmap(sqlite3_file* f, int deleteFlag) {
  return self(f)->real->pMethods->xShmUnmap(self(f)->real, deleteFlag);
}
int walFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  WalFile* w = self(f);
  int rc = flush(w);
  return rc != SQLITE_OK ? rc : w->real->pMethods->xFetch(w->real, offset, amount, out);
}
int walUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  return self(f)->real->pMethods->xUnfetch(self(f)->real, offset, p);
}

const sqlite3_io_methods kWalMethods = {
    3,
    walClose,
    walRead,
    walWrite,
    walTruncate,
    walSync,
    walFileSize,
    walLock,
    walUnlock,
    walCheckReservedLock,
    walFileControl,
    walSectorSize,
    walDeviceCharacteristics,
    walShmMap,
    walShmLock,
    walShmBarrier,
    walShmUnmap,
    walFetch,
    walUnfetch,
};

constexpr int roundUp8(int n) { return (n + 7) & ~7; }

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  if (!(flags & SQLITE_OPEN_WAL)) {
    // Every other file is the underlying layer's own, in the same memory.
    return baseVfs->xOpen(baseVfs, name, file, flags, outFlags);
  }
  WalFile* w = self(file);
  w->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + roundUp8(sizeof(WalFile)));
  w->real->pMethods = nullptr;
  int rc = baseVfs->xOpen(baseVfs, name, w->real, flags, outFlags);
  if (!w->real->pMethods) {
    file->pMethods = nullptr;
    return rc;
  }
  if (w->real->pMethods->iVersion < 3) {
    // Not the layer this was written for: close it and refuse rather than guess.
    w->real->pMethods->xClose(w->real);
    file->pMethods = nullptr;
    return SQLITE_CANTOPEN;
  }
  w->gathered = new std::vector<char>();
  w->gathered->reserve(256 * 1024);
  w->gatheredAt = 0;
  w->end = -1;
  w->commitPending = false;
  file->pMethods = &kWalMethods;
  return rc;
}

sqlite3_vfs vfs;

}  // namespace

const char* walGatheringVfsName() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    baseVfs = sqlite3_vfs_find(nullptr);
    vfs = *baseVfs;
    vfs.pNext = nullptr;
    vfs.zName = kVfsName;
    vfs.szOsFile = roundUp8(sizeof(WalFile)) + baseVfs->szOsFile;
    if (vfs.szOsFile < baseVfs->szOsFile) vfs.szOsFile = baseVfs->szOsFile;
    vfs.xOpen = vfsOpen;
    sqlite3_vfs_register(&vfs, 0);
  });
  return kVfsName;
}

}  // namespace server
