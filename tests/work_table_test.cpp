/*
 * Tests WorkTable, which moves record by record over a dBASE file. It opens files by name in any
 * case, moves by record number or through an index built on one field, and filters. It reads and
 * writes fields with width checks and commits to disk. Each fixture test runs in a fresh temporary
 * folder made current, holding T.dbf with six records whose SEGID order differs from record order.
 * Errors arrive as RuntimeError, and past the last record the pointer stands at count + 1,
 * reported as eof.
 */
#include "table/work_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>

#include "platform/files.h"
#include "runtime_error.h"
#include "table/dbf_file.h"
#include "table_files.h"
#include "temp_folder.h"

namespace {

// Condition that accepts every record; setFilter with it and an empty text removes a filter.
const WorkTable::Condition kAll = [](const WorkTable&) { return true; };

// SEGID, NAME, X: six records whose SEGID order differs from record order
// and has ties.
const std::vector<dbf::Field> kSmallFields = {
    {"SEGID", 'N', 4, 0}, {"NAME", 'C', 6, 0}, {"X", 'N', 6, 1}};
// Records a to f carry SEGID 3,1,2,1,3,2, so an index on SEGID visits records 2,4,3,6,1,5.
const Text kSmallRows = "3,a,1\n1,b,2\n2,c,3\n1,d,4\n3,e,5\n2,f,6\n";

class WorkTableTest : public ::testing::Test {
 protected:
  // Only the file is made here; each test opens it itself, so the no-table test starts with
  // nothing open.
  void SetUp() override { table_files::createFilled("T.dbf", kSmallFields, kSmallRows); }

  TempFolder folder_;
  // Declared after folder_, so it is built once the folder exists and makes that folder current;
  // tests then name files without a path.
  CurrentFolder inFolder_{folder_.root()};
  WorkTable table_;
};

// Runs step and returns the RuntimeError it throws. If none is thrown the test fails and an empty
// error comes back, so the caller's checks fail rather than crash.
RuntimeError errorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const RuntimeError& error) {
    return error;
  }
  ADD_FAILURE() << "no run-time error";
  return RuntimeError("", 0, "", "");
}

void expectError(const std::function<void()>& step, int code, const Text& description,
                 const Text& operation) {
  const RuntimeError error = errorOf(step);
  EXPECT_EQ(error.subsystem, "DBFNTX");
  EXPECT_EQ(error.code, code);
  EXPECT_EQ(error.description, description);
  EXPECT_EQ(error.operation, operation);
}

}  // namespace

// The steps act on one table in order, each starting where the last left the pointer. For six
// records 7 is the end position, so eof must hold there and only there.
TEST_F(WorkTableTest, MovesFollowTheIndexOrderAndTheEndOfTableRules) {
  table_.open("T");
  table_.buildIndex("order", "segid");
  struct Step {
    const char* what;
    std::function<void(WorkTable&)> act;
    std::int64_t recno;
  };
  const auto seek = [](double key) { return [key](WorkTable& t) { t.seek(key); }; };
  const auto skip = [](WorkTable& t) { t.skip(); };
  const auto goTo = [](std::int64_t n) { return [n](WorkTable& t) { t.goTo(n); }; };
  // With the index order 2,4,3,6,1,5: seek(1) lands on 2, two skips reach 4 then 3, seek(3) lands
  // on 1, skip reaches 5, and the next skip leaves 5 for 7.
  const Step steps[] = {
      {"build leaves the first of the index", [](WorkTable&) {}, 2},
      {"seek lands on the lowest record of the key", seek(1), 2},
      {"skip within equal keys in record order", skip, 4},
      {"skip to the next key", skip, 3},
      {"seek the last key", seek(3), 1},
      {"skip", skip, 5},
      {"skip from the last record to the end", skip, 7},
      {"skip at the end stays there", skip, 7},
      {"seek between keys never lands on the next key", seek(2.5), 7},
      {"seek below every key", seek(0), 7},
      {"seek above every key", seek(4), 7},
      {"seek compares the stored values exactly", seek(1.4), 7},
      {"go to a record whatever the order", goTo(6), 6},
      {"skip from there goes on in index order", skip, 1},
      {"go to record 0", goTo(0), 7},
      {"go to a number above the count", goTo(7), 7},
      {"go to a negative number", goTo(-3), 7},
      {"go to the top of the order", [](WorkTable& t) { t.goTop(); }, 2},
      {"locate starts at the top, not at the pointer",
       [](WorkTable& t) {
         // The pointer is moved to 5 first; locate still finds record 3, the first SEGID 2 in
         // index order.
         t.goTo(5);
         t.locate([](const WorkTable& w) { return w.number("segid") == 2; });
       },
       3},
      {"locate with no match ends at the end",
       [](WorkTable& t) { t.locate([](const WorkTable& w) { return w.number("x") > 100; }); }, 7},
  };
  for (const Step& step : steps) {
    step.act(table_);
    EXPECT_EQ(table_.recordNumber(), step.recno) << step.what;
    EXPECT_EQ(table_.eof(), step.recno == 7) << step.what;
  }
  EXPECT_EQ(table_.recordCount(), 6);
}

