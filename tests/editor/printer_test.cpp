#include "editor/printer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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
