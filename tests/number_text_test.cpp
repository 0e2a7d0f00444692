/*
 * Table tests of number_text. format rounds and right-aligns a value in a fixed width, zeroPadded
 * fills with zeros after any minus sign, and trimmed drops the padding. A value that does not fit
 * becomes asterisks across the whole width.
 */
#include "number_text.h"

#include <gtest/gtest.h>

// Halves round away from zero even when the double lies just below them (1.005, 2.675, 8.995), and
// a result that rounds to zero gets no minus. Overflow is judged after rounding: 99.9999994 fits
// nine places with six decimals, but 99.9999995 rounds to 100.000000 and becomes nine asterisks.
TEST(NumberText, FormatTable) {
  struct Case { double value; int width; int decimals; const char* text; };
  const Case cases[] = {
      {8.995, 5, 2, " 9.00"},      // a half held just below five still goes up
      {2.5, 3, 0, "  3"},          {-2.5, 3, 0, " -3"},
      {0.125, 5, 2, " 0.13"},      {1.005, 5, 2, " 1.01"},
      {1.0049, 5, 2, " 1.00"},     {-0.004, 5, 2, " 0.00"},  // no sign on a zero
      {49.5, 9, 6, "49.500000"},   {-12.5, 9, 6, "*********"},
      {100.25, 9, 6, "*********"}, {-9.999999, 9, 6, "-9.999999"},
      {99.9999994, 9, 6, "99.999999"}, {99.9999995, 9, 6, "*********"},
      {1234567, 7, 0, "1234567"},  {12345678, 7, 0, "*******"},
      {3, 10, 0, "         3"},    {0, 7, 0, "      0"},
      {10000, 8, 2, "10000.00"},   {9999.996, 8, 2, "10000.00"},
      {123.456, 9, 2, "   123.46"}, {1e-7, 5, 2, " 0.00"},
      // near the half and far from it, below and above 10^9 scaled
      {2.675, 5, 2, " 2.68"},      {0.1250021, 5, 2, " 0.13"},
      {0.1249979, 5, 2, " 0.12"},  {53.1234565, 10, 6, " 53.123457"},
      {0.0000005, 9, 6, " 0.000001"}, {999999999.5, 10, 0, "1000000000"},
      {999999999.4, 10, 0, " 999999999"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(number_text::format(c.value, c.width, c.decimals), c.text)
        << c.value << " w" << c.width << " d" << c.decimals;
}

TEST(NumberText, ZeroPaddedTable) {
  struct Case { double value; int width; const char* text; };
  // -0.4 rounds to 0 and shows no sign, while -0.5 rounds to -1 and its minus takes one of the
  // four places, so -999 fits in width 4 but -1000 does not.
  const Case cases[] = {
      {-12, 5, "-0012"}, {-0.4, 4, "0000"},   {-1000, 4, "****"},  {-20, 4, "-020"},
      {12.5, 4, "0013"}, {-0.5, 4, "-001"},   {71.0, 4, "0071"},   {1, 5, "00001"},
      {99999, 5, "99999"}, {100000, 5, "*****"}, {-9999, 5, "-9999"}, {-10000, 5, "*****"},
      {10000, 4, "****"}, {-999, 4, "-999"},  {1.4142, 7, "0000001"}, {0, 4, "0000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(number_text::zeroPadded(c.value, c.width, 0), c.text) << c.value;
}

// Overflow asterisks are kept whole; only the padding blanks are dropped.
TEST(NumberText, TrimmedDropsPaddingOnly) {
  EXPECT_EQ(number_text::trimmed(42, 7, 0), "42");
  EXPECT_EQ(number_text::trimmed(12345678, 7, 0), "*******");
  EXPECT_EQ(number_text::trimmed(201.0, 9, 2), "201.00");
}
