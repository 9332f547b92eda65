#pragma once

#include <cstddef>

#include "driver/pass.h"
#include "io/byte_stream.h"

namespace kestravo {

/// How a large input is split over threads. The defaults were chosen by measurement.
struct ParallelSettings {
  int workers = 2;                      ///< threads that translate chunks; at most kMostWorkers
  size_t chunkTarget = 64 * 1024;       ///< a chunk is cut behind the first line end past this
  size_t chunkCapacity = 128 * 1024;    ///< the most a chunk holds; longer lines are cut short
  size_t outputCapacity = 256 * 1024;   ///< output of a chunk held for the writer
  size_t consoleCapacity = 64 * 1024;   ///< console text of a chunk held for the writer
  static constexpr int kMostWorkers = 8;
};

/// Translates the whole input as translateFile does, byte for byte the same output file,
/// console, counts and result, with chunks of lines translated on worker threads and put in
/// order by the calling thread. An input that fits in one chunk starts no thread.
/// On ReadFailed, readError holds the system's error number.
PassResult translateParallel(TranslatorState& st, ByteSource& in, const ParallelSettings& settings, int& readError);

}  // namespace kestravo
