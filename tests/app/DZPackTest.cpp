/*
 * Packs a small folder and checks the result from both ends: the index and data files are compared
 * byte for byte, then the same archive is opened and its files are read back by name. A second
 * test covers the names the encoder refuses and the folders that cannot be packed.
 */
#include <gtest/gtest.h>

#include "ArchiveFixture.h"
#include "TempDir.h"
#include "app/archive/DZFile.h"
#include "app/archive/DZPack.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"

using namespace app;
using namespace platform;

TEST(DZPack, FolderRoundTripsThroughTheArchive) {
  TempDir src, out;
  src.Write("index.htm", "<title>Main</title>");
  src.Write("Картинки/Кот.jpg", std::string("\0\1\2\3", 4));
  src.Write("b/c/empty.txt", "");
  PackFolder(out.Program("3.dbi"), src.Native(""));

  // The index: 92-byte records, name length, name, 3 reserved bytes, offset and size.
  std::string index = out.Read("3.dzi");
  ASSERT_EQ(index.size(), 3u * 92);
  const std::string picName = Ru("Картинки\\Кот.jpg");
  EXPECT_EQ(index[0], 13);  // sorted by name: Cyrillic bytes sort last
  EXPECT_EQ(index.substr(92 * 0 + 1, 14), std::string("b\\c\\empty.txt\0", 14));
  EXPECT_EQ(index.substr(92 * 2 + 1, picName.size()), picName);
  // Bytes 81 to 91 of a record hold the 3 reserved bytes, then offset and size, low byte first.
  // The empty file takes no data and the page takes 19 bytes, so the picture starts at 19 (0x13)
  // and is 4 long.
  EXPECT_EQ(index.substr(92 * 2 + 81, 11), std::string("\0\0\0\x13\0\0\0\x04\0\0\0", 11));
  EXPECT_EQ(out.Read("3.dzd"), std::string("<title>Main</title>\0\1\2\3", 23));

  TDZFile dz;
  dz.Open(out.Program("3.dbi"));
  // Lookup ignores case, for Cyrillic letters as well as Latin ones.
  EXPECT_EQ(StreamText(*dz.GetStream(Ru("картинки\\КОТ.JPG"))), std::string("\0\1\2\3", 4));
  EXPECT_EQ(StreamText(*dz.GetStream("INDEX.HTM")), "<title>Main</title>");
  EXPECT_EQ(dz.GetStream("b\\c\\empty.txt")->Size(), 0);
  dz.Close();
}

TEST(DZPack, BadNamesAreRefused) {
  std::vector<uint8_t> index, data;
  EXPECT_NO_THROW(EncodeDZArchive({{std::string(80, 'a'), {}}}, index, data));
  EXPECT_THROW(EncodeDZArchive({{std::string(81, 'a'), {}}}, index, data), EInvalidArgument);
  EXPECT_THROW(EncodeDZArchive({{"", {}}}, index, data), EInvalidArgument);
  // Names that differ only in case count as duplicates, since lookup could not tell them apart.
  EXPECT_THROW(EncodeDZArchive({{"a.htm", {}}, {"A.HTM", {}}}, index, data), EInvalidArgument);

  TempDir src, out;
  src.Write("\xE4\xB8\xAD.htm", "x");  // a name code page 1251 cannot hold
  EXPECT_THROW(PackFolder(out.Program("1.dbi"), src.Native("")), EInvalidArgument);
  EXPECT_THROW(PackFolder(out.Program("1.dbi"), src.Native("missing")), EInOutError);
}
