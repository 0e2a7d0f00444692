/*
 * Checks the table file layer with tables of cases. It compares the number text that fields store
 * against the general formatter, and covers how readNumber, readFieldValue and isNumber read field
 * text. A round trip builds a table with makeTable, fills its records as one string of fixed-width
 * rows, serializes it and parses the bytes back. parse must also refuse bytes that give no
 * consistent table and drop a trailing partial record.
 */
#include "table/dbf_file.h"

#include <gtest/gtest.h>

#include "number_text.h"

TEST(DbfFile, NumberTextOfWholeNumbersMatchesTheGeneralForm) {
  // The values include signed zero, numbers just inside and just past what small widths hold,
  // halves, a tiny positive value and values too large for any width up to 12, so the whole-number
  // form must match number_text::format for overflow and rounding too.
  const double values[] = {0,    -0.0, 1,         -1,       7,         -12,        999,
                           1000, 99999, -99999,   123456789, 1e14,     -1e14 + 1, 1e15,
                           2.5,  -2.5, 1e-300,    1e20};
  for (const double value : values)
    for (int width = 1; width <= 12; ++width)
      for (int decimals = 0; decimals <= 3 && decimals < width; ++decimals)
        EXPECT_EQ(dbf::numberText(value, width, decimals),
                  number_text::format(value, width, decimals))
            << value << " w" << width << " d" << decimals;
}

TEST(DbfFile, ReadNumberTable) {
  struct Case { const char* text; double value; };
  // readNumber takes the leading number after blanks and tabs and stops at the first character
  // that cannot continue it: "1.2.3" gives 1.2 and "1e-05" gives 1. A sign or point with no digit,
  // a blank after the sign, or a leading letter gives 0.
  const Case cases[] = {
      {"", 0},          {"   ", 0},      {" \t 12", 12},  {"-3.5", -3.5},   {"+4", 4},
      {"1.2.3", 1.2},   {"1e-05", 1},    {".5", 0.5},     {"5.", 5},        {"-", 0},
      {".", 0},         {"x1", 0},       {"**", 0},       {"  -0.25x", -0.25},
      {"- 1", 0},       {"12 3", 12},
  };
  for (const Case& c : cases) EXPECT_EQ(dbf::readNumber(c.text), c.value) << c.text;
}

// A field's value from the converter's text: exponent notation whole, any
// other value cut to the width before it is read.
TEST(DbfFile, ReadFieldValueTable) {
  struct Case { const char* text; int width; double value; };
  // "12.5" cut to width 3 is "12." and reads 12, while width 4 keeps 12.5. "1.5E+2" and " -2e3"
  // are read whole despite widths 3 and 2. "13.12345649999" cut to 11 characters keeps eight
  // decimals. A trailing "e" or "e+" leaves the mantissa, and an overflowing exponent reads 0.
  const Case cases[] = {
      {"5.00125416224621e-05", 11, 5.00125416224621e-05},
      {"-7.517546e-06", 11, -7.517546e-06},
      {"1.5E+2", 3, 150},            {" -2e3", 2, -2000},
      {"1.e2", 11, 100},             {".5e1", 11, 5},
      {"1e", 11, 1},                 {"1e+", 11, 1},
      {"1ex5", 11, 1},               {"e5", 11, 0},
      {"12.5", 3, 12},               {"12.5", 4, 12.5},
      {"13.12345649999", 11, 13.12345649},
      {"123456789012e-3", 11, 123456789.012},
      {"1e999", 11, 0},              {"", 11, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(dbf::readFieldValue(c.text, c.width), c.value) << c.text << " w" << c.width;
}

TEST(DbfFile, IsNumberTable) {
  // Leading blanks and tabs are accepted, but a trailing tab is not, while a trailing space is. An
  // exponent needs digits on both sides. Commas, quotes and inner blanks make the text no number.
  const char* numbers[] = {"0", "-0", "-3", "+4", "512345", "-12.5", ".5", "5.", "1e-05",
                           "-7.5E+3", " 7", "\t7", "7 "};
  const char* others[] = {"", " ", "x", "-", ".", "1.2.3", "12a", "1e", "e5", "1 2", "1,5",
                          "7\t", "\"7\""};
  for (const char* text : numbers) EXPECT_TRUE(dbf::isNumber(text)) << text;
  for (const char* text : others) EXPECT_FALSE(dbf::isNumber(text)) << text;
}

TEST(DbfFile, SerializeAndParseRoundTrip) {
  // Record size 9 is one leading byte plus 3 for NAME and 5 for VALUE, which is also why VALUE
  // reads back at offset 4.
  dbf::Table table = dbf::makeTable({{"NAME", 'C', 3, 0}, {"VALUE", 'N', 5, 2}});
  EXPECT_EQ(table.recordSize, 9);
  table.records = " abc 1.25*xyz-0.50";
  table.count = 2;
  const Text bytes = dbf::serialize(table);
  // A 32-byte header, one 32-byte descriptor per field, the 0x0D terminator at byte 32 + 64, the
  // two 9-byte records and one final byte.
  EXPECT_EQ(bytes.size(), 32u + 2 * 32 + 1 + 18 + 1);
  EXPECT_EQ(bytes[32 + 64], 0x0D);
  const std::optional<dbf::Table> back = dbf::parse(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->count, 2);
  EXPECT_EQ(back->records, table.records);
  EXPECT_EQ(back->fields[1].name, "VALUE");
  EXPECT_EQ(back->fields[1].offset, 4);
  EXPECT_EQ(back->fields[1].decimals, 2);
  // A file cut short keeps the records that are whole.
  EXPECT_EQ(dbf::parse(bytes.substr(0, bytes.size() - 5))->count, 1);
}

TEST(DbfFile, ParseRejectsWhatIsNoTable) {
  EXPECT_FALSE(dbf::parse(""));
  // Forty zero bytes are longer than a header yet still refused, so length alone does not make a
  // table.
  EXPECT_FALSE(dbf::parse(Text(40, '\0')));
  Text bytes = dbf::serialize(dbf::makeTable({{"A", 'C', 3, 0}}));
  bytes[10] = 9;  // record size that the fields do not give
  EXPECT_FALSE(dbf::parse(bytes));
}
