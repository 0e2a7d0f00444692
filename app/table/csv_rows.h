#pragma once
// Rows of the converter's comma-separated text, as the append reads them.
//
// A line ends at CR, LF, CR LF or LF CR; Ctrl-Z is ignored wherever it
// stands; the last line needs no line end. Every line is a row. Before each
// value blanks are skipped; a value that then begins with a double quote
// ends at the next double quote that is not one of a pair: commas and line
// ends inside belong to it, and two double quotes stand for one, as the
// converter quotes a value that holds them. Whatever follows the closing
// quote up to the next comma or line end is dropped. Any other value ends
// at the next comma or the line end.
//
// The text is read block by block, never held whole.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace csv {

using Row = std::vector<std::string_view>;

// Fills `into` with up to `room` of the text's next bytes and tells how
// many (0 at its end); nothing on a read error.
using Source = std::function<std::optional<std::size_t>(char* into, std::size_t room)>;

// The text of an open file, from where it stands.
Source fileSource(std::FILE* file);
// The text of these bytes.
Source bytesSource(std::string_view bytes);

enum class End {
  Whole,      // every quoted value was closed
  OpenQuote,  // a quoted value ran to the end of the text and took it all
  ReadError,  // the text ended at a read error, after its last line end
};

// Calls `onRow` once per row, in order, with the row's values (at least
// one, possibly empty). The views are valid only during the call. After a
// read error the rows end with the last line end read.
End forEachRow(const Source& read, const std::function<void(const Row&)>& onRow);

// How many rows the append reads from the text, the header included;
// nothing when it ends inside a quoted value, as an output cut short can,
// or cannot be read.
std::optional<std::int64_t> rowCount(const Source& read);
std::optional<std::int64_t> rowCount(std::string_view bytes);

}  // namespace csv
