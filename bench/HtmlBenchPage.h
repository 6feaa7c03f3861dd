#pragma once
// Generated pages for the HTML benchmarks, in code page 1251: Russian text in paragraphs, tables
// with attributes, links, entities and comments, at least size bytes long; and pages of n short
// lists or n paragraphs beside floating pictures, which show how layout grows with the page.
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

// n one-item lists, one after the other.
inline std::string ListsPage(int n) {
  const std::string item = platform::Ru("Пункт списка с коротким текстом, номер ");
  std::string page = "<html><body>\r\n";
  for (int i = 0; i < n; ++i) page += "<ul><li>" + item + std::to_string(i) + "</ul>\r\n";
  return page + "</body></html>\r\n";
}

// n paragraphs, each beside a picture floating left or right (pictures that are not there, so
// only their given size counts).
inline std::string FloatsPage(int n) {
  const std::string text = platform::Ru("Абзац рядом с картинкой, которая плавает у края страницы, номер ");
  std::string page = "<html><body>\r\n";
  for (int i = 0; i < n; ++i)
    page += std::string("<p><img src=\"f.gif\" width=40 height=30 align=") + (i % 2 ? "right" : "left") + ">" + text +
            std::to_string(i) + "</p>\r\n";
  return page + "</body></html>\r\n";
}

// A table of 1,000 one-cell rows inside n nested definition lists: every cell is laid out n list
// levels deep.
inline std::string ListDepthPage(int n) {
  std::string page = "<html><body>\r\n";
  for (int i = 0; i < n; ++i) page += "<dl><dt>" + std::to_string(i) + "<dd>\r\n";
  page += "<table>";
  for (int i = 0; i < 1000; ++i) page += "<tr><td>" + platform::Ru("ячейка ") + std::to_string(i) + "\r\n";
  return page + "</table></body></html>\r\n";
}

// n tables nested one in another, each in a definition list inside the cell around it, each with a
// row of text cells beside the cell that holds the next.
inline std::string TableDepthPage(int n) {
  const std::string text = platform::Ru("Текст ячейки");
  std::string page = "<html><body>\r\n";
  for (int i = 0; i < n; ++i)
    page += "<dl><dt>" + std::to_string(i) + "<dd><table border=1><tr><td>" + text + "<td>" + text + "<tr><td>" + text +
            "<td>\r\n";
  for (int i = 0; i < n; ++i) page += "</table></dl>";
  return page + "</body></html>\r\n";
}

}  // namespace bench_html
