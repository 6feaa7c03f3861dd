#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

#include "TempDir.h"
#include "platform/base/InstanceGuard.h"

namespace fs = std::filesystem;

// The built program, copied beside an options file of its own, started while the single-copy
// name is held: it must end at once, quietly and successfully.
TEST(Program, SecondCopyEndsQuietly) {
  fs::path program = fs::path(LUDRA_BINARY_DIR) / "ludra" / "ludra";
  if (!fs::exists(program)) GTEST_SKIP() << "the program is not built";
  TempDir dir;
  fs::copy_file(program, dir.Path() / "ludra");
  dir.Write("config.ini", "[Options]\r\nOnlyCopy=1\r\n");

  platform::TInstanceGuard firstCopy("ludr_dor");  // or a real first copy holds it already
  ASSERT_NE(firstCopy.State(), platform::igsUnavailable);
  FILE* pipe = ::popen(("'" + dir.Native("ludra") + "' 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
  int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(output, "");
}
