#pragma once
// The technician's guide: HTML pages, one chapter per settings page and window, in each language
// the program speaks. F1 opens the chapter of the window (or the main window's page) in use.

#include <string>
#include <vector>

namespace ui {
class Form;
}

// Every chapter F1 can open (file names without ".html"); "index" is the contents.
const std::vector<std::string>& GuideChapters();

// The chapter for a window: for the main window its active page, otherwise the window's own;
// the contents for a window that has none.
std::string GuideChapterFor(const ui::Form& form);

// The page of a chapter in guideDir (with its trailing separator): in the language given (a
// two-letter code), else in English; empty when the guide has neither.
std::string GuidePage(const std::string& guideDir, const std::string& language,
                      const std::string& chapter);
