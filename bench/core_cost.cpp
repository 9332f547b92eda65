// Runs one translation core over a source in memory, for counting its instructions with
// callgrind while the cores are compared (bench/core_cost.sh).
//   kestravo_core_cost FILE fast|general
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "testing/general_pass.h"
#include "testing/translate_text.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kestravo_core_cost FILE fast|general\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::stringstream source;
  source << file.rdbuf();
  const kestravo::PassOptions options;
  kestravo::PassOutput result;
  if (std::strcmp(argv[2], "fast") == 0)
    result = kestravo::translateWithFastCore(source.str(), options);
  else if (std::strcmp(argv[2], "general") == 0)
    result = kestravo::translateWithGeneralCore(source.str(), options);
  else
    return 2;
  std::printf("%s: %lld lines, %lld handed on to the general core\n", argv[2], result.lines,
              static_cast<long long>(kestravo::fast::linesHandedOn()));
  return 0;
}
