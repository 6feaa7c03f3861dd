/*
 * Checks the platform layer's basic services one by one: code page 1251 conversion and case
 * mapping, string and number routines, rounding, string lists, paths, streams, the clock, random
 * numbers and the account name. The tests share no state. Program strings are in code page 1251
 * while source literals and disk names are UTF-8, so Ru and the conversion functions stand between
 * the two. Tests that touch the disk work under the system's temporary directory and remove what
 * they made at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <pwd.h>
#include <unistd.h>

#include "platform/base/AnsiString.h"
#include "platform/base/Clock.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/base/Random.h"
#include "platform/base/Rounding.h"
#include "platform/base/Stream.h"
#include "platform/base/StringList.h"
#include "platform/base/UserName.h"

using namespace platform;

// Byte 0 is left out and the other 255 must come back unchanged, including any that has no
// character assigned in the code page.
TEST(CodePage, RoundTripsEveryByteThroughUtf16AndUtf8) {
  AnsiString all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(WideToCp1251(Cp1251ToWide(all)), all);
  EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
}

TEST(CodePage, RussianLiteralsAndUnmappableCharacters) {
  EXPECT_EQ(Ru("Ёж"), AnsiString("\xA8\xE6"));
  bool lossless = true;
  // The three UTF-8 bytes of the character become one question mark, not three, and the flag drops
  // to false. The literal is split because "b" is a hex digit and would be taken into the escape
  // before it.
  EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xAD" "b", &lossless), "a?b");  // a CJK character
  EXPECT_FALSE(lossless);
  EXPECT_EQ(Cp1251ToUtf8(Ru("Привет")), "Привет");
}

// The letter Ё lies outside the main alphabet block: its two forms are 0xA8 and 0xB8, 16 apart,
// while the other Russian letters are 32 apart. A single offset would miss it.
TEST(CodePage, CaseMappingCoversCyrillicAndYo) {
  EXPECT_EQ(AnsiUpperCase(Ru("ёжик abc ї")), Ru("ЁЖИК ABC Ї"));
  EXPECT_EQ(AnsiLowerCase(Ru("ЁЖИК ABC")), Ru("ёжик abc"));
  EXPECT_EQ(AnsiUpperCase("\xB5"), "\xB5");  // micro sign has no capital in the code page
  EXPECT_TRUE(SameText(Ru("Страница"), Ru("СТРАНИЦА")));
}

// Positions count from 1, and 0 means not found, also for an empty pattern. Copy takes what is
// there when the count runs past the end and gives an empty string when it starts past it.
TEST(Strings, LibraryRoutines) {
  EXPECT_EQ(Pos("lo", "hello"), 4);
  EXPECT_EQ(Pos("x", "hello"), 0);
  EXPECT_EQ(Pos("", "hello"), 0);
  EXPECT_EQ(Copy("hello", 2, 3), "ell");
  EXPECT_EQ(Copy("hello", 4, 100), "lo");
  EXPECT_EQ(Copy("hello", 9, 1), "");
  // Trimming removes control characters such as 0x01 as well as blanks.
  EXPECT_EQ(Trim(" \t\r\nab c \x01"), "ab c");
  // A leading blank makes the number invalid, so the default comes back; a value too large to hold
  // does the same. A dollar sign introduces hex digits.
  EXPECT_EQ(StrToIntDef(" 12", 7), 7);
  EXPECT_EQ(StrToIntDef("-12", 7), -12);
  EXPECT_EQ(StrToIntDef("$1F", 7), 31);
  EXPECT_EQ(StrToIntDef("99999999999999999999", 7), 7);
  EXPECT_THROW(StrToInt("1x"), EConvertError);
  EXPECT_EQ(Format("%s=%d", AnsiString("a"), 5), "a=5");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
}

TEST(Strings, StringReplaceAllGoesOnAfterTheInsertedText) {
  // The inserted text itself contains an ampersand, so a scan that looked at it again would never
  // end. An empty pattern leaves the text as it was.
  EXPECT_EQ(StringReplaceAll("a&b&", "&", "&amp;"), "a&amp;b&amp;");
  EXPECT_EQ(StringReplaceAll("aab", "ab", "b"), "ab");  // no second pass over the result
  EXPECT_EQ(StringReplaceAll("abc", "", "x"), "abc");
}

// Works in place and returns the number of characters handled. The cases include a capital far
// from its small letter (U+00FF to U+0178), the final sigma, which shares its capital with the
// ordinary one, and the division sign, which sits among small letters but has no case.
TEST(CodePage, CharUpperBuffWCoversLatinGreekAndCyrillic) {
  std::u16string text = u"a\u00E9\u00FF\u03C2\u03C9\u0436\u0451 1\u00F7";
  EXPECT_EQ(CharUpperBuffW(text.data(), static_cast<uint32_t>(text.size())), text.size());
  EXPECT_EQ(text, u"A\u00C9\u0178\u03A3\u03A9\u0416\u0401 1\u00F7");
  EXPECT_EQ(AnsiLowerCase("\xC0\xDF"), "\xE0\xFF");  // code page 1251 keeps its own case pairs
}

TEST(Rounding, RoundHalvesToEvenMulDivHalvesAwayFromZero) {
  struct { double v; int64_t want; } rounds[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4, 2}, {2.6, 3}};
  for (auto c : rounds) EXPECT_EQ(Round(c.v), c.want) << c.v;
  // The result is -1 both for a zero divisor and for a quotient that does not fit: 2^30 * 4 is
  // 2^32. Halves go away from zero, so 5 / 2 gives 3 and 3 / -2 gives -2.
  struct { int a, b, c, want; } muls[] = {
      {5, 1, 2, 3}, {-5, 1, 2, -3}, {7, 3, 0, -1}, {100, 96, 72, 133}, {1 << 30, 4, 1, -1}, {3, 1, -2, -2}};
  for (auto m : muls) EXPECT_EQ(MulDiv(m.a, m.b, m.c), m.want) << m.a << "*" << m.b << "/" << m.c;
}

TEST(StringList, TextSplitsEveryLineBreakAndJoinsWithCrLf) {
  TStringList l;
  l.SetText("a\r\nb\nc\rd");
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l[3], "d");
  // Every line is written with an ending, so the last one gains a break that the input did not
  // have.
  EXPECT_EQ(l.Text(), "a\r\nb\r\nc\r\nd\r\n");
  // The last break ends the empty second line and does not open a third.
  l.SetText("x\r\n\r\n");
  EXPECT_EQ(l.Count(), 2);
}

// Order and lookup both ignore case, in Latin and Cyrillic; Latin words come first. The duplicate
// setting decides whether adding an equal line returns the existing index or throws.
TEST(StringList, SortedCaseInsensitiveFindAndDuplicates) {
  TStringList l;
  l.SetSorted(true);
  l.Add(Ru("бета"));
  l.Add("alpha");
  l.Add(Ru("Альфа"));
  EXPECT_EQ(l.Add("ALPHA"), 0);  // dupIgnore: the existing line
  EXPECT_EQ(l.Count(), 3);
  EXPECT_EQ(l[0], "alpha");
  int idx = -1;
  EXPECT_TRUE(l.Find(Ru("БЕТА"), idx));
  EXPECT_EQ(idx, 2);
  l.SetDuplicates(dupError);
  EXPECT_THROW(l.Add("Alpha"), EStringListError);
  // Inserting at a chosen index could break the order, so a sorted list refuses it.
  EXPECT_THROW(l.Insert(0, "x"), EStringListError);
  EXPECT_THROW(l.Strings(3), EStringListError);
}

TEST(StringList, OwnedObjectsAreFreedOnDeleteAndClear) {
  // Static, because the members of a local class cannot use the function's automatic variables.
  static int alive = 0;
  struct Counted : TObject {
    Counted() { ++alive; }
    ~Counted() override { --alive; }
  };
  {
    // The inner scope destroys the list before the last check: Delete frees one object, the
    // destructor the other two.
    TStringList l;
    l.SetOwnsObjects(true);
    l.AddObject("a", new Counted);
    l.AddObject("b", new Counted);
    l.AddObject("c", new Counted);
    l.Delete(0);
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);
}

TEST(StringList, NameValuePairs) {
  TStringList l;
  l.Add("Key=one");
  // A name not yet in the list adds a line. Names are matched without regard to case, and setting
  // an empty value removes the line, which leaves one at the end.
  l.SetValue("other", "2");
  EXPECT_EQ(l.Values("KEY"), "one");
  EXPECT_EQ(l.Names(1), "other");
  l.SetValue("key", "");
  EXPECT_EQ(l.Count(), 1);
}

// Backslashes separate folders whatever the host system, and a dot in a folder name does not count
// as an extension. ExtractFilePath keeps the final backslash and ExtractFileDir drops it.
TEST(Paths, PureStringOperations) {
  EXPECT_EQ(ChangeFileExt("C:\\a.b\\data\\1.dbi", ".dzi"), "C:\\a.b\\data\\1.dzi");
  EXPECT_EQ(ChangeFileExt("C:\\a.b\\noext", ".x"), "C:\\a.b\\noext.x");
  EXPECT_EQ(ExtractFileExt("pic\\IMG.JPEG"), ".JPEG");
  EXPECT_EQ(ExtractFileExt("a.b\\c"), "");
  EXPECT_EQ(ExtractFilePath("C:\\prog\\ludra.exe"), "C:\\prog\\");
  EXPECT_EQ(ExtractFileDir("C:\\prog\\ludra.exe"), "C:\\prog");
  EXPECT_EQ(ExtractFileName("C:\\prog\\ludra.exe"), "ludra.exe");
  EXPECT_EQ(ExpandFileName("C:\\prog\\sub\\..\\.\\x.txt"), "C:\\prog\\x.txt");
}

// The tools and the program find their folders from it, whatever the current folder.
TEST(Paths, ProgramFileNameIsTheRunningProgramAbsolute) {
  const AnsiString exe = ProgramFileName();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.front(), '/');
  EXPECT_EQ(ExtractFileName(exe), "test_platform_base");
  EXPECT_TRUE(FileExists(exe));
}

TEST(Paths, MapPathMatchesNamesCaseInsensitively) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "ludra_path_test";
  // Clears what an interrupted run may have left, since the folder name is fixed.
  fs::remove_all(dir);
  fs::create_directories(dir / "PData" / "Изображения");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // looked up.
  std::ofstream(dir / "PData" / "Изображения" / "Lev1.BMP") << "x";
  AnsiString program = FromNativePath(dir.string());
  AnsiString asked = program + Ru("\\pdata\\ИЗОБРАЖЕНИЯ\\lev1.bmp");
  EXPECT_TRUE(FileExists(asked));
  EXPECT_EQ(MapPath(asked), (dir / "PData" / "Изображения" / "Lev1.BMP").string());
  // For a file that does not exist yet, the folder takes its spelling from the disk and the new
  // name stays as asked.
  EXPECT_EQ(MapPath(program + "\\PDATA\\new.txt"), (dir / "PData" / "new.txt").string());
  // Shown and stored in the native form, in code page 1251; that form maps back to the same file.
  const AnsiString native = NativeFileName(asked);
  EXPECT_EQ(native, program + Ru("/PData/Изображения/Lev1.BMP"));
  EXPECT_EQ(MapPath(native), MapPath(asked));
  fs::remove_all(dir);
}

TEST(Streams, MemoryStreamReadsWritesAndSeeks) {
  TMemoryStream m;
  m.WriteString("hello");
  EXPECT_EQ(m.Position(), 5);
  m.SetPosition(1);
  char buf[8] = {};
  // Read returns what is left, four bytes from position 1, where ReadBuffer throws if it cannot
  // fill the whole request.
  EXPECT_EQ(m.Read(buf, 8), 4);
  EXPECT_STREQ(buf, "ello");
  m.SetPosition(0);
  EXPECT_THROW(m.ReadBuffer(buf, 6), EReadError);
  // Position 7 is beyond the five bytes written, so the write that follows has to fill bytes 5 and
  // 6 with zeros.
  m.Seek(7, soBeginning);
  m.WriteString("!");
  EXPECT_EQ(m.Size(), 8);
  EXPECT_EQ(m.Memory()[6], 0);
  // Over the end from inside, then appended after room was taken.
  m.SetPosition(3);
  m.WriteString("LOW");
  // Reserving room must change neither contents nor position: the next write lands at 6 and
  // replaces the zero and the exclamation mark, and the size stays 8.
  m.Reserve(64);
  m.WriteString("er");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size())), "helLOWer");
  EXPECT_EQ(m.Position(), 8);
}

TEST(Streams, FileStreamErrorsAndAtomicWrite) {
  EXPECT_THROW(TFileStream("/nonexistent/dir/file", fmOpenRead), EFOpenError);
  auto path = (std::filesystem::temp_directory_path() / "ludra_stream_test.txt").string();
  WriteFileAtomically(path, "abc", 3);
  EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{'a', 'b', 'c'}));
  TStringList l;
  l.LoadFromFile(path);
  EXPECT_EQ(l[0], "abc");
  std::filesystem::remove(path);
}

// While the scope lives, Sleep moves the virtual clock on, so 250 + 50 gives 300 exactly. The
// unsigned difference would hold even if the counter wrapped.
TEST(Clock, VirtualClockDrivesTickCountAndSleep) {
  TVirtualClockScope scope;
  uint32_t t0 = GetTickCount();
  Sleep(250);
  scope.Clock().Advance(50);
  EXPECT_EQ(GetTickCount() - t0, 300u);
}

// Equal seeds give equal sequences. The bound is exclusive, and a bound of 0 gives 0.
TEST(Random, SeededDrawsRepeatAndStayInRange) {
  TLcgRandom a(42), b(42);
  for (int i = 0; i < 100; ++i) {
    int v = a.Random(30);
    EXPECT_EQ(v, b.Random(30));
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 30);
  }
  EXPECT_EQ(a.Random(0), 0);
}

TEST(UserName, IsTheAccountsNameInTheSystemCodePage) {
  const passwd* pw = getpwuid(getuid());
  // A user id without an account entry gives null, so the test stops here before reading the name.
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(GetUserName(), Utf8ToCp1251(pw->pw_name));
  EXPECT_FALSE(GetUserName().empty());
}

TEST(Streams, AnEmptyFileIsWrittenAtomicallyToo) {
  // The process id keeps runs at the same time out of each other's folder, which matters because
  // its entries are counted below.
  auto dir = std::filesystem::temp_directory_path() / ("ludra_empty_write_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  WriteFileAtomically((dir / "empty.dat").string(), nullptr, 0);
  EXPECT_EQ(std::filesystem::file_size(dir / "empty.dat"), 0u);
  // A single entry shows that no temporary file stays beside the finished one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  std::filesystem::remove_all(dir);
}
