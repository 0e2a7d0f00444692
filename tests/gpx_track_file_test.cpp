/*
 * Tests the GPX writer. elementText, pointTag and elevation are checked as pure text functions,
 * then FGPXKOPF and FGPXSCHLUSS write a work file that FGPXKOPIE copies to the target. The
 * GpxFolder fixture makes a temporary folder current and sets the target to ziel.gpx inside it.
 * The head and end alone must form a track that the GPX schema accepts. The copy tests check the
 * target's bytes and time, the one message box each run shows, and that a failed copy leaves the
 * work file as it was.
 */
#include "gpx_track_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "child_process.h"
#include "fake_kit.h"
#include "gpx_check.h"
#include "platform/files.h"
#include "runtime_error.h"
#include "tarvik_system.h"
#include "temp_folder.h"

namespace {

using namespace std::string_literals;

// The first line of each work file; the track element follows after a CRLF.
const Text kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
    "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
    "http://www.topografix.com/GPX/1/1/gpx.xsd\" creator=\"Tarvik\">";

const Text kSuccess = "Konvertierung erfolgt - bitte Daten pr\374fen";  // \374: u umlaut
const Text kCopyFailed = "Die Zieldatei konnte nicht geschrieben werden!";

TEST(GpxText, TrimsConvertsAndEscapes) {
  struct Case {
    Text cp1252;
    Text written;
  };
  // Input is read as Windows-1252 and written as UTF-8: 0x80 becomes the three-byte euro sign, and
  // 0x81 and 0x9D become two-byte C2 sequences. Only "&" and "<" are escaped in general, and an
  // existing entity is escaped again.
  const Case cases[] = {
      {"", ""},
      {"  \t\r\nRundweg  ", "Rundweg"},
      {"M\xFCller & S\xF6hne", "M\xC3\xBCller &amp; S\xC3\xB6hne"},
      {"a<b>c", "a&lt;b>c"},
      {"\x80 \xE4\xC4\xDF", "\xE2\x82\xAC \xC3\xA4\xC3\x84\xC3\x9F"},
      {"&amp;", "&amp;amp;"},
      // "]]>" may not stand in XML text; a ">" elsewhere stays as it is.
      {"a]]>b ]> ]]]>", "a]]&gt;b ]> ]]]&gt;"},
      // Controls that XML cannot carry are left out, before the trim.
      {"\x01 Weg", "Weg"},
      {"\x0B\x0C  Weg \x1F", "Weg"},
      {"Rund\0weg\0"s, "Rundweg"},
      {"a\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17"
       "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F" "b",
       "ab"},
      {"Weg\x1B[1m<1>", "Weg[1m&lt;1>"},
      // Tab, line feed and carriage return inside, and every byte from 0x7F, stay.
      {"a\tb\r\nc \x7F\x81\x9D", "a\tb\r\nc \x7F\xC2\x81\xC2\x9D"},
  };
  for (const Case& c : cases) EXPECT_EQ(gpx::elementText(c.cp1252), c.written) << c.cp1252;
}

TEST(GpxPoint, CoordinatesKeepSixDecimalsAndEveryPlace) {
  EXPECT_EQ(gpx::pointTag(49.5, -12.5), "<trkpt lat=\"49.500000\" lon=\"-12.500000\">");
  // Six decimals with rounding, so -89.9999995 becomes -90.000000.
  EXPECT_EQ(gpx::pointTag(-89.9999995, 100.25), "<trkpt lat=\"-90.000000\" lon=\"100.250000\">");
  EXPECT_EQ(gpx::pointTag(0, -179.999999), "<trkpt lat=\"0.000000\" lon=\"-179.999999\">");
  // A value that rounds to zero is written without a minus sign.
  EXPECT_EQ(gpx::pointTag(-0.0000001, 8.995), "<trkpt lat=\"0.000000\" lon=\"8.995000\">");
}

TEST(GpxPoint, ElevationOnlyForNonZeroHeights) {
  EXPECT_EQ(gpx::elevation(0), "");
  EXPECT_EQ(gpx::elevation(412), "<ele>412.00</ele>");
  EXPECT_EQ(gpx::elevation(-3), "<ele>-3.00</ele>");
  // Two decimals, so 8.995 is written as 9.00; exactly 0 gives no ele element at all.
  EXPECT_EQ(gpx::elevation(8.995), "<ele>9.00</ele>");
}

// A working folder with the GPX file's run settings.
struct GpxFolder : ::testing::Test {
  TempFolder folder;
  CurrentFolder inside{folder.root()};
  FakeKit kit;
  TarvikSystem system{kit};

