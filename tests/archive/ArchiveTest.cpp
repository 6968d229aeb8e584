// The archive against real SQLite files: what goes in comes out, and its troubles (another
// program holding it, a damaged file, a folder it cannot write) cost the entry only.

#include "archive/Archive.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "common/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Builds an entry with fixed fields, so that tests vary only station, operation, outcome and
// configuration; the configuration is taken by value and moved in.
archive::Entry Make(const std::string& station, const std::string& operation, bool ok,
                    std::string config) {
  archive::Entry e;
  e.time = 1796911402;  // 2026-12-10T14:03:22Z
  e.operation = operation;
  e.ok = ok;
  e.message = "zpráva";
  e.port = "/dev/ttyUSB0";
  e.type = "KX2";
  e.firmware = "1.8";
  e.memory = 8192;
  e.station = station;
  e.version = "1.2.1";
  e.config = std::move(config);
  return e;
}

// Opens its own connection, apart from the Archive, so the check sees the file as another program
// would; it returns the first column of the first row as text, or an empty string when there is no
// row.
std::string Pragma(const std::string& path, const char* pragma) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, pragma, -1, &st, nullptr);
  std::string value;
  if (sqlite3_step(st) == SQLITE_ROW)
    value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return value;
}

TEST(Archive, KeepsEntriesNewestFirstAndGivesTheBytesBack) {
  TempDir dir;
  // Made with its folders at first use; configurations are bytes, zeros included.
  archive::Archive a(dir / "data/Qel/archive.sqlite");
  // The length 16 takes the fifteen written bytes plus the literal's closing zero, so the
  // configuration holds zeros inside and at its end, and must come back at its full size of 16.
  const std::string config("\x0c\x00\x06\x02\xda\x01\x08\x01\x00\x00\x02\x00\x00\x00\xff", 16);
  const int64_t first = a.Add(Make("Čerpadlo Sever", "read", true, config));
  const int64_t second = a.Add(Make("Vodojem", "write", false, "x"));
  const int64_t third = a.Add(Make("", "read", false, ""));
  ASSERT_GT(first, 0);
  EXPECT_TRUE(a.TakeNotices().empty());

  // All three entries carry the same time from Make, so the newest-first order checked here cannot
  // come from the time alone.
  const auto all = a.List();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].id, third);
  EXPECT_EQ(all[1].id, second);
  EXPECT_EQ(all[2].id, first);
  EXPECT_EQ(all[2].configSize, 16);
  EXPECT_TRUE(all[2].config.empty()) << "lists leave the configurations out";
  // An empty filter with a limit of 2 gives only the two newest entries.
  EXPECT_EQ(a.List({}, 2).size(), 2u);

  const auto got = a.Get(first);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->config, config);
  EXPECT_EQ(got->station, "Čerpadlo Sever");
  EXPECT_EQ(got->message, "zpráva");
  EXPECT_EQ(got->time, 1796911402);
  EXPECT_TRUE(got->ok);
  EXPECT_FALSE(got->damaged.has_value());
  // An id past the last entry gives no entry.
  EXPECT_FALSE(a.Get(third + 1));
  // The mark a later check of the configurations sets.
  EXPECT_TRUE(a.SetDamaged(first, true));
  EXPECT_EQ(a.Get(first)->damaged, std::optional<bool>(true));

  // Another program sees what was committed, in the journal mode and schema version it needs.
  archive::Archive other(a.Path());
  EXPECT_EQ(other.List().size(), 3u);
  EXPECT_EQ(Pragma(a.Path(), "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(Pragma(a.Path(), "PRAGMA user_version"), "1");
}

TEST(Archive, StationFilterMatchesAPartWithoutRegardToCase) {
  TempDir dir;
  archive::Archive a(dir / "a.sqlite");
  for (const char* station : {"Čerpadlo Sever", "ČERPADLO JIH", "Vodojem Žďár", "Kotelna"})
    a.Add(Make(station, "read", true, "c"));
  const std::map<std::string, size_t> cases = {
      {"čerpadlo", 2}, {"ČeRp", 2}, {"jih", 1}, {"ŽĎÁR", 1}, {"o", 4}, {"x", 0}, {"", 4}};
  for (const auto& [part, count] : cases) EXPECT_EQ(a.List(part).size(), count) << part;
}

TEST(Archive, NoFileIsAnEmptyHistoryAndNothingIsCreated) {
  TempDir dir;
  archive::Archive a(dir / "none/a.sqlite");
  EXPECT_TRUE(a.List().empty());
  EXPECT_FALSE(a.Get(1));
  // A read does not create the folder; only the first Add does, as in the first test.
  EXPECT_FALSE(fs::exists(dir / "none"));
  EXPECT_TRUE(a.TakeNotices().empty());
}

TEST(Archive, FileThatIsNoDatabaseIsRenamedAsideOnce) {
  TempDir dir;
  const std::string path = dir / "a.sqlite";
  const std::string garbage(5000, 'g');
  WriteFile(path, garbage);
  // A journal left beside the damaged file, which has to move along with it.
  WriteFile(path + "-wal", "stale journal");
  archive::Archive a(path);
  EXPECT_GT(a.Add(Make("S", "read", true, "c")), 0);
  const auto notices = a.TakeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, archive::Trouble::Renamed);
  // Nothing that was there is lost: the file and its journal moved together.
  EXPECT_EQ(ReadFile(notices[0].detail), garbage);
  EXPECT_EQ(ReadFile(notices[0].detail + "-wal"), "stale journal");
  // The file is moved aside under its own path with ".broken-" appended.
  EXPECT_EQ(notices[0].detail.rfind(path + ".broken-", 0), 0u) << notices[0].detail;
  EXPECT_EQ(a.List().size(), 1u);
}

