// The batch interpreter on its own: argument splitting, wildcards, SET,
// del, xcopy and the one external command, in a folder of its own; and the
// exit status of tarvik-cmd.
#include "batch/batch_interpreter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "conversion_batch.h"
#include "platform/files.h"
#include "platform/process.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Each case pairs a command tail with the arguments expected back. Blanks and tabs separate
// arguments; quotes group text and then vanish. A doubled quote inside quotes gives one quote.
// Backslashes matter only before a quote: 2n+1 of them give n backslashes and a literal quote. An
// unclosed quote runs to the end, and & stays an ordinary argument.
TEST(SplitArguments, AsTheWindowsRuntimeSplits) {
  struct Case {
    std::string_view tail;
    std::vector<Text> arguments;
  };
  const Case cases[] = {
      {"", {}},
      {"  a\tb  c ", {"a", "b", "c"}},
      {"-f \"csv\" Tarvik.csv  inputshape.shp", {"-f", "csv", "Tarvik.csv", "inputshape.shp"}},
      {"-sql \"select a,  b from x\" -lco X=Y", {"-sql", "select a,  b from x", "-lco", "X=Y"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\" x", {"", "x"}},
      {"\"a \"\"q\"\" b\"", {"a \"q\" b"}},
      {"a\\\\b \\\\\\\"c", {"a\\\\b", "\\\"c"}},
      {"\"a\\\\\" b", {"a\\", "b"}},
      {"\"open to the end", {"open to the end"}},
      {"x & touch /tmp/pwned", {"x", "&", "touch", "/tmp/pwned"}},
  };
  // Streaming the tail makes a failing case name itself.
  for (const Case& c : cases) EXPECT_EQ(batch::splitArguments(c.tail), c.arguments) << c.tail;
}

// The cmd match, and the copy's: the base name as written, the extension in
// any case.
TEST(MatchesWildcard, AsCmdMatches) {
  struct Case {
    std::string_view name, pattern;
    bool matches;
    batch::Case letters;
  };
  const Case cases[] = {
      {"inputshape.shp", "inputshape.???", true, batch::Case::Ignored},
      {"INPUTSHAPE.DBF", "inputshape.???", true, batch::Case::Ignored},
      {"inputshape.qi", "inputshape.???", true, batch::Case::Ignored},
      {"inputshape", "inputshape.???", true, batch::Case::Ignored},
      {"inputshape.shp.xml", "inputshape.???", false, batch::Case::Ignored},
      {"inputshape.shpx", "inputshape.???", false, batch::Case::Ignored},
      {"inputshapex.shp", "inputshape.???", false, batch::Case::Ignored},
      {"wege.alt.shp", "wege.alt.???", true, batch::Case::Ignored},
      {"wege.alt.shp", "wege.???", false, batch::Case::Ignored},
      {"Tarvik.csv", "tarvik.csv", true, batch::Case::Ignored},
      {"Tarvik.csvx", "Tarvik.csv", false, batch::Case::Ignored},
      {"a.b.c", "*", true, batch::Case::Ignored},
      {"a.b.c", "*.c", true, batch::Case::Ignored},
      {"abc", "a?c", true, batch::Case::Ignored},
      {"ac", "a?c", false, batch::Case::Ignored},
      {"a.c", "a?c", false, batch::Case::Ignored},
      {"M\xFCller.shp", "m\xDCller.???", true, batch::Case::Ignored},
      {"weg.shp", "weg.???", true, batch::Case::KeptInBase},
      {"weg.SHP", "weg.???", true, batch::Case::KeptInBase},
      {"weg.Dbf", "weg.???", true, batch::Case::KeptInBase},
      {"WEG.shp", "weg.???", false, batch::Case::KeptInBase},
      {"Weg.shp", "weg.???", false, batch::Case::KeptInBase},
      {"weg", "weg.???", true, batch::Case::KeptInBase},
      {"WEG", "weg.???", false, batch::Case::KeptInBase},
      {"M\xFCller.shp", "M\xFCller.???", true, batch::Case::KeptInBase},
      {"M\xDCller.shp", "M\xFCller.???", false, batch::Case::KeptInBase},
      {"wege.alt.SHP", "wege.alt.???", true, batch::Case::KeptInBase},
      {"wege.ALT.shp", "wege.alt.???", false, batch::Case::KeptInBase},
      {"weg.shp", "weg.SHP", true, batch::Case::KeptInBase},
      {"Weg", "weg", false, batch::Case::KeptInBase},
      {"WEG.shp", "*.shp", true, batch::Case::KeptInBase},
      {"WEG.shp", "?eg.shp", false, batch::Case::KeptInBase},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(batch::matchesWildcard(c.name, c.pattern, c.letters), c.matches)
        << c.name << " " << c.pattern;
  }
}

// A fresh working folder as the current folder and an interpreter in it.
struct Session {
  // Members are built in declaration order. So the temporary folder exists before CurrentFolder
  // enters it, and out and err exist before the interpreter takes them. The mixed-case Keep
  // variable is checked by later tests.
  Session() : here(folder.root()), interpreter({"PATH=/usr/bin:/bin", "Keep=1"}, out, err) {}

  // A fatal assertion here ends only this helper, not the calling test.
  void touch(const Text& name, const Text& bytes = "x") {
    ASSERT_TRUE(platform::writeWholeFile(name, bytes)) << name;
  }
  // Sorting makes the comparison independent of directory order. Dot files and subfolders are
  // listed too.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder;
  CurrentFolder here;
  std::ostringstream out, err;
  batch::Interpreter interpreter;
};

TEST(Interpreter, SetReadsBackEveryEscapedFolder) {
  Session s;
  const Text values[] = {"/usr/share/proj", "C:\\Program Files\\GIS", "a&b%c^d|e<f>g",
                         "100%% \"q\" ^^", "M\xFCnchen", " /lead", "/trail "};
  for (const Text& value : values) {
    // Every value goes through escapedForSet. It must come back as exactly one PROJ_LIB entry
    // holding its UTF-8 form, so a repeated SET replaces the entry rather than adding one.
    s.interpreter.runLine("SET PROJ_LIB=" + batch_text::escapedForSet(value));
    const auto& env = s.interpreter.environment();
    EXPECT_EQ(std::count(env.begin(), env.end(), "PROJ_LIB=" + text::toUtf8(value)), 1) << value;
  }
  // An empty value removes the variable. Names match without case, so proj_lib removes PROJ_LIB.
  // keep=2 replaces Keep=1 and takes the name as now written.
  s.interpreter.runLine("set proj_lib=");
  s.interpreter.runLine("SET keep=2");
  EXPECT_EQ(s.interpreter.environment(),
            (platform::OsStrings{"PATH=/usr/bin:/bin", "keep=2"}));
  EXPECT_EQ(s.err.str(), "");
}

TEST(Interpreter, DelRemovesMatchingFilesOfTheCurrentFolderOnly) {
  Session s;
  for (const Text name : {"inputshape.shp", "inputshape.DBF", "INPUTSHAPE.qix", "inputshape",
                          "inputshape.shp.xml", "inputshape.prjx", "other.shp", "Tarvik.csv",
                          ".inputshape.shp"}) {
    s.touch(name);
  }
  // A folder whose name fits the pattern must survive del.
  fs::create_directory("inputshape.dir");
  TempFolder outside;
  const Text victim = outside.path("inputshape.shp");
  ASSERT_TRUE(platform::writeWholeFile(victim, "keep"));
  // An absolute path and a relative path into another folder both point outside. Together with the
  // .. lines in the batch, they must delete nothing there.
  const Text relative = fs::relative(outside.root(), ".").string();

  s.interpreter.runBatch("@echo off\r\ndel Tarvik.csv\r\ndel inputshape.???\r\n"
                         "del " + victim + "\r\ndel " + relative + "/inputshape.shp\r\n"
                         "del ..\\x\r\ndel ..\r\ndel missing.csv\r\n");
  // The survivors are the names that miss the patterns, the folder, and the leading-dot name,
  // whose base differs.
  EXPECT_EQ(s.files(), (std::vector<std::string>{".inputshape.shp", "inputshape.dir",
                                                 "inputshape.prjx", "inputshape.shp.xml",
                                                 "other.shp"}));
  EXPECT_TRUE(platform::isPlainFile(victim));
  EXPECT_EQ(s.out.str(), "");
  // The missing file is reported by name on the error stream. With echo off, standard output stays
  // empty.
  EXPECT_NE(s.err.str().find("missing.csv"), std::string::npos);
}

TEST(Interpreter, XcopyTakesNameAndThreeCharacterExtensionsOnly) {
  Session s;
  TempFolder source;
  for (const Text name : {"wege.SHP", "wege.shx", "wege.Dbf", "wege.prj", "wege.shp.xml",
                          "wegex.shp", "wege.alt.shp", "wege.qix2", "Wege.dbf", "WEGE.shp"}) {
    ASSERT_TRUE(platform::writeWholeFile(source.path(name), name));
  }
  // The source keeps its base name as written, so Wege.dbf, WEGE.shp, wegex.shp and longer
  // extensions are left behind. The copies take the target's base, and their extension comes out
  // in lower case.
  s.interpreter.runLine("xcopy \"" + source.path("wege") + ".???\"  .\\inputshape.???");
  EXPECT_EQ(s.files(), (std::vector<std::string>{"inputshape.dbf", "inputshape.prj",
                                                 "inputshape.shp", "inputshape.shx"}));
  EXPECT_EQ(platform::readWholeFile("inputshape.shp"), "wege.SHP");
  EXPECT_EQ(platform::readWholeFile("inputshape.dbf"), "wege.Dbf");
  EXPECT_EQ(s.err.str(), "");

  s.interpreter.runLine("del inputshape.???");
  s.interpreter.runLine("xcopy \"" + source.path("wege.alt") + ".???\"  .\\inputshape.???");
  EXPECT_EQ(s.files(), std::vector<std::string>{"inputshape.shp"});
  EXPECT_EQ(platform::readWholeFile("inputshape.shp"), "wege.alt.shp");
}

TEST(Interpreter, XcopyNeverWritesOutsideTheCurrentFolder) {
  Session s;
  TempFolder source, outside;
  ASSERT_TRUE(platform::writeWholeFile(source.path("wege.shp"), "new"));
  const Text victim = outside.path("victim.shp");
  ASSERT_TRUE(platform::writeWholeFile(victim, "keep"));
  // A link left in the working folder is replaced, not written through.
  fs::create_symlink(victim, "inputshape.shp");
  const Text pattern = "xcopy \"" + source.path("wege") + ".???\"  ";
  s.interpreter.runLine(pattern + ".\\inputshape.???");
  s.interpreter.runLine(pattern + outside.path("x.???"));
  s.interpreter.runLine(pattern + "..\\x.???");
  s.interpreter.runLine(pattern + "..");
  EXPECT_EQ(platform::readWholeFile(victim), "keep");
  EXPECT_FALSE(fs::is_symlink("inputshape.shp"));
  EXPECT_EQ(platform::readWholeFile("inputshape.shp"), "new");
  // The outside folder must still hold only the victim file.
  EXPECT_EQ(std::distance(fs::directory_iterator(outside.root()), {}), 1);
  EXPECT_EQ(s.files(), std::vector<std::string>{"inputshape.shp"});
}

TEST(Interpreter, XcopyOfAFileOntoItselfKeepsIt) {
  Session s;
  s.touch("inputshape.shp", "mine");
  // Source and target name the same file. Its content must stay, and an error must be reported.
  s.interpreter.runLine("xcopy \"inputshape.???\"  .\\inputshape.???");
  EXPECT_EQ(platform::readWholeFile("inputshape.shp"), "mine");
  EXPECT_NE(s.err.str(), "");
}

// A stand-in for ogr2ogr in the working folder that records how it was called.
void fakeConverter() {
  // The script writes each argument in brackets on its own line to args.txt, and the whole
  // environment to env.txt. Quoting and variables can then be compared exactly. owner_all makes it
  // executable.
  ASSERT_TRUE(platform::writeWholeFile(
      "ogr2ogr", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > args.txt\n"
                 "env > env.txt\n"));
  fs::permissions("ogr2ogr", fs::perms::owner_all);
}

TEST(Interpreter, ConverterGetsTheBatchArgumentsAndEnvironment) {
  Session s;
  fakeConverter();
  RunSettings settings;
  // A folder containing %, & and a blank tests that the batch's SET lines survive escaping.
  // PROJ_PATH and PROJ_LIB must both hold the folder of this file.
  settings.MPROJDB = "/opt/pr%oj &1/proj.db";
  writeConversionBatch(settings);
  s.interpreter.runBatch(platform::readWholeFile("csverzeugen.bat").value());
  // The -sql statement must arrive as one argument, with its double blank before from kept.
  EXPECT_EQ(platform::readWholeFile("args.txt"),
            "[-f]\n[csv]\n[Tarvik.csv]\n[inputshape.shp]\n[-dialect]\n[sqlite]\n[-sql]\n"
            "[select segid, startstop AS startstop, round(ST_X(geometry),0) AS x, "
            "round(ST_y(geometry),0) AS y, round(ST_z(geometry),0) AS z, ST_X (ST_Transform "
            "(geometry, 4326)) AS longitude, ST_Y (ST_Transform (geometry, 4326)) AS latitude  "
            "from inputshape]\n[-skipfailures]\n[-lco]\n[SEPARATOR=COMMA]\n[-lco]\n"
            "[CREATE_CSVT=NO]\n");
  const Text env = platform::readWholeFile("env.txt").value();
  EXPECT_NE(env.find("PROJ_PATH=/opt/pr%oj &1\n"), Text::npos);
  EXPECT_NE(env.find("PROJ_LIB=/opt/pr%oj &1\n"), Text::npos);
  // Keep=1 from the session shows that the converter inherits the interpreter's environment, not a
  // fresh one.
  EXPECT_NE(env.find("Keep=1\n"), Text::npos);
}

TEST(Interpreter, UnknownCommandsAreReportedAndTheBatchGoesOn) {
  Session s;
  // Unknown commands are reported and not run, whether given by name, by absolute path or through
  // sh, so no file appears. & inside echo is printed literally. A bare xcopy and SET =x do not
  // stop the batch.
  s.interpreter.runBatch("touch pwned\nsh -c \"touch pwned\"\n/bin/touch pwned\n"
                         "echo hallo & touch pwned\nxcopy\nSET =x\necho off\nREM x\n"
                         "echo Ende\n");
  EXPECT_EQ(s.files(), std::vector<std::string>{});
  EXPECT_NE(s.err.str().find("\"touch\""), std::string::npos);
  EXPECT_NE(s.err.str().find("\"sh\""), std::string::npos);
  EXPECT_NE(s.out.str().find("hallo & touch pwned\n"), std::string::npos);
  // Echo is on at first, so the echo off line itself is shown. After it, REM x and echo Ende are
  // not shown, and only Ende is printed.
  EXPECT_TRUE(s.out.str().ends_with("echo off\nEnde\n")) << s.out.str();
}

TEST(Interpreter, ConverterMissingFromFolderAndPathIsReported) {
  TempFolder folder;
  CurrentFolder here(folder.root());
  std::ostringstream out, err;
  // The PATH names only a missing folder and an absent subfolder, and the current folder holds no
  // script.
  batch::Interpreter interpreter({"PATH=/nonexistent:" + folder.root() + "/sub"}, out, err);
  interpreter.runLine("ogr2ogr -f csv x.csv y.shp");
  EXPECT_NE(err.str().find("\"ogr2ogr\""), std::string::npos);
}

// tarvik-cmd itself, on a batch in a folder of its own and with no converter
// on PATH: it ends with the exit status of the last converter line.
TEST(TarvikCmd, EndsWithTheStatusOfTheLastConverterLine) {
  // The script exits with its first argument, so the batch line chooses the status.
  const Text exitsWithItsArgument = "#!/bin/sh\nexit \"$1\"\n";
  struct Case {
    const char* what;
    Text converter;  // the script in the folder; none when empty
    Text batch;
    int status;
  };
  // Only lines that run the converter count, and the last one wins; an echo of its name leaves 0.
  // A missing converter gives kConverterNotFound, one whose interpreter cannot start gives
  // kConverterNotStarted, and one killed by signal 9 gives 128 plus 9.
  const Case cases[] = {
      {"converter ends with 0", exitsWithItsArgument, "@echo off\r\nogr2ogr 0\r\nREM pause\r\n", 0},
      {"converter ends with 3", exitsWithItsArgument, "@echo off\r\nogr2ogr 3\r\nREM pause\r\n", 3},
      {"a later converter line", exitsWithItsArgument, "ogr2ogr 3\r\nogr2ogr 0\r\n", 0},
      {"no converter line", exitsWithItsArgument, "@echo off\r\necho ogr2ogr 3\r\ndel x\r\n", 0},
      {"converter not found", "", "ogr2ogr 0\r\necho weiter\r\n", batch::kConverterNotFound},
      {"converter cannot start", "#!/nonexistent/sh\n", "ogr2ogr 0\r\n",
       batch::kConverterNotStarted},
      {"converter killed", "#!/bin/sh\nkill -9 $$\n", "ogr2ogr\r\n", 128 + 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder per case keeps a script written by one case from serving the next.
    TempFolder folder;
    CurrentFolder here(folder.root());
    if (!c.converter.empty()) {
      ASSERT_TRUE(platform::writeWholeFile("ogr2ogr", c.converter));
      fs::permissions("ogr2ogr", fs::perms::owner_all);
    }
    ASSERT_TRUE(platform::writeWholeFile("test.bat", c.batch));
    // PATH=/nonexistent keeps any installed ogr2ogr out, so only the folder's script can run.
    EXPECT_EQ(platform::runAndWait(TARVIK_COMMAND_INTERPRETER, {"test.bat"}, {"PATH=/nonexistent"}),
              c.status);
  }
}

}  // namespace
