#include "driver/included_files.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/scratch_folder.h"

namespace kestravo {
namespace {

/// What a lookup writes for a name, or "none".
std::string lookedUp(const IncludeLookup& lookup, std::string_view written) {
  general::ShortString<4096> into;
  return lookup.translationOf(written, into) ? std::string(into.view()) : "none";
}

// A one-file run: the files of the input's folder and below it, found by their paths as the
// including file writes them (relative to it, letter case aside, "\" or "/" between parts,
// "." and ".."), each named as --ext and --keep-ext name its translation, relative to the
// including file's translation wherever that is written.
TEST(IncludedFiles, TheInputsFolderInAOneFileRun) {
  ScratchFolder tree("included-one-file");
  tree.write("src/MAIN.ASM", "");
  tree.write("src/PORTS.INC", "");
  tree.write("src/inc/KEYS.INC", "");
  tree.write("src/sub/S.asm", "");
  tree.write("elsewhere.inc", "");
  const std::string src = (tree / "src").string();
  const struct {
    const char* output;  ///< the including file's translation, below the scratch folder
    bool keep;
    const char* written;
    const char* found;
  } cases[] = {
      {"src/MAIN.calm", true, "ports.inc", "PORTS.INC.calm"},
      {"src/MAIN.calm", true, "PORTS.INC", "PORTS.INC.calm"},
      {"src/MAIN.calm", false, "Ports.Inc", "PORTS.calm"},
      {"src/MAIN.calm", true, "inc\\keys.inc", "inc/KEYS.INC.calm"},
      {"src/MAIN.calm", true, "./inc/../inc//KEYS.inc", "inc/KEYS.INC.calm"},
      {"src/MAIN.calm", true, "sub/s.ASM", "sub/S.asm.calm"},
      {"out/MAIN.calm", true, "ports.inc", "PORTS.INC.calm"},
      {"src/MAIN.calm", true, "missing.inc", "none"},
      {"src/MAIN.calm", true, "../elsewhere.inc", "none"},  // not below the input's folder
      {"src/MAIN.calm", true, "inc", "none"},               // a folder
      {"src/MAIN.calm", true, "ports.inc.", "none"},
  };
  for (const auto& c : cases) {
    const std::string output = (tree / c.output).string();
    RunFiles files;
    files.addFolderWhenNeeded(src, (tree / c.output).parent_path().string(), ".calm", c.keep);
    IncludeLookup lookup(files);
    lookup.setIncluder((tree / "src/MAIN.ASM").string(), output);
    EXPECT_EQ(lookedUp(lookup, c.written), c.found) << c.written << " from " << c.output;
    EXPECT_EQ(lookup.includerName(), "MAIN.ASM");
  }
}

// A run of many files: the run's sources, each with its own translation's path; the path
// written is relative to the including file's translation, up and down the tree.
TEST(IncludedFiles, TheSourcesOfAManyFilesRun) {
  RunFiles files;
  files.add("tree/src/MAIN.ASM", "build/MAIN.calm");
  files.add("tree/src/io/KEYS.ASM", "build/io/KEYS.calm");
  files.add("tree/src/PORTS.INC", "build/PORTS.INC.calm");
  files.add("tree/common/DEFS.INC", "build2/DEFS.calm");
  files.finish();
  IncludeLookup lookup(files);
  lookup.setIncluder("tree/src/io/KEYS.ASM", "build/io/KEYS.calm");
  EXPECT_EQ(lookedUp(lookup, "..\\ports.inc"), "../PORTS.INC.calm");
  EXPECT_EQ(lookedUp(lookup, "../../common/defs.inc"), "../../build2/DEFS.calm");
  EXPECT_EQ(lookedUp(lookup, "ports.inc"), "none");
  EXPECT_EQ(lookup.includerName(), "KEYS.ASM");
  lookup.setIncluder("tree/src/MAIN.ASM", "build/MAIN.calm");
  EXPECT_EQ(lookedUp(lookup, "io/keys.asm"), "io/KEYS.calm");
  EXPECT_EQ(lookedUp(lookup, "PORTS.INC"), "PORTS.INC.calm");
  // Standard input stands in the current folder.
  lookup.setIncluder("-", "-");
  EXPECT_EQ(lookedUp(lookup, "tree/src/ports.inc"), "build/PORTS.INC.calm");
  EXPECT_EQ(lookup.includerName(), "standard input");
}

}  // namespace
}  // namespace kestravo
