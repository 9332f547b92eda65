#pragma once

// Texts made safe where the report puts them: HTML, JSON, and paths as URIs; bytes that are
// no UTF-8 shown as the replacement character.
//
// Tested by: totals_test.cpp; tests/report/validate_sarif.mjs and report_page_test.mjs.

#include <string>
#include <string_view>

#include "io/text_io.h"

// How the report's files hold a source's bytes: JSON strings, URIs, HTML text.

namespace kestravo {

/// The length of the valid UTF-8 sequence at the start of s, 0 when it is none.
size_t utf8Length(std::string_view s);

/// Text as a JSON string's contents: valid UTF-8 as it is, other bytes as U+FFFD.
void writeJsonText(OutputBuffer& out, std::string_view s);
/// Text as a JSON string, quotes and all.
void writeJsonString(OutputBuffer& out, std::string_view s);

/// A path as a relative URI reference: unreserved bytes and "/" as they are, the rest as %XX.
std::string uriOf(std::string_view path);

/// Text for an HTML page: markup bytes escaped, valid UTF-8 as it is, every other byte (and
/// every control byte but the TAB) as its number in a box. A CR before an LF is left out.
void writeHtmlText(OutputBuffer& out, std::string_view s);

/// The digits of a byte's number.
inline constexpr char kHex[] = "0123456789ABCDEF";

}  // namespace kestravo
