/*
 * Checks that counting and copying selected text leave out the same marker bytes, and that the
 * copy turns a no-break space into a plain one and stays within its buffer.
 */
#include "htmlview/layout/SelText.h"

#include <gtest/gtest.h>

#include <string>

namespace htmlview {
namespace {

const std::string kText = std::string("a\x02") + "b\xA0" + "c\x04";  // markers 2 and 4, a no-break space

TEST(SelTextTest, CounterSkipsMarkers) {
  SelTextCount count;
  count.AddText(kText.data(), static_cast<int>(kText.size()));
  count.AddText("de", 2);
  EXPECT_EQ(count.Terminate(), 6);
}

TEST(SelTextTest, BufferCopiesWithinItsRoom) {
  char buffer[16];
  SelTextBuf all(buffer, sizeof buffer);
  all.AddText(kText.data(), static_cast<int>(kText.size()));
  // Four characters plus the closing zero, which the counter above does not include.
  EXPECT_EQ(all.Terminate(), 5);
  EXPECT_STREQ(buffer, "ab c");

  char small[3] = {'x', 'x', 'x'};
  SelTextBuf cut(small, sizeof small);
  cut.AddText(kText.data(), static_cast<int>(kText.size()));
  EXPECT_EQ(cut.Terminate(), 3);
  EXPECT_STREQ(small, "ab");
}

}  // namespace
}  // namespace htmlview
