// Append from comma-separated text: lines, values, cutting and reading.

#include <gtest/gtest.h>

#include "platform/files.h"
#include "runtime_error.h"
#include "table/csv_rows.h"
#include "table/work_table.h"
#include "table_files.h"
#include "temp_folder.h"

namespace {

// Text of 6, number 5,1, text of 3, numbers 3,0 and 4,0.
const std::vector<dbf::Field> kFields = {
    {"A", 'C', 6, 0}, {"N", 'N', 5, 1}, {"B", 'C', 3, 0}, {"W3", 'N', 3, 0}, {"W4", 'N', 4, 0}};

// Every record as its stored fields joined by "|".
std::vector<Text> storedRecords(WorkTable& table) {
  // Walks records 1 to recordCount with goTo and joins each field's stored text in kFields order.
  // The separator goes only before the second and later fields, so five fields give four bars, as
  // in kEmpty.
  std::vector<Text> records;
  for (std::int64_t n = 1; n <= table.recordCount(); ++n) {
    table.goTo(n);
    Text record;
    for (std::size_t field = 0; field < kFields.size(); ++field)
      record += (field ? "|" : "") + table.text(static_cast<int>(field));
    records.push_back(record);
  }
  return records;
}

// Each call makes a fresh temporary folder, makes it the current folder, and creates an empty
// T.dbf there, so every case starts from zero records. The folder and the current-folder switch
// last only for this call. The default empty condition is passed straight to appendFromCsv.
std::vector<Text> appended(const Text& csv, const WorkTable::RowCondition& condition = {}) {
  TempFolder folder;
  CurrentFolder inFolder(folder.root());
  table_files::create("T.dbf", kFields);
  // EXPECT_TRUE reports a failed write but lets the append still run, so the case's own comparison
  // shows what was read.
  EXPECT_TRUE(platform::writeWholeFile("in.csv", csv));
  WorkTable table;
  table.open("T");
  table.appendFromCsv("in.csv", condition);
  return storedRecords(table);
}

// The stored form of a record whose every field is empty. The text fields are blank-padded to 6
// and 3, N reads 0.0 in width 5, and the two integer fields show 0 right-aligned in 3 and 4. An
// empty line in the text still appends a record like this.
const Text kEmpty = "      |  0.0|   |  0|   0";

}  // namespace

