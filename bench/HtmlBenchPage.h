#pragma once
// A generated page for the HTML benchmarks: Russian text in paragraphs, tables with attributes,
// links, entities and comments, in code page 1251, at least size bytes long.
#include <string>

#include "platform/base/CodePage.h"

namespace bench_html {

inline std::string GeneratedPage(size_t size) {
  const std::string words = platform::Ru(
      "Река берёт начало на склонах хребта и течёт на север, принимая множество притоков. ");
  std::string page =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\r\n<html><head><title>Page</title>"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\"></head>\r\n"
      "<body bgcolor=\"#FFFFF0\" text=navy link=#0000ff>\r\n";
  for (int block = 0; page.size() < size; ++block) {
    page += "<h2 align=center>Section " + std::to_string(block) + "</h2>\r\n<p align=justify>";
    for (int i = 0; i < 6; ++i) page += words;
    page += "<a href=\"page" + std::to_string(block) + ".htm#top\" target=_top>link</a> &laquo;quoted&raquo; &#8212; "
            "<b>bold</b> <i>italic</i>&nbsp;&copy;</p>\r\n<!-- a comment -- between blocks -->\r\n"
            "<table border=1 cellpadding=\"4\" width=90%><tr><td width=\"50%\" valign=top>";
    page += words;
    page += "</td><td nowrap><img src=\"pic.gif\" width=120 height=80 alt='picture'></td></tr></table>\r\n";
  }
  page += "</body></html>\r\n";
  return page;
}

}  // namespace bench_html
