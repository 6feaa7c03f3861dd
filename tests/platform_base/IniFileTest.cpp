#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/IniFile.h"
#include "platform/base/Path.h"
#include "platform/base/StringList.h"

using namespace platform;

namespace {

struct IniDir {
  IniDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("ludra-ini-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
  }
  ~IniDir() { std::filesystem::remove_all(path); }
  AnsiString File(const char* name) const { return FromNativePath((path / name).string()); }
  std::string Read(const char* name) const {
    std::ifstream in(path / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path path;
};

TIniFile Parse(std::string_view text) {
  TIniFile ini("");
  ini.SetText(text);
  return ini;
}

}  // namespace

TEST(IniFile, SectionsAndKeysMatchInAnyCaseAndValuesAreTrimmed) {
  TIniFile ini = Parse("; comment\r\n[Options]\r\n  Hint = 0 \r\nMusicPach=C:\\a=b.wav\n[\xC4\xE0\xED\xED\xFB\xE5]\nK=v\n");
  EXPECT_EQ(ini.ReadString("OPTIONS", "hint", "x"), "0");
  EXPECT_EQ(ini.ReadString("options", "MUSICPACH", "x"), "C:\\a=b.wav");  // first "=" splits
  EXPECT_EQ(ini.ReadString(Ru("ДАННЫЕ"), "k", "x"), "v");                  // Cyrillic section name
  EXPECT_EQ(ini.ReadString("Options", "Missing", "def"), "def");
  EXPECT_EQ(ini.ReadString("Nowhere", "Hint", "def"), "def");
  EXPECT_FALSE(ini.ValueExists("Options", "; comment"));
}

TEST(IniFile, IntegersAndBooleansFallBackToTheDefaultOnBadValues) {
  struct Case {
    const char* value;
    int32_t integer;  // read with default -7
    bool boolean;     // read with default true
  } cases[] = {
      {"0", 0, false},   {"1", 1, true},      {"2", 2, true},          {"-3", -3, true},
      {"abc", -7, true}, {"", -7, true},      {"0x10", 16, true},      {"1.5", -7, true},
      {" 0 ", 0, false}, {"99999999999", -7, true},
  };
  for (const Case& c : cases) {
    TIniFile ini = Parse(std::string("[S]\nK=") + c.value + "\n");
    EXPECT_EQ(ini.ReadInteger("S", "K", -7), c.integer) << c.value;
    EXPECT_EQ(ini.ReadBool("S", "K", true), c.boolean) << c.value;
  }
  TIniFile ini = Parse("[S]\nK=zz\n");
  EXPECT_FALSE(ini.ReadBool("S", "K", false));
}

TEST(IniFile, RepeatedSectionsAndKeys) {
  TIniFile ini = Parse("[A]\nk=1\n[B]\nk=2\n[a]\nk=3\nj=4\n");
  EXPECT_EQ(ini.ReadString("A", "k", ""), "1");  // the first key wins
  EXPECT_EQ(ini.ReadString("A", "j", ""), "4");  // a repeated header continues the section
  TStringList keys;
  ini.ReadSection("a", keys);
  EXPECT_EQ(keys.Text(), "k\r\nj\r\n");
}

TEST(IniFile, WritesKeepCommentsAndOrderAndLandOnDiskAtOnce) {
  IniDir dir;
  std::ofstream(dir.path / "config.ini", std::ios::binary) << "; keep me\r\n[Options]\r\nHint=1\r\nother line\r\n\r\n[Z]\r\nq=1\r\n";
  TIniFile ini(dir.File("config.ini"));
  ini.WriteBool("options", "HINT", false);  // existing key: written in place, its own spelling kept
  ini.WriteInteger("Options", "EffectVol", 75);
  ini.WriteString("New", "Agent", Ru("Агент"));
  EXPECT_EQ(dir.Read("config.ini"),
            "; keep me\r\n[Options]\r\nHint=0\r\nother line\r\nEffectVol=75\r\n\r\n[Z]\r\nq=1\r\n\r\n[New]\r\nAgent=" +
                Ru("Агент") + "\r\n");
  // Nothing but the file itself is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);

  TIniFile again(dir.File("config.ini"));
  EXPECT_FALSE(again.ReadBool("Options", "Hint", true));
  EXPECT_EQ(again.ReadInteger("Options", "EffectVol", 0), 75);
  EXPECT_EQ(again.ReadString("NEW", "agent", ""), Ru("Агент"));
}

TEST(IniFile, EraseSectionDeleteKeyAndExistence) {
  IniDir dir;
  TIniFile ini(dir.File("x.ini"));  // missing file: empty, created by the first write
  EXPECT_FALSE(ini.SectionExists("A"));
  ini.WriteString("A", "k", "1");
  ini.WriteString("A", "j", "2");
  ini.WriteString("B", "k", "3");
  EXPECT_TRUE(ini.SectionExists("a"));
  EXPECT_TRUE(ini.ValueExists("A", "J"));
  ini.DeleteKey("A", "k");
  EXPECT_FALSE(ini.ValueExists("A", "k"));
  ini.EraseSection("b");
  EXPECT_FALSE(ini.SectionExists("B"));
  EXPECT_EQ(dir.Read("x.ini"), "[A]\r\nj=2\r\n\r\n");
  TStringList keys;
  keys.Add("stale");
  ini.ReadSection("B", keys);
  EXPECT_EQ(keys.Count(), 0);
}

TEST(IniFile, UnreadableFileReadsAsEmpty) {
  IniDir dir;
  std::filesystem::create_directory(dir.path / "folder.ini");
  TIniFile ini(dir.File("folder.ini"));
  EXPECT_EQ(ini.ReadInteger("Options", "MusicVol", 50), 50);
  EXPECT_THROW(ini.WriteInteger("Options", "MusicVol", 1), Exception);  // a failed write is reported
}

TEST(IniFile, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  IniDir dir;
  for (const char* first : {"[Options]", "; note"}) {
    std::ofstream(dir.path / "config.ini", std::ios::binary) << "\xEF\xBB\xBF" << first << "\r\n[Options]\r\nHint=0\r\n";
    TIniFile ini(dir.File("config.ini"));
    EXPECT_TRUE(ini.SectionExists("Options")) << first;
    EXPECT_FALSE(ini.ReadBool("Options", "Hint", true)) << first;
    EXPECT_EQ(ini.Text().substr(0, 3), AnsiString(first).substr(0, 3));
  }
}

TEST(IniFile, WritingThroughASymbolicLinkKeepsTheLinkAndTheFileMode) {
  IniDir dir;
  std::filesystem::create_directory(dir.path / "real");
  std::ofstream(dir.path / "real" / "settings.ini", std::ios::binary) << "[Options]\r\nHint=1\r\n";
  std::filesystem::permissions(dir.path / "real" / "settings.ini", std::filesystem::perms::owner_read |
                                   std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
  std::filesystem::create_symlink("real/settings.ini", dir.path / "config.ini");
  TIniFile ini(dir.File("config.ini"));
  ini.WriteBool("Options", "Hint", false);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "config.ini"));
  EXPECT_EQ(dir.Read("real/settings.ini"), "[Options]\r\nHint=0\r\n");
  EXPECT_EQ(std::filesystem::status(dir.path / "real" / "settings.ini").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path / "real"), {}), 1);
}

