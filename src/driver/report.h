#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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

/// What the report shows of each file's flagged statements at most; all are in the SARIF.
struct ReportLimits {
  std::size_t statementsShown = 2000;      ///< in the page, over all files
  std::size_t statementsShownPerFile = 100;
};

/// The name of the report's two files without their extensions: NAME of --report NAME, with a
/// trailing .html or .sarif taken off.
std::string reportBaseName(const std::string& name);

/// Writes NAME.html and NAME.sarif for the files, in their order, each put in place only when
/// complete. Empty on success, else the failure's message (nothing of the report is left).
std::string writeReport(const std::string& baseName, const std::vector<ReportedFile>& files,
                        const ReportLimits& limits = {});

}  // namespace kestravo
