#pragma once
// Rows of the converter's comma-separated text, as the append reads them.
//
// A line ends at CR, LF, CR LF or LF CR; Ctrl-Z is ignored wherever it
// stands; the last line needs no line end. Every line is a row. Before each
// value blanks are skipped; a value that then begins with a double quote
// ends at the next double quote (commas inside belong to it, whatever
// follows up to the next comma is dropped, a line end ends value and row);
// any other value ends at the next comma or the line end.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace csv {

using Row = std::vector<std::string_view>;

// Calls `onRow` once per line, in order, with the line's values (at least
// one, possibly empty). The views are valid only during the call.
void forEachRow(std::string_view bytes, const std::function<void(const Row&)>& onRow);

// How many records the converter wrote, its header included: every line
// end (LF, CR LF or CR) ends one, except inside double quotes, where the
// converter keeps a line break of a value; a last line without an end
// counts too.
std::int64_t recordCount(std::string_view bytes);

}  // namespace csv
