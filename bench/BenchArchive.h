#pragma once
// An archive of n entries for the benchmarks, written in one transaction (adding them one by one
// would wait for the disk n times), with configurations of the size a unit's has.

#include <sqlite3.h>

#include <string>

#include "archive/Archive.h"

inline bool FillArchive(const std::string& path, int n, const std::string& config) {
  {
    archive::Archive a(path);  // makes the schema
    archive::Entry e;
    e.operation = "read";
    if (a.Add(e) == 0) return false;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO entry(time, operation, result, message, port, type, firmware, "
                     "memory, station, version, config) VALUES(?1, ?2, ?3, 'Nastavení zařízení "
                     "bylo načteno', '/dev/ttyUSB0', 'KX2 Ericsson GM2x', '1.8', 8192, ?4, "
                     "'1.2.1', ?5)",
                     -1, &st, nullptr);
  for (int i = 1; i < n; ++i) {
    sqlite3_bind_int64(st, 1, 1796911402 + i * 60);
    sqlite3_bind_text(st, 2, i % 3 == 0 ? "write" : "read", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 3, i % 17 == 0 ? "failed" : "ok", -1, SQLITE_STATIC);
    const std::string station = "Stanice " + std::to_string(i % 500);
    sqlite3_bind_text(st, 4, station.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 5, config.data(), static_cast<int>(config.size()), SQLITE_STATIC);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}