// Past the end a number field reads 0 and a text field reads as blanks of its width, whether
// reached by name, by field number or through read.
TEST_F(WorkTableTest, EndOfTableReadsEmpty) {
  table_.open("T");
  table_.goTo(99);
  EXPECT_EQ(table_.number("SEGID"), 0);
  EXPECT_EQ(table_.number(2), 0);
  EXPECT_EQ(table_.text("name"), "      ");
  EXPECT_EQ(std::get<Text>(table_.read("NAME")), "      ");
  EXPECT_EQ(std::get<double>(table_.read("X")), 0);
  table_.goTo(1);
  EXPECT_EQ(table_.text("NAME"), "a     ");
  EXPECT_EQ(table_.number("X"), 1.0);
}

// The filter keeps only records whose SEGID is not 1, which shrinks the index order to 3,6,1,5. So
// goTop gives 3 and skip gives 6, while goTo and recordCount ignore the filter. replaceAll sets X
// to 9 in records 1, 3, 5 and 6 and ends at eof.
TEST_F(WorkTableTest, FilterIsHonouredByTopSkipLocateAndReplaceOnly) {
  table_.open("T");
  table_.buildIndex("order", "SEGID");
  table_.goTo(5);
  table_.setFilter([](const WorkTable& t) { return t.number("SEGID") != 1; }, "segid # 1");
  EXPECT_EQ(table_.recordNumber(), 5) << "setting the filter does not move";
  table_.goTop();
  EXPECT_EQ(table_.recordNumber(), 3);
  table_.skip();
  EXPECT_EQ(table_.recordNumber(), 6);
  table_.goTo(2);
  EXPECT_EQ(table_.recordNumber(), 2) << "go to ignores the filter";
  table_.replaceAll("X", 9);
  EXPECT_TRUE(table_.eof());
  EXPECT_EQ(table_.recordCount(), 6);
  std::vector<double> xs;
  table_.setFilter(kAll, "");
  // Walks by goTo instead of skip so the values come in record order.
  for (table_.goTo(1); table_.recordNumber() <= 6; table_.goTo(table_.recordNumber() + 1))
    xs.push_back(table_.number("X"));
  EXPECT_EQ(xs, (std::vector<double>{9, 2, 9, 4, 9, 9}));

  // A filter rejecting every record leaves goTop at eof, while the count still includes all six.
  table_.setFilter([](const WorkTable&) { return false; }, "none");
  table_.goTop();
  EXPECT_TRUE(table_.eof());
  EXPECT_EQ(table_.recordCount(), 6);
}

// Text keys compare as stored, padded with blanks to the width of 6. So "a" sorts before "ab",
// giving order 2,4,1,3, and seeking "a" finds only the exact padded key.
TEST_F(WorkTableTest, TextIndexOrdersAndSeeksByStoredText) {
  table_files::createFilled("S.dbf", kSmallFields, "1,b\n2,a\n3,b\n4,ab\n");
  table_.open("S");
  table_.buildIndex("byname", "name");
  std::vector<std::int64_t> order;
  for (table_.goTop(); !table_.eof(); table_.skip()) order.push_back(table_.recordNumber());
  EXPECT_EQ(order, (std::vector<std::int64_t>{2, 4, 1, 3}));
  table_.seek(Text("b"));
  EXPECT_EQ(table_.recordNumber(), 1);
  table_.seek(Text("a"));
  EXPECT_EQ(table_.recordNumber(), 2) << "\"a\" padded to the width is not \"ab\"";
  table_.seek(Text("c"));
  EXPECT_TRUE(table_.eof());
}