  GpxFolder() {
    system.settings.MVERZEICHNIS = folder.root() + "/";
    system.settings.MAUSDATEI = folder.path("ziel.gpx");
  }
  Text work() const { return folder.path("ausgabe.gpx"); }
  // A track without points: the head creates ausgabe.gpx and the end completes it.
  void writeEmptyTrack() {
    LineWriter gpx;
    FGPXKOPF(system, gpx);
    FGPXSCHLUSS(gpx);
  }
};

TEST_F(GpxFolder, TrackWithoutPointsIsCompleteAndValid) {
  system.settings.MTRACKNAME = " Runde <1> & 2 ";
  system.settings.MTRACKAUTOR = "\tJ\xFCrgen";
  system.settings.MTRACKDESC = "Stra\337e ]]> 1";
  writeEmptyTrack();
  // The settings are trimmed and escaped. The name goes into name, the author into cmt and the
  // description into desc, each on its own CRLF-ended line.
  EXPECT_EQ(*platform::readWholeFile(work()),
            kHead +
                "\r\n<trk><name>Runde &lt;1> &amp; 2</name>\r\n<cmt>J\xC3\xBCrgen</cmt>\r\n"
                "<desc>Stra\xC3\x9F"
                "e ]]&gt; 1</desc>\r\n<trkseg>\r\n</trkseg></trk></gpx>\r\n");
  EXPECT_EQ(gpxSchemaErrors(work()), "");
}

TEST_F(GpxFolder, ControlCharactersAreLeftOutAndTheRestOfEachTextIsWritten) {
  system.settings.MTRACKNAME = "\x01 Weg\x1B[1m 1\x08";
  system.settings.MTRACKAUTOR = "\0J\xFC" "rgen\x0B M\x0C\xFCller"s;
  system.settings.MTRACKDESC = "Stra\xDF" "e\x1F 1\tbis\x0E 2";
  writeEmptyTrack();
  // The file must be well-formed for xmllint as well as valid against the schema.
  EXPECT_EQ(runToEnd({"/usr/bin/env", "xmllint", "--noout", work()}), 0);
  EXPECT_EQ(gpxSchemaErrors(work()), "");
  const Text track = *platform::readWholeFile(work());
  EXPECT_NE(track.find("<name>Weg[1m 1</name>"), Text::npos) << track;
  EXPECT_NE(track.find("<cmt>J\xC3\xBCrgen M\xC3\xBCller</cmt>"), Text::npos) << track;
  EXPECT_NE(track.find("<desc>Stra\xC3\x9F" "e 1\tbis 2</desc>"), Text::npos) << track;
}

TEST_F(GpxFolder, CopyOverwritesTheTargetWithTheWorkFileAndItsTime) {
  writeEmptyTrack();
  // The work file's time is set 50 hours back, so a copied time can be told apart from the time of
  // the copy.
  const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(50);
  std::filesystem::last_write_time(work(), past);
  // The earlier target is far longer than the track, so equal contents show that the copy
  // truncates it.
  platform::writeWholeFile(system.settings.MAUSDATEI, Text(5000, 'x'));
  FGPXKOPIE(system);
  EXPECT_EQ(*platform::readWholeFile(system.settings.MAUSDATEI), *platform::readWholeFile(work()));
  EXPECT_EQ(std::filesystem::last_write_time(system.settings.MAUSDATEI), past);
  ASSERT_EQ(kit.boxes.size(), 1u);
  EXPECT_EQ(kit.boxes[0].message, kSuccess);
  EXPECT_EQ(kit.boxes[0].title, "Fertigmeldung");
}

TEST_F(GpxFolder, CopyOfManyBlocksIsWhole) {
  Text bytes;
  // i * 7 taken as a char runs through all 256 byte values, zero included, so the copy must treat
  // the file as bytes.
  for (int i = 0; i < 3000; ++i) bytes += static_cast<char>(i * 7);
  platform::writeWholeFile(work(), bytes);
  EXPECT_TRUE(gpx::copyFile(work(), system.settings.MAUSDATEI));
  EXPECT_EQ(*platform::readWholeFile(system.settings.MAUSDATEI), bytes);
}

TEST_F(GpxFolder, FailedCopiesAreReportedAndKeepTheWorkFile) {
  writeEmptyTrack();
  const Text track = *platform::readWholeFile(work());
  // One target's folder does not exist, and /dev/full can be opened but fails on write, so both
  // failures are covered.
  const Text targets[] = {folder.path("removed/ziel.gpx"), "/dev/full"};
  for (const Text& target : targets) {
    kit.boxes.clear();
    system.settings.MAUSDATEI = target;
    FGPXKOPIE(system);
    ASSERT_EQ(kit.boxes.size(), 1u) << target;
    EXPECT_EQ(kit.boxes[0].message, kCopyFailed) << target;
    EXPECT_EQ(kit.boxes[0].title, "Fehlermeldung") << target;
    EXPECT_EQ(*platform::readWholeFile(work()), track);
  }
}

TEST_F(GpxFolder, MissingWorkFileIsAFailedCopy) {
  platform::writeWholeFile(system.settings.MAUSDATEI, "earlier track");
  FGPXKOPIE(system);
  ASSERT_EQ(kit.boxes.size(), 1u);
  EXPECT_EQ(kit.boxes[0].message, kCopyFailed);
  EXPECT_EQ(*platform::readWholeFile(system.settings.MAUSDATEI), "earlier track");
}

// A target that is the work file must not be emptied before it is read; the track survives and the
// run still reports success.
TEST_F(GpxFolder, TargetThatIsTheWorkFileKeepsTheTrack) {
  writeEmptyTrack();
  const Text track = *platform::readWholeFile(work());
  system.settings.MAUSDATEI = work();
  FGPXKOPIE(system);
  EXPECT_EQ(*platform::readWholeFile(work()), track);
  ASSERT_EQ(kit.boxes.size(), 1u);
  EXPECT_EQ(kit.boxes[0].message, kSuccess);
}

TEST_F(GpxFolder, UncreatableWorkFileIsCreateError) {
  // A folder in the work file's place makes FGPXKOPF throw RuntimeError.
  std::filesystem::create_directory(work());
  LineWriter gpx;
  EXPECT_THROW(FGPXKOPF(system, gpx), RuntimeError);
}

}  // namespace
