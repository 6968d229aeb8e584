// kx2ctl history: the archive of reads and writes, newest first, as text, JSON or the lines of
// the commissioning record; one entry's configuration exported as a file; and "@ID", which
// stands for an entry's configuration wherever a configuration file is read.
//
// The listing opens the archive alone, without the program's windows, so that it stays quick
// over a long history.

#include <cerrno>
#include <cstring>

#include "app/Record.h"
#include "archive/Archive.h"
#include "base/AtomicFile.h"
#include "cli/Commands.h"

namespace cli {
namespace {

// Prints each notice the archive hands over as one line on err, worded by its kind. Callers run it
// after the archive is opened and used, so any trouble is shown before the command's result or
// failure.
void PrintNotices(archive::Archive& store, std::ostream& err) {
  for (const archive::Notice& n : store.TakeNotices()) {
    switch (n.kind) {
      case archive::Trouble::Busy:
        err << "kx2ctl: another program holds the archive: " << n.detail << "\n";
        break;
      case archive::Trouble::Unwritable:
        err << "kx2ctl: the archive cannot be written: " << n.detail << "\n";
        break;
      case archive::Trouble::Renamed:
        err << "kx2ctl: the archive was damaged; it was renamed to " << n.detail
            << " and a new one started\n";
        break;
    }
  }
}

// Accepts only a whole decimal number from 1 to 1000000000, which fits in an int. Empty text,
// trailing characters, overflow, zero and negatives all throw Usage; for example "12x" leaves end
// on 'x' and gives "bad --limit 12x".
int Positive(const std::string& text, const char* what) {
  char* end = nullptr;
  // Cleared first so that an errno left over from earlier is not taken for an overflow.
  errno = 0;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != 0 || errno != 0 || n <= 0 || n > 1000000000)
    throw Usage{std::string("bad ") + what + " " + text};
  return static_cast<int>(n);
}

// Writes a JSON array with one object per line. first chooses the separator, and an empty list
// prints "[]".
void PrintJson(const std::vector<archive::Entry>& entries, std::ostream& out) {
  out << "[";
  bool first = true;
  for (const archive::Entry& e : entries) {
    out << (first ? "\n  " : ",\n  ") << "{\"id\": " << e.id
        << ", \"time\": " << JsonString(archive::UtcTimeText(e.time))
        << ", \"operation\": " << JsonString(e.operation)
        << ", \"result\": " << JsonString(e.ok ? "ok" : "failed")
        << ", \"message\": " << JsonString(e.message) << ", \"port\": " << JsonString(e.port)
        << ", \"type\": " << JsonString(e.type) << ", \"firmware\": " << JsonString(e.firmware)
        << ", \"memory\": " << e.memory << ", \"station\": " << JsonString(e.station)
        << ", \"bytes\": " << e.configSize << "}";
    first = false;
  }
  out << (first ? "]\n" : "\n]\n");
}

// Each entry is rebuilt as a RecordLine and printed with its own time, so the output has the
// header and columns of the commissioning record.
void PrintCsv(const std::vector<archive::Entry>& entries, std::ostream& out) {
  out << RecordHeader() << "\n";
  for (const archive::Entry& e : entries) {
    RecordLine line;
    line.port = e.port;
    line.type = e.type;
    line.firmware = e.firmware;
    line.memory = std::to_string(e.memory);
    line.station = e.station;
    line.operation = e.operation;
    line.result = e.ok ? "ok" : "failed";
    line.message = e.message;
    out << RecordText(line, e.time) << "\n";
  }
}

// rest still holds the word "export" as the first positional, so the entry ID is the second and
// exactly two positionals are required.
int Export(const std::vector<std::string>& rest, std::ostream& err) {
  Options o(rest, {"--output"}, {});
  const auto output = o.Value("--output");
  if (!output || o.Positional().size() != 2)
    throw Usage{"history export takes an entry's ID and --output FILE.eep"};
  const int64_t id = Positive(o.Positional()[1], "entry ID");
  archive::Archive store(archive::ArchivePath());
  const auto entry = ArchiveEntry(&store, id, err);
  // Notices are printed before the missing-entry check, so a busy or renamed archive is still
  // reported when no entry comes back.
  PrintNotices(store, err);
  if (!entry) return 1;
  const AtomicFileResult saved = WriteFileAtomically(*output, entry->config);
  if (!saved.ok()) {
    err << "kx2ctl: " << *output << ": " << std::strerror(saved.error) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

// Accepts '@' followed by 1 to 18 digits; the length cap of 19 keeps the number below the range
// where stoll would overflow. "@42" gives 42, while "@" and "@4a" give nothing.
std::optional<int64_t> ArchiveRef(const std::string& word) {
  if (word.size() < 2 || word[0] != '@' || word.size() > 19) return std::nullopt;
  if (word.find_first_not_of("0123456789", 1) != std::string::npos) return std::nullopt;
  return std::stoll(word.substr(1));
}

// A null store is reported the same way as an ID with no entry. An entry without configuration
// bytes is also refused, because callers use it as a configuration file.
std::optional<archive::Entry> ArchiveEntry(archive::Archive* store, int64_t id, std::ostream& err) {
  std::optional<archive::Entry> entry;
  if (store != nullptr) entry = store->Get(id);
  if (!entry) {
    err << "kx2ctl: there is no archive entry " << id << "\n";
    return std::nullopt;
  }
  if (entry->config.empty()) {
    err << "kx2ctl: archive entry " << id << " holds no configuration\n";
    return std::nullopt;
  }
  return entry;
}

int CmdHistory(const Args& a, std::ostream& out, std::ostream& err) {
  // export is caught before the Options parse, because it takes --output, which the listing's
  // options do not include.
  if (!a.rest.empty() && a.rest[0] == "export") return Export(a.rest, err);
  Options o(a.rest, {"--station", "--limit"}, {"--json", "--csv"});
  if (!o.Positional().empty()) throw Usage{"unexpected argument " + o.Positional().front()};
  if (o.Flag("--json") && o.Flag("--csv")) throw Usage{"--json and --csv exclude each other"};
  const int limit = o.Value("--limit") ? Positive(*o.Value("--limit"), "--limit") : 0;
  archive::Archive store(archive::ArchivePath());
  // With no --station an empty string is passed; limit is 0 when --limit is absent.
  const std::vector<archive::Entry> entries = store.List(o.Value("--station").value_or(""), limit);
  PrintNotices(store, err);
  if (o.Flag("--json")) {
    PrintJson(entries, out);
  } else if (o.Flag("--csv")) {
    PrintCsv(entries, out);
  } else {
    // The plain listing is one tab-separated line per entry.
    for (const archive::Entry& e : entries)
      out << e.id << "\t" << archive::UtcTimeText(e.time) << "\t" << e.operation << "\t"
          << (e.ok ? "ok" : "failed") << "\t" << e.type << "\t" << e.firmware << "\t" << e.port
          << "\t" << e.station << "\n";
  }
  out.flush();
  return 0;
}

}  // namespace cli
