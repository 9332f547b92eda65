#pragma once

// Bytes in and out: sources (a file, memory, a stream) and sinks (a file, a stream), each
// telling the system's error number of a failure; and the end of a message line.
//
// Tested by: text_io_test.cpp; tests/e2e/hostile_test.cpp (failing reads and writes).

#include <cstddef>
#include <cstdio>
#include <istream>
#include <ostream>
#include <string_view>

namespace kestravo {

/// The line end of the program's own messages on standard error ("kestravo: ..."): the
/// platform's, so that logs show no stray CR. The console text keeps its CR LF.
#ifdef _WIN32
inline constexpr char kMessageEnd[] = "\r\n";
#else
inline constexpr char kMessageEnd[] = "\n";
#endif

/// Where input bytes come from: a file, standard input, a stream or memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Reads up to size bytes; returns the number read, 0 at the end, -1 on a failure (also
  /// one after some bytes: they are not handed out). Fewer than size bytes is not the end.
  virtual long read(char* dest, size_t size) = 0;
  /// The system's error number of the last failure, 0 if none was given.
  int errorNumber() const { return errorNumber_; }

 protected:
  int errorNumber_ = 0;
};

/// Where output bytes go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  /// Writes all size bytes; false on a failure.
  virtual bool write(const char* data, size_t size) = 0;
  /// Hands what the system buffers on; false on a failure.
  virtual bool flush() { return true; }
  int errorNumber() const { return errorNumber_; }

 protected:
  int errorNumber_ = 0;
};

/// A C stdio file: fread and fwrite in large blocks.
class FileSource : public ByteSource {
 public:
  explicit FileSource(std::FILE* file) : file_(file) {}
  long read(char* dest, size_t size) override;

 private:
  std::FILE* file_;
};

class FileSink : public ByteSink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) {}
  bool write(const char* data, size_t size) override;
  bool flush() override;

 private:
  std::FILE* file_;
};

/// A C++ stream, for the console and for tests.
class StreamSource : public ByteSource {
 public:
  explicit StreamSource(std::istream& in) : in_(in) {}
  long read(char* dest, size_t size) override;

 private:
  std::istream& in_;
};

class StreamSink : public ByteSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  bool write(const char* data, size_t size) override;
  bool flush() override;

 private:
  std::ostream& out_;
};

/// Bytes held in memory.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view data) : data_(data) {}
  long read(char* dest, size_t size) override;

 private:
  std::string_view data_;
};

}  // namespace kestravo
