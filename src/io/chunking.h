#pragma once

// Cutting an input into chunks at line ends for the threads, as the line reader would read
// it: CR LF, LF, CR and Ctrl-Z alike, a chunk never more than its capacity, a line that is
// longer cut where the reader would cut it.
//
// Tested by: chunking_test.cpp; parallel_pass_test.cpp.

#include <cstddef>
#include <memory>

#include "io/byte_stream.h"

namespace kestravo {

/// Cuts the bytes of a source into chunks of whole lines, so that each chunk can be read on
/// its own with the same lines as the whole: a cut follows a line end, and never separates a
/// CR from its LF. A Ctrl-Z ends the input: the chunk that holds it ends with it. Of a line
/// longer than a chunk's capacity the first `keep` bytes stay, and the rest up to its end is
/// dropped as it is read, since a line reader never uses it.
class ChunkSplitter {
 public:
  /// Bytes behind a chunk that a line reader may read and must find readable.
  static constexpr size_t kSlack = 64;
  /// target: the size at which a chunk is cut; capacity: its most, at least keep + 2.
  ChunkSplitter(ByteSource& in, size_t target, size_t capacity, size_t keep);

  /// Fills dest (capacity + kSlack bytes) with the next chunk and returns its size; 0 when
  /// the input has ended or failed.
  size_t next(char* dest);
  /// True when every chunk has been handed out: the input has ended or failed.
  bool atEnd() const { return (eof_ || failed_) && carryLength_ == 0; }
  bool failed() const { return failed_; }
  int errorNumber() const { return errorNumber_; }

 private:
  /// Reads up to size bytes to dest and cuts them at a Ctrl-Z; the number kept.
  size_t readSome(char* dest, size_t size);
  /// Keeps the first keep_ bytes of the over-long line at dest and drops the rest up to its
  /// end; returns the number of bytes now at dest.
  size_t dropLineRest(char* dest, size_t length);

  ByteSource& in_;
  size_t target_;
  size_t capacity_;
  size_t keep_;
  std::unique_ptr<char[]> carry_;  ///< bytes read that begin the next chunk
  size_t carryLength_ = 0;
  bool eof_ = false;
  bool failed_ = false;
  int errorNumber_ = 0;
};

/// The number of lines that end in data: every LF, and every CR not followed by an LF.
/// A CR at the very end counts: a chunk never ends between a CR and its LF.
size_t countLineEnds(const char* data, size_t size);

}  // namespace kestravo
