/*
 * Reads a commissioning plan file and turns its CSV text into a CommissionPlan of header names,
 * padded rows and the line each row starts on. ReadPlanText caps the read at one byte past
 * kMaxPlanBytes so that ParseCommissionPlan can reject a longer file. The parser picks the
 * delimiter from the header line, splits records with quote handling, then checks the header and
 * sizes every row to it. Label, Name and Assignments read the parsed plan afterwards and rely on
 * each row having exactly one cell per column.
 */
#include "app/CommissionPlan.h"

#include <fstream>

#include "base/Qelutils.h"

namespace {

// Only the first line is counted, from the given offset up to the first line break outside quotes,
// and text inside quotes is skipped. A tie, including a header with neither sign, gives a comma.
// For example a;b,c;d has two semicolons and one comma, so it gives ';'.
char Delimiter(const std::string& text, size_t from) {
  size_t commas = 0, semicolons = 0;
  bool quoted = false;
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    commas += c == ',';
    semicolons += c == ';';
  }
  return semicolons > commas ? ';' : ',';
}

// Only spaces and tabs are removed from the two ends, and all-blank text gives an empty string;
// for example "  unit\t" gives "unit".
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string CommissionPlan::Label(size_t row) const {
  // A plan without a unit column, or a row past the end, gives an empty label rather than an
  // error.
  if (unitColumn < 0 || row >= rows.size()) return {};
  return rows[row][static_cast<size_t>(unitColumn)];
}

std::string CommissionPlan::Name(size_t row) const {
  // Rows are numbered from 1, so row 0 labelled A7 is named "1 A7" and an unlabelled row 0 is just
  // "1".
  const std::string label = Label(row);
  return std::to_string(row + 1) + (label.empty() ? "" : " " + label);
}

std::optional<std::string> ReadPlanText(const std::string& path) {
  // Binary mode keeps the bytes as they are in the file, line breaks included, for the parser's
  // own CR/LF handling.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  // The buffer is one byte larger than the limit, so a longer file reads as kMaxPlanBytes + 1
  // bytes and the parser rejects it; gcount then trims the text to what was read, which is empty
  // for an empty file.
  text.resize(kMaxPlanBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

std::vector<std::string> CommissionPlan::Assignments(size_t row) const {
  std::vector<std::string> out;
  for (size_t c = 0; c < columns.size(); ++c) {
    // The unit column is a label, not a setting, and an empty cell keeps the template's value, so
    // both are left out; row is not range-checked and must be a valid index.
    if (static_cast<int>(c) == unitColumn || rows[row][c].empty()) continue;
    out.push_back(columns[c] + "=" + rows[row][c]);
  }
  return out;
}

bool ParseCommissionPlan(const std::string& text, CommissionPlan& plan, std::string& error) {
  // The plan is reset first so that nothing from an earlier parse remains; on failure it may still
  // hold part of the header.
  plan = {};
  if (text.size() > kMaxPlanBytes) {
    error = "the plan is larger than 1 MiB";
    return false;
  }
  const std::string bom = "\xEF\xBB\xBF";  // bytes: the UTF-8 byte-order mark
  // Parsing starts after the byte-order mark when the text begins with one.
  size_t at = text.compare(0, bom.size(), bom) == 0 ? bom.size() : 0;
  const char delimiter = Delimiter(text, at);
  size_t line = 1;
  std::vector<std::vector<std::string>> records;
  std::vector<size_t> starts;
  while (at < text.size()) {
    // One record: fields up to a line end outside quotes.
    std::vector<std::string> fields(1);
    // startLine is the line the record began on, and errors use it even when quoted fields run
    // over several lines.
    const size_t startLine = line;
    // wasQuoted marks a field that opened with a quote: an empty quoted field ("") then counts as
    // a value and not as a blank line, and a later quote in that same field is kept as plain text.
    bool quoted = false, wasQuoted = false;
    for (; at < text.size(); ++at) {
      const char c = text[at];
      if (quoted) {
        // Inside quotes, a doubled quote stands for one quote character, and both characters are
        // consumed.
        if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
          fields.back() += '"';
          ++at;
        } else if (c == '"') {
          quoted = false;
        } else {
          // Line breaks inside quotes belong to the field, but they still advance the line count
          // for later messages.
          if (c == '\n') ++line;
          fields.back() += c;
        }
      } else if (c == '"' && fields.back().empty() && !wasQuoted) {
        quoted = wasQuoted = true;
      } else if (c == delimiter) {
        fields.emplace_back();
        wasQuoted = false;
      } else if (c == '\r' || c == '\n') {
        // CR LF counts as one line end, and a lone CR or LF also ends the record.
        if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        ++at;
        ++line;
        break;
      } else {
        fields.back() += c;
      }
    }
    // Only the end of the text can leave a quote open, so the error names the line where that
    // record started.
    if (quoted) {
      error = "line " + std::to_string(startLine) + ": a quote is not closed";
      return false;
    }
    if (fields.size() == 1 && fields[0].empty() && !wasQuoted) continue;  // a blank line
    records.push_back(std::move(fields));
    starts.push_back(startLine);
  }
  if (records.empty()) {
    error = "the plan has no header row";
    return false;
  }
  plan.columns = records[0];
  for (size_t c = 0; c < plan.columns.size(); ++c) {
    std::string& name = plan.columns[c];
    // Header names are trimmed before the checks, while data cells are kept as they are.
    name = Trimmed(name);
    if (name.empty()) {
      error = "line " + std::to_string(starts[0]) + ": column " + std::to_string(c + 1) +
              " has no name";
      return false;
    }
    for (size_t d = 0; d < c; ++d) {
      // Each name is compared with SameTextAscii against every earlier name, so at most one column
      // can become unitColumn.
      if (SameTextAscii(plan.columns[d], name)) {
        error = "line " + std::to_string(starts[0]) + ": column " + name + " appears twice";
        return false;
      }
    }
    if (SameTextAscii(name, CommissionPlan::kUnitColumn)) plan.unitColumn = static_cast<int>(c);
  }
  for (size_t r = 1; r < records.size(); ++r) {
    std::vector<std::string>& cells = records[r];
    // A row with more cells than the header is rejected, while a shorter row is padded with empty
    // cells, which Assignments then skips.
    if (cells.size() > plan.columns.size()) {
      error = "line " + std::to_string(starts[r]) + ": " + std::to_string(cells.size()) +
              " values for " + std::to_string(plan.columns.size()) + " columns";
      return false;
    }
    cells.resize(plan.columns.size());
    plan.rows.push_back(std::move(cells));
    plan.lines.push_back(starts[r]);
  }
  return true;
}