// Sections and keys are found by name among many, in any case, the first of a name winning.
TEST(IniFile, ManySectionsAndKeys) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "[S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\nK=dup\n";
  text += "[s7]\nj=late\n";
  TIniFile ini = Parse(text);
  EXPECT_EQ(ini.ReadInteger("s1999", "K", -1), 1999);
  EXPECT_EQ(ini.ReadString("S7", "J", ""), "late");
  ini.WriteString("S5", "new", "x");
  ini.DeleteKey("S5", "k");  // every key of that name
  EXPECT_EQ(ini.ReadString("S5", "K", "gone"), "gone");
  EXPECT_EQ(ini.ReadString("S5", "NEW", ""), "x");
  ini.EraseSection("S3");
  EXPECT_FALSE(ini.SectionExists("S3"));
  EXPECT_EQ(ini.ReadInteger("S4", "k", -1), 4);
  EXPECT_EQ(ini.ReadInteger("S1999", "k", -1), 1999);
}

// A new key goes after the last line of its section that is not blank, whatever was deleted
// before it and after the file has dropped the lines of many deletions.
TEST(IniFile, NewKeysGoBeforeTheTrailingBlankLines) {
  TIniFile ini = Parse("[A]\nk=1\n; note\nj=2\n\n\n[B]\nb=1\n");
  ini.WriteString("A", "n", "3");
  ini.DeleteKey("A", "n");
  ini.DeleteKey("A", "j");
  ini.WriteString("A", "m", "4");
  EXPECT_EQ(ini.Text(), "[A]\r\nk=1\r\n; note\r\nm=4\r\n\r\n\r\n[B]\r\nb=1\r\n");
  for (int i = 0; i < 20; ++i) ini.WriteString("B", "x" + std::to_string(i), "1");
  for (int i = 0; i < 20; ++i) ini.DeleteKey("B", "x" + std::to_string(i));
  ini.WriteString("A", "z", "5");
  ini.WriteString("B", "c", "2");
  EXPECT_EQ(ini.Text(), "[A]\r\nk=1\r\n; note\r\nm=4\r\nz=5\r\n\r\n\r\n[B]\r\nb=1\r\nc=2\r\n");
}

