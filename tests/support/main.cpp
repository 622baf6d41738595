// The main of every test program. Each gets a scratch directory of its own: ctest runs many test
// processes at once (and several build trees may run their tests at the same time), so files
// that tests write under testing::TempDir() must not meet. The directory is made before the
// tests run, named in TEST_TMPDIR (which testing::TempDir() reads), and removed once they have
// run; a child process that a test forks never returns here, so it cannot remove it early.
// XDG_CONFIG_HOME points into it too, so that no developer's own settings file reaches the
// programs that the tests run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct ScratchDir {
  std::string path;
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nokturn-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      path = pattern;
      setenv("TEST_TMPDIR", path.c_str(), 1);
      setenv("XDG_CONFIG_HOME", (path + "/config").c_str(), 1);
    }
  }
  ~ScratchDir() {
    if (path.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const ScratchDir scratchDir;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
