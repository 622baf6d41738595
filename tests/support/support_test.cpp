// The tests' own tools, where a fault would make other tests pass or fail for the wrong reason:
// key names that two codes could share, and commands whose output or status could be lost.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/key_names.h"
#include "support/process.h"

namespace nokturn::support {
namespace {

using namespace toolkit;

TEST(KeyName, NamesKeysAsPeopleWriteThem) {
  const struct {
    KeyCode key;
    const char* name;
  } cases[] = {
      {kbCtrlIns, "Ctrl+Ins"},
      {kbAltF3, "Alt+F3"},
      {kbShiftTab, "Shift+Tab"},
      {kbF10, "F10"},
      {'a', "a"},
      {'A', "A"},
      {kbShiftF6, "Shift+F6"},
      {kbCtrlF1, "Ctrl+F1"},
      {kbAltX, "Alt+X"},
      {kbCtrlY, "Ctrl+Y"},
      {kbAlt1, "Alt+1"},
      {kbAlt0, "Alt+0"},
      {kbCtrlPgUp, "Ctrl+PgUp"},
      {kbBack, "Backspace"},
      {kbEnter, "Enter"},
      {' ', "Space"},
      {0x87, "č"},
      {0xFE, "■"},
      {0x1E61, "0x1E61"},
      {kbNoKey, "0x0000"},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyName(c.key), c.name) << std::hex << c.key;
  EXPECT_EQ(KeyNames({kbAltS, 'z', kbEsc}), "Alt+S z Esc");
}

TEST(KeyName, NoTwoCodesShareAName) {
  // A harness that matches events by their names must not take one key for another.
  std::set<std::string> names;
  for (unsigned code = 0; code <= 0xFFFF; ++code) names.insert(KeyName(static_cast<KeyCode>(code)));
  EXPECT_EQ(names.size(), 0x10000u);
}

TEST(RunCommand, KeepsStandardOutputStandardErrorAndTheExitStatusApart) {
  const CommandResult run = RunCommand("printf out; printf err >&2; exit 3");
  EXPECT_EQ(run.out, "out");
  EXPECT_EQ(run.err, "err");
  EXPECT_EQ(run.status, 3);
  // Much on both at once: neither pipe may fill while the other is read.
  const CommandResult big =
      RunCommand("head -c 300000 /dev/zero; head -c 300000 /dev/zero >&2; head -c 70000 /dev/zero");
  EXPECT_EQ(big.out.size(), 370000u);
  EXPECT_EQ(big.err.size(), 300000u);
  EXPECT_EQ(big.status, 0);
  EXPECT_EQ(RunCommand("kill -9 $$").status, -1);
}

TEST(ShellQuoted, KeepsEveryCharacterOfTheWord) {
  const std::string word = "it's \"$HOME\" `x` \\ *;|&\n";
  EXPECT_EQ(RunCommand("printf %s " + ShellQuoted(word)).out, word);
}

}  // namespace
}  // namespace nokturn::support
