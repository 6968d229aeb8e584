#pragma once
// The archive of every configuration a unit held or was given: one entry per read, write and
// backup read before a write, kept in an SQLite database under the user's data folder.
//
// The archive serves the operations and never stands in their way: whatever goes wrong with it
// (another program holding it, a damaged file, a folder that cannot be written) costs only the
// entry, is told once through a notice, and never deletes what was archived before. A file that
// is not a database is renamed aside and a new archive started in its place.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Paths.h"

struct sqlite3;

namespace archive {

struct Entry {
  int64_t id = 0;         // given by the archive
  int64_t time = 0;       // seconds since the epoch, UTC
  std::string operation;  // "read", "write", "backup"
  bool ok = false;
  // Texts in UTF-8.
  std::string message;  // the message the operation showed last
  std::string port;
  std::string type;      // the unit's type name; empty when none was identified
  std::string firmware;  // "1.8"
  int64_t memory = 0;    // the unit's memory in bytes
  std::string station;
  std::string version;  // the program's version
  // Whether the configuration was found damaged; unset until something checks it.
  std::optional<bool> damaged;
  // The configuration as the bytes of a configuration file; empty when there is none. Lists
  // leave it out and give only its length.
  std::string config;
  int64_t configSize = 0;
};

// What went wrong with the archive.
enum class Trouble {
  Busy,        // another program held it for longer than the wait
  Unwritable,  // it cannot be made or written (folder, permissions, disk)
  Renamed,     // it was not a database: renamed aside, a new one started
};

struct Notice {
  Trouble kind;
  std::string detail;  // the system's reason, or the name the damaged file was given
};

class Archive {
 public:
  // Nothing is opened before the first use.
  explicit Archive(std::string path);
  ~Archive();
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  const std::string& Path() const { return path_; }

  // One transaction for the entry; its id, or 0 when it could not be archived (a notice says
  // why). The entry's time is taken as given.
  int64_t Add(const Entry& entry);
  // Newest first, without the configurations. station: a part of the station name, matched
  // without regard to case ("" matches all); limit 0: all.
  std::vector<Entry> List(const std::string& station = {}, int limit = 0);
  // The entry with its configuration; none when there is no such entry (or no archive).
  std::optional<Entry> Get(int64_t id);
  // Marks an entry's configuration damaged or sound; false when there is no such entry.
  bool SetDamaged(int64_t id, bool damaged);

  // What went wrong since the last call; each kind of trouble is told once per archive object.
  std::vector<Notice> TakeNotices();

  // How long a write waits for another program holding the archive.
  static constexpr int kBusyWaitMs = 2000;
  // The schema this program writes; an older archive is upgraded in place when opened.
  static constexpr int kSchemaVersion = 1;

 private:
  // Opens (and with create, makes) the database; false when there is none to use.
  bool Open(bool create);
  void Close();
  void Tell(Trouble kind, std::string detail);
  // Renames a file that is not a database aside (with its journal files); false when it could
  // not be moved.
  bool RenameAside();
  // Handles an SQLite result that is no success: the notice, and closing a broken database.
  void Failed(int rc);

  std::string path_;
  sqlite3* db_ = nullptr;
  std::vector<Notice> notices_;
  std::vector<Trouble> told_;
};

// ${KX2_ARCHIVE} when set and not empty, else ${XDG_DATA_HOME:-~/.local/share}/Qel/KX2
// Init/archive.sqlite (a relative XDG_DATA_HOME is ignored). Empty when no home is known.
std::string ArchivePath(const EnvLookup& env = SystemEnv);

// "2026-12-10T14:03:22Z".
std::string UtcTimeText(int64_t time);

// Whether text contains part, letters compared without regard to case (ASCII, Latin-1 and the
// Latin Extended-A letters Czech uses), both in UTF-8.
bool ContainsText(const std::string& text, const std::string& part);

}  // namespace archive
