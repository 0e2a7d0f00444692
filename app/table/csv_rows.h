#pragma once
// Rows of the converter's comma-separated text, as the append reads them.
//
// A line ends at CR, LF, CR LF or LF CR; Ctrl-Z is ignored wherever it
// stands; the last line needs no line end. Every line is a row. Before each
// value blanks are skipped; a value that then begins with a double quote
// ends at the next double quote: commas and line ends inside belong to it,
// as the converter quotes a value that holds them, and whatever follows up
// to the next comma or line end is dropped. Any other value ends at the
// next comma or the line end.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace csv {

using Row = std::vector<std::string_view>;

// Calls `onRow` once per row, in order, with the row's values (at least
// one, possibly empty). The views are valid only during the call. A quoted
// value left open takes the rest of the bytes; the result is false then,
// true when every quoted value was closed.
bool forEachRow(std::string_view bytes, const std::function<void(const Row&)>& onRow);

// How many rows the append reads from the bytes, the header included;
// nothing when they end inside a quoted value, as an output cut short can.
std::optional<std::int64_t> rowCount(std::string_view bytes);

}  // namespace csv