// X has one decimal in a width of 6, so 12.25 is stored as the right-aligned text "  12.3" and
// reads back as 12.3. A write at the end position stores nothing and raises nothing.
TEST_F(WorkTableTest, WritesAreStoredAsNumberTextAndSurviveClose) {
  table_.open("T");
  table_.goTo(2);
  table_.write("X", 12.25);
  EXPECT_EQ(table_.number("X"), 12.3) << "rounded to the field's decimals";
  EXPECT_EQ(table_.text("X"), "  12.3");
  table_.write("segid", -999);
  table_.goTo(7);
  table_.write("X", 5);  // no record at the end: nothing to store
  table_.close();
  table_.open("T.dbf");
  table_.goTo(2);
  EXPECT_EQ(table_.number("X"), 12.3);
  EXPECT_EQ(table_.number("SEGID"), -999);
}

// A value whose text exceeds the field width fails with code 1021 naming the field. SEGID is 4
// wide, so 10000 needs one character too many. X, 6 wide with one decimal, takes -999.9 but not
// -1000.0.
TEST_F(WorkTableTest, NumberThatDoesNotFitIsDataWidthError) {
  table_.open("T");
  table_.goTo(1);
  expectError([&] { table_.write("SEGID", 10000); }, 1021, "Data width error", "SEGID");
  expectError([&] { table_.write("X", -1000); }, 1021, "Data width error", "X");
  expectError([&] { table_.replaceAll("SEGID", 12345); }, 1021, "Data width error", "SEGID");
  table_.goTo(1);
  EXPECT_EQ(table_.number("SEGID"), 3) << "the failed write stored nothing";
  table_.write("X", -999.9);
  EXPECT_EQ(table_.number("X"), -999.9);
  // Over no record at all, nothing is written and nothing fails.
  table_.setFilter([](const WorkTable&) { return false; }, "none");
  table_.replaceAll("SEGID", 12345);
  EXPECT_TRUE(table_.eof());
}

// After empty the pointer stands at 1 with eof, which is count + 1 for zero records. Reopening
// shows the emptying reached the file.
TEST_F(WorkTableTest, EmptyRemovesEveryRecord) {
  table_.open("T");
  table_.empty();
  EXPECT_EQ(table_.recordCount(), 0);
  EXPECT_TRUE(table_.eof());
  EXPECT_EQ(table_.recordNumber(), 1);
  table_.close();
  table_.open("T");
  EXPECT_EQ(table_.recordCount(), 0);
}

// Opening another table writes T's pending X of 77 and drops its index, so goTop on the reopened T
// gives record 1 again. Fields are looked up by name in whichever table is open now, so X reads 7
// in Other.
TEST_F(WorkTableTest, OpenClosesTheOpenTableWritingItsChanges) {
  // Another table whose fields lie in another order.
  table_files::createFilled("Other.dbf", {kSmallFields[2], kSmallFields[0], kSmallFields[1]},
                            "7,8,z\n");
  table_.open("T");
  table_.goTo(1);
  table_.write("X", 77);
  table_.buildIndex("order", "segid");
  table_.open("Other");
  EXPECT_EQ(table_.recordCount(), 1);
  EXPECT_EQ(table_.recordNumber(), 1) << "no index and no filter";
  EXPECT_EQ(table_.number("X"), 7) << "fields found by name in the table open now";
  table_.open("T");
  table_.goTop();
  EXPECT_EQ(table_.recordNumber(), 1) << "record order again";
  EXPECT_EQ(table_.number("X"), 77);
  table_.open("T");  // the table open already: closed and opened again
  EXPECT_EQ(table_.recordCount(), 6);
}

TEST_F(WorkTableTest, OpenFindsTheFileWithoutRegardToCase) {
  table_.open("t");
  EXPECT_TRUE(table_.isOpen());
  EXPECT_EQ(table_.recordCount(), 6);
}

// Open failures carry code 1001 and the file name with a DOS error number. These are 2 for a
// missing file, 21 for a folder and 13 for a read-only file, the Linux errno values ENOENT, EISDIR
// and EACCES. A file that is not a table gives 1012 instead. In every case no table stays open and
// a refused file keeps its bytes.
TEST_F(WorkTableTest, OpenFailuresAreOpenErrorsNamingTheFile) {
  expectError([&] { table_.open("Tarvik"); }, 1001, "Open error", "Tarvik.dbf (DOS Error 2)");
  EXPECT_FALSE(table_.isOpen());
  ASSERT_EQ(::mkdir("Folder.dbf", 0700), 0);
  expectError([&] { table_.open("Folder"); }, 1001, "Open error", "Folder.dbf (DOS Error 21)");
  platform::writeWholeFile("Junk.dbf", "not a table");
  EXPECT_EQ(errorOf([&] { table_.open("Junk"); }).code, 1012);
  EXPECT_FALSE(table_.isOpen());
  // A write-protected table is refused for everyone, root included.
  ASSERT_EQ(::chmod("T.dbf", 0444), 0);
  const Text before = platform::readWholeFile("T.dbf").value();
  expectError([&] { table_.open("T"); }, 1001, "Open error", "T.dbf (DOS Error 13)");
  EXPECT_FALSE(table_.isOpen());
  EXPECT_EQ(platform::readWholeFile("T.dbf").value(), before);
}

