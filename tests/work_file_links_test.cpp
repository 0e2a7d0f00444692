// Links planted at every work file's name before a whole conversion through
// the menu's commands, tarvik-cmd and the real ogr2ogr: the conversion
// replaces each link by its own file and leaves what the links point to
// outside the working folder as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "conversion_command.h"
#include "fake_kit.h"
#include "file_commands.h"
#include "planted_links.h"
#include "platform/files.h"
#include "point_shapefile.h"
#include "table_files.h"
#include "tarvik_system.h"
#include "temp_folder.h"

namespace {

const Text kWorkFiles[] = {"Tarvik.ini",      "csverzeugen.bat",  "reihenfolge.ntx",
                           "Hoehenprofil.ntx", "hoehenprofil.csv", "ausgabe.gpx"};

class WorkFileLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    system_.settings.MVERZEICHNIS = work_.root() + "/";
    system_.settings.MPROJDB = "/usr/share/proj/proj.db";
    system_.settings.MTRACKNAME = "Rundweg";
    system_.commandInterpreter = TARVIK_COMMAND_INTERPRETER;
    table_files::create(work_.path("Tarvik.dbf"), table_files::workTableFields());
    ASSERT_TRUE(makePointShapefile(sources_.path("wege.shp"), walkPoints(12)));
  }

  // Chooses source and target through the menu commands, then converts.
  void convert() {
    kit_.dialogAnswers = {sources_.path("wege.shp"), target()};
    FDATEIAUSWAHL(system_);
    FAUSGABE(system_);
    FUMWANDLUNG(system_);
  }

  Text target() const { return targets_.path("rundweg.gpx"); }
  Text file(const Text& name) const { return platform::readWholeFile(work_.path(name)).value_or("-"); }

  TempFolder work_, sources_, targets_;
  CurrentFolder here_{work_.root()};
  FakeKit kit_;
  TarvikSystem system_{kit_};
};

TEST_F(WorkFileLinks, EachLinkIsReplacedAndWhatItPointsToIsLeftAsItWas) {
  for (const PlantedLink& link : plantedLinks()) {
    SCOPED_TRACE(link.what);
    TempFolder outside;
    for (const Text& name : kWorkFiles) {
      std::filesystem::remove(work_.path(name));
      std::filesystem::create_directory(outside.path(name));
      link.plant(work_.path(name), outside.path(name));
    }
    const auto outsideBefore = entriesBelow(outside.root());

    ASSERT_NO_THROW(convert());
    ASSERT_EQ(kit_.boxes.size(), 1u);
    EXPECT_EQ(kit_.boxes[0].title, "Fertigmeldung");
    kit_.boxes.clear();
    EXPECT_EQ(entriesBelow(outside.root()), outsideBefore);

    for (const Text& name : kWorkFiles) EXPECT_FALSE(platform::isLink(name)) << name;
    EXPECT_EQ(file("Tarvik.ini"), "Rundweg###/usr/share/proj/proj.db");
    EXPECT_NE(file("csverzeugen.bat").find("ogr2ogr"), Text::npos);
    EXPECT_NE(file("hoehenprofil.csv").find("lfdnr,Distanz,Hoehe,Steigung"), Text::npos);
    EXPECT_NE(file("ausgabe.gpx").find("<trkpt "), Text::npos);
    EXPECT_EQ(platform::readWholeFile(target()).value_or(""), file("ausgabe.gpx"));
  }
}

}  // namespace
