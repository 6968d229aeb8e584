#pragma once
// The built-in languages' table, section by section: each key with its Czech and English texts.
// BuiltinLanguages.cpp holds the windows' and messages' texts; BuiltinHelpTexts.cpp the texts
// that explain (hints of the settings, the levels, port trouble, the guide), added at the end of
// their sections.

#include <string>
#include <vector>

namespace lang {

// One key of a section with its Czech and English texts. Counts of lists are written without
// quotes, as the files have always had them.
struct BuiltinEntry {
  std::string key;
  std::string czech;
  std::string english;
  bool quoted = true;
};

struct BuiltinSection {
  std::string name;
  std::vector<BuiltinEntry> entries;
};

// Appends the explaining texts to the end of their sections (a section that is not there yet is
// added).
void AppendHelpTexts(std::vector<BuiltinSection>& sections);

}  // namespace lang