// With nothing open the three queries answer 0, 0 and eof, commitAll and close do nothing, and
// each call listed below throws 2001.
TEST_F(WorkTableTest, NoTableOpenEveryStepButTheQueriesIsWorkareaNotInUse) {
  EXPECT_EQ(table_.recordCount(), 0);
  EXPECT_EQ(table_.recordNumber(), 0);
  EXPECT_TRUE(table_.eof());
  table_.commitAll();
  table_.close();
  const std::function<void()> steps[] = {
      [&] { table_.empty(); },
      [&] { table_.appendFromCsv("x.csv"); },
      [&] { table_.buildIndex("i", "SEGID"); },
      [&] { table_.seek(1.0); },
      [&] { table_.skip(); },
      [&] { table_.goTo(1); },
      [&] { table_.goTop(); },
      [&] { table_.locate(kAll); },
      [&] { table_.replaceAll("X", 1); },
      [&] { table_.setFilter(kAll, ""); },
      [&] { table_.read("X"); },
      [&] { (void)table_.number("X"); },
      [&] { (void)table_.text(1); },
      [&] { table_.write("X", 1); },
  };
  for (const auto& step : steps) {
    const RuntimeError error = errorOf(step);
    EXPECT_EQ(error.code, 2001);
    EXPECT_EQ(error.description, "Workarea not in use");
  }
}

// A 100000-byte file at the index name is overwritten by the smaller built index and survives
// close. A name without an extension gets .ntx, and an existing file whose name differs only in
// case is reused. A missing folder gives Create error 1006.
TEST_F(WorkTableTest, IndexFileIsReplacedAndStaysAfterClose) {
  platform::writeWholeFile("order.ntx", Text(100000, 'x'));
  table_.open("T");
  table_.buildIndex("order", "segid");
  table_.close();
  EXPECT_TRUE(platform::isPlainFile("order.ntx"));
  EXPECT_LT(platform::fileSize("order.ntx"), 100000);
  table_.open("T");
  table_.buildIndex("other.idx", "segid");
  EXPECT_TRUE(platform::isPlainFile("other.idx")) << "a given extension is kept";
  platform::writeWholeFile("Other.NTX", "old");
  table_.buildIndex("other", "segid");
  EXPECT_GT(platform::fileSize("Other.NTX"), 3) << "a file of that name in another case";
  EXPECT_FALSE(platform::exists("other.ntx"));
  expectError([&] { table_.buildIndex("missing/order", "segid"); }, 1006, "Create error",
              "missing/order.ntx");
}

// commitAll writes to disk while the table stays open. Record 3 is the deletion-flag blank, SEGID
// 2 right-aligned in 4, NAME c padded to 6, and X 42.0 in 6, making the 17 bytes checked.
TEST_F(WorkTableTest, CommitAllWritesPendingChangesToDisk) {
  table_.open("T");
  table_.goTo(3);
  table_.write("X", 42);
  table_.commitAll();
  const std::optional<dbf::Table> onDisk = dbf::parse(*platform::readWholeFile("T.dbf"));
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk->count, 6);
  const Text record3 = onDisk->records.substr(2 * onDisk->recordSize, onDisk->recordSize);
  EXPECT_EQ(record3, "    2c       42.0");
}

// While another process holds the table, with an OS lock that flock also sees, open fails silently
// and leaves nothing open. Killing the holder frees the lock. A second WorkTable in the same
// process is refused too, and close releases the lock.
TEST_F(WorkTableTest, TableHeldByAnotherProcessFailsSilently) {
  table_files::Holder other("T");
  ASSERT_TRUE(other.holds());
  EXPECT_NE(std::system("flock -n T.dbf true"), 0) << "an OS lock other programs see";
  table_.open("T");
  EXPECT_FALSE(table_.isOpen());
  EXPECT_EQ(table_.recordCount(), 0);
  EXPECT_TRUE(table_.eof());
  EXPECT_EQ(errorOf([&] { table_.empty(); }).code, 2001);
  other.kill();
  table_.open("T");
  EXPECT_TRUE(table_.isOpen()) << "the lock died with its holder";
  EXPECT_FALSE(table_files::Holder("T").holds());
  WorkTable second;
  second.open("T");
  EXPECT_FALSE(second.isOpen()) << "also refused within one process";
  table_.close();
  EXPECT_EQ(std::system("flock -n T.dbf true"), 0);
}

