// contentcheck [PROGRAM_DIR]   (default: ../ludra from the tool's own folder, i.e. build/ludra)
// Verifies the built demo content of a program directory: the four section archives open; every
// page is code page 1251 text with CR LF line ends and a title in its first 1024 bytes; each
// section's "index.htm" is titled "index"; every link and picture of every page resolves the way
// the article screen follows it (a page of this section, "../N/page" of section N, "big..." a
// picture of this section) except the deliberately broken ones, whose file names start with
// "lost" and which must stay unresolved; every picture decodes; no entry is left unreferenced;
// every section has a table, a list, a plain text page, a link to another section, a large
// picture, a deliberately broken link and a deliberately missing picture; the quiz file 5.dbi holds 100 questions of six lines. Prints each problem and exits with 1 when
// there is any, else prints a summary and exits with 0.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/archive/DZFile.h"
#include "htmlview/images/Gif.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/base/Stream.h"
#include "platform/base/StringList.h"
#include "platform/gfx/bitmaps/Bmp.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "ToolArgs.h"

namespace fs = std::filesystem;
using platform::AnsiString;

namespace {

constexpr int Sections = 4;
constexpr int Questions = 100;
constexpr int LinesPerQuestion = 6;

struct TLink {
  std::string Tag;    // "a" or "img", lower case
  std::string Value;  // the href or src as the page has it
};

struct TSection {
  app::TDZFile Archive;
  std::map<AnsiString, std::string> Entries;  // upper-cased name -> bytes
  std::set<AnsiString> Referenced;
  int BrokenLinks = 0;
  int MissingPictures = 0;
  // What every section shows at least once.
  std::set<std::string> Features;
};

class TChecker {
public:
  explicit TChecker(fs::path programDir) : FDir(std::move(programDir)) {}

  int Run() {
    for (int n = 1; n <= Sections; ++n) OpenSection(n);
    for (int n = 1; n <= Sections; ++n)
      if (FSections[n]) CheckSection(n);
    CheckQuiz();
    for (int n = 1; n <= Sections; ++n)
      if (FSections[n]) CheckCoverage(n);
    for (const char* format : {".BMP", ".GIF", ".JPG"})
      if (FFormats.count(format) == 0) Problem(std::string("no ") + (format + 1) + " picture");
    if (FAnimated == 0) Problem("no animated picture");
    for (const std::string& p : FProblems) std::printf("%s\n", p.c_str());
    if (!FProblems.empty()) {
      std::printf("contentcheck: %zu problem(s)\n", FProblems.size());
      return 1;
    }
    std::printf("content ok: %d sections, %d pages, %d pictures (%d animated), %d links, %d questions\n", Sections,
                FPages, FPictures, FAnimated, FLinks, Questions);
    return 0;
  }

private:
  void Problem(const std::string& text) { FProblems.push_back(text); }

  static std::string Utf8(const AnsiString& s) { return platform::Cp1251ToUtf8(s); }
  static std::string Where(int n, const AnsiString& name) { return std::to_string(n) + "/" + Utf8(name); }

  static AnsiString Upper(AnsiString s) {
    for (char& c : s) c = static_cast<char>(platform::Cp1251UpperChar(static_cast<uint8_t>(c)));
    return s;
  }
  static AnsiString Extension(const AnsiString& name) {
    const size_t dot = name.rfind('.');
    return dot == AnsiString::npos ? AnsiString() : name.substr(dot);
  }
  static bool IsPage(const AnsiString& upperName) {
    const AnsiString ext = Extension(upperName);
    return ext == ".HTM" || ext == ".HTML" || ext == ".TXT";
  }
  static bool IsHtml(const AnsiString& upperName) { return IsPage(upperName) && Extension(upperName) != ".TXT"; }

  void OpenSection(int n) {
    auto section = std::make_unique<TSection>();
    const fs::path file = FDir / "data" / (std::to_string(n) + ".dbi");
    try {
      section->Archive.Open(platform::FromNativePath(file.string()));
    } catch (const platform::Exception& e) {
      Problem("section " + std::to_string(n) + ": the archive does not open: " + Utf8(e.Message()));
      return;
    }
    for (const app::TDZEntry& e : section->Archive.Entries()) {
      auto stream = section->Archive.GetStream(e.Name);
      const auto* bytes = reinterpret_cast<const char*>(stream->Memory());
      section->Entries[e.Name] = std::string(bytes, bytes + stream->Size());
    }
    FSections[n] = std::move(section);
  }

