// A report made and saved in the full-screen program, in a real pseudo-terminal: the saved file
// holds exactly the bytes the batch tool writes for the same night.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "e2e/terminal_session.h"

namespace nokturn::e2e {
namespace {

const std::string kBuildDir = NOKTURN_BUILD_DIR;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits up to five seconds for the file to hold `bytes`.
bool WaitForFile(const std::string& path, const std::string& bytes) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    if (FileBytes(path) == bytes) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return FileBytes(path) == bytes;
}

TEST(ReportSave, TonightsReportSavedUnderANameEqualsTheBatchToolsRawOutput) {
  // Inside the test program's scratch directory, which goes away with the program whatever fails.
  const std::string dir = ::testing::TempDir() + "report_save";
  ASSERT_TRUE(std::filesystem::create_directories(dir));
  const std::string expected =
      RunCommand(kBuildDir + "nokturn-report night --from 22.12.2026 --raw").output;
  ASSERT_GT(expected.size(), 1000u);

  // The file dialog starts in the program's working directory.
  TerminalSession session("cd " + Quoted(dir) +
                              " && ASAN_OPTIONS=verify_asan_link_order=0 faketime '2026-12-22 21:00:00' " + kBuildDir +
                              "nokturn; echo exit=$?; exec sleep 60",
                          "xterm-256color");
  ASSERT_TRUE(session.WaitFor("ÚT 22.12.2026")) << session.Screen();
  session.SendKeys("M-a");
  // While the report is written the cursor follows its end; once it is complete the window
  // shows its beginning with the cursor at the start of the text.
  ASSERT_TRUE(session.WaitFor(" 1:1 ")) << session.Screen();
  EXPECT_NE(session.Screen().find("UT  22/23.12.2026        SOUMRAK"), std::string::npos) << session.Screen();
  session.SendKeys("F2");
  ASSERT_TRUE(session.WaitFor("Save file as")) << session.Screen();
  session.SendKeys("-l NOC.TXT");
  session.SendKeys("Enter");
  EXPECT_TRUE(WaitForFile(dir + "/NOC.TXT", expected)) << FileBytes(dir + "/NOC.TXT").size() << " bytes saved";
  ASSERT_TRUE(session.WaitForGone("Save file as")) << session.Screen();

  session.SendKeys("M-x");
  EXPECT_TRUE(session.WaitFor("exit=0")) << session.Screen();
}

}  // namespace
}  // namespace nokturn::e2e
