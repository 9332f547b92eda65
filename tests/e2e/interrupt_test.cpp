// Real signals sent to the real binary in the middle of a run. The inputs come through named
// pipes that the test holds open, so that the run is surely under way, with its temporaries
// written, when the signal comes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "testing/random_source.h"
#include "testing/scratch_folder.h"
#include "testing/translate_text.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;

/// A source of the size given, from its own seed, without Ctrl-Z.
std::string largeSource(unsigned seed, size_t size) {
  std::mt19937 random(seed);
  return randomSourceOfSize(random, size);
}

/// The size of the translation of data.
uintmax_t translatedSize(const std::string& data) {
  const PassOutput expected = translateText(data);
  return expected.header.size() + expected.file.size();
}

/// Feeds a named pipe from a thread: opens it (waiting for the reader), writes the data and
/// holds the pipe open until release(), so that the reader cannot reach the end before.
class PipeFeeder {
 public:
  PipeFeeder(const fs::path& pipe, std::string data) : pipe_(pipe), data_(std::move(data)) {
    EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    thread_ = std::thread([this, pipe] {
      const int fd = ::open(pipe.c_str(), O_WRONLY);
      if (fd < 0) return;
      for (size_t at = 0; at < data_.size();) {
        const ssize_t n = ::write(fd, data_.data() + at, data_.size() - at);
        if (n <= 0) break;  // the reader has gone
        at += static_cast<size_t>(n);
      }
      std::unique_lock<std::mutex> lock(mutex_);
      released_.wait(lock, [this] { return release_; });
      ::close(fd);
    });
  }
  ~PipeFeeder() { release(); }
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    // A writer still waiting for its reader is let through: it finds the pipe closed.
    const int fd = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    if (thread_.joinable()) thread_.join();
  }

 private:
  fs::path pipe_;
  std::string data_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

class Interrupt : public ::testing::Test {
 protected:
  void SetUp() override {
    // The feeders write into pipes whose reader is killed: that must be a failed write here.
    std::signal(SIGPIPE, SIG_IGN);
    scratch_ = std::make_unique<ScratchFolder>(
        std::string("interrupt-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    dir_ = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }

  void write(const fs::path& name, const std::string& data) { scratch_->write(name, data); }

  /// Starts the program in the test folder with the signals at their defaults, as a shell
  /// starts a command in the foreground; console to console.txt and errors.txt.
  pid_t start(const std::vector<std::string>& args) {
    std::vector<std::string> all = {KESTRAVO_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string folder = dir_.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(folder.c_str()) != 0) _exit(120);
      const int in = ::open("/dev/null", O_RDONLY);
      const int out = ::open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0) _exit(121);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(s, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::execv(argv[0], argv.data());
      _exit(122);
    }
    return pid;
  }

  /// The temporaries below the test folder.
  std::vector<fs::path> temporaries() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
      if (entry.path().extension() == ".tmp") found.push_back(entry.path());
    return found;
  }

  /// Waits (up to a minute) until ready() holds; false if it never did.
  static bool waitUntil(const std::function<bool()>& ready) {
    for (int k = 0; k < 6000; ++k) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  /// Waits until a temporary of the output has at least `size` bytes.
  bool waitForTemporary(uintmax_t size) {
    return waitUntil([&] {
      for (const fs::path& t : temporaries()) {
        std::error_code ec;
        if (fs::file_size(t, ec) >= size && !ec) return true;
      }
      return false;
    });
  }

  /// Sends the signal and returns how the program ended: the signal number that ended it,
  /// or 1000 + its exit status.
  /// A program that has not ended a minute later is killed, and its end reported as -1.
  static int stop(pid_t pid, int signal) {
    ::kill(pid, signal);
    int raw = 0;
    if (!waitUntil([&] { return ::waitpid(pid, &raw, WNOHANG) == pid; })) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &raw, 0);
      return -1;
    }
    return WIFSIGNALED(raw) ? WTERMSIG(raw) : 1000 + WEXITSTATUS(raw);
  }

  std::unique_ptr<ScratchFolder> scratch_;
  fs::path dir_;
};

