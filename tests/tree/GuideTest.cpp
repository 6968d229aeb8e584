// The technician's guide: every language has the same chapters, and a page links only to pages
// and pictures that exist (the pictures are the windows kx2shots draws, named after them).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::set<std::string> Pages(const fs::path& dir) {
  std::set<std::string> pages;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".html") pages.insert(entry.path().filename().string());
  return pages;
}

TEST(Guide, EveryLanguageHasTheSameChaptersAndEveryLinkLeadsSomewhere) {
  const fs::path guide = fs::path(KX2_SOURCE_DIR) / "docs/guide";
  const std::set<std::string> czech = Pages(guide / "cs");
  EXPECT_GE(czech.size(), 14u);
  EXPECT_EQ(Pages(guide / "en"), czech);
  // Windows kx2shots draws: FormMain-<page>, the terminal's page and every other window.
  const std::regex picture(
      R"(^\.\./img/(FormMain-Sheet\w+|FormMain-Terminal|Form\w+)-(cs|en)\.png$)");
  const std::regex link(R"re((?:href|src)="([^"#]+)")re");
  for (const char* language : {"cs", "en"}) {
    for (const std::string& page : czech) {
      std::ifstream in(guide / language / page);
      std::stringstream text;
      text << in.rdbuf();
      const std::string html = text.str();
      EXPECT_NE(html.find(std::string("<html lang=\"") + language + "\">"), std::string::npos)
          << language << "/" << page;
      for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it) {
        const std::string target = (*it)[1];
        std::smatch m;
        if (std::regex_match(target, m, picture)) {
          EXPECT_EQ(m[2].str(), language) << language << "/" << page << ": " << target;
        } else {
          EXPECT_TRUE(fs::is_regular_file(guide / language / target))
              << language << "/" << page << ": " << target;
        }
      }
    }
  }
}

}  // namespace
