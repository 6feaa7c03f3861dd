/*
 * Checks how list containers travel to and from disk: a nine-byte magic, a four-byte count, a
 * table of record offsets, then one record per item. Most tests save a small string list, compare
 * or damage the bytes, and load them again by one of two paths: the whole list, or a single record
 * through the offset table. Streams saved with the flag false carry only the count and the
 * records. Further tests cover change events and ownership of the items. Sizes and offsets in the
 * assertions are worked out by hand from this layout, so a format change breaks them on purpose.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ListTestUtil.h"
#include "controlkit/lists/SkinBitmapList.h"
#include "controlkit/lists/SkinImageList.h"
#include "controlkit/lists/SkinListFile.h"
#include "controlkit/lists/SkinStringList.h"
#include "controlkit/lists/SkinWave.h"

using namespace controlkit;
using namespace cktest;
using platform::TMemoryStream;

namespace {

// The magic is a counted string: the length byte 8, then eight characters, nine bytes in all. That
// is why the count is found at offset 9 and the offset table at 13.
const Bytes StringMagic = {8, 'S', 'K', 'N', 'S', 'L', 'L', '3', '0'};

// Appends three items without clearing the list first, so a list that already held one ends with
// four. Item 0 has a blank description and ident 0, both of which its record leaves out; the
// corruption test relies on that to find its data block.
void Fill(TSkinStringList& list, bool compressed) {
  list.SetDefaultCompressed(compressed);
  const char* texts[] = {"first\r\nline two", "", "third item"};
  for (int i = 0; i < 3; ++i) {
    TSkinStringListItem* item = static_cast<TSkinStringListItem*>(list.Add());
    item->Items().SetText(texts[i]);
    item->SetDescription(i == 0 ? "" : "item " + std::to_string(i));
    item->SetIdent(i * 10);
  }
}

// Flattens each item to one string, description, ident, text and compression letter, so two lists
// compare in a single assertion. Item 2 of a plain list gives "item 2|20|third item", a line
// break, then "|p".
std::vector<std::string> Contents(const TSkinStringList& list) {
  std::vector<std::string> all;
  for (int i = 0; i < list.Count(); ++i) {
    const TSkinStringListItem* item = list.Items(i);
    all.push_back(item->Description() + "|" + std::to_string(item->Ident()) + "|" + item->Items().Text() + "|" +
                  (item->Compressed() ? "z" : "p"));
  }
  return all;
}

}  // namespace

TEST(ListFile, MagicsAndExtensions) {
  EXPECT_EQ(Bytes(ListFileMagic(ltStringList).begin(), ListFileMagic(ltStringList).end()), StringMagic);
  EXPECT_EQ(ListTypeOfMagic(ListFileMagic(ltBitmapList).data()), ltBitmapList);
  // The text is untouched and only the length byte differs, which must be enough to make the magic
  // unknown.
  Bytes shortLength = StringMagic;
  shortLength[0] = 7;
  EXPECT_EQ(ListTypeOfMagic(shortLength.data()), ListTypeCount);
  EXPECT_EQ(ListFileExtension(ltBitmapList, false), "bmp");
  EXPECT_EQ(ListFileExtension(ltImageList, true), ".iml");
  EXPECT_EQ(ListFileExtension(ltGraphicList, true), ".*");
  EXPECT_EQ(ListFileExtension(static_cast<TSkinListType>(9), true), "");
}

// The magic table row by row: the nine bytes, the type they name, the default extension, what
// ReadListFileIndex answers for a file that starts with them, and for the four list kinds the
// container's type, the magic its files start with, and that it reads only its own.
TEST(ListFile, EveryRowOfTheMagicTable) {
  struct Row {
    TSkinListType type;
    const char* magic;
    const char* extension;
    // A factory rather than an instance, because each row needs two separate containers: one to
    // save and one to load into. An empty function ends the row's checks after the magic and index
    // tests.
    std::function<std::unique_ptr<TSkinCustomContainer>()> container;
  };
  const Row rows[] = {
      {ltImageList, "SKNIML30", "iml", [] { return std::make_unique<TSkinImageList>(); }},
      {ltBitmapList, "SKNBML30", "bmp", [] { return std::make_unique<TSkinBitmapList>(); }},
      {ltWaveList, "SKNWVL30", "wav", [] { return std::make_unique<TSkinWaveList>(); }},
      {ltStringList, "SKNSLL30", "txt", [] { return std::make_unique<TSkinStringList>(); }},
      {ltGraphicList, "SKNGLL50", "*", nullptr},  // no container in the kit
      {ltRichTextList, "SKNRTL50", "rtf", nullptr},
  };
  TempDir dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.magic);
    Bytes magic = {8};
    magic.insert(magic.end(), row.magic, row.magic + 8);
    EXPECT_EQ(Bytes(ListFileMagic(row.type).begin(), ListFileMagic(row.type).end()), magic);
    EXPECT_EQ(ListTypeOfMagic(magic.data()), row.type);
    EXPECT_EQ(ListFileExtension(row.type, false), row.extension);
    EXPECT_EQ(ListFileExtension(row.type, true), std::string(".") + row.extension);
    Bytes file = magic;
    file.insert(file.end(), {0, 0, 0, 0});
    dir.Write("magic", file);
    // Both outputs start with values the call has to overwrite, so a zero count and an empty
    // vector prove that they were set and not merely left alone.
    int32_t count = -1;
    std::vector<int32_t> positions = {7};
    EXPECT_EQ(ReadListFileIndex(dir.File("magic"), count, &positions), row.type);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(positions.empty());
    // Each byte matters, the length byte too.
    for (size_t i = 0; i < magic.size(); ++i) {
      Bytes changed = magic;
      // Flipping bit 0x20 turns the length 8 into 40 and 'S' into 's', so this also shows that the
      // match is case sensitive.
      changed[i] ^= 0x20;
      EXPECT_EQ(ListTypeOfMagic(changed.data()), ltUnknown) << "byte " << i;
    }
    if (!row.container) continue;
    auto list = row.container();
    EXPECT_EQ(list->ListType(), row.type);
    list->Add();
    list->SaveToFile(dir.File("own"));
    const Bytes saved = dir.Read("own");
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + ListMagicSize), magic);
    auto back = row.container();
    back->LoadFromFile(dir.File("own"));
    EXPECT_EQ(back->Count(), 1);
    for (const Row& other : rows) {
      if (other.type == row.type) continue;
      // The file is a well-formed empty list apart from its magic. Were it accepted, the count of
      // back would drop to 0; staying at 1 shows that the refusal comes before the old items are
      // cleared.
      Bytes foreign = file;
      std::copy(ListFileMagic(other.type).begin(), ListFileMagic(other.type).end(), foreign.begin());
      dir.Write("foreign", foreign);
      EXPECT_THROW(back->LoadFromFile(dir.File("foreign")), platform::Exception) << other.magic;
      EXPECT_EQ(back->Count(), 1);
    }
  }
  EXPECT_EQ(ListFileExtension(ltUnknown, true), "");
}

TEST(ListFile, EmptyListIsMagicAndZeroCount) {
  TempDir dir;
  TSkinStringList list;
  list.SaveToFile(dir.File("empty.txl"));
  Bytes expected = StringMagic;
  expected.insert(expected.end(), {0, 0, 0, 0});
  EXPECT_EQ(dir.Read("empty.txl"), expected);
  // The list is filled before loading so that the zero count has something to remove.
  Fill(list, false);
  list.LoadFromFile(dir.File("empty.txl"));
  EXPECT_EQ(list.Count(), 0);
}

TEST(ListFile, BareItemIsOneZeroByte) {
  TSkinStringList list;
  list.Add();
  TMemoryStream s;
  list.SaveToStream(s, false);
  // The count 1 in little-endian order, then a flags byte of 0: a blank description, a zero ident
  // and empty data take no space in the record.
  EXPECT_EQ(StreamBytes(s), (Bytes{1, 0, 0, 0, 0x00}));
}

TEST(ListFile, SavesAndLoadsPlainAndCompressed) {
  TempDir dir;
  for (bool compressed : {false, true}) {
    SCOPED_TRACE(compressed);
    TSkinStringList list;
    Fill(list, compressed);
    list.SaveToFile(dir.File("s.txl"));
    Bytes file = dir.Read("s.txl");
    ASSERT_EQ(Int32At(file, 9), 3);
    // With three items the table takes 12 bytes from offset 13, so the first record starts at 25.
    EXPECT_EQ(Int32At(file, 13), 13 + 4 * 3);
    // Random access through the offset table gives the same record as loading the whole file.
    TSkinStringListItem third;
    EXPECT_TRUE(LoadListFileItem(dir.File("s.txl"), ltStringList, nullptr, third, 2));
    // The text comes back with a closing line break because it is kept as a list of lines, each
    // ended on output.
    EXPECT_EQ(third.Items().Text(), "third item\r\n");
    EXPECT_EQ(third.Ident(), 20);

    TSkinStringList back;
    back.LoadFromFile(dir.File("s.txl"));
    EXPECT_EQ(Contents(back), Contents(list));
  }
}

TEST(ListFile, LongDescriptions) {
  TSkinStringListItem item;
  TMemoryStream s;
  item.SetDescription(std::string(255, 'd'));
  item.SaveToStream(s);
  // A record carries at most 255 characters of description, so 300 come back as the first 255.
  // Both records sit back to back in one stream, and the final position check shows that each load
  // consumes exactly its own bytes.
  item.SetDescription(std::string(300, 'e'));
  item.SaveToStream(s);
  s.SetPosition(0);
  TSkinStringListItem back;
  back.LoadFromStream(s);
  EXPECT_EQ(back.Description(), std::string(255, 'd'));
  back.LoadFromStream(s);
  EXPECT_EQ(back.Description(), std::string(255, 'e'));
  EXPECT_EQ(s.Position(), s.Size());
}

TEST(ListFile, WrongMagicIsRefusedAndItemsStay) {
  TempDir dir;
  TSkinWaveList waves;
  waves.SaveToFile(dir.File("w.wvl"));
  TSkinStringList list;
  Fill(list, false);
  // Caught by hand because the message is compared as well. Its last part depends on the path
  // taken: loading a list names the class, while loading a single item repeats the file name.
  try {
    list.LoadFromFile(dir.File("w.wvl"));
    FAIL() << "loaded a wave list as a string list";
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + dir.File("w.wvl") + ": TSkinStringList");
  }
  EXPECT_EQ(list.Count(), 3);
  TSkinStringListItem item;
  try {
    LoadListFileItem(dir.File("w.wvl"), ltStringList, nullptr, item, 0);
    FAIL() << "read an item of the wrong list type";
  } catch (const platform::Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + dir.File("w.wvl") + ": " + dir.File("w.wvl"));
  }
  int32_t count = -1;
  // Thirteen bytes are enough for a magic and a count, so the answer turns on the magic and not on
  // a short read. An unknown magic is reported by the return value here, not by an exception.
  dir.Write("junk", Bytes(13, 'x'));
  EXPECT_EQ(ReadListFileIndex(dir.File("junk"), count, nullptr), ListTypeCount);
}

TEST(ListFile, CorruptCountsAndOffsetsAreRefused) {
  TempDir dir;
  TSkinStringList list;
  Fill(list, false);
  list.SaveToFile(dir.File("s.txl"));
  const Bytes good = dir.Read("s.txl");
  // Each case overwrites one 32-bit value of a good file, at byte offset at.
  struct Case {
    const char* name;
    size_t at;
    int32_t value;
  };
  // The count near the int limit matters because multiplying it by 4 to size the table overflows
  // 32 bits. The offset 9 is inside the file but before the first possible record at 25.
  const Case cases[] = {
      {"count past the file", 9, 1000000},
      {"count near the int limit", 9, 0x7FFFFFFF},
      {"offset past the file", 13 + 4, 100000},
      {"offset inside the table", 13, 9},
      {"negative offset", 13 + 8, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bad = good;
    PutInt32(bad, c.at, c.value);
    dir.Write("bad.txl", bad);
    int32_t count = 0;
    std::vector<int32_t> positions;
    EXPECT_THROW(ReadListFileIndex(dir.File("bad.txl"), count, &positions), platform::EReadError);
    TSkinStringListItem item;
    // Item 0 is requested even where the damaged entry belongs to item 1 or 2, so the whole table
    // has to be checked before any record is read.
    EXPECT_THROW(LoadListFileItem(dir.File("bad.txl"), ltStringList, nullptr, item, 0), platform::EReadError);
  }
  // A data block claiming more bytes than the file holds.
  Bytes bad = good;
  // Item 0 stores neither description nor ident, so the length of its data block follows the flags
  // byte directly: 25 + 1 = 26.
  const size_t firstBlock = static_cast<size_t>(Int32At(good, 13)) + 1;  // after the flags byte
  PutInt32(bad, firstBlock, 0x40000000);
  dir.Write("bad.txl", bad);
  TSkinStringList back;
  EXPECT_THROW(back.LoadFromFile(dir.File("bad.txl")), platform::EReadError);
  // Item N outside the table.
  TSkinStringListItem item;
  EXPECT_THROW(LoadListFileItem(dir.File("s.txl"), ltStringList, nullptr, item, 3), platform::EListError);
  EXPECT_THROW(LoadListFileItem(dir.File("s.txl"), ltStringList, nullptr, item, -1), platform::EListError);
}

TEST(ListFile, ShortFileKeepsItemsReadSoFar) {
  TSkinStringList list;
  Fill(list, false);
  TMemoryStream s;
  list.SaveToStream(s, false);
  // Three bytes off the end cut into the last record. The count is still 3 afterwards because the
  // third item joins the list before its record is read, and it stays there when the read fails.
  s.SetSize(s.Size() - 3);
  s.SetPosition(0);
  TSkinStringList back;
  EXPECT_THROW(back.LoadFromStream(s, false), platform::EReadError);
  EXPECT_EQ(back.Count(), 3);
  EXPECT_EQ(back.Items(0)->Items().Text(), "first\r\nline two\r\n");
}

TEST(ListFile, ChangesReachTheContainerOnce) {
  TSkinStringList list;
  std::vector<platform::TObject*> senders;
  // The sender tells the two kinds of change apart: the list itself when items are added or
  // loaded, the item when one of its properties changes.
  list.OnChange = [&](platform::TObject* sender) { senders.push_back(sender); };
  TSkinListItem* item = list.Add();
  EXPECT_EQ(senders, std::vector<platform::TObject*>{&list});
  int own = 0;
  item->OnChange = [&](platform::TObject*) { ++own; };
  item->SetIdent(5);
  EXPECT_EQ(own, 1);
  ASSERT_EQ(senders.size(), 2u);
  EXPECT_EQ(senders[1], item);
  TMemoryStream s;
  Fill(list, true);
  list.SaveToStream(s, true);
  s.SetPosition(0);
  // Filling the list raised many events, so they are dropped here. Loading four items must then
  // report a single change from the list, not one per item.
  senders.clear();
  list.LoadFromStream(s, true);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(senders, std::vector<platform::TObject*>{&list});
}

TEST(ListFile, DataFlagClearEmptiesStringsAndWaves) {
  TSkinStringListItem strings;
  strings.Items().Add("keep?");
  TSkinWaveListItem wave;
  TMemoryStream riff;
  riff.WriteBuffer(WaveFile(4).data(), static_cast<int64_t>(WaveFile(4).size()));
  riff.SetPosition(0);
  wave.Wave().LoadFromStream(riff);
  ASSERT_FALSE(wave.IsEmpty());
  TMemoryStream s;
  // The length is passed explicitly because the record contains zero bytes. Flag 0x04 announces
  // the ident, and with no data flag set both item classes can read the same five bytes; each must
  // drop the content it held.
  s.WriteBuffer("\x04\x07\x00\x00\x00", 5);  // ident 7, no data block
  s.SetPosition(0);
  strings.LoadFromStream(s);
  s.SetPosition(0);
  wave.LoadFromStream(s);
  EXPECT_EQ(strings.Items().Count(), 0);
  EXPECT_EQ(strings.Ident(), 7);
  EXPECT_TRUE(wave.IsEmpty());
}

TEST(ListFile, ContainersAreOwnedComponentsAndOwnTheirItems) {
  platform::TComponent owner(nullptr);
  auto* list = new TSkinStringList(&owner);
  Fill(*list, false);
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(list->ComponentCount(), 3);
  EXPECT_EQ(list->Items(1)->Owner(), list);
  list->Delete(1);
  EXPECT_EQ(list->ComponentCount(), 2);
  // Deleting index 1 moves the former third item, ident 20, down into its place.
  EXPECT_EQ(list->Items(1)->Ident(), 20);
  // The owner frees the list and the list its items (the sanitizer build sees any leak).
}

TEST(ListFile, InternalPropertyIsTheItemRecord) {
  TSkinStringList list;
  Fill(list, true);
  TMemoryStream record, internal;
  list.Items(2)->SaveToStream(record);
  list.Items(2)->WriteInternal(internal);
  EXPECT_EQ(StreamBytes(internal), StreamBytes(record));
  // Writing leaves the position at the end, so the stream is rewound before the record is read
  // back.
  internal.SetPosition(0);
  TSkinStringListItem back;
  back.ReadInternal(internal);
  EXPECT_EQ(back.Items().Text(), "third item\r\n");
  EXPECT_EQ(back.Description(), "item 2");
  EXPECT_TRUE(back.Compressed());
}
