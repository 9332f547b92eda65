#pragma once

// The findings of a run kept in a temporary file until the report is written, so that memory
// does not grow with the input; and the files they belong to.
//
// Tested by: the report fixtures; tests/alloc (no allocation a line).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "findings/finding_record.h"
#include "io/byte_stream.h"
#include "io/text_io.h"

namespace kestravo {

/// Where the findings of the files one thread translates are kept until the report is
/// written: a temporary file, so that memory does not grow with them.
class FindingSpool {
 public:
  FindingSpool();
  ~FindingSpool();
  FindingSpool(const FindingSpool&) = delete;
  FindingSpool& operator=(const FindingSpool&) = delete;

  /// The buffer a pass writes its records into (TranslatorState::findings); only when the
  /// spool has not failed: without its file the buffer has no room behind it.
  OutputBuffer& buffer() { return *buffer_; }
  /// Hands what is buffered to the file; the offset of its end.
  std::uint64_t mark();
  /// False when the file could not be made or written; errorNumber() says why.
  bool failed() const;
  int errorNumber() const;
  std::FILE* file() const { return file_; }

 private:
  std::FILE* file_ = nullptr;
  std::unique_ptr<FileSink> sink_;
  std::unique_ptr<OutputBuffer> buffer_;
  int errorNumber_ = 0;
};

/// One translated file as the report shows it.
struct ReportedFile {
  std::string path;  ///< as named or found
  std::int64_t lines = 0;
  std::int64_t statements = 0;
  std::int64_t errors = 0;
  const FindingSpool* spool = nullptr;  ///< where its findings lie, from begin to end
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
};

/// Reads the records of one file's range of a spool, one after the other.
class SpoolReader {
 public:
  explicit SpoolReader(const ReportedFile& f);

  /// The next record; its views hold until the next call. False at the end or on a failure.
  bool next(Finding& f);

 private:
  std::FILE* file_;
  std::uint64_t pos_;
  std::uint64_t end_;
  std::string buf_;
  size_t at_ = 0;
};

}  // namespace kestravo
