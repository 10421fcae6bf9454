#pragma once
// A disk that can be made to fail while a test runs: an SQLite file system layered over the real
// one and installed as the default, so every connection opened afterwards goes through it. While
// a fault is set, writing to any file fails as a full disk or a read-only one would make it fail.

#include <sqlite3.h>

namespace pinrova {

enum class DiskFault { None, Full, ReadOnly };

class FaultyDisk {
 public:
  FaultyDisk();
  ~FaultyDisk();
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  static void setFault(DiskFault fault);
  static DiskFault fault();

 private:
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
};

}  // namespace pinrova
