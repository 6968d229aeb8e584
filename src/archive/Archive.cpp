/*
 * Keeps archive entries in an SQLite database that is opened only when first needed. Add opens it
 * with creation, while List, Get and SetDamaged only use a file that already exists. Open brings
 * an older schema up to date through the kUpgrades steps and registers contains_text for station
 * search. A file that is not a database, or that SQLite reports as damaged, is renamed aside with
 * its journal files and a new archive is made. Every failure goes through Failed, which records a
 * notice via Tell and closes the connection so the next call opens afresh; TakeNotices hands out
 * the queued notices.
 */
#include "archive/Archive.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace archive {
namespace {

// Each step takes the schema from the version of its index to the next one; a later program
// appends steps, and an archive of any earlier version is brought up to date in one transaction.
const char* const kUpgrades[] = {
    // 0 -> 1
    "CREATE TABLE entry("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time INTEGER NOT NULL,"
    " operation TEXT NOT NULL,"
    " result TEXT NOT NULL,"
    " message TEXT NOT NULL,"
    " port TEXT NOT NULL,"
    " type TEXT NOT NULL,"
    " firmware TEXT NOT NULL,"
    " memory INTEGER NOT NULL,"
    " station TEXT NOT NULL,"
    " version TEXT NOT NULL,"
    " damaged INTEGER,"
    " config BLOB);",
};
// There is one step per schema version, so kUpgrades[v] exists for every v below kSchemaVersion.
// Adding a step without raising the version, or the reverse, stops the build.
static_assert(std::size(kUpgrades) == Archive::kSchemaVersion);

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// A prepared statement that finalises itself.
class Statement {
 public:
  // The prepare result is kept for callers to check with Prepared before binding. A failed prepare
  // leaves st_ null, and finalising a null statement does nothing.
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  int Prepared() const { return rc_; }
  sqlite3_stmt* operator*() const { return st_; }
  // Copied by SQLite: a caller may pass a temporary ("ok" : "failed").
  void Text(int i, const std::string& s) {
    sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  void Int(int i, int64_t v) { sqlite3_bind_int64(st_, i, v); }
  std::string ColumnText(int i) const {
    // The column is read as a blob so that zero bytes in a configuration are kept; the length
    // comes from sqlite3_column_bytes. A NULL column gives an empty string.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(st_, i));
    return p == nullptr ? std::string()
                        : std::string(p, static_cast<size_t>(sqlite3_column_bytes(st_, i)));
  }

 private:
  sqlite3_stmt* st_ = nullptr;
  int rc_ = SQLITE_OK;
};

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Whether the file at path is something other than an SQLite database. SQLite is not asked: on
// opening a file it cannot read it clears away a journal beside it, which may be all that is
// left of the entries.
bool NotADatabase(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened here is left for SQLite to report.
  if (!in) return false;
  char head[16] = {};
  in.read(head, sizeof head);
  const auto got = in.gcount();
  if (got == 0) return false;  // an empty file is an empty database
  // The 15 letters and their terminating zero make up the 16 bytes compared. A nonempty file
  // shorter than that cannot hold the header.
  return got < 16 || std::memcmp(head, "SQLite format 3", 16) != 0;
}

bool IsBroken(int rc) {
  // Extended result codes are switched on in Open, so the low byte gives the primary code; for
  // example, any extended CORRUPT code counts as broken.
  const int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Lower case of one code point, for the letters a station name is written in.
char32_t Fold(char32_t c) {
  // Upper-case ASCII and Latin-1 letters lie 32 below their lower case; 0xD7 is skipped as it is
  // no letter.
  if (c >= 'A' && c <= 'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  // In these Latin Extended-A ranges each upper-case letter is followed by its lower case, with
  // upper case on even code points here and on odd ones in the 0x139 and 0x179 ranges. For
  // example, U+010C is even, so it becomes U+010D.
  if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;
  if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
  if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
  if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;
  return c;
}

// The code points of UTF-8 text, folded; a byte that starts no valid sequence stands for itself.
std::u32string Folded(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes the lead byte promises; -1 marks a stray continuation
    // byte or a lead byte longer than four bytes.
    int n = b < 0x80             ? 0
            : (b & 0xE0) == 0xC0 ? 1
            : (b & 0xF0) == 0xE0 ? 2
            : (b & 0xF8) == 0xF0 ? 3
                                 : -1;
    char32_t c = n == 0 ? b : n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
    // The whole sequence must lie within the string. A lone 0xC3 at the end has n = 1 but i + 1
    // equals the size, so it is kept as the single value 0xC3.
    bool valid = n >= 0 && i + static_cast<size_t>(n) < s.size();
    for (int k = 1; valid && k <= n; ++k) {
      const auto cont = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      valid = (cont & 0xC0) == 0x80;
      c = (c << 6) | (cont & 0x3F);
    }
    if (!valid) {
      // Bytes kept this way are not folded, so they match only the same byte.
      out.push_back(b);
      ++i;
      continue;
    }
    out.push_back(Fold(c));
    i += static_cast<size_t>(n) + 1;
  }
  return out;
}

void ContainsFunction(sqlite3_context* context, int, sqlite3_value** values) {
  const auto text = [](sqlite3_value* v) {
    const auto* p = sqlite3_value_text(v);
    return p == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(p));
  };
  // A NULL argument reads as empty text, so a NULL pattern matches every row.
  sqlite3_result_int(context, ContainsText(text(values[0]), text(values[1])) ? 1 : 0);
}

// Column positions follow kColumns: 12 is the length of the configuration, and 13 is the
// configuration itself, which only Get appends. withConfig must be true only for such a query.
Entry EntryOf(const Statement& s, bool withConfig) {
  Entry e;
  e.id = sqlite3_column_int64(*s, 0);
  e.time = sqlite3_column_int64(*s, 1);
  e.operation = s.ColumnText(2);
  e.ok = s.ColumnText(3) == "ok";
  e.message = s.ColumnText(4);
  e.port = s.ColumnText(5);
  e.type = s.ColumnText(6);
  e.firmware = s.ColumnText(7);
  e.memory = sqlite3_column_int64(*s, 8);
  e.station = s.ColumnText(9);
  e.version = s.ColumnText(10);
  if (sqlite3_column_type(*s, 11) != SQLITE_NULL) e.damaged = sqlite3_column_int(*s, 11) != 0;
  e.configSize = sqlite3_column_int64(*s, 12);
  if (withConfig) e.config = s.ColumnText(13);
  return e;
}

// The order here is the order EntryOf reads; changing one means changing the other.
const char* const kColumns =
    "SELECT id, time, operation, result, message, port, type, firmware, memory, station, "
    "version, damaged, length(config)";

}  // namespace

Archive::Archive(std::string path) : path_(std::move(path)) {}

Archive::~Archive() {
  Close();
}

void Archive::Close() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Archive::Tell(Trouble kind, std::string detail) {
  // told_ is never cleared, so a kind of trouble is told only once per object, even after its
  // notice has been taken.
  if (std::find(told_.begin(), told_.end(), kind) != told_.end()) return;
  told_.push_back(kind);
  notices_.push_back({kind, std::move(detail)});
}

std::vector<Notice> Archive::TakeNotices() {
  return std::exchange(notices_, {});
}

void Archive::Failed(int rc) {
  const int primary = rc & 0xFF;
  // The connection's message is used when there is one; without a connection, the generic text for
  // the code.
  const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    Tell(Trouble::Busy, reason);
  else
    Tell(Trouble::Unwritable, path_ + ": " + reason);
  // Opened afresh next time: the trouble may have passed.
  Close();
}

bool Archive::RenameAside() {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  std::string aside = path_ + ".broken-" + stamp;
  // A second rename within the same second tries the suffix -2, then -3, until the name is free.
  for (int n = 2; Exists(aside); ++n) aside = path_ + ".broken-" + stamp + "-" + std::to_string(n);
  if (std::rename(path_.c_str(), aside.c_str()) != 0) {
    Tell(Trouble::Unwritable, path_ + ": " + std::strerror(errno));
    return false;
  }
  // A journal left beside the damaged file belongs to it, never to the new archive.
  for (const char* suffix : {"-wal", "-shm", "-journal"})
    if (Exists(path_ + suffix)) std::rename((path_ + suffix).c_str(), (aside + suffix).c_str());
  // The notice carries the new name so the user can find the old entries.
  Tell(Trouble::Renamed, aside);
  return true;
}

bool Archive::Open(bool create) {
  // An open connection is reused. An empty path means no archive, and callers that do not create
  // never make a file.
  if (db_ != nullptr) return true;
  if (path_.empty()) return false;
  if (!create && !Exists(path_)) return false;
  // There are at most two attempts; the second only follows renaming a broken file aside, and it
  // always creates.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (create) {
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
      if (ec) {
        Tell(Trouble::Unwritable, path_ + ": " + ec.message());
        return false;
      }
    }
    // This check runs only on the first attempt, since after the rename the path no longer holds
    // the bad file.
    if (attempt == 0 && NotADatabase(path_)) {
      if (!RenameAside()) return false;
      create = true;
      continue;
    }
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    // SQLite returns a handle even when opening fails, so Failed below can read its message before
    // closing it.
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, kBusyWaitMs);
      // Read before anything is switched: a file that is no database is found out before
      // SQLite touches a journal beside it.
      rc = Exec(db_, "SELECT count(*) FROM sqlite_master");
    }
    // WAL with full synchronisation keeps a committed entry on disk even if the program ends at
    // once.
    if (rc == SQLITE_OK) rc = Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    int version = 0;
    if (rc == SQLITE_OK) {
      Statement s(db_, "PRAGMA user_version");
      rc = s.Prepared();
      if (rc == SQLITE_OK) {
        rc = sqlite3_step(*s);
        if (rc == SQLITE_ROW) {
          version = sqlite3_column_int(*s, 0);
          rc = SQLITE_OK;
        }
      }
    }
    if (rc == SQLITE_OK && version < kSchemaVersion) {
      // Two programs opening a new archive at once: the second waits and finds it made.
      rc = Exec(db_, "BEGIN IMMEDIATE");
      if (rc == SQLITE_OK) {
        Statement s(db_, "PRAGMA user_version");
        // The version is read again inside the lock, since another program may have upgraded the
        // file after the first read.
        rc = s.Prepared() == SQLITE_OK && sqlite3_step(*s) == SQLITE_ROW ? SQLITE_OK : SQLITE_ERROR;
        if (rc == SQLITE_OK) version = sqlite3_column_int(*s, 0);
      }
      // From the stored version up to the current one; for example, version 0 runs kUpgrades[0],
      // which creates the entry table, and is then marked 1.
      for (int v = version; rc == SQLITE_OK && v < kSchemaVersion; ++v)
        rc = Exec(db_, kUpgrades[v]);
      if (rc == SQLITE_OK)
        rc = Exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
      if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
      // On any failure the upgrade is rolled back, so the file keeps its former schema.
      if (rc != SQLITE_OK && db_ != nullptr) Exec(db_, "ROLLBACK");
    }
    // Functions belong to a connection, so contains_text is registered after every open.
    if (rc == SQLITE_OK)
      rc = sqlite3_create_function(db_, "contains_text", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr, ContainsFunction, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    // A damaged existing file is closed, renamed aside and replaced once. A second failure, or any
    // other code, is reported through Failed.
    if (IsBroken(rc) && attempt == 0 && Exists(path_)) {
      Close();
      if (!RenameAside()) return false;
      create = true;
      continue;
    }
    Failed(rc);
    return false;
  }
  return false;
}

