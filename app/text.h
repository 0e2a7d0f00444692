#pragma once
// Text inside the system is held as Windows-1252 bytes in a std::string.
// Conversion to and from UTF-8 happens only at the edges: widgets, file
// names handed to the operating system, and the GPX texts.

#include <optional>
#include <string>
#include <string_view>

using Text = std::string;

namespace text {

// A text equals another when it begins with it; a shorter text never equals
// a longer one.
bool equals(std::string_view value, std::string_view word);

// Upper-cases a-z and ä ö ü only; every other byte stays.
Text upper(std::string_view value);

// Upper-cases A-Z only: the case that names of files, fields, controls and
// variables are matched without.
Text upperAZ(std::string_view value);

// Equal but for the case of A-Z.
bool sameIgnoringCase(std::string_view a, std::string_view b);

// Removes trailing blanks, and leading blanks, tabs, CR and LF.
Text trim(std::string_view value);

// Windows-1252 bytes to UTF-8. Bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same number.
Text toUtf8(std::string_view cp1252);

// UTF-8 to Windows-1252; a character Windows-1252 cannot hold, or a broken
// sequence, becomes "?".
Text fromUtf8(std::string_view utf8);

// The same, but nothing unless Windows-1252 holds every character exactly,
// so that the text names what the UTF-8 named.
std::optional<Text> fromUtf8Exactly(std::string_view utf8);

}  // namespace text