TEST(CsvAppend, LinesAndValuesTable) {
  struct Case {
    const char* what;
    Text csv;
    std::vector<Text> records;
  };
  // Each case gives the CSV text and the expected records as storedRecords renders them. As a
  // worked example, in "cutting comes before rounding" 12.5 into W3 is cut to its width 3 first,
  // giving "12." and so 12. Into W4 the whole "12.5" fits and rounds to 13. Likewise "123.45" is
  // cut to "123.4" for N of width 5.
  const Case cases[] = {
      {"plain row", "x,1,y,2,3", {"x     |  1.0|y  |  2|   3"}},
      {"header row is a row", "a,n,b\n", {"a     |  0.0|b  |  0|   0"}},
      {"empty file", "", {}},
      {"LF", "a\nb", {"a     |  0.0|   |  0|   0", "b     |  0.0|   |  0|   0"}},
      {"CR", "a\rb\r", {"a     |  0.0|   |  0|   0", "b     |  0.0|   |  0|   0"}},
      {"CR LF", "a\r\nb\r\n", {"a     |  0.0|   |  0|   0", "b     |  0.0|   |  0|   0"}},
      {"LF CR", "a\n\rb\n\r", {"a     |  0.0|   |  0|   0", "b     |  0.0|   |  0|   0"}},
      {"empty line between",
       "a\r\n\r\nb",
       {"a     |  0.0|   |  0|   0", kEmpty, "b     |  0.0|   |  0|   0"}},
      {"LF LF is an empty line",
       "a\n\nb",
       {"a     |  0.0|   |  0|   0", kEmpty, "b     |  0.0|   |  0|   0"}},
      {"Ctrl-Z ignored anywhere",
       "\x1A"
       "a\x1A,1\x1A\r\x1A\nb\x1A",
       {"a     |  1.0|   |  0|   0", "b     |  0.0|   |  0|   0"}},
      {"only Ctrl-Z", "\x1A", {}},
      {"blanks before values skipped", "   a,   2,  b", {"a     |  2.0|b  |  0|   0"}},
      {"a tab is not a blank for text", "\ta,\t3", {"\ta    |  3.0|   |  0|   0"}},
      {"quoted value keeps its comma", "\"x,y\",3,z", {"x,y   |  3.0|z  |  0|   0"}},
      {"quoted value keeps leading blanks", "\"  S\",1", {"  S   |  1.0|   |  0|   0"}},
      {"after the closing quote nothing counts", "\"q\"junk,4", {"q     |  4.0|   |  0|   0"}},
      {"two quotes inside quotes stand for one",
       "\"H\"\"A\"\", z\",1,\"\"\"\"",
       {"H\"A\", |  1.0|\"  |  0|   0"}},
      {"a pair of quotes and a line end",
       "\"\"\"A\"\"\n,b\",2\r\nc,3",
       {"\"A\"\n,b|  2.0|   |  0|   0", "c     |  3.0|   |  0|   0"}},
      {"an empty quoted value", "\"\",5", {"      |  5.0|   |  0|   0"}},
      {"an unquoted value keeps its quotes", "a\"\"b,6", {"a\"\"b  |  6.0|   |  0|   0"}},
      {"quoted number", "a,\"5\"", {"a     |  5.0|   |  0|   0"}},
      {"LF inside quotes belongs to the value",
       "\"a\nb\",2\nc,3",
       {"a\nb   |  2.0|   |  0|   0", "c     |  3.0|   |  0|   0"}},
      {"CR LF inside quotes, the row goes on",
       "a,1,\"S\r\nT\",2,3\r\n",
       {"a     |  1.0|S\r\n|  2|   3"}},
      {"several line ends in one value", "\"\n\n\r\nx\",4", {"\n\n\r\nx |  4.0|   |  0|   0"}},
      {"numbers with line ends inside quotes",
       "a,\"\n5\",b,\"7\n\",\"8\r\n9\"",
       {"a     |  0.0|b  |  7|   8"}},
      {"line end just after the closing quote",
       "\"a\"\nb,1\n",
       {"a     |  0.0|   |  0|   0", "b     |  1.0|   |  0|   0"}},
      {"line end after the dropped rest",
       "\"a\"x\r\n\"b\",1",
       {"a     |  0.0|   |  0|   0", "b     |  1.0|   |  0|   0"}},
      {"quote left open takes the rest", "\"open,5\nb,6", {"open,5|  0.0|   |  0|   0"}},
      {"text cut to its width", "toolongtext,1,abcd", {"toolon|  1.0|abc|  0|   0"}},
      {"number cut before it is read", "a,123.45", {"a     |123.4|   |  0|   0"}},
      {"cutting comes before rounding", "a,,,12.5,12.5", {"a     |  0.0|   | 12|  13"}},
      {"integer part too wide for the decimals",
       "a,1234567,,9999,99999",
       {"a     |*****|   |999|9999"}},
      {"exponent read whole", "a,5.00125416224621e-05,,1.5E2,-4e+1", {"a     |  0.0|   |150| -40"}},
      {"exponent rounded to the decimals", "a,7.5e-02,,4.9e-1", {"a     |  0.1|   |  0|   0"}},
      {"exponent beyond the field's width", "a,1e4,,1e3,1e3", {"a     |*****|   |***|1000"}},
      {"e without digits is no exponent", "a,1e,,2e-,3E+x", {"a     |  1.0|   |  2|   3"}},
      {"signs and one point", "a,-.5,,+3,1.2.3", {"a     | -0.5|   |  3|   1"}},
      {"no digit reads 0", "a,x,,-,.", {"a     |  0.0|   |  0|   0"}},
      {"blank and tab before the digits", "a, \t7", {"a     |  7.0|   |  0|   0"}},
      {"minus zero has no sign", "a,-0.01", {"a     |  0.0|   |  0|   0"}},
      {"short row leaves the rest empty", "a", {"a     |  0.0|   |  0|   0"}},
      {"values beyond the last field ignored", "a,1,b,2,3,4,5", {"a     |  1.0|b  |  2|   3"}},
      {"trailing comma", "a,", {"a     |  0.0|   |  0|   0"}},
  };
  // Each case runs through appended in its own folder; c.what names the case that fails.
  for (const Case& c : cases) EXPECT_EQ(appended(c.csv), c.records) << c.what;
}

