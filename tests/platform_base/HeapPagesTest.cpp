#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/HeapPages.h"

namespace {

// Whether the mapping holding `address` is marked for large pages ("hg" among its flags).
bool MarkedForLargePages(const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::ifstream maps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    uintptr_t start = 0, end = 0;
    char dash = 0;
    if (std::istringstream(line) >> std::hex >> start >> dash >> end && dash == '-' && line.find(':') > line.find(' ')) {
      inside = start <= at && at < end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return (line + ' ').find(" hg ") != std::string::npos;
    }
  }
  return false;
}

constexpr int Unsupported = 77;

}  // namespace

// The blocks handed out after the heap was readied lie in room marked for large pages. In a child
// of its own, since the heap keeps the settings for the rest of the process.
TEST(HeapPages, BlocksAfterwardsLieInRoomMarkedForLargePages) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!platform::PreferLargeHeapPages(16u << 20)) _exit(Unsupported);
    char* block = static_cast<char*>(std::malloc(4u << 20));
    _exit(MarkedForLargePages(block + (2u << 20)) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == Unsupported) GTEST_SKIP() << "no large pages on request here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
