/*
 * Maps windows and settings pages to guide chapters through a fixed name table and finds each
 * chapter's HTML file on disk. GuideChapterFor looks at the window's first page control and its
 * active page, or at a window docked in that page. GuidePage builds the path and checks that a
 * regular file is there. GuideChapters lists the distinct chapters once.
 */
#include "app/Guide.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "ui/Controls.h"
#include "ui/Form.h"

namespace {

// Windows and pages by name, and their chapters.
const std::pair<const char*, const char*> kChapterOf[] = {
    {"SheetGeneral", "general"},
    {"SheetNumbers", "numbers"},
    {"SheetDIns", "inputs"},
    {"SheetDOuts", "outputs"},
    {"VQelTerminal1_Form", "terminal"},
    {"FormOptions", "options"},
    {"FormProgress", "reading-writing"},
    {"FormCompare", "reading-writing"},
    {"FormReview", "reading-writing"},
    {"FormHistory", "archive"},
    {"FormCommission", "commissioning"},
    {"FormConnectionCheck", "troubleshooting"},
};

// The table is searched in order. Any name not in it, including an empty one, gets the contents
// page "index".
std::string ChapterOfName(const std::string& name) {
  for (const auto& [window, chapter] : kChapterOf)
    if (name == window) return chapter;
  return "index";
}

bool IsFile(const std::string& path) {
  struct stat st {};
  // A path must name a regular file, so a directory with a chapter's name does not count.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The page control on a window, if it has one among its direct children.
const ui::PageControl* PagesOf(const ui::Form& form) {
  // Only direct children are searched, and the first page control found wins.
  for (const ui::Control* c : form.Children())
    if (const auto* pages = dynamic_cast<const ui::PageControl*>(c)) return pages;
  return nullptr;
}

}  // namespace

const std::vector<std::string>& GuideChapters() {
  // This is built once, on the first call, and kept for the life of the program.
  static const std::vector<std::string> chapters = [] {
    std::vector<std::string> all = {"index"};
    // Repeated chapters are kept once, in table order. "reading-writing" comes from three windows,
    // so the list holds 11 entries with "index" first.
    for (const auto& entry : kChapterOf)
      if (std::find(all.begin(), all.end(), entry.second) == all.end()) all.push_back(entry.second);
    return all;
  }();
  return chapters;
}

std::string GuideChapterFor(const ui::Form& form) {
  if (const ui::PageControl* pages = PagesOf(form)) {
    if (const ui::TabSheet* page = pages->ActivePage()) {
      // The docked terminal's page carries the terminal's window.
      for (const ui::Control* c : page->Children())
        if (dynamic_cast<const ui::Form*>(c) != nullptr) return ChapterOfName(c->Name());
      return ChapterOfName(page->Name());
    }
  }
  return ChapterOfName(form.Name());
}

std::string GuidePage(const std::string& guideDir, const std::string& language,
                      const std::string& chapter) {
  // The requested language is tried first, then English. For example, ("/g/", "cs", "inputs")
  // tries "/g/cs/inputs.html" and then "/g/en/inputs.html".
  for (const std::string& lang : {language, std::string("en")}) {
    const std::string page = guideDir + lang + "/" + chapter + ".html";
    // An empty language is skipped rather than tried as a folder with no name.
    if (!lang.empty() && IsFile(page)) return page;
  }
  return std::string();
}
