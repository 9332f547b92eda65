#include "driver/command_line.h"

#include <gtest/gtest.h>

namespace kestravo {
namespace {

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
      {{"a", "b", "c"}, "a", "b c", false, false},
      {{"/d", "In.Src", "/N", "Out.Dst"}, "In.Src", "Out.Dst", true, true},
      {{"x/n/d"}, "x", "", true, true},
      {{"/NPROG"}, "/NPROG", "", false, false},
      {{"a/N", "b/n"}, "a", "b/n", true, false},
      {{"a", "b", "/N", "c"}, "a", "b c", true, false},
      {{"a", "/N", "b", "c"}, "a", "b c", true, false},
      {{"dir/Data/file"}, "dir/Data/file", "", false, false},
      {{"in", "/e", "out/L"}, "in", "out", false, false},
  };
  for (const Case& c : cases) {
    const CommandLine cl = parseCommandLine(c.args);
    EXPECT_EQ(cl.inName, c.in);
    EXPECT_EQ(cl.outName, c.out);
    EXPECT_EQ(cl.noDataSizes, c.noSizes);
    EXPECT_EQ(cl.echoSource, c.echo);
  }
}

TEST(CommandLine, BuildScriptSwitches) {
  const CommandLine both = parseCommandLine({"in", "/e", "out/L"});
  EXPECT_TRUE(both.failOnErrors);
  EXPECT_TRUE(both.locatedReports);
  const CommandLine none = parseCommandLine({"in/x", "out"});
  EXPECT_FALSE(none.failOnErrors);
  EXPECT_FALSE(none.locatedReports);
}

TEST(CommandLine, LongNamesAreKeptWhole) {
  const std::string longName(600, 'p');
  const CommandLine cl = parseCommandLine({longName, longName + ".x"});
  EXPECT_EQ(cl.inName, longName);
  EXPECT_EQ(cl.outName, longName + ".x");
}

TEST(CommandLine, DefaultExtensionOnlyWithoutAnyPoint) {
  EXPECT_EQ(completeName("test", ".INP"), "test.INP");
  EXPECT_EQ(completeName("test.asm", ".INP"), "test.asm");
  EXPECT_EQ(completeName("./test", ".INP"), "./test");
  EXPECT_EQ(completeName("b c", ".OUT"), "b c.OUT");
}

}  // namespace
}  // namespace kestravo
