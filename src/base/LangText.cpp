/*
 * Keeps the installed text source in a file-static pointer that TextSourceGlobal reads and sets.
 * GetLangText forwards to that source or falls back to the default, and FillText fills "%s"
 * blanks.
 */
#include "base/LangText.h"

namespace lang {
static TextSource* g_source = nullptr;
TextSource* TextSourceGlobal::Get() {
  return g_source;
}
void TextSourceGlobal::Set(TextSource* source) {
  g_source = source;
}
}  // namespace lang

std::string GetLangText(const std::string& section, const std::string& key,
                        const std::string& defaultText, int index, int languageId) {
  if (lang::g_source == nullptr) return defaultText;
  return lang::g_source->GetLangText(section, key, defaultText, index, languageId);
}

// from moves past each inserted argument, so a "%s" inside an argument is never replaced: "%s=%s"
// with {"%s","x"} gives "%s=x". Surplus arguments are dropped and surplus blanks stay.
std::string FillText(std::string format, const std::vector<std::string>& args) {
  size_t from = 0;
  for (const std::string& arg : args) {
    const size_t at = format.find("%s", from);
    if (at == std::string::npos) break;
    format.replace(at, 2, arg);
    from = at + arg.size();
  }
  return format;
}
