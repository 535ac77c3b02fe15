/*
 * Turns the text table compiled into the program into an ExpectedLayout. Each line is split into
 * fields, and the first field decides which part of the layout the rest fill. The table is parsed
 * at the first call of Expected(), and later calls share that result.
 */
#include "expected_layout.h"

#include <sstream>
#include <stdexcept>

#include "expected_layout_table.h"  // kExpectedLayoutTable, made by CMake from the table

namespace ludoria::testing {
namespace {

// The fields of a line: words, or "quoted words"; # starts a comment.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (char c; in >> std::ws && in.get(c);) {
    // Only a # that starts a field opens a comment; one inside a word or quotes is kept.
    if (c == '#') break;
    std::string field;
    if (c == '"') {
      std::getline(in, field, '"');
    } else {
      // Puts the word's first character back, so that the next read takes the whole word.
      in.unget();
      in >> field;
    }
    fields.push_back(field);
  }
  return fields;
}

TRect Bounds(const std::vector<std::string>& f, std::size_t from) {
  return {std::stoi(f.at(from)), std::stoi(f.at(from + 1)), std::stoi(f.at(from + 2)), std::stoi(f.at(from + 3))};
}

// A "-" in the table means that the item has no such value.
std::optional<std::string> Given(const std::string& field) {
  return field == "-" ? std::nullopt : std::optional<std::string>(field);
}

ExpectedLayout Parse(const std::string& table) {
  ExpectedLayout layout;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> f = Fields(line);
    if (f.empty()) continue;
    if (f[0] == "title") {
      layout.title = f.at(1);
    } else if (f[0] == "box" && f.at(1) == "refusal") {
      layout.refusal_text = f.at(2);
      layout.refusal_caption = f.at(3);
    } else if (f[0] == "window") {
      layout.caption = f.at(2);
      layout.bounds = Bounds(f, 3);
    } else if (f[0] == "control") {
      // A missing field makes at() throw instead of yielding a half-filled row.
      layout.controls.push_back({f.at(1), f.at(2), Bounds(f, 3), f.at(7) == "grows"});
    } else if (f[0] == "menu") {
      layout.menu.push_back({f.at(1), f.at(2), Given(f.at(3)), Given(f.at(4))});
    } else {
      throw std::runtime_error("expected_layout.txt: an unknown row: " + line);
    }
  }
  return layout;
}

}  // namespace

const ExpectedLayout& Expected() {
  static const ExpectedLayout layout = Parse(kExpectedLayoutTable);
  return layout;
}

}  // namespace ludoria::testing
