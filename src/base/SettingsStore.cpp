/*
 * Implements the settings store: Parse and Serialize convert between file bytes and a vector of
 * sections, each holding its entries in first-written order. The store keeps sections_ as its
 * in-memory view and pending_ as the changes not yet saved. Apply edits both, then Flush re-reads
 * the file, replays pending_ onto it, saves it, and adopts the merged result as sections_. Batch
 * raises batchDepth_ so that Apply skips Flush until the outermost batch ends. Reload, Apply and
 * Flush catch every exception and report failure through their results.
 */
#include "base/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#include "base/AtomicFile.h"
#include "base/Cp1250.h"
#include "base/Paths.h"
#include "base/Qelutils.h"

using settings_detail::Change;
using settings_detail::Entry;
using settings_detail::Parse;
using settings_detail::Section;
using settings_detail::Serialize;

namespace {

// A settings file larger than this is not ours; it reads as empty rather than eating memory.
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;

// Splits on backslashes and rejoins only the non-empty pieces, so doubled, leading and trailing
// separators vanish: "\A\\B\" becomes "A\B", and a path of backslashes only becomes empty. Letter
// case is kept, since comparisons elsewhere ignore it.
std::string NormalizePath(const std::string& path) {
  std::string out;
  std::size_t i = 0;
  while (i < path.size()) {
    const std::size_t end = path.find('\\', i);
    const std::size_t stop = end == std::string::npos ? path.size() : end;
    if (stop > i) {
      if (!out.empty()) out += '\\';
      out.append(path, i, stop - i);
    }
    i = stop + 1;
  }
  return out;
}

// True only when path lies strictly below prefix, because the character right after the prefix
// must be a backslash. With prefix "A\B", the path "A\B\C" matches, but "A\B" itself and "A\BC" do
// not.
bool StartsWithKey(const std::string& path, const std::string& prefix) {
  return path.size() > prefix.size() && path[prefix.size()] == '\\' &&
         SameTextAscii(path.substr(0, prefix.size()), prefix);
}

// SectionFor adds a path only when this finds no case-insensitive match, so each path occurs at
// most once in a vector built through it; Find relies on that.
Section* FindSection(std::vector<Section>& sections, const std::string& path) {
  for (Section& s : sections) {
    if (SameTextAscii(s.path, path)) return &s;
  }
  return nullptr;
}

Section& SectionFor(std::vector<Section>& sections, const std::string& path) {
  if (Section* s = FindSection(sections, path)) return *s;
  sections.push_back(Section{path, {}});
  return sections.back();
}

Entry* FindEntry(Section& section, const std::string& name) {
  for (Entry& e : section.entries) {
    if (SameTextAscii(e.name, name)) return &e;
  }
  return nullptr;
}

// A write creates the section when it is missing and overwrites an existing entry in place, which
// keeps ValueNames in first-written order. An emptied section still gets its header from
// Serialize, so SectionExists keeps finding it after a reload.
void ApplyChange(std::vector<Section>& sections, const Change& change) {
  if (change.value) {
    Section& section = SectionFor(sections, change.path);
    if (Entry* e = FindEntry(section, change.name)) {
      e->value = *change.value;
    } else {
      section.entries.push_back(Entry{change.name, *change.value});
    }
    return;
  }
  // Deleting a value keeps its key, as the registry does.
  if (Section* section = FindSection(sections, change.path)) {
    for (auto it = section->entries.begin(); it != section->entries.end(); ++it) {
      if (SameTextAscii(it->name, change.name)) {
        section->entries.erase(it);
        break;
      }
    }
  }
}

// Writes prefix followed by the two hex digits of b, high nibble first. A backslash prefix gets an
// "x" in between, giving \xHH in names and values and %HH in headers.
void AppendHexEscape(std::string& out, char prefix, unsigned char b) {
  out += prefix;
  if (prefix == '\\') out += 'x';
  out += Hex2Asc(b >> 4);
  out += Hex2Asc(b & 0x0F);
}

bool IsControl(unsigned char b) {
  return b < 0x20 || b == 0x7F;
}

// Blanks that trimming on read would drop are escaped. For names that means leading and trailing
// ones; for values only trailing ones, since the "s:" prefix already shields leading blanks. An
// all-blank text has lastSolid npos, so every blank is escaped. In names, "=" would end the name,
// and "[", ";" or "#" first would read as a header or comment.
std::string EscapeText(const std::string& s, bool isName) {
  std::size_t firstSolid = s.find_first_not_of(' ');
  if (firstSolid == std::string::npos) firstSolid = s.size();
  const std::size_t lastSolid = s.find_last_not_of(' ');
  std::string out;
  out.reserve(s.size() + 8);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const bool blankAtEdge =
        b == ' ' && ((isName && i < firstSolid) || lastSolid == std::string::npos || i > lastSolid);
    const bool nameSpecial = isName && (b == '=' || (i == 0 && (b == '[' || b == ';' || b == '#')));
    if (b == '\\') {
      out += "\\\\";
    } else if (IsControl(b) || blankAtEdge || nameSpecial) {
      AppendHexEscape(out, '\\', b);
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

// Undoes EscapeText: "\\" gives one backslash, and "\x" with two valid hex digits gives that byte.
// The check i + 3 < size needs both digits present, so a short or invalid "\x" is copied as text.
std::string UnescapeText(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      if (s[i + 1] == '\\') {
        out += '\\';
        ++i;
        continue;
      }
      if (s[i + 1] == 'x' && i + 3 < s.size()) {
        const int hi = Asc2Hex(s[i + 2], -1), lo = Asc2Hex(s[i + 3], -1);
        if (hi >= 0 && lo >= 0) {
          out += static_cast<char>(hi * 16 + lo);
          i += 3;
          continue;
        }
      }
    }
    out += s[i];  // a lone backslash from a hand edit stays as it is
  }
  return out;
}

// "%" itself is escaped so that every "%HH" unescapes unambiguously. Backslashes stay literal
// because they separate the path components.
std::string EscapeHeader(const std::string& s) {
  std::string out;
  for (char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '%' || IsControl(b)) {
      AppendHexEscape(out, '%', b);
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeHeader(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = Asc2Hex(s[i + 1], -1), lo = Asc2Hex(s[i + 2], -1);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// Blanks here are spaces and tabs; an all-blank text gives an empty string.
std::string TrimBlanks(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const std::size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// Surrounding blanks are trimmed, one sign is allowed, and then digits only. Empty, sign-only,
// "1e3" or "12 x" give nullopt. The magnitude may reach 2147483648 so that "-2147483648" is
// accepted, while "2147483648" fails the final range check. Stopping there also keeps int64 from
// overflowing on long input.
std::optional<int32_t> ParseInt32(const std::string& text) {
  const std::string s = TrimBlanks(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    value = value * 10 + (s[i] - '0');
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

// With root R: R itself gives "" (header "[]"), "R\Options" gives "Options", and a path outside R
// gives "\" plus the full path. With an empty root, paths are written unchanged.
std::string RenderSectionPath(const std::string& path, const std::string& root) {
  if (root.empty()) return path;
  if (SameTextAscii(path, root)) return std::string();
  if (StartsWithKey(path, root)) return path.substr(root.size() + 1);
  return "\\" + path;
}

// Inverse of RenderSectionPath: a leading backslash marks a full path, anything else is relative
// to root. "Options\General" gives "R\Options\General", and "" gives R itself after normalisation.
std::string ResolveSectionPath(const std::string& header, const std::string& root) {
  if (!header.empty() && header[0] == '\\') return NormalizePath(header);
  if (root.empty()) return NormalizePath(header);
  return NormalizePath(root + "\\" + header);
}

}  // namespace

std::vector<Section> settings_detail::Parse(const std::string& fileBytes, const std::string& root) {
  std::string content = fileBytes;
  if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3);  // bytes: UTF-8 BOM
  // Parsing runs on Windows-1250 bytes, so the sections hold the program's texts exactly as
  // ReadString returns them.
  content = Utf8ToCp1250(content);

  std::vector<Section> sections;
  Section* current = nullptr;
  std::size_t pos = 0;
  while (pos < content.size()) {
    std::size_t end = content.find('\n', pos);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(pos, end - pos);
    pos = end + 1;
    // A trailing "\r" is dropped, so files saved with CRLF line ends read the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();

    const std::string trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
    if (trimmed[0] == '[') {
      if (trimmed.back() != ']') {
        current = nullptr;  // entries below a broken header belong nowhere
        continue;
      }
      const std::string path =
          ResolveSectionPath(UnescapeHeader(trimmed.substr(1, trimmed.size() - 2)), root);
      current = &SectionFor(sections, path);
      continue;
    }
    if (current == nullptr) continue;
    // The first "=" ends the name; EscapeText writes any "=" inside a name as a hex escape, so the
    // split is unambiguous.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = UnescapeText(TrimBlanks(line.substr(0, eq)));
    const std::string raw = TrimBlanks(line.substr(eq + 1));
    // A value needs a type letter and ":": "s:" gives a text, "i:" an integer. Any other letter,
    // or an integer ParseInt32 rejects, skips the whole line instead of storing something.
    if (raw.size() < 2 || raw[1] != ':') continue;
    SettingsValue value;
    if (raw[0] == 's') {
      value = SettingsValue::String(UnescapeText(raw.substr(2)));
    } else if (raw[0] == 'i') {
      const auto number = ParseInt32(raw.substr(2));
      if (!number) continue;
      value = SettingsValue::Integer(*number);
    } else {
      continue;
    }
    if (Entry* e = FindEntry(*current, name)) {
      e->value = std::move(value);  // a repeated name: the last one wins
    } else {
      current->entries.push_back(Entry{name, std::move(value)});
    }
  }
  return sections;
}

std::string settings_detail::Serialize(const std::vector<Section>& sections,
                                       const std::string& root) {
  // The heading line begins with ";", so Parse skips it as a comment.
  std::string out = "; KX2 Init settings. Values: s:text or i:integer.\n";
  for (const Section& section : sections) {
    // Every section gets a header even without entries, which preserves keys that hold no values.
    out += "\n[" + EscapeHeader(RenderSectionPath(section.path, root)) + "]\n";
    for (const Entry& e : section.entries) {
      out += EscapeText(e.name, true);
      if (e.value.type == SettingsValueType::Integer) {
        out += "=i:" + std::to_string(e.value.integer) + "\n";
      } else {
        out += "=s:" + EscapeText(e.value.text, false) + "\n";
      }
    }
  }
  // The reverse of Parse's conversion: the file is UTF-8 on disk.
  return Cp1250ToUtf8(out);
}

namespace {

// Only Missing lets Flush create the file from scratch; Failed means a file exists that must not
// be replaced.
enum class ReadResult { Ok, Missing, Failed };

// reason: the system's words for a failure.
ReadResult ReadFileBytes(const std::string& path, std::string& out, std::string* reason = nullptr) {
  auto failed = [reason](int error) {
    if (reason != nullptr) *reason = std::strerror(error);
    return ReadResult::Failed;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : failed(errno);
  struct stat st {};
  // Directories, other non-regular files and files over kMaxFileSize are refused before any read.
  // Each case gets an errno (EISDIR, EINVAL or EFBIG) so that reason holds readable text.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? EINVAL : EFBIG;
    ::close(fd);
    return failed(error);
  }
  out.clear();
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is retried rather than treated as a failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return failed(error);
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    // The size is checked again while reading, because the file can grow after fstat.
    if (out.size() > static_cast<std::size_t>(kMaxFileSize)) {
      ::close(fd);
      return failed(EFBIG);
    }
  }
  ::close(fd);
  return ReadResult::Ok;
}

// Creates the folder on the first save, then replaces the file atomically. A new file is readable
// by its user only: it records what this user did.
bool SaveFile(const std::string& path, const std::string& data) {
  if (path.empty()) return false;  // no home folder known: nowhere to save
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return false;
  }
  return WriteFileAtomically(path, data, 0600).ok();
}

}  // namespace

SettingsStore::SettingsStore() : SettingsStore(ConfigFilePath()) {}

SettingsStore::SettingsStore(std::string filePath, std::string rootKey)
    : filePath_(std::move(filePath)), root_(NormalizePath(rootKey)) {
  Reload();
}

SettingsStore::~SettingsStore() = default;

// Clearing pending_ drops unsaved changes. unreadable_ is filled only on a Failed read, so a
// missing file leaves it empty. An exception while parsing leaves an empty store.
void SettingsStore::Reload() {
  pending_.clear();
  sections_.clear();
  unreadable_.clear();
  try {
    std::string bytes;
    if (ReadFileBytes(filePath_, bytes, &unreadable_) == ReadResult::Ok)
      sections_ = Parse(bytes, root_);
  } catch (...) {
    sections_.clear();
  }
}

// Paths are unique in sections_, so the search stops at the first matching section even when it
// lacks the name.
const Entry* SettingsStore::Find(const std::string& section, const std::string& name) const {
  const std::string path = NormalizePath(section);
  for (const Section& s : sections_) {
    if (!SameTextAscii(s.path, path)) continue;
    for (const Entry& e : s.entries) {
      if (SameTextAscii(e.name, name)) return &e;
    }
    return nullptr;
  }
  return nullptr;
}

std::optional<SettingsValue> SettingsStore::Read(const std::string& section,
                                                 const std::string& name) const {
  const Entry* e = Find(section, name);
  if (e == nullptr) return std::nullopt;
  return e->value;
}

SettingsValueType SettingsStore::ValueType(const std::string& section,
                                           const std::string& name) const {
  const Entry* e = Find(section, name);
  return e == nullptr ? SettingsValueType::None : e->value.type;
}

std::string SettingsStore::ReadString(const std::string& section, const std::string& name,
                                      const std::string& defaultValue) const {
  const Entry* e = Find(section, name);
  if (e == nullptr) return defaultValue;
  if (e->value.type == SettingsValueType::Integer) return std::to_string(e->value.integer);
  return e->value.text;
}

int32_t SettingsStore::ReadInteger(const std::string& section, const std::string& name,
                                   int32_t defaultValue) const {
  const Entry* e = Find(section, name);
  if (e == nullptr) return defaultValue;
  if (e->value.type == SettingsValueType::Integer) return e->value.integer;
  // A text such as " 42 " gives 42 through ParseInt32's trimming; "abc" or "99999999999" gives
  // defaultValue.
  return ParseInt32(e->value.text).value_or(defaultValue);
}

// A path that normalises to empty (the whole store) exists as soon as any section does. "Options"
// exists when only "Options\General" has been written, through StartsWithKey.
bool SettingsStore::SectionExists(const std::string& section) const {
  const std::string path = NormalizePath(section);
  for (const Section& s : sections_) {
    if (SameTextAscii(s.path, path) || path.empty() || StartsWithKey(s.path, path)) return true;
  }
  return false;
}

std::vector<std::string> SettingsStore::ValueNames(const std::string& section) const {
  std::vector<std::string> names;
  const std::string path = NormalizePath(section);
  for (const Section& s : sections_) {
    if (!SameTextAscii(s.path, path)) continue;
    for (const Entry& e : s.entries) names.push_back(e.name);
  }
  return names;
}

bool SettingsStore::WriteString(const std::string& section, const std::string& name,
                                const std::string& value) {
  return Apply(section, name, SettingsValue::String(value));
}

bool SettingsStore::WriteInteger(const std::string& section, const std::string& name,
                                 int32_t value) {
  return Apply(section, name, SettingsValue::Integer(value));
}

bool SettingsStore::DeleteValue(const std::string& section, const std::string& name) {
  return Apply(section, name, std::nullopt);
}

// Writing an equal value, or deleting a missing one, adds no change. Flush still runs, though, so
// changes left by an earlier failed save are retried. Only the latest change per section and name
// is kept in pending_.
bool SettingsStore::Apply(const std::string& section, const std::string& name,
                          std::optional<SettingsValue> value) {
  try {
    const std::string path = NormalizePath(section);
    const Entry* existing = Find(path, name);
    const bool unchanged =
        value ? (existing != nullptr && existing->value == *value) : existing == nullptr;
    if (!unchanged) {
      // Only the latest change of a value needs to be replayed onto the file.
      for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (SameTextAscii(it->path, path) && SameTextAscii(it->name, name)) {
          pending_.erase(it);
          break;
        }
      }
      Change change{path, name, std::move(value)};
      // The change goes into sections_ at once, so reads see it before and whether or not it
      // reaches the disk.
      ApplyChange(sections_, change);
      pending_.push_back(std::move(change));
    }
    return batchDepth_ > 0 ? true : Flush();
  } catch (...) {
    return false;
  }
}

// On success, sections_ becomes the merged content, so reads also see values another instance
// saved meanwhile. pending_ is cleared only after SaveFile succeeds, so a failed save keeps every
// change for the next attempt.
bool SettingsStore::Flush() {
  if (pending_.empty()) return true;
  try {
    // Start from what is on disk now, so values another instance saved meanwhile survive.
    std::vector<Section> merged;
    std::string bytes;
    switch (ReadFileBytes(filePath_, bytes)) {
      case ReadResult::Ok:
        merged = Parse(bytes, root_);
        // Changes are replayed in the order they were last made, and each needs its latest state
        // only.
        for (const Change& c : pending_) ApplyChange(merged, c);
        break;
      case ReadResult::Missing:
        // With no file yet, the changes alone make up the new file.
        for (const Change& c : pending_) ApplyChange(merged, c);
        break;
      case ReadResult::Failed:
        // Replacing it would lose whatever it holds for the defaults of this run.
        return false;
    }
    if (!SaveFile(filePath_, Serialize(merged, root_))) return false;
    sections_ = std::move(merged);
    pending_.clear();
    return true;
  } catch (...) {
    return false;
  }
}

SettingsStore::Batch::Batch(SettingsStore& store) : store_(&store) {
  ++store_->batchDepth_;
}

SettingsStore::Batch::~Batch() {
  Finish();
}

// store_ is cleared first, so the destructor after an explicit Finish does nothing. With two
// nested batches, the inner Finish takes the depth to 1 and returns true; the outer one takes it
// to 0 and flushes.
bool SettingsStore::Batch::Finish() {
  if (store_ == nullptr) return true;
  SettingsStore* store = store_;
  store_ = nullptr;
  return --store->batchDepth_ > 0 ? true : store->Flush();
}