// Erased sections and deleted keys leave nothing behind, however many there are, and what is
// written after them lands as it would in a file that never had them.
TEST(IniFile, ErasingAndDeletingManyThenWriting) {
  std::string text;
  for (int i = 0; i < 50; ++i) text += "[S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\nj=1\n";
  TIniFile ini = Parse(text);
  for (int i = 0; i < 50; i += 2) ini.EraseSection("s" + std::to_string(i));
  for (int i = 1; i < 49; i += 2) ini.DeleteKey("S" + std::to_string(i), "K");
  ini.EraseSection("S49");  // the last one
  ini.WriteString("New", "a", "1");
  ini.WriteString("S1", "k", "again");
  std::string expected;
  for (int i = 1; i < 49; i += 2) expected += "[S" + std::to_string(i) + "]\r\nj=1\r\n" + (i == 1 ? "k=again\r\n" : "");
  expected += "\r\n[New]\r\na=1\r\n";
  EXPECT_EQ(ini.Text(), expected);
  EXPECT_FALSE(ini.SectionExists("S0"));
  EXPECT_FALSE(ini.ValueExists("S3", "k"));
  EXPECT_EQ(ini.ReadString("s47", "J", ""), "1");
  ini.WriteString("S0", "k", "back");
  EXPECT_EQ(ini.ReadString("S0", "K", ""), "back");
}

// Runs of equal lines come back line for line, a key added after a run of equal comments goes
// after the whole run, and a value rewritten many times reads and writes as its last value.
TEST(IniFile, RunsOfEqualLinesAndRewrittenValues) {
  const std::string blanks(1000, '\n');
  TIniFile ini = Parse(blanks + "[A]\n; c\n; c\n\n  \n  \n\t\nk=1\n\n\n" + blanks + "[B]\n");
  const std::string crlf = [] {
    std::string s;
    for (int i = 0; i < 1000; ++i) s += "\r\n";
    return s;
  }();
  EXPECT_EQ(ini.Text(), crlf + "[A]\r\n; c\r\n; c\r\n\r\n  \r\n  \r\n\t\r\nk=1\r\n\r\n\r\n" + crlf + "[B]\r\n");
  ini.DeleteKey("A", "k");
  ini.WriteString("A", "n", "2");
  for (int i = 0; i < 1000; ++i) ini.WriteString("B", "v", std::to_string(i));
  EXPECT_EQ(ini.ReadString("B", "v", ""), "999");
  EXPECT_EQ(ini.Text(), crlf + "[A]\r\n; c\r\n; c\r\nn=2\r\n\r\n  \r\n  \r\n\t\r\n\r\n\r\n" + crlf + "[B]\r\nv=999\r\n");
}
