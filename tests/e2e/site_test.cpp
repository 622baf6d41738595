// The full-screen program over a settings file, as a user starts it in a real pseudo-terminal:
// the true sky at the file's site in the reports, and a file that cannot be used told in a box.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/process.h"
#include "support/tmux_pane.h"
#include "support/waiting.h"

namespace nokturn::e2e {
namespace {

using support::ShellQuoted;
using support::TmuxPane;

const std::string kProgram = std::string(NOKTURN_BUILD_DIR) + "nokturn";

// The program with its settings in `config` (as XDG_CONFIG_HOME), on 22.12.2026 at 21:00 UTC; the
// shell stays after it, so that its exit status can be read.
std::string Command(const std::filesystem::path& config) {
  return "TZ=UTC XDG_CONFIG_HOME=" + ShellQuoted(config.string()) +
         " ASAN_OPTIONS=verify_asan_link_order=0 faketime '2026-12-22 21:00:00' " + kProgram +
         " -cs; echo exit=$?; exec sleep 60";
}

void WriteSettings(const std::filesystem::path& config, const std::string& text) {
  std::filesystem::create_directories(config / "nokturn");
  support::WriteFile(config / "nokturn" / "nokturn.toml", text);
}

TEST(ProgramSettings, TheTrueSkyOfTheSettingsFileIsTheReportsSky) {
  const support::OpenDirectory config;  // a short path, as the boxes show it
  WriteSettings(config.path,
                "sky = \"true\"\nzone = \"America/New_York\"\n[site]\nlatitude = 40.7\nlongitude = -74\nheight = 10\n");
  TmuxPane session(Command(config.path), {.term = "xterm-256color"});
  ASSERT_TRUE(session.WaitFor("Soubory")) << session.Screen();
  session.SendKeys("M-a");
  // The report's first line, on the window's first row once the report has ended (while it is
  // written the window follows its growing end).
  EXPECT_TRUE(support::WaitUntil([&] {
    return session.Line(2).find("MISTO 40.7 s.s. 74 z.d. 10 m   PASMO America/New_York") != std::string::npos;
  })) << session.Screen();
  session.SendKeys("M-m");
  ASSERT_TRUE(session.WaitFor("America/New_York ")) << session.Screen();
  EXPECT_NE(session.Screen().find("(•) skutečná"), std::string::npos) << session.Screen();
  session.SendKeys("Escape");
  ASSERT_TRUE(session.WaitForGone("Místo pozorování")) << session.Screen();
  session.SendKeys("M-x");
  ASSERT_TRUE(session.WaitFor("exit=0")) << session.Screen();
}

TEST(ProgramSettings, ASettingsFileThatCannotBeUsedIsToldAndTheClassicSkyUsed) {
  const support::OpenDirectory config;
  WriteSettings(config.path, "sky = \"true\"\n[site]\nlatitude = 95\n");
  TmuxPane session(Command(config.path), {.term = "xterm-256color"});
  const std::string file = (config.path / "nokturn" / "nokturn.toml").string();
  ASSERT_TRUE(session.WaitFor("Nastavení \"" + file + "\":")) << session.Screen();
  EXPECT_NE(session.Screen().find("řádek 3: klíč site.latitude: chybná hodnota, má být -90 až 90 stupňů"),
            std::string::npos)
      << session.Screen();
  EXPECT_NE(session.Screen().find("Platí klasická obloha."), std::string::npos) << session.Screen();
  session.SendKeys("Enter");
  ASSERT_TRUE(session.WaitForGone("Platí klasická obloha.")) << session.Screen();
  session.SendKeys("M-a");
  ASSERT_TRUE(session.WaitFor("SOUMRAK")) << session.Screen();
  EXPECT_EQ(session.Screen().find("MISTO"), std::string::npos) << session.Screen();
  session.SendKeys("M-x");
  ASSERT_TRUE(session.WaitFor("exit=0")) << session.Screen();
}

}  // namespace
}  // namespace nokturn::e2e
