/*
 * Pins down how raw arguments become a CommandLine and when a name gets a default extension. The
 * tests pass argument lists to parseCommandLine, or names to completeName, and compare the
 * returned values, so they touch no files and do not depend on each other. Accepted and refused
 * command lines are told apart by usageError, which is empty for the accepted ones.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

// A switch at the end of a name is split off only while that switch is not yet set: x/n/n loses
// one /n and gives x/n, and b/n stays whole after a/N. /NPROG is a name because its /N neither
// stands alone nor ends the argument. Blanks around a name are dropped, and blank arguments count
// as no name.
TEST(CommandLine, SwitchesAndNames) {
  struct Case {
    std::vector<std::string_view> args;
    const char* in;
    const char* out;
    bool noSizes;
    bool echo;
  } cases[] = {
      {{"test", "out", "/N"}, "test", "out", true, false},
      {{"test/n"}, "test", "", true, false},
      {{}, "", "", false, false},
      {{"prog"}, "prog", "", false, false},
      {{"/d", "In.Src", "/N", "Out.Dst"}, "In.Src", "Out.Dst", true, true},
      {{"x/n/d"}, "x", "", true, true},
      {{"/NPROG"}, "/NPROG", "", false, false},
      {{"a/N", "b/n"}, "a", "b/n", true, false},
      {{"a", "/N", "/n"}, "a", "/n", true, false},
      {{"x/n/n"}, "x/n", "", true, false},
      {{"my prog.asm", " out file "}, "my prog.asm", "out file", false, false},
      {{"", "  ", "in"}, "in", "", false, false},
      {{"dir/Data/file"}, "dir/Data/file", "", false, false},
      {{"in", "/e", "out/L"}, "in", "out", false, false},
  };
  for (const Case& c : cases) {
    const CommandLine cl = parseCommandLine(c.args);
    EXPECT_EQ(cl.usageError, "");
    EXPECT_EQ(cl.inName, c.in);
    EXPECT_EQ(cl.outName, c.out);
    EXPECT_EQ(cl.noDataSizes, c.noSizes);
    EXPECT_EQ(cl.echoSource, c.echo);
  }
}

TEST(CommandLine, BuildScriptSwitches) {
  const CommandLine both = parseCommandLine({"in", "/e", "out/L", "/q"});
  EXPECT_TRUE(both.failOnErrors);
  EXPECT_TRUE(both.locatedReports);
  EXPECT_TRUE(both.quiet);
  EXPECT_EQ(both.outName, "out");
  // /x is no switch, so in/x stays a whole name and none of the flags is set.
  const CommandLine none = parseCommandLine({"in/x", "out"});
  EXPECT_FALSE(none.failOnErrors);
  EXPECT_FALSE(none.locatedReports);
  EXPECT_FALSE(none.quiet);
  const CommandLine batch = parseCommandLine({"/Q", "-o", "out", "src"});
  EXPECT_TRUE(batch.quiet);
  EXPECT_EQ(batch.inputs, std::vector<std::string>{"src"});
}

TEST(CommandLine, MoreThanTwoNamesAreRefusedOutsideOutputFolders) {
  // What a shell makes of *.asm: three names, never one output named "b.asm c.asm".
  for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
           {"a.asm", "b.asm", "c.asm"}, {"a", "/N", "b", "c"}, {"a/e", "b", "c/l"}}) {
    // Switches do not count as names, alone or glued: a /N b c holds three names, and so does a/e
    // b c/l.
    const CommandLine cl = parseCommandLine(args);
    EXPECT_NE(cl.usageError.find("3 names given"), std::string::npos) << cl.usageError;
    EXPECT_NE(cl.usageError.find("-o DIR"), std::string::npos) << cl.usageError;
  }
  EXPECT_EQ(parseCommandLine({"-o", "out", "a.asm", "b.asm", "c.asm"}).usageError, "");
}

TEST(CommandLine, HelpInEveryUsualSpelling) {
  for (std::string_view arg : {"--help", "-h", "-help", "/?", "-?"}) {
    const CommandLine cl = parseCommandLine({arg});
    EXPECT_TRUE(cl.help) << arg;
    EXPECT_EQ(cl.inName, "") << arg;
  }
  // Unlike /N, /? is not split off the end of a name.
  EXPECT_FALSE(parseCommandLine({"x/?"}).help);
}

// --ext and --keep-ext name outputs with -o, and in a one-file run the translations that a
// word list's file rule names; --source-ext goes with -o alone.
TEST(CommandLine, OutputNamingSwitches) {
  EXPECT_TRUE(parseCommandLine({"-o", "out", "--keep-ext", "src"}).keepSourceExtension);
  const CommandLine one = parseCommandLine({"--keep-ext", "a", "b", "--ext", "calm"});
  EXPECT_EQ(one.usageError, "");
  EXPECT_TRUE(one.keepSourceExtension);
  // The missing point is put in front: calm becomes .calm.
  EXPECT_EQ(one.outputExtension, ".calm");
  EXPECT_EQ(one.outName, "b");
  EXPECT_NE(parseCommandLine({"--source-ext", ".s", "a", "b"}).usageError, "");
}

TEST(CommandLine, LongNamesAreKeptWhole) {
  const std::string longName(600, 'p');
  const CommandLine cl = parseCommandLine({longName, longName + ".x"});
  EXPECT_EQ(cl.inName, longName);
  EXPECT_EQ(cl.outName, longName + ".x");
}

// A point in a folder part counts too: ./test stays as it is, while b c becomes b c.OUT.
TEST(CommandLine, DefaultExtensionOnlyWithoutAnyPoint) {
  EXPECT_EQ(completeName("test", ".INP"), "test.INP");
  EXPECT_EQ(completeName("test.asm", ".INP"), "test.asm");
  EXPECT_EQ(completeName("./test", ".INP"), "./test");
  EXPECT_EQ(completeName("b c", ".OUT"), "b c.OUT");
}

}  // namespace
}  // namespace kestravo