// The filled values 12345 and -9999 do not fit N's width 5 with one decimal. The test expects
// number to read both back as 0.
TEST(CsvAppend, ValuesTooWideReadAsZero) {
  TempFolder folder;
  CurrentFolder inFolder(folder.root());
  table_files::createFilled("T.dbf", kFields, "a,12345\nb,-9999");
  WorkTable table;
  table.open("T");
  table.goTo(1);
  EXPECT_EQ(table.number("N"), 0);
  table.goTo(2);
  EXPECT_EQ(table.number("N"), 0);
}

TEST(CsvAppend, ConditionSeesTheRowsTextAndFailedRowsLeaveNoTrace) {
  // The condition gets the row's values after unquoting, before anything is stored. "f,\"0\""
  // passes because its second value is 0. "e,\"H\"\"7\"" fails because it holds H"7. "d," fails on
  // its empty value, and the header "a,n" fails on n. Rejected rows leave no record, so the three
  // kept rows are records 1 to 3.
  const auto numbered = [](const csv::Row& values) {
    return values.size() > 1 && dbf::isNumber(values[1]);
  };
  EXPECT_EQ(appended("a,n\nb,0.04\nc,-1\nd,\ne,\"H\"\"7\"\nf,\"0\"\n", numbered),
            (std::vector<Text>{"b     |  0.0|   |  0|   0", "c     | -1.0|   |  0|   0",
                               "f     |  0.0|   |  0|   0"}));
}

// Records b,2 and d,4 exist before the index on A is built; the append then adds a,1 and c,3.
// Walking in A order must give N as 1, 2, 3, 4. That holds only if the old records stayed and the
// new ones entered the index.
TEST(CsvAppend, AppendKeepsTheRecordsThereAndAnIndexUpToDate) {
  TempFolder folder;
  CurrentFolder inFolder(folder.root());
  table_files::createFilled("T.dbf", kFields, "b,2\nd,4\n");
  platform::writeWholeFile("more.csv", "a,1\nc,3\n");
  WorkTable table;
  table.open("T");
  table.buildIndex("i", "A");
  table.appendFromCsv("more.csv");
  EXPECT_EQ(table.recordCount(), 4);
  std::vector<double> order;
  // The walk runs from goTop until eof; the expected vector shows it visits records in A order,
  // not record-number order.
  for (table.goTop(); !table.eof(); table.skip()) order.push_back(table.number("N"));
  EXPECT_EQ(order, (std::vector<double>{1, 2, 3, 4}));
}

TEST(CsvAppend, MissingFileIsOpenErrorNamingIt) {
  TempFolder folder;
  CurrentFolder inFolder(folder.root());
  table_files::create("T.dbf", kFields);
  WorkTable table;
  table.open("T");
  // A missing source file must throw before anything is appended. The error's operation text names
  // the file and carries the system error number.
  try {
    table.appendFromCsv("Tarvik.csv");
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.subsystem, "DBFNTX");
    EXPECT_EQ(error.code, 1001);
    EXPECT_EQ(error.description, "Open error");
    EXPECT_EQ(error.operation, "Tarvik.csv (DOS Error 2)");
  }
  // The failed open leaves the table with no records.
  EXPECT_EQ(table.recordCount(), 0);
}

