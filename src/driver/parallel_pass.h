#pragma once

// A large input shared among threads: cut into chunks at line ends, each chunk translated by a
// worker with a state of its own, the results put in order by the calling thread. Output,
// console, counts and findings are byte for byte those of the one-thread pass; memory is a
// fixed number of slots whatever the input's size.
//
// Tested by: parallel_pass_test.cpp (against the serial pass); tests/stress/stress.cpp
// (random settings); tests/differential (the fast core over chunks).

#include <cstddef>

#include "fast/fast_core.h"
#include "io/byte_stream.h"

namespace kestravo {

/// How a large input is split over threads. The defaults were chosen by measurement.
struct ParallelSettings {
  /// Threads that translate chunks, at most kMostWorkers; 0 translates the chunks one by one
  /// on the calling thread, the same way (for checks that want no threads).
  int workers = 2;
  size_t chunkTarget = 64 * 1024;      ///< a chunk is cut behind the first line end past this
  size_t chunkCapacity = 128 * 1024;   ///< the most a chunk holds; longer lines are cut short
  size_t outputCapacity = 256 * 1024;  ///< output of a chunk held for the writer
  size_t consoleCapacity = 64 * 1024;  ///< console text of a chunk held for the writer
  /// The first this many bytes are translated on the calling thread; threads start only for
  /// an input that goes on past them, since below it starting them costs more than they
  /// save (measured with bench/run.sh on 2 cores: the break-even lies near 2 to 3 MB).
  size_t parallelFrom = 4 * 1024 * 1024;
  static constexpr int kMostWorkers = 8;
};

/// Translates the whole input as fast::translateFile does, byte for byte the same output file,
/// console, counts and result, with chunks of lines translated on worker threads and put in
/// order by the calling thread. An input up to settings.parallelFrom starts no thread.
/// Where memory is short, it runs with as many threads as fit, or none; it throws
/// std::bad_alloc only when not even the plain pass fits, before reading or writing anything.
/// On ReadFailed, readError holds the system's error number.
general::PassResult translateParallel(general::TranslatorState& st, ByteSource& in,
                                      const ParallelSettings& settings, int& readError);

}  // namespace kestravo