int64_t Archive::Add(const Entry& e) {
  // Only Add may create the archive, so reading never leaves an empty database behind.
  if (!Open(true)) return 0;
  Statement s(db_,
              "INSERT INTO entry(time, operation, result, message, port, type, firmware, "
              "memory, station, version, damaged, config) "
              "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
  if (s.Prepared() != SQLITE_OK) {
    Failed(s.Prepared());
    return 0;
  }
  s.Int(1, e.time);
  s.Text(2, e.operation);
  // The result is stored as the text that EntryOf compares with "ok".
  s.Text(3, e.ok ? "ok" : "failed");
  s.Text(4, e.message);
  s.Text(5, e.port);
  s.Text(6, e.type);
  s.Text(7, e.firmware);
  s.Int(8, e.memory);
  s.Text(9, e.station);
  s.Text(10, e.version);
  // An unset damaged value and an empty configuration stay unbound and are stored as NULL.
  // length(NULL) then reads back as a configSize of 0.
  if (e.damaged) s.Int(11, *e.damaged ? 1 : 0);
  if (!e.config.empty())
    sqlite3_bind_blob(*s, 12, e.config.data(), static_cast<int>(e.config.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(*s);
  if (rc != SQLITE_DONE) {
    Failed(rc);
    return 0;
  }
  return sqlite3_last_insert_rowid(db_);
}

std::vector<Entry> Archive::List(const std::string& station, int limit) {
  std::vector<Entry> list;
  if (!Open(false)) return list;
  const std::string sql = std::string(kColumns) +
                          " FROM entry WHERE ?1 = '' OR contains_text(station, ?1)"
                          " ORDER BY id DESC LIMIT ?2";
  Statement s(db_, sql.c_str());
  if (s.Prepared() != SQLITE_OK) {
    Failed(s.Prepared());
    return list;
  }
  s.Text(1, station);
  // Both 0 and a negative limit become -1, which SQLite takes as no limit.
  s.Int(2, limit > 0 ? limit : -1);
  int rc;
  while ((rc = sqlite3_step(*s)) == SQLITE_ROW) list.push_back(EntryOf(s, false));
  // If an error comes in the middle, the rows already read are still returned.
  if (rc != SQLITE_DONE) Failed(rc);
  return list;
}

std::optional<Entry> Archive::Get(int64_t id) {
  if (!Open(false)) return std::nullopt;
  const std::string sql = std::string(kColumns) + ", config FROM entry WHERE id = ?1";
  Statement s(db_, sql.c_str());
  if (s.Prepared() != SQLITE_OK) {
    Failed(s.Prepared());
    return std::nullopt;
  }
  s.Int(1, id);
  const int rc = sqlite3_step(*s);
  // id is the primary key, so there is at most one row.
  if (rc == SQLITE_ROW) return EntryOf(s, true);
  if (rc != SQLITE_DONE) Failed(rc);
  return std::nullopt;
}

bool Archive::SetDamaged(int64_t id, bool damaged) {
  if (!Open(false)) return false;
  Statement s(db_, "UPDATE entry SET damaged = ?2 WHERE id = ?1");
  if (s.Prepared() != SQLITE_OK) {
    Failed(s.Prepared());
    return false;
  }
  s.Int(1, id);
  s.Int(2, damaged ? 1 : 0);
  const int rc = sqlite3_step(*s);
  if (rc != SQLITE_DONE) {
    Failed(rc);
    return false;
  }
  // A row that matched counts as changed even if it already held the value, so false means only
  // that there was no such id.
  return sqlite3_changes(db_) == 1;
}

std::string ArchivePath(const EnvLookup& env) {
  if (const auto own = env("KX2_ARCHIVE"); own && !own->empty()) return *own;
  std::string data;
  // A relative XDG_DATA_HOME is passed over in favour of the home folder.
  if (const auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && (*xdg)[0] == '/') {
    data = *xdg;
  } else {
    const std::string home = HomeDir(env);
    // Without a home there is no path, and Open then refuses every use.
    if (home.empty()) return std::string();
    data = IncludeTrailingSeparator(home) + ".local/share";
  }
  // For example, a home of /home/u gives /home/u/.local/share/Qel/KX2 Init/archive.sqlite.
  return IncludeTrailingSeparator(data) + "Qel/KX2 Init/archive.sqlite";
}

std::string UtcTimeText(int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

bool ContainsText(const std::string& text, const std::string& part) {
  // An empty part matches any text, the empty text included.
  if (part.empty()) return true;
  // Both sides are folded to code points and searched as a plain substring, so "brno" is found in
  // "BRNO-Sever".
  return Folded(text).find(Folded(part)) != std::u32string::npos;
}

}  // namespace archive