namespace {

// Every field of every feature as ogrinfo prints it: "NAME (Type) = value".
std::vector<std::map<Text, Text>> ogrRecords(const Text& file) {
  std::vector<std::map<Text, Text>> records;
  std::FILE* pipe = ::popen(("ogrinfo -al -ro " + file + " 2>/dev/null").c_str(), "r");
  char line[1024];
  while (pipe && std::fgets(line, sizeof line, pipe)) {
    const Text text = line;
    // A line starting with OGRFeature begins a new record; lines before the first one are skipped.
    if (text.rfind("OGRFeature", 0) == 0) records.emplace_back();
    const std::size_t equals = text.find(") = ");
    if (records.empty() || text.rfind("  ", 0) != 0 || equals == Text::npos) continue;
    // Field lines are indented by two blanks. The name runs from there to the next blank, and size
    // - equals - 5 drops the four-character separator and the trailing newline.
    const Text name = text.substr(2, text.find(' ', 2) - 2);
    records.back()[name] = text.substr(equals + 4, text.size() - equals - 5);
  }
  if (pipe) ::pclose(pipe);
  return records;
}

}  // namespace

// Writes awkward values through the CSV import and field writes, then checks that ogrinfo reads
// each field as WorkTable does. Numbers compare as doubles, and text compares after trimming and
// conversion from CP1252 to UTF-8.
TEST(WorkTableFile, OgrinfoReadsEveryStoredValue) {
  TempFolder folder;
  CurrentFolder inFolder(folder.root());
  table_files::createFilled("Tarvik.dbf", table_files::workTableFields(),
                            "1,START,512345,5401234,412,13.123456,52.654321\n"
                            "2,\"a, b\",-1,-9999999,-9999,-179.999999,-89.5\n"
                            "12345678901,TOOLONGTEXTVALUE,1.5,0,0,0,0\n"
                            "4,H\xF6he\x80,1,1,1,1,1\n");
  WorkTable table;
  table.open("Tarvik");
  table.goTo(2);
  table.write("ANZAHL", 1000001);
  table.write("LFDNR", 2999999);
  table.write("DISTANZ", 9999.995);
  table.close();

  const std::vector<std::map<Text, Text>> records = ogrRecords("Tarvik.dbf");
  ASSERT_EQ(records.size(), 4u);
  table.open("Tarvik");
  const std::vector<dbf::Field> fields = table_files::workTableFields();
  for (std::size_t r = 0; r < records.size(); ++r) {
    table.goTo(static_cast<std::int64_t>(r + 1));
    for (int field = 0; field < 10; ++field) {
      const dbf::Field& f = fields[static_cast<std::size_t>(field)];
      ASSERT_TRUE(records[r].count(f.name)) << f.name;
      const Text& shown = records[r].at(f.name);
      if (f.isNumber())
        EXPECT_DOUBLE_EQ(std::stod(shown), table.number(field)) << r << " " << f.name;
      else
        EXPECT_EQ(shown, text::toUtf8(text::trim(table.text(field)))) << r << " " << f.name;
    }
  }
  // The quotes around "a, b" let the comma stay in the text. 9999.995 rounds to 10000 in DISTANZ.
  // Record 3 shows values cut to the field width on import: the 11-digit SEGID keeps its first 10
  // digits and the text its first 10 characters.
  table.goTo(2);
  EXPECT_EQ(table.text("STARTSTOP"), "a, b      ");
  EXPECT_EQ(table.number("DISTANZ"), 10000);
  table.goTo(3);
  EXPECT_EQ(table.number("SEGID"), 1234567890) << "cut to the width before reading";
  EXPECT_EQ(table.text("STARTSTOP"), "TOOLONGTEX");
  EXPECT_EQ(table.number("X"), 2);
  table.goTo(4);
  EXPECT_EQ(table.text("STARTSTOP"), "H\xF6he\x80     ") << "bytes kept as they came";
}
