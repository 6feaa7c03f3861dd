#include "htmlview/viewer/Url.h"

#include <gtest/gtest.h>

namespace htmlview {
namespace {

struct Case {
  const char* in;
  const char* out;
};

TEST(UrlTest, PercentDecoding) {
  const Case cases[] = {
      {"a%20b", "a b"},
      {"%20a", "%20a"},             // an escape at the very first character stays
      {"%41x%42", "%41x%42"},       // ... and so does everything after it
      {"a%2541", "aA"},             // a decoded "%" is decoded again with what follows
      {"a%zz%41", "a%zz%41"},       // a bad escape ends decoding
      {"a%4", "a%4"},               // fewer than two characters after "%"
      {"ab%41%42", "abAB"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodePercentEscapes(c.in), c.out) << c.in;
}

TEST(UrlTest, UrlToPath) {
  const Case cases[] = {
      {"pic/a.gif", "pic\\a.gif"},
      {"FILE:///C|/dir/a.bmp", "C:\\dir\\a.bmp"},
      {"file://server/share/a.bmp", "server\\share\\a.bmp"},
      {"c|\\dir\\a.bmp", "c|\\dir\\a.bmp"},  // without "/" nothing is rewritten
      {"my%20pic/a.gif", "my pic\\a.gif"},
      {"x/file:///y", "x\\y"},              // the first "file:///" anywhere is removed
  };
  for (const Case& c : cases) EXPECT_EQ(UrlToPath(c.in), c.out) << c.in;
}

TEST(UrlTest, ServerRootGoesBeforeRootedPaths) {
  EXPECT_EQ(UrlToServerPath("/img/a.gif", "C:\\site"), "C:\\site\\img\\a.gif");
  EXPECT_EQ(UrlToServerPath("img/a.gif", "C:\\site"), "img\\a.gif");
  EXPECT_EQ(UrlToServerPath("", "C:\\site"), "");
}

}  // namespace
}  // namespace htmlview
