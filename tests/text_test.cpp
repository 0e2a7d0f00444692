/*
 * Checks the byte-level text helpers. It covers prefix comparison, upper-casing limited to ASCII
 * letters and three umlauts, and trimming that treats the two ends differently. It also covers
 * CP1252 to UTF-8 round trips with '?' for input that cannot be mapped, and name comparison that
 * folds only a to z.
 */
#include "text.h"

#include <gtest/gtest.h>

// Here equals is a prefix test on value. An empty word matches every value, a leading blank or
// extra first character breaks the match, and a value shorter than the word never matches.
TEST(Text, EqualsMeansBeginsWith) {
  struct Case { const char* value; const char* word; bool equal; };
  const Case cases[] = {
      {"START", "START", true},     {"STARTPUNKT", "START", true}, {"STAR", "START", false},
      {"XSTART", "START", false},   {" START", "START", false},    {"", "", true},
      {"STOP", "", true},           {"", "STOP", false},
  };
  for (const Case& c : cases) EXPECT_EQ(text::equals(c.value, c.word), c.equal) << c.value;
}

TEST(Text, UpperChangesOnlyAsciiLettersAndThreeUmlauts) {
  EXPECT_EQ(text::upper("start stop"), "START STOP");
  EXPECT_EQ(text::upper("\xE4\xF6\xFC"), "\xC4\xD6\xDC");      // äöü -> ÄÖÜ
  EXPECT_EQ(text::upper("\xDF\xE9\xE0"), "\xDF\xE9\xE0");      // ß é à stay
  EXPECT_EQ(text::upper("123-_{}"), "123-_{}");
}

TEST(Text, TrimRemovesTrailingBlanksAndLeadingWhitespace) {
  EXPECT_EQ(text::trim("  \t\r\nSTART  "), "START");
  EXPECT_EQ(text::trim("START\t"), "START\t");  // a trailing tab stays
  EXPECT_EQ(text::trim("   "), "");
  EXPECT_EQ(text::trim(""), "");
}

TEST(Text, Cp1252RoundTripsThroughUtf8) {
  EXPECT_EQ(text::toUtf8("St\xFCtzpunkte"), "St\xC3\xBCtzpunkte");
  EXPECT_EQ(text::toUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
  // Every byte from 1 to 255 goes to UTF-8 and back unchanged; byte 0 is not in the set.
  Text all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(text::fromUtf8(text::toUtf8(all)), all);
  EXPECT_EQ(text::fromUtf8("\xE4\xB8\xAD"), "?");  // a CJK character
  EXPECT_EQ(text::fromUtf8("a\xFF" "b"), "a?b");     // broken sequence
}

TEST(Text, NamesMatchIgnoringTheCaseOfAToZOnly) {
  EXPECT_TRUE(text::sameIgnoringCase("Label_20", "LABEL_20"));
  EXPECT_TRUE(text::sameIgnoringCase("proj.db", "PROJ.DB"));
  EXPECT_FALSE(text::sameIgnoringCase("\xE4", "\xC4"));  // ä and Ä stay apart
  EXPECT_FALSE(text::sameIgnoringCase("proj.db", "proj.dbf"));
  EXPECT_EQ(text::upperAZ("win_1 \xFC"), "WIN_1 \xFC");
}