TEST(Archive, UnwritablePlaceCostsTheEntriesAndIsToldOnce) {
  TempDir dir;
  WriteFile(dir / "file", "a file where a folder should be");
  std::vector<std::string> places = {dir / "file/a.sqlite"};
  // Root ignores permission bits, so the read-only folder is tried only for other users; a file
  // standing where a folder should be fails for everyone.
  if (::geteuid() != 0) {
    fs::create_directory(dir / "ro");
    ::chmod((dir / "ro").c_str(), 0555);
    places.push_back(dir / "ro/a.sqlite");
  }
  for (const std::string& place : places) {
    archive::Archive a(place);
    EXPECT_EQ(a.Add(Make("S", "read", true, "c")), 0) << place;
    // A second failing Add adds no second notice.
    EXPECT_EQ(a.Add(Make("S", "write", true, "c")), 0) << place;
    const auto notices = a.TakeNotices();
    ASSERT_EQ(notices.size(), 1u) << place;
    EXPECT_EQ(notices[0].kind, archive::Trouble::Unwritable);
  }
}

TEST(Archive, AnotherProgramHoldingItCostsTheEntryAfterTheWait) {
  TempDir dir;
  archive::Archive a(dir / "a.sqlite");
  ASSERT_GT(a.Add(Make("S", "read", true, "c")), 0);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "a.sqlite").c_str(), &holder), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock, so Add has to wait for kBusyWaitMs and then give up.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(a.Add(Make("S", "write", true, "c")), 0);
  const auto waited = std::chrono::steady_clock::now() - start;
  // 100 ms of slack below the wait and 2000 ms above it.
  EXPECT_GE(waited, std::chrono::milliseconds(archive::Archive::kBusyWaitMs - 100));
  EXPECT_LT(waited, std::chrono::milliseconds(archive::Archive::kBusyWaitMs + 2000));
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  const auto notices = a.TakeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, archive::Trouble::Busy);
  // Once it is let go, entries are kept again, and the trouble is not told twice.
  EXPECT_GT(a.Add(Make("S", "write", true, "c")), 0);
  EXPECT_EQ(a.List().size(), 2u);
}

TEST(ArchivePath, FollowsTheOverrideThenTheDataFolder) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string path;
  };
  // An explicit override wins; an empty override is ignored; a relative XDG_DATA_HOME is ignored
  // in favour of HOME/.local/share; a trailing slash on HOME does not double.
  const Case cases[] = {
      {{{"KX2_ARCHIVE", "/x/a.db"}, {"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}}, "/x/a.db"},
      {{{"KX2_ARCHIVE", ""}, {"XDG_DATA_HOME", "/d"}, {"HOME", "/h"}},
       "/d/Qel/KX2 Init/archive.sqlite"},
      {{{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}}, "/h/.local/share/Qel/KX2 Init/archive.sqlite"},
      {{{"HOME", "/h/"}}, "/h/.local/share/Qel/KX2 Init/archive.sqlite"},
  };
  for (const Case& c : cases) {
    // The lookup stands in for the process environment: a name missing from the case gives
    // nullopt.
    const auto env = [&](const std::string& name) -> std::optional<std::string> {
      const auto it = c.env.find(name);
      if (it == c.env.end()) return std::nullopt;
      return it->second;
    };
    EXPECT_EQ(archive::ArchivePath(env), c.path);
  }
  // Seconds are shown as UTC, with a trailing Z.
  EXPECT_EQ(archive::UtcTimeText(1796911402), "2026-12-10T14:03:22Z");
}

}  // namespace
