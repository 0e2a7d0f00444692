// The conversion batch text: the whole file against its expected bytes, and
// the derived PROJ folder and source base in lines 3, 4 and 9.
#include <gtest/gtest.h>

#include <filesystem>

#include "conversion_batch.h"
#include "platform/files.h"
#include "runtime_error.h"
#include "temp_folder.h"

namespace {

struct BatchFile {
  Text bytes;
  // Each line is split at CR LF; a lone LF stays inside its line.
  std::vector<Text> lines;  // without their CR LF
};

BatchFile writtenBatch(const Text& projDb, const Text& source) {
  TempFolder folder;
  // Declared after folder, so the previous current folder is restored before the temporary folder
  // is removed with the batch in it.
  CurrentFolder here(folder.root());
  RunSettings settings;
  settings.MPROJDB = projDb;
  settings.MDATEI = source;
  writeConversionBatch(settings);
  BatchFile batch{platform::readWholeFile("csverzeugen.bat").value(), {}};
  std::size_t start = 0;
  // Each CR LF found ends one line, and the next search starts 2 bytes past it; for "a\r\nb\r\n"
  // this gives {"a","b"} with start at 6.
  for (std::size_t end; (end = batch.bytes.find("\r\n", start)) != Text::npos; start = end + 2) {
    batch.lines.push_back(batch.bytes.substr(start, end - start));
  }
  // Bytes after the last CR LF leave start short of the size, including a last line with no line
  // end.
  EXPECT_EQ(start, batch.bytes.size()) << "text after the last CR LF";
  return batch;
}

TEST(ConversionBatch, WholeFileIsTheExpectedBytes) {
  const Text expected =
      platform::readWholeFile(TARVIK_SOURCE_DIR "/tests/data/csverzeugen.bat").value();
  // A source with a second dot in its name, so the expected bytes fix which dot ends the base.
  EXPECT_EQ(writtenBatch("C:\\Program Files\\GIS\\proj\\proj.db", "D:\\Karten\\wege.alt.shp").bytes,
            expected);
}

TEST(ConversionBatch, DerivedFoldersAndBases) {
  struct Case {
    Text projDb, source, projLine, copyLine;
  };
  // The PROJ line is the text before the last '/' or '\\' of projDb, or empty when there is none,
  // as for "proj.db". The base is the text before the source's last dot, even one in a folder
  // name, so "/data/x.y/wege" gives "/data/x". In the PROJ line, & ^ | < > get a caret and % is
  // doubled; in the quoted copy line only % is doubled. A line break empties both.
  const Case cases[] = {
      {" ", "", "", "\".???\"  .\\inputshape.???"},
      {"", "/data/wege", "", "\".???\"  .\\inputshape.???"},
      {"proj.db", "wege.shp", "", "\"wege.???\"  .\\inputshape.???"},
      {"C:\\proj.db", "/data/x.y/wege", "C:", "\"/data/x.???\"  .\\inputshape.???"},
      {"/usr/share/proj/proj.db", "/home/u/Wege/wege.SHP", "/usr/share/proj",
       "\"/home/u/Wege/wege.???\"  .\\inputshape.???"},
      {"C:\\a/b\\proj.db", "x", "C:\\a/b", "\".???\"  .\\inputshape.???"},
      {"D:\\x/proj.db", "x", "D:\\x", "\".???\"  .\\inputshape.???"},
      {"/p/a&b%c^d|e<f>g \"h\"/proj.db", "/d/100% & \"x\" ^y\xFC.shp",
       "/p/a^&b%%c^^d^|e^<f^>g \"h\"", "\"/d/100%% & \"x\" ^y\xFC.???\"  .\\inputshape.???"},
      // A line break in a path would start a command of its own.
      {"/p\nq/proj.db", "/d/a\r\ndel *\r\n.shp", "", "\".???\"  .\\inputshape.???"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.projDb + " | " + c.source);
    const BatchFile batch = writtenBatch(c.projDb, c.source);
    ASSERT_EQ(batch.lines.size(), 12u);
    EXPECT_EQ(batch.lines[0], "@echo off");
    EXPECT_EQ(batch.lines[2], "SET PROJ_PATH=" + c.projLine);
    EXPECT_EQ(batch.lines[3], "SET PROJ_LIB=" + c.projLine);
    EXPECT_EQ(batch.lines[8], "xcopy " + c.copyLine);
    EXPECT_EQ(batch.lines[11], "REM pause");
  }
}

void expectCreateError() {
  try {
    // Default settings are enough, because the error comes from creating the file, not from its
    // contents.
    writeConversionBatch(RunSettings{});
    // Returns from this helper, so the checks below run only when the error is thrown.
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.subsystem, "TERM");
    EXPECT_EQ(error.code, 2014);
    EXPECT_EQ(error.description, "Create error");
    EXPECT_EQ(error.operation, "csverzeugen.bat");
  }
}

TEST(ConversionBatch, BatchThatCannotBeCreatedIsCreateError) {
  TempFolder folder;
  // A folder in the batch file's place cannot be opened for writing, even by root.
  std::filesystem::create_directory(folder.path("csverzeugen.bat"));
  CurrentFolder here(folder.root());
  expectCreateError();
}

TEST(ConversionBatch, WriteProtectedBatchIsCreateErrorAndKeepsItsContent) {
  TempFolder folder;
  CurrentFolder here(folder.root());
  ASSERT_TRUE(platform::writeWholeFile("csverzeugen.bat", "REM alt"));
  // Only read permissions are left, so opening the batch for writing fails.
  std::filesystem::permissions("csverzeugen.bat", std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
  expectCreateError();
  // The old text survives, so the batch is not truncated or removed before the failed open.
  EXPECT_EQ(platform::readWholeFile("csverzeugen.bat").value(), "REM alt");
}

}  // namespace
