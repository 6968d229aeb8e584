#pragma once
// A commissioning plan: one row per unit, the values that unit gets on top of a common
// template. Technicians keep it in a spreadsheet, so it arrives as CSV (UTF-8, comma or semicolon,
// a header row naming the window's controls, and an optional "unit" column with a label).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct CommissionPlan {
  static constexpr const char* kUnitColumn = "unit";

  std::vector<std::string> columns;            // header names, UTF-8, in the file's order
  int unitColumn = -1;                         // index of the "unit" column; -1 when there is none
  std::vector<std::vector<std::string>> rows;  // cells, UTF-8; one vector per unit
  std::vector<size_t> lines;                   // the file's line on which each row begins

  // The row's label: its "unit" cell, empty when there is none.
  std::string Label(size_t row) const;
  // How messages name the row: its number from 1, and its label when it has one.
  std::string Name(size_t row) const;
  // "NAME=VALUE" for each setting column of the row with a value; an empty cell leaves the
  // template's value as it is.
  std::vector<std::string> Assignments(size_t row) const;
};

// Largest plan read: a day's stations are a few hundred rows, not megabytes.
constexpr size_t kMaxPlanBytes = 1 << 20;

// The plan file's text, up to one byte more than the largest plan (so that the parser can say it
// is too long); none when the file cannot be read.
std::optional<std::string> ReadPlanText(const std::string& path);

// Parses CSV text: an optional UTF-8 byte-order mark; the delimiter is whichever of comma and
// semicolon the header uses more; fields quoted with double quotes may hold the delimiter, line
// breaks and doubled quotes; blank lines are skipped. False with the reason (and line) when the
// text is not such a table, has no header, repeats a column or has a row longer than the header.
bool ParseCommissionPlan(const std::string& text, CommissionPlan& plan, std::string& error);