// A large input on all threads: the signal removes the temporary, keeps the earlier output,
// says so on one line, and ends the program by that signal.
TEST_F(Interrupt, LargeRunOnThreads) {
  const std::string data = largeSource(5, 7'000'000);
  const uintmax_t translated = translatedSize(data);
  struct Case {
    int signal;
    const char* name;
    const char* jobs;
  } const cases[] = {{SIGINT, "SIGINT", "4"}, {SIGTERM, "SIGTERM", "2"}, {SIGHUP, "SIGHUP", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(temporaries().empty());  // a temporary left before would be taken for this run's
    write("out.res", "earlier output\r\n");
    fs::remove(dir_ / "in.pipe");
    PipeFeeder feeder(dir_ / "in.pipe", data);
    const pid_t pid = start({"in.pipe", "out.res", "-j", c.jobs});
    // Well past the first 4 MB, which are translated before the threads start.
    ASSERT_TRUE(waitForTemporary(translated * 4 / 5)) << readFile(dir_ / "errors.txt");
    EXPECT_EQ(stop(pid, c.signal), c.signal);
    EXPECT_EQ(readFile(dir_ / "errors.txt"), std::string("kestravo: interrupted by ") + c.name + "\n");
    EXPECT_EQ(readFile(dir_ / "out.res"), "earlier output\r\n");
    EXPECT_TRUE(temporaries().empty());
  }
}

// A batch stopped in the middle: the files finished before stay complete, the file under way
// and those not begun keep their earlier outputs, no temporary is left.
TEST_F(Interrupt, BatchInTheMiddle) {
  std::mt19937 random(3);
  const std::string sources[] = {randomSource(random, 300), randomSource(random, 3000), "",
                                 randomSource(random, 200), randomSource(random, 50)};
  for (const auto& [jobs, signal, name] :
       {std::tuple{"1", SIGTERM, "SIGTERM"}, std::tuple{"3", SIGINT, "SIGINT"}}) {
    SCOPED_TRACE(jobs);
    fs::remove_all(dir_ / "src");
    fs::remove_all(dir_ / "out");
    std::vector<std::string> args = {"-o", "out", "-j", jobs};
    for (int k = 0; k < 5; ++k) {
      const std::string name = "src/f" + std::to_string(k) + ".asm";
      if (k != 2) write(name, sources[k]);
      write("out/f" + std::to_string(k) + ".OUT", "earlier output\r\n");
      args.push_back(name);
    }
    // The third file comes through a pipe that never ends: the batch stops there.
    const std::string piped = largeSource(8, 3'000'000);
    PipeFeeder feeder(dir_ / "src/f2.asm", piped);
    const pid_t pid = start(args);
    ASSERT_TRUE(waitForTemporary(translatedSize(piped) / 2));
    EXPECT_EQ(stop(pid, signal), signal);
    EXPECT_EQ(readFile(dir_ / "errors.txt"), std::string("kestravo: interrupted by ") + name + "\n");
    EXPECT_TRUE(temporaries().empty());
    for (int k = 0; k < 5; ++k) {
      const std::string output = readFile(dir_ / ("out/f" + std::to_string(k) + ".OUT"));
      if (k == 2 || (k > 2 && std::string(jobs) == "1")) {
        EXPECT_EQ(output, "earlier output\r\n") << k;
      } else if (output != "earlier output\r\n") {
        // Every output that was replaced is complete.
        const PassOutput expected = translateText(sources[k]);
        EXPECT_TRUE(output == expected.header + expected.file) << k;
      }
    }
    // One thread takes the files in order: the two before the pipe are done.
    if (std::string(jobs) == "1")
      for (int k = 0; k < 2; ++k) {
        const PassOutput expected = translateText(sources[k]);
        EXPECT_TRUE(readFile(dir_ / ("out/f" + std::to_string(k) + ".OUT")) ==
                    expected.header + expected.file);
      }
  }
}

// The calling shell sees the signal: 130 for SIGINT, 143 for SIGTERM, and a make or a script
// that runs the program stops too.
TEST_F(Interrupt, ShellSeesTheSignal) {
  for (const auto& [signal, status] : {std::pair{SIGINT, "130"}, std::pair{SIGTERM, "143"}}) {
    ASSERT_TRUE(temporaries().empty());  // a temporary left before would be taken for this run's
    write("out.res", "earlier output\r\n");
    fs::remove(dir_ / "in.pipe");
    const std::string data = largeSource(6, 600'000);
    PipeFeeder feeder(dir_ / "in.pipe", data);
    // In the foreground of its shell: a command started with & would ignore SIGINT.
    const std::string command = "cd '" + dir_.string() +
                                "' && '" KESTRAVO_BINARY
                                "' in.pipe out.res > /dev/null 2> errors.txt; echo $? > status.txt";
    std::thread shell([&] { (void)!std::system(command.c_str()); });
    const bool started = waitForTemporary(translatedSize(data) / 2);
    if (started) {
      // The temporary's name holds the program's process number.
      const std::string name = temporaries().front().filename().string();
      ::kill(std::stoi(name.substr(name.find("kestravo-") + 9)), signal);
    }
    // A program that does not end by the signal ends with its input, rather than hang here.
    if (!started || !waitUntil([&] { return !readFile(dir_ / "status.txt").empty(); })) feeder.release();
    shell.join();
    ASSERT_TRUE(started);
    EXPECT_EQ(readFile(dir_ / "status.txt"), std::string(status) + "\n");
    EXPECT_EQ(readFile(dir_ / "out.res"), "earlier output\r\n");
    EXPECT_TRUE(temporaries().empty());
    fs::remove(dir_ / "status.txt");
  }
}

// A kill that cannot be caught may leave a temporary, but never a damaged output.
TEST_F(Interrupt, KillLeavesNoDamagedOutput) {
  write("out.res", "earlier output\r\n");
  const std::string data = largeSource(7, 6'000'000);
  PipeFeeder feeder(dir_ / "in.pipe", data);
  const pid_t pid = start({"in.pipe", "out.res"});
  ASSERT_TRUE(waitForTemporary(translatedSize(data) * 4 / 5));
  EXPECT_EQ(stop(pid, SIGKILL), SIGKILL);
  EXPECT_EQ(readFile(dir_ / "out.res"), "earlier output\r\n");
  EXPECT_EQ(temporaries().size(), 1u);
}

}  // namespace
}  // namespace kestravo
