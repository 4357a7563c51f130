#pragma once

#include <string>

#include "session/screen_content.hpp"

namespace drelko::session::view {

// The text with Pango markup's special characters escaped.
std::string markupEscaped(const std::string& text);

// A line's runs as Pango markup: bold runs in <b>, highlighted runs bold in gold, every text
// escaped.
std::string lineMarkup(const Line& line);

// The CSS class that gives a line its look ("line-title", "line-small", ...).
const char* lineClass(LineStyle style);

}  // namespace drelko::session::view
