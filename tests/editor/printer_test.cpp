#include "editor/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "editor/editor_core.h"
#include "editor_fixtures.h"

namespace nokturn::editor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FreshTestDirectory;
using testing::Slurp;

// The file a print command writes into, once it holds `size` bytes (the command runs on its own).
std::string WaitFor(const fs::path& p, std::size_t size) {
  for (int i = 0; i < 500; ++i) {
    std::error_code error;
    if (fs::exists(p, error) && fs::file_size(p, error) >= size) break;
    std::this_thread::sleep_for(10ms);
  }
  return Slurp(p);
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = FreshTestDirectory();
    SetPrinterErrorPrompt([this](const std::string& destination) {
      prompted.push_back(destination);
      return answer(static_cast<int>(prompted.size()));
    });
  }
  void TearDown() override {
    SetPrinterErrorPrompt({});
    fs::remove_all(dir);
  }
  void print(const std::string& text, const std::string& destination,
             std::chrono::milliseconds timeout = 2000ms) {
    EditorCore e;
    testing::Load(e, text);
    PrinterJob job(destination, timeout);
    e.print(job);
    cursorAfter = e.cursorPos();
  }
  fs::path dir;
  std::vector<std::string> prompted;
  std::function<bool(int)> answer = [](int) { return false; };
  std::size_t cursorAfter = 0;
};

TEST_F(PrinterTest, AFileGetsTheBytesAndThreeLineEndsJobAfterJob) {
  std::string text = "a\tb\r\n\xA0\x01";
  print(text, (dir / "lp").string());
  EXPECT_EQ(Slurp(dir / "lp"), text + "\r\n\r\n\r\n");
  print("", (dir / "lp").string());
  EXPECT_EQ(Slurp(dir / "lp"), text + "\r\n\r\n\r\n" + "\r\n\r\n\r\n");
  EXPECT_TRUE(prompted.empty());
}

TEST_F(PrinterTest, ACommandGetsTheJobOnItsInput) {
  std::string text(20000, 'x');
  print(text, "|cat > '" + (dir / "out").string() + "'");
  EXPECT_EQ(WaitFor(dir / "out", text.size() + 6), text + "\r\n\r\n\r\n");
  EXPECT_TRUE(prompted.empty());
}

// The descriptors above 2 of this process that a program it starts would inherit and that are
// the null device, by number.
std::vector<std::string> InheritedNullDevices() {
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
    const std::string name = entry.path().filename().string();
    const int fd = std::stoi(name);
    std::error_code error;
    if (fd > 2 && (::fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0 && fs::read_symlink(entry, error) == "/dev/null")
      found.push_back(name);
  }
  return found;
}

// A program run by the command holds the null device as its errors, and otherwise only where
// the program itself passed it on (its output here goes on through a pipe).
TEST_F(PrinterTest, ACommandGetsNoOtherDescriptorOfTheNullDevice) {
  const std::string listing = (dir / "fds").string();
  print("abc", "|cat >/dev/null; ls -l /proc/self/fd | tee '" + listing + ".part' >/dev/null; mv '" + listing +
                   ".part' '" + listing + "'");
  std::istringstream lines(WaitFor(listing, 1));
  std::vector<std::string> nullDevices;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t arrow = line.rfind(" -> /dev/null");
    if (arrow == std::string::npos) continue;
    const std::size_t fd = line.rfind(' ', arrow - 1) + 1;
    nullDevices.push_back(line.substr(fd, arrow - fd));
  }
  std::vector<std::string> expected = InheritedNullDevices();
  expected.push_back("2");
  std::sort(expected.begin(), expected.end());
  std::sort(nullDevices.begin(), nullDevices.end());
  EXPECT_EQ(nullDevices, expected);
}

TEST_F(PrinterTest, ADestinationThatCannotBeOpenedAsksAndCancelEndsTheJob) {
  std::string where = (dir / "missing" / "lp").string();
  print("abc", where);
  EXPECT_EQ(prompted, (std::vector<std::string>{where}));
  EXPECT_EQ(cursorAfter, 3u);
  EXPECT_FALSE(fs::exists(where));
}

TEST_F(PrinterTest, RetrySendsTheJobOnceTheDestinationWorks) {
  fs::path where = dir / "later" / "lp";
  answer = [&](int n) {
    if (n == 2) fs::create_directories(where.parent_path());
    return true;
  };
  print("abc", where.string());
  EXPECT_EQ(prompted.size(), 2u);
  EXPECT_EQ(Slurp(where), "abc\r\n\r\n\r\n");
}

TEST_F(PrinterTest, AMissingDeviceIsNotCreated) {
  PrinterJob job("/dev/nokturn-no-such-printer", 100ms);
  EXPECT_FALSE(job.send(std::string(600, 'x')));
  EXPECT_FALSE(fs::exists("/dev/nokturn-no-such-printer"));
  EXPECT_EQ(prompted.size(), 1u);
}

TEST_F(PrinterTest, ACommandThatExitsAtOnceIsAFailedWrite) {
  // Bigger than a pipe holds, so the broken pipe shows while the job is sent.
  PrinterJob job("|exit 0", 2000ms);
  std::this_thread::sleep_for(50ms);
  bool going = true;
  for (int i = 0; i < 400 && going; ++i) going = job.send(std::string(1000, 'x'));
  EXPECT_FALSE(going);
  EXPECT_TRUE(job.cancelled());
  EXPECT_EQ(prompted.size(), 1u);
}

TEST_F(PrinterTest, ACommandThatNeverReadsTimesOut) {
  PrinterJob job("|sleep 30", 200ms);
  auto start = std::chrono::steady_clock::now();
  bool going = true;
  for (int i = 0; i < 400 && going; ++i) going = job.send(std::string(1000, 'x'));
  EXPECT_FALSE(going);
  EXPECT_EQ(prompted.size(), 1u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(PrinterDestination, ComesFromTheEnvironment) {
  ::setenv("NOKTURN_PRINTER", "|lpr -P x", 1);
  EXPECT_EQ(PrinterDestination(), "|lpr -P x");
  ::unsetenv("NOKTURN_PRINTER");
  EXPECT_EQ(PrinterDestination(), "/dev/lp0");
}

}  // namespace
}  // namespace nokturn::editor
