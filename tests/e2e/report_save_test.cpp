// A report made and saved in the full-screen program, in a real pseudo-terminal: the saved file
// holds exactly the bytes the batch tool writes for the same night.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/process.h"
#include "support/tmux_pane.h"
#include "support/waiting.h"

namespace nokturn::e2e {
namespace {

using support::ReadFile;
using support::RunCommand;
using support::ShellQuoted;
using support::TmuxPane;
using support::WaitUntil;

const std::string kBuildDir = NOKTURN_BUILD_DIR;

TEST(ReportSave, TonightsReportSavedUnderANameEqualsTheBatchToolsRawOutput) {
  // Inside the test program's scratch directory, which goes away with the program whatever fails.
  const std::string dir = ::testing::TempDir() + "report_save";
  ASSERT_TRUE(std::filesystem::create_directories(dir));
  const std::string expected = RunCommand(kBuildDir + "nokturn-report night --from 22.12.2026 --raw").out;
  ASSERT_GT(expected.size(), 1000u);

  // The file dialog starts in the program's working directory.
  TmuxPane session("cd " + ShellQuoted(dir) +
                       " && ASAN_OPTIONS=verify_asan_link_order=0 faketime '2026-12-22 21:00:00' " + kBuildDir +
                       "nokturn; echo exit=$?; exec sleep 60",
                   {.term = "xterm-256color"});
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
  EXPECT_TRUE(WaitUntil([&] { return ReadFile(dir + "/NOC.TXT") == expected; }))
      << ReadFile(dir + "/NOC.TXT").size() << " bytes saved";
  ASSERT_TRUE(session.WaitForGone("Save file as")) << session.Screen();

  session.SendKeys("M-x");
  EXPECT_TRUE(session.WaitFor("exit=0")) << session.Screen();
}

}  // namespace
}  // namespace nokturn::e2e