// The rows as the append reads them, counted for the test of a whole
// output: a line end inside quotes belongs to its value, as the converter
// quotes such a value, and a quote left open is an output cut short.
TEST(CsvRowCount, CountsTheRowsTheAppendReads) {
  struct Case {
    std::string_view bytes;
    std::optional<std::int64_t> rows;
  };
  // rowCount gives nullopt when the text ends inside an open quote. For example, "h\n1,\"\"\"\n"
  // opens a quote, reads "" as one quote, keeps the line end, and ends still open. A final line
  // end adds no row ("h\n1,2\n" is 2), but an empty line does ("h\n\n" is 2).
  const Case cases[] = {
      {"", 0},
      {"h\n", 1},
      {"h\n1,2\n", 2},
      {"h\n1,2", 2},
      {"h\r\n1,2\r\n", 2},
      {"h\r1,2\r", 2},
      {"h\n\"1\",\"ST\nOP\",3\n", 2},
      {"h\n\"1\",\"ST\r\nOP\",3\r\n", 2},
      {"h\n1,\"\n\n\r\n\",3\n", 2},
      {"h\n\"a\"\"b\",\"x,\ny\"\n2,3\n", 3},
      {"h\n1,\"H\"\"A\"\",\nz\",3\n2\n", 3},
      {"h\n1,\"\"\"\n", std::nullopt},
      {"h\n\"a\"\n2\n", 3},
      {"h\n\n", 2},
      {"h\n1,\"ST", std::nullopt},
      {"h\n1,\"ST\n", std::nullopt},
      {"h\n1,\"ST\r\nOP\r\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(csv::rowCount(c.bytes), c.rows) << c.bytes;
}

// The text comes in blocks; a source that hands over one byte at a time
// ends a block inside every value, quote and line end, and the rows stay
// those of the whole text.
TEST(CsvRows, RowsDoNotDependOnWhereTheBlocksEnd) {
  // The texts mix CR LF inside quotes, a dropped rest after a closing quote, an open quote at the
  // end, Ctrl-Z bytes, runs of bare line ends and empty quoted values.
  const std::string_view texts[] = {
      "segid,startstop,x\r\n1,\"ST\r\nART\",5\r\n\r\n2,\"a,b\"x,6\n\r3\r4\n", "\"open,\n\n",
      "a\x1A\r\x1A\nb\x1A", "\n\n\r\r\n", "  \"q\"  ,\"\",,\"\r\"\r",
      "\"a\"\"\"\"b\",\"\"\"\n\"\"\",\"\"\r\"\"\"\"\"\"\""};
  const auto rows = [](const csv::Source& source) {
    std::vector<std::vector<std::string>> all;
    const csv::End end = csv::forEachRow(
        source, [&all](const csv::Row& values) { all.emplace_back(values.begin(), values.end()); });
    return std::make_pair(end, all);
  };
  for (const std::string_view text : texts) {
    std::string_view rest = text;
    // The source ignores the offered capacity and writes one byte per call. It returns 0 once the
    // text is used up, which marks the end of the data.
    const csv::Source oneByte = [&rest](char* into, std::size_t) -> std::optional<std::size_t> {
      if (rest.empty()) return 0;
      *into = rest.front();
      rest.remove_prefix(1);
      return 1;
    };
    // Both the End value and every row's values must match those read from the whole text in one
    // source.
    EXPECT_EQ(rows(oneByte), rows(csv::bytesSource(text))) << text;
  }
  // A row longer than any block.
  const std::string longRow = "\"" + std::string(3 << 20, 'x') + "\",7\r\n8\r\n";
  EXPECT_EQ(csv::rowCount(longRow), 2);
}

// A read error ends the rows with the last line end read.
TEST(CsvRows, ReadErrorKeepsTheLinesReadWhole) {
  bool served = false;
  // The first call hands over all 11 bytes; every later call returns nullopt, a read error. The
  // quote opened in row b is still open when the error comes.
  const csv::Source failing = [&served](char* into, std::size_t) -> std::optional<std::size_t> {
    if (served) return std::nullopt;
    served = true;
    const std::string_view first = "a,1\nb,\"2\nc";
    std::copy(first.begin(), first.end(), into);
    return first.size();
  };
  std::vector<std::string> firsts;
  // Rows a and b reach the callback but the trailing c does not, and forEachRow reports ReadError.
  EXPECT_EQ(csv::forEachRow(failing, [&](const csv::Row& v) { firsts.emplace_back(v[0]); }),
            csv::End::ReadError);
  EXPECT_EQ(firsts, (std::vector<std::string>{"a", "b"}));
  // Resetting served makes the source hand over the same bytes again. rowCount then meets the same
  // read error and gives nullopt, as it does for an open quote.
  served = false;
  EXPECT_EQ(csv::rowCount(failing), std::nullopt);
}
