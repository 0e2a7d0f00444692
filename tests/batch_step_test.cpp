// FDBFERZEUGEN: the batch written and run in the working folder through
// tarvik-cmd and the real ogr2ogr, the size test of its output, and the
// import that follows it.
#include <gtest/gtest.h>

#include <filesystem>

#include "conversion_batch.h"
#include "fake_kit.h"
#include "platform/files.h"
#include "point_shapefile.h"
#include "table_files.h"
#include "tarvik_system.h"
#include "temp_folder.h"

namespace {

const Text kFailure = "Aufruf von OGR2OGR gescheitert - Daten, Pfad?";

class BatchStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_.settings.MVERZEICHNIS = work_.root() + "/";
    system_.settings.MPROJDB = "/usr/share/proj/proj.db";
    system_.commandInterpreter = TARVIK_COMMAND_INTERPRETER;
    table_files::create(work_.path("Tarvik.dbf"), table_files::workTableFields());
  }

  // Runs the step from another current folder; true when it ended the system.
  bool run() {
    CurrentFolder elsewhere(elsewhere_.root());
    try {
      FDBFERZEUGEN(system_);
    } catch (const ProcessEnded&) {
      return true;
    }
    EXPECT_EQ(platform::currentFolder(), work_.root());
    return false;
  }

  std::int64_t pointsInTable() {
    system_.table.open(work_.path("Tarvik"));
    const std::int64_t count = system_.table.recordCount();
    system_.table.close();
    return count;
  }

  // A command interpreter that only leaves a "Tarvik.csv" of these bytes.
  void interpreterWriting(const Text& bytes) {
    const Text script = elsewhere_.path("interpreter");
    ASSERT_TRUE(platform::writeWholeFile(script, "#!/bin/sh\nprintf '" + bytes + "' > Tarvik.csv\n"));
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    system_.commandInterpreter = script;
  }

  TempFolder work_, elsewhere_, sources_;
  FakeKit kit_;
  TarvikSystem system_{kit_};
};

TEST_F(BatchStepTest, ConvertsTheSourceAndImportsItsPoints) {
  ASSERT_TRUE(makePointShapefile(sources_.path("wege.shp"), walkPoints(15)));
  system_.settings.MDATEI = sources_.path("wege.shp");
  EXPECT_FALSE(run());
  EXPECT_TRUE(kit_.boxes.empty());
  EXPECT_EQ(kit_.control(kMainWindow, "LABEL_5").caption, "15");
  EXPECT_FALSE(system_.table.isOpen());
  EXPECT_GE(platform::fileSize(work_.path("Tarvik.csv")), 10);
  EXPECT_TRUE(platform::isPlainFile(work_.path("csverzeugen.bat")));
  EXPECT_EQ(pointsInTable(), 15);
}

TEST_F(BatchStepTest, FailedConversionIsReportedAndEndsTheSystem) {
  table_files::createFilled(work_.path("Tarvik.dbf"), table_files::workTableFields(),
                            "1,START,560000,5930000,1,9.9,53.5\r\n");
  ASSERT_TRUE(platform::writeWholeFile(work_.path("Tarvik.csv"), Text(200, 'x')));
  EXPECT_TRUE(run());  // no source chosen
  ASSERT_EQ(kit_.boxes.size(), 1u);
  EXPECT_EQ(kit_.boxes[0].message, kFailure);
  EXPECT_EQ(kit_.boxes[0].title, "Fehlermeldung");
  EXPECT_TRUE(kit_.windowsReleased);
  EXPECT_FALSE(kit_.isDefined(kMainWindow, "LABEL_5"));
  EXPECT_EQ(platform::fileSize(work_.path("Tarvik.csv")), -1);
  EXPECT_EQ(pointsInTable(), 1);  // not refilled
}

TEST_F(BatchStepTest, InterpreterThatCannotStartIsAFailedConversion) {
  ASSERT_TRUE(platform::writeWholeFile(work_.path("Tarvik.csv"),
                                       "x\r\n1,START,560000,5930000,1,9.9,53.5\r\n"));
  system_.commandInterpreter = elsewhere_.path("missing");
  EXPECT_TRUE(run());
  ASSERT_EQ(kit_.boxes.size(), 1u);
  EXPECT_EQ(kit_.boxes[0].message, kFailure);
}

TEST_F(BatchStepTest, OutputOfTenBytesPassesTheSizeTest) {
  struct Case {
    Text bytes;
    bool ends;
  };
  for (const Case& c : {Case{"", true}, Case{"123456789", true}, Case{"1234567890", false}}) {
    SCOPED_TRACE(c.bytes);
    kit_.boxes.clear();
    interpreterWriting(c.bytes);
    EXPECT_EQ(run(), c.ends);
    EXPECT_EQ(kit_.boxes.size(), c.ends ? 1u : 0u);
    if (!c.ends) {
      EXPECT_EQ(kit_.control(kMainWindow, "LABEL_5").caption, "0");
    }
  }
}

}  // namespace