  // Code page 1251 Russian text is never valid UTF-8; a page that is, and has bytes above 127,
  // was packed without conversion.
  static bool LooksLikeUtf8(const std::string& text) {
    bool multiByte = false;
    for (size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<uint8_t>(text[i]);
      if (c < 0x80) continue;
      const int follow = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
      if (follow < 0) return false;
      for (int k = 1; k <= follow; ++k)
        if (i + k >= text.size() || (static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
      i += follow;
      multiByte = true;
    }
    return multiByte;
  }

  void CheckText(const std::string& where, const std::string& text) {
    if (LooksLikeUtf8(text)) Problem(where + ": the text is UTF-8, not code page 1251");
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
        Problem(where + ": a line ends without CR LF");
        break;
      }
  }

  // The a href and img src values of a page, in order.
  static std::vector<TLink> LinksOf(const std::string& html) {
    std::vector<TLink> links;
    size_t at = 0;
    while ((at = html.find('<', at)) != std::string::npos) {
      if (html.compare(at, 4, "<!--") == 0) {
        const size_t end = html.find("-->", at);
        at = end == std::string::npos ? html.size() : end + 3;
        continue;
      }
      const size_t close = html.find('>', at);
      if (close == std::string::npos) break;
      ParseTag(html.substr(at + 1, close - at - 1), links);
      at = close + 1;
    }
    return links;
  }

  static std::string Lower(std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  }

  static void ParseTag(const std::string& tag, std::vector<TLink>& links) {
    size_t i = 0;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < tag.size() && !isSpace(tag[i])) ++i;
    const std::string name = Lower(tag.substr(0, i));
    const char* wanted = name == "a" ? "href" : name == "img" ? "src" : nullptr;
    if (!wanted) return;
    while (i < tag.size()) {
      while (i < tag.size() && isSpace(tag[i])) ++i;
      const size_t start = i;
      while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '=') ++i;
      const std::string attr = Lower(tag.substr(start, i - start));
      std::string value;
      if (i < tag.size() && tag[i] == '=') {
        ++i;
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
          const char quote = tag[i++];
          const size_t end = tag.find(quote, i);
          value = tag.substr(i, end == std::string::npos ? std::string::npos : end - i);
          i = end == std::string::npos ? tag.size() : end + 1;
        } else {
          const size_t from = i;
          while (i < tag.size() && !isSpace(tag[i])) ++i;
          value = tag.substr(from, i - from);
        }
      }
      if (attr == wanted) links.push_back({name, value});
      if (start == i) ++i;  // a stray character: step over it
    }
  }

  static AnsiString FileNameOf(const AnsiString& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == AnsiString::npos ? path : path.substr(slash + 1);
  }

  // The section and entry a link leads to, as the article screen follows it; section 0 when the
  // screen would not follow it at all.
  static std::pair<int, AnsiString> Target(int section, const TLink& link) {
    AnsiString target = link.Value;
    if (link.Tag == "a" && target.rfind("..", 0) == 0) {
      if (target.size() < 6 || target[3] < '1' || target[3] > '9') return {0, target};
      section = target[3] - '0';
      target = target.substr(5);
    }
    for (char& c : target)
      if (c == '/') c = '\\';
    return {section, Upper(target)};
  }

  // Follows one link of a page; where tells the page.
  void Follow(int from, const std::string& where, const TLink& link) {
    ++FLinks;
    const auto [section, entry] = Target(from, link);
    const bool deliberate = Upper(FileNameOf(entry)).rfind("LOST", 0) == 0;
    const bool found = section >= 1 && section <= Sections && FSections[section] &&
                       FSections[section]->Entries.count(entry) != 0;
    if (link.Tag == "a" && link.Value.rfind("..", 0) == 0) FSections[from]->Features.insert("a link to another section");
    if (link.Tag == "a" && link.Value.rfind("big", 0) == 0) FSections[from]->Features.insert("a large picture");
    if (deliberate) {
      if (found) Problem(where + ": the deliberately broken " + link.Value + " resolves");
      if (link.Tag == "img") ++FSections[from]->MissingPictures;
      else ++FSections[from]->BrokenLinks;
      return;
    }
    if (!found) {
      Problem(where + ": " + link.Tag + " " + Utf8(link.Value) + " does not resolve");
      return;
    }
    FSections[section]->Referenced.insert(entry);
    const bool picture = !IsPage(entry);
    if (link.Tag == "img" && !picture) Problem(where + ": img " + Utf8(link.Value) + " is a page");
    if (link.Tag == "a" && picture && link.Value.rfind("big", 0) != 0)
      Problem(where + ": the picture link " + Utf8(link.Value) + " does not start with \"big\"");
  }

  void CheckPicture(int n, const AnsiString& name, const std::string& bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const AnsiString ext = Extension(name);
    try {
      if (ext == ".BMP") {
        platform::ReadBmp(data, bytes.size());
      } else if (ext == ".JPG" || ext == ".JPEG") {
        platform::DecodeJpeg(data, bytes.size());
      } else if (ext == ".GIF") {
        htmlview::TGif gif;
        gif.Decode(data, bytes.size());
        if (gif.ImageCount() > 1) ++FAnimated;
      } else {
        Problem(Where(n, name) + ": neither a page nor a picture");
        return;
      }
      ++FPictures;
      FFormats.insert(ext == ".JPEG" ? ".JPG" : ext);
    } catch (const platform::Exception& e) {
      Problem(Where(n, name) + ": the picture does not decode: " + Utf8(e.Message()));
    }
  }

  void CheckSection(int n) {
    TSection& s = *FSections[n];
    if (s.Entries.count("INDEX.HTM") == 0) Problem("section " + std::to_string(n) + ": no index.htm");
    else if (app::ExtractTitle(s.Entries["INDEX.HTM"]) != "index")
      Problem("section " + std::to_string(n) + ": index.htm is not titled \"index\"");
    s.Referenced.insert("INDEX.HTM");
    int articles = 0;
    for (const auto& [name, bytes] : s.Entries) {
      if (!IsPage(name)) {
        CheckPicture(n, name, bytes);
        continue;
      }
      ++FPages;
      CheckText(Where(n, name), bytes);
      if (!IsHtml(name)) {
        s.Features.insert("a plain text page");
        continue;
      }
      const std::string lower = Lower(bytes);
      if (lower.find("<table") != std::string::npos) s.Features.insert("a table");
      if (lower.find("<ul") != std::string::npos || lower.find("<ol") != std::string::npos) s.Features.insert("a list");
      if (name != "INDEX.HTM") ++articles;
      const AnsiString title = app::ExtractTitle(bytes);
      if (title.empty()) Problem(Where(n, name) + ": no title");
      else if (app::ExtractTitle(bytes.substr(0, 1024)) != title)
        Problem(Where(n, name) + ": the title is not in the first 1024 bytes");
      for (const TLink& link : LinksOf(bytes)) Follow(n, Where(n, name), link);
    }
    if (articles < 8) Problem("section " + std::to_string(n) + ": fewer than 8 article pages");
    // Both kinds of search must run over the whole archive.
    try {
      s.Archive.Search(platform::Ru("Солнце"), 2, false, true);
      s.Archive.Search(platform::Ru("Солнце"), 2, false, false);
    } catch (const platform::Exception& e) {
      Problem("section " + std::to_string(n) + ": search fails: " + Utf8(e.Message()));
    }
  }

  void CheckCoverage(int n) {
    TSection& s = *FSections[n];
    for (const auto& entry : s.Entries)
      if (s.Referenced.count(entry.first) == 0) Problem(Where(n, entry.first) + ": nothing links to it");
    if (s.BrokenLinks == 0) Problem("section " + std::to_string(n) + ": no deliberately broken link");
    if (s.MissingPictures == 0) Problem("section " + std::to_string(n) + ": no deliberately missing picture");
    for (const char* feature : {"a table", "a list", "a plain text page", "a link to another section", "a large picture"})
      if (s.Features.count(feature) == 0) Problem("section " + std::to_string(n) + " lacks " + feature);
  }

  void CheckQuiz() {
    const fs::path file = FDir / "data" / "5.dbi";
    std::string text;
    try {
      const std::vector<uint8_t> bytes = platform::ReadFileBytes(platform::FromNativePath(file.string()));
      text.assign(bytes.begin(), bytes.end());
    } catch (const platform::Exception& e) {
      Problem("the quiz file does not open: " + Utf8(e.Message()));
      return;
    }
    CheckText("5.dbi", text);
    platform::TStringList lines;
    lines.SetText(text);
    if (lines.Count() != Questions * LinesPerQuestion) {
      Problem("5.dbi: " + std::to_string(lines.Count()) + " lines instead of " +
              std::to_string(Questions * LinesPerQuestion));
      return;
    }
    for (int k = 0; k < Questions; ++k) {
      const std::string where = "5.dbi question " + std::to_string(k);
      for (int j = 0; j < 4; ++j)
        if (lines[k * LinesPerQuestion + j].empty()) Problem(where + ": line " + std::to_string(j) + " is empty");
      const AnsiString& right = lines[k * LinesPerQuestion + 4];
      if (right != "1" && right != "2" && right != "3") Problem(where + ": the right answer is not 1, 2 or 3");
      // The quiz shows its pictures from section 1.
      for (int j = 0; j < 4; ++j)
        for (const TLink& link : LinksOf(lines[k * LinesPerQuestion + j]))
          if (FSections[1]) Follow(1, where, link);
    }
  }

  fs::path FDir;
  std::unique_ptr<TSection> FSections[Sections + 1];
  std::vector<std::string> FProblems;
  std::set<AnsiString> FFormats;
  int FPages = 0;
  int FPictures = 0;
  int FAnimated = 0;
  int FLinks = 0;
};

}  // namespace

constexpr const char* Usage =
    "usage: contentcheck [PROGRAM_DIR]\n"
    "Checks the demo content built into PROGRAM_DIR (default: ../ludra from the tool's own folder).\n";

int main(int argc, char** argv) {
  const tools::TToolArgs args(argc, argv, Usage, {}, 0, 1);
  if (args.Done()) return args.Status();
  return TChecker(args.Names().empty() ? fs::path(args.DefaultProgramDir()) : fs::path(args.Names()[0])).Run();
}
