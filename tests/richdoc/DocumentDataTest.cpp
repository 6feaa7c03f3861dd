/*
 * Exercises a document of numbered items, from adding, inserting, moving and deleting them to text
 * export, checkpoints and list markers. Most tests fill Doc through AddText or AddItem, then check
 * it by item index or by the text that a save into a memory stream produces. A style sheet, Sheet,
 * supplies the code pages, tab width and list formats that the document consults, so tests change
 * it before adding the items that depend on it. Items are handed over as unique_ptr; a raw pointer
 * kept for later checks stays usable only while the document holds that item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocumentFixture.h"
#include "platform/base/Stream.h"
#include "richdoc/rtf/RTFFontTable.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/items/TextItemInfo.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/lists/MarkerList.h"
#include "richdoc/support/DVColorList.h"
#include "richdoc/text/ItemText.h"

using namespace richdoc;
using namespace platform;

namespace {

// The favourites screen's list: "n. " in style 0 starting a paragraph, then the title in the
// link style 1 on the same line.
void FillFavourites(TCustomDVData& doc, const std::vector<std::string>& titles) {
  // Each title yields two items, so title i has its number at item 2*i and its text at 2*i + 1.
  // The last argument of AddText is a paragraph style that starts a paragraph, while -1 continues
  // the current line.
  for (size_t i = 0; i < titles.size(); ++i) {
    doc.AddText(std::to_string(i + 1) + ". ", 0, 0);
    doc.AddText(titles[i], 1, -1);
  }
}

// Exports the whole document to memory and returns the raw bytes, so a Unicode result is compared
// as UTF-16 bytes held in an AnsiString. SaveTextToStream takes the byte-order mark flag before
// the Unicode flag, the reverse of this helper. The final 5 gives the five dashes that a break is
// written as in the expectations below.
AnsiString Text(TCustomDVData& doc, bool unicode = false, bool bom = false, bool textOnly = false) {
  TMemoryStream stream;
  // EXPECT, not ASSERT, because a fatal gtest assertion can only be used in a function returning
  // void.
  EXPECT_TRUE(doc.SaveTextToStream("", stream, bom, unicode, textOnly, false, 5));
  return AnsiString(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

// Builds a break that is not yet in a document; the caller passes ownership on with AddItem.
std::unique_ptr<TCustomDVItemInfo> Break(int paraNo = 0) {
  auto item = CreateItemByStyleNo(dvsBreak);
  item->ParaNo = paraNo;
  return item;
}

}  // namespace

TEST_F(DocumentTest, FavouritesListReadsBackThroughTheItemQueries) {
  FillFavourites(*Doc, {"A", "B", "C"});
  ASSERT_EQ(Doc->GetItemCount(), 6);
  for (int entry = 1; entry <= 3; ++entry) {
    // Entry 2, for example, has its number at item 2 and its title at item 3.
    const int number = 2 * entry - 2, title = 2 * entry - 1;
    EXPECT_EQ(Doc->GetItemText(number), std::to_string(entry) + ". ");
    EXPECT_EQ(Doc->GetItemStyle(number), 0);
    EXPECT_TRUE(Doc->IsParaStart(number));
    EXPECT_EQ(Doc->GetItemText(title), std::string(1, static_cast<char>('A' + entry - 1)));
    EXPECT_EQ(Doc->GetItemStyle(title), 1);
    EXPECT_FALSE(Doc->IsFromNewLine(title));
    EXPECT_EQ(Doc->GetItemPara(title), 0);
    // Being a link comes from the text style, so the item needs the sheet to answer: style 1 is a
    // jump and style 0 is not.
    EXPECT_TRUE(Doc->GetItem(title)->GetItemFlagForStyle(dvisfJump, Sheet.get()));
    EXPECT_FALSE(Doc->GetItem(number)->GetItemFlagForStyle(dvisfJump, Sheet.get()));
    EXPECT_EQ(Doc->GetItemNo(Doc->GetItem(title)), title);
    // Offsets are 1-based positions between characters: a one-character title starts at 1 and ends
    // at 2, its length plus one.
    EXPECT_EQ(Doc->GetItemStartOffset(title), 1);
    EXPECT_EQ(Doc->GetItemEndOffset(title), 2);
  }
  EXPECT_EQ(Text(*Doc), "1. A\r\n2. B\r\n3. C");
}

TEST_F(DocumentTest, FavouritesTextExport) {
  FillFavourites(*Doc, {"A", "B"});
  EXPECT_EQ(Text(*Doc), "1. A\r\n2. B");
  // UTF-16 with the byte-order mark.
  EXPECT_EQ(Text(*Doc, true, true), AnsiString("\xFF\xFE") + WideToRawUnicode(u"1. A\r\n2. B"));
  // An empty document still saves successfully, giving no bytes and no line break.
  Doc->Clear();
  EXPECT_EQ(Text(*Doc), "");
}

// Each item's bytes are read in its own style's code page: Greek text in a Cyrillic document.
TEST_F(DocumentTest, UnicodeTextExportReadsEachItemInItsStylesCodePage) {
  // Style 0 follows the default code page, while the charset set on style 1 overrides it for that
  // style alone.
  Sheet->SetDefCodePage(1251);
  Sheet->TextStyles().Items(1)->SetCharset(GREEK_CHARSET);
  Doc->AddText("\xE0\xE1 ", 0, 0);  // "аб " in 1251
  Doc->AddText("\xE1\xE2", 1, -1);  // "αβ" in 1253
  EXPECT_EQ(Text(*Doc, true), WideToRawUnicode(u"\u0430\u0431 \u03B1\u03B2"));
}

// An 8-bit item of another code page goes to an 8-bit stream in the document's: "café €" held in
// 1252 is not written as its bytes, which 1251 reads as "cafй"; the euro sign is 0x88 there.
TEST_F(DocumentTest, TextExportConvertsItemsOfAnotherCodePage) {
  Sheet->SetDefCodePage(1251);
  Sheet->TextStyles().Items(1)->SetCharset(ANSI_CHARSET);
  Doc->AddText("\xE0 ", 0, 0);        // "а " in 1251
  Doc->AddText("caf\xE9 \x80", 1, -1);  // "café €" in 1252
  const AnsiString text = Text(*Doc);
  EXPECT_EQ(text.substr(0, 5), "\xE0 caf");
  // 1251 has no accented e, so only the absence of the raw 1252 byte is checked and not which
  // substitute is written. The first five bytes are the Cyrillic letter, a space and "caf", which
  // puts this character at index 5.
  EXPECT_NE(text.substr(5, 1), "\xE9");
  EXPECT_EQ(text.substr(6), " \x88");
}

TEST_F(DocumentTest, DeletingAnEntryAndRefillingRenumbers) {
  FillFavourites(*Doc, {"A", "B", "C"});
  // The delete handler rewrites the list without entry 2 and reads it again.
  Doc->Clear();
  FillFavourites(*Doc, {"A", "C"});
  EXPECT_EQ(Text(*Doc), "1. A\r\n2. C");
  // The arguments are a first index and a count, so this removes the number and title of entry 1.
  // What remains is "2. " and "C", because the numbers are plain text and do not renumber
  // themselves.
  Doc->DeleteItems(0, 2);
  EXPECT_EQ(Doc->GetItemCount(), 2);
  EXPECT_TRUE(Doc->IsParaStart(0));
  EXPECT_EQ(Doc->GetItemText(1), "C");
  Doc->DeleteItems(0, 2);  // the only entry
  EXPECT_EQ(Doc->GetItemCount(), 0);
  EXPECT_EQ(Text(*Doc), "");
}

TEST_F(DocumentTest, DeleteItemsIsCutAtTheEnd) {
  for (int i = 0; i < 8; ++i) Doc->AddText(std::to_string(i), 0, 0);
  // Items 5 to 14 are asked for but only 5, 6 and 7 exist, so the count is cut and items 0 to 4
  // stay.
  Doc->DeleteItems(5, 10);
  ASSERT_EQ(Doc->GetItemCount(), 5);
  EXPECT_EQ(Doc->GetItemText(4), "4");
  Doc->DeleteItems(5, 1);   // beyond the end: nothing
  Doc->DeleteItems(-1, 3);  // before the start: nothing
  // A count of zero is accepted and changes nothing.
  Doc->DeleteItems(1, 0);
  EXPECT_EQ(Doc->GetItemCount(), 5);
}

TEST_F(DocumentTest, ParagraphStructureOfAddedItems) {
  Doc->AddText("a", 0, -1);  // empty document: starts a paragraph with ParaNo 0
  EXPECT_TRUE(Doc->IsParaStart(0));
  EXPECT_EQ(Doc->GetItemPara(0), 0);
  Doc->AddItem("", Break());
  Doc->AddText("b", 0, -1);  // a break fills its line: starts a paragraph
  EXPECT_TRUE(Doc->IsParaStart(2));
  // With paragraph mode off, a non-negative paragraph argument starts a new line instead of a new
  // paragraph.
  Doc->SetParagraphMode(false);
  Doc->AddText("c", 0, 1);  // a new line inside the paragraph, keeping its style
  EXPECT_FALSE(Doc->IsParaStart(3));
  EXPECT_TRUE(Doc->IsFromNewLine(3));
  // The 1 passed to AddText is ignored here, since a line inside a paragraph keeps the style of
  // that paragraph, 0.
  EXPECT_EQ(Doc->GetItemPara(3), 0);
  Doc->AddItem("", Break());  // never a new line for a whole-line item
  EXPECT_TRUE(Doc->IsParaStart(4));
  EXPECT_EQ(Doc->GetFirstParaItem(3), 2);
  int first, last;
  // A paragraph runs back to its first item, so 3..3 widens to 2..3. A section stops at the
  // nearest line start, so below the same range stays at 3.
  Doc->ExpandToPara(3, 3, first, last);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 3);
  Doc->ExpandToParaSection(3, 3, first, last);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(Text(*Doc), "a\r\n-----\r\nb\r\nc\r\n-----");
}

TEST_F(DocumentTest, AnItemAfterAListMarkerGetsAnEmptyTextFirst) {
  // The marker refers to list style 0, so the style has to exist first.
  Sheet->ListStyles().Add();
  auto marker = TDVMarkerItemInfo::CreateForList(0, 0, 1, false);
  marker->ParaNo = 1;
  // Taken before the move, because the unique_ptr is empty afterwards; the document owns the
  // marker from then on.
  TDVMarkerItemInfo* added = marker.get();
  Doc->AddItem("", std::move(marker));
  EXPECT_EQ(Doc->GetMarkers(false)->Count(), 1);
  // This text starts a paragraph of its own, which would leave the marker alone on its line. An
  // empty text is therefore put in between, giving marker, "", "x"; it stays on the marker's line
  // and takes the marker's paragraph style 1.
  Doc->AddText("x", 0, 0);
  ASSERT_EQ(Doc->GetItemCount(), 3);
  EXPECT_EQ(Doc->GetItemStyle(1), 0);
  EXPECT_EQ(Doc->GetItemText(1), "");
  EXPECT_FALSE(Doc->IsFromNewLine(1));
  EXPECT_EQ(Doc->GetItemPara(1), 1);
  EXPECT_TRUE(Doc->IsParaStart(2));
  // The text after the marker answers the marker's page break.
  added->SetPageBreakBefore(true);
  EXPECT_TRUE(Doc->HasPageBreakBefore(1));
  EXPECT_FALSE(Doc->HasPageBreakBefore(2));
  Doc->DeleteItems(0, 1);
  EXPECT_EQ(Doc->GetMarkers(false), nullptr);  // an emptied marker list goes
}

TEST_F(DocumentTest, HasPageBreakBeforeOutsideTheItems) {
  Doc->AddText("a", 0, 0);
  // The only valid index is 0, so -1 and 1 are the nearest ones on either side.
  for (int itemNo : {-1, 1}) {
    try {
      Doc->HasPageBreakBefore(itemNo);
      FAIL() << itemNo;
    } catch (const EDocViewError& e) {
      EXPECT_STREQ(e.what(), "Item index is out of bounds");
    }
  }
}

// A default tab setting of 0 used to delete every tab of added text.
TEST_F(DocumentTest, TabsStayUnlessSpacesInTabIsSet) {
  Doc->AddText("a\tb", 0, 0);
  EXPECT_EQ(Doc->GetItemText(0), "a\tb");
  // The tab width applies when text is added: item 0 keeps its tab, and only later text has each
  // tab replaced by two spaces.
  Sheet->SetSpacesInTab(2);
  Doc->AddText("a\tb", 0, 0);
  EXPECT_EQ(Doc->GetItemText(1), "a  b");
  Sheet->TextStyles().Items(2)->SetUnicode(true);
  // In a Unicode style the text is raw UTF-16, so the tab must be replaced as a two-byte character
  // for the letter after it to survive.
  Doc->AddText(WideToRawUnicode(u"\tЖ"), 2, 0);
  EXPECT_TRUE(IsUnicodeItem(Doc->GetItemOptions(2)));
  EXPECT_EQ(RawUnicodeToWide(Doc->GetItemTextRaw(2)), u"  Ж");
  // Without a style sheet there is no setting to consult, and a tab becomes eight spaces.
  TTestDVData loose(nullptr);
  loose.AddText("\t", 0, 0);
  EXPECT_EQ(loose.GetItemText(0), "        ");
}

TEST_F(DocumentTest, DefaultTextStyleOfTheParagraph) {
  Sheet->ParaStyles().Items(1)->SetDefStyleNo(3);
  Doc->AddText("a", -1, 1);
  // The item stores the "default" marker value and not the resolved number; GetItemStyle looks it
  // up through the paragraph style, here 1, which names text style 3.
  EXPECT_EQ(Doc->GetItem(0)->StyleNo, DVDefaultTextStyleNo);
  EXPECT_EQ(Doc->GetItemStyle(0), 3);
  Doc->AddText("b", -1, 0);  // paragraph style 0 has none: style 0
  EXPECT_EQ(Doc->GetItemStyle(1), 0);
}

TEST_F(DocumentTest, PendingCheckpoints) {
  // A pending checkpoint belongs to no item until the next one is added. The return value is its
  // index among the checkpoints, and a second request while one is pending returns the same index
  // and keeps the first name.
  EXPECT_EQ(Doc->CreatePendingCheckpoint("one", false, {}), 0);
  EXPECT_EQ(Doc->CreatePendingCheckpoint("two", true, {}), 0);  // the same one
  EXPECT_EQ(Doc->CPCount(), 1);
  Doc->AddText("a", 0, 0);  // takes the pending checkpoint
  ASSERT_NE(Doc->GetItemCheckpoint(0), nullptr);
  EXPECT_EQ(Doc->GetItemCheckpoint(0)->Name, "one");
  EXPECT_EQ(Doc->NotAddedCP(), nullptr);
  EXPECT_EQ(Doc->CPFirst(), Doc->GetItemCheckpoint(0));
  EXPECT_EQ(Doc->CreatePendingCheckpoint("end", false, {}), 1);  // after the last item
  // The count includes the pending checkpoint, but the linked list holds only those attached to
  // items, so first and last are still the same one.
  EXPECT_EQ(Doc->CPCount(), 2);
  EXPECT_EQ(Doc->CPLast(), Doc->CPFirst());
  Doc->Clear();
  EXPECT_EQ(Doc->CPCount(), 0);
  EXPECT_EQ(Doc->NotAddedCP(), nullptr);
  EXPECT_EQ(Doc->CPFirst(), nullptr);
}

TEST_F(DocumentTest, CheckpointsStayInItemOrder) {
  for (int i = 0; i < 4; ++i) Doc->AddText(std::to_string(i), 0, 0);
  // Makes a text item that already owns a checkpoint, to show that inserting the item links the
  // checkpoint into the document's list.
  auto carried = [](const char* name) {
    auto item = CreateItemByStyleNo(0);
    auto cp = std::make_unique<TDVCPInfo>();
    cp->Name = name;
    item->SetCheckpoint(std::move(cp));
    return item;
  };
  Doc->AddItem("4", carried("last"));  // a carried checkpoint becomes the document's
  // The insertions come out of order on purpose. The texts end up as 0, x, 1, y, 2, 3, 4, with
  // checkpoints on items 1, 3 and 6, and the list must follow those positions and not the order of
  // the calls.
  Doc->InsertItemAt(1, "x", carried("first"));
  Doc->InsertItemAt(3, "y", carried("middle"));
  EXPECT_EQ(Doc->CPCount(), 3);
  std::vector<std::string> names;
  for (TDVCPInfo* cp = Doc->CPFirst(); cp; cp = cp->Next) names.push_back(cp->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "middle", "last"}));
  EXPECT_EQ(Doc->CPLast()->Prev->Name, "middle");
  // Item numbers stored in checkpoints are brought up to date here before being read; "last" was
  // added at index 4 and two insertions before it moved it to 6.
  Doc->UpdateCheckpointItemNumbers();
  EXPECT_EQ(Doc->CPLast()->ItemNo, 6);
  // The search is strictly before the given item, so the checkpoint on item 6 itself is passed
  // over.
  EXPECT_EQ(Doc->FindCPBeforeItem(6)->Name, "middle");
  // Deleting checkpointed items unlinks their checkpoints.
  Doc->DeleteItems(3, 4);
  EXPECT_EQ(Doc->CPCount(), 1);
  EXPECT_EQ(Doc->CPFirst(), Doc->CPLast());
  EXPECT_EQ(Doc->CPFirst()->Name, "first");
  EXPECT_EQ(Doc->CPFirst()->Next, nullptr);
  Doc->DeleteItems(1, 1);
  EXPECT_EQ(Doc->CPFirst(), nullptr);
  EXPECT_EQ(Doc->CPLast(), nullptr);
  EXPECT_EQ(Doc->CPCount(), 0);
}

TEST_F(DocumentTest, ClearSetsTheClearingFlagWhileItRuns) {
  FillFavourites(*Doc, {"A"});
  std::vector<uint32_t> states;
  // Two bits are set beforehand to show that clearing adds its flag to the existing state and
  // afterwards restores exactly that state.
  Doc->State = 0x3;
  Doc->OnSetState = [&](uint32_t s) { states.push_back(s); };
  Doc->Clear();
  EXPECT_EQ(states, (std::vector<uint32_t>{0x3 | dvstClearing, 0x3}));
  EXPECT_EQ(Doc->GetItemCount(), 0);
}

// Clearing printable data that reads another document's items used to empty that document.
TEST_F(DocumentTest, ClearOfBorrowedItemsLeavesTheOwnerAlone) {
  FillFavourites(*Doc, {"A", "B"});
  {
    // The inner scope destroys the borrower before the owner is checked, so its destructor is
    // covered as well as Clear and DeleteItems.
    TBorrowingDVData printable(Sheet.get(), *Doc);
    EXPECT_EQ(printable.GetItemCount(), 4);
    printable.Clear();
    printable.DeleteItems(0, 2);
  }
  ASSERT_EQ(Doc->GetItemCount(), 4);
  EXPECT_EQ(Text(*Doc), "1. A\r\n2. B");
}

TEST_F(DocumentTest, MoveItemsFrom) {
  TTestDVData source(Sheet.get());
  FillFavourites(source, {"A", "B"});
  // The source ends with a pending checkpoint, which has no item to travel with; it must arrive in
  // the target still pending.
  source.CreatePendingCheckpoint("end", false, {});
  Doc->AddText("0", 0, 0);
  Doc->MoveItemsFrom(source);
  EXPECT_EQ(source.GetItemCount(), 0);
  EXPECT_EQ(source.CPCount(), 0);
  EXPECT_EQ(Text(*Doc), "0\r\n1. A\r\n2. B");
  EXPECT_EQ(Doc->CPCount(), 1);
  ASSERT_NE(Doc->NotAddedCP(), nullptr);
  EXPECT_EQ(Doc->NotAddedCP()->Name, "end");

  TTestDVData strings(Sheet.get());
  // The two documents now disagree on how tags are held, and the move is refused even though this
  // source has no items.
  strings.Options = dvoTagsArePChars;
  try {
    Doc->MoveItemsFrom(strings);
    FAIL();
  } catch (const EDocViewError& e) {
    EXPECT_STREQ(e.what(), "Can't assign DocView to DocView - tags types mismatch");
  }
}

TEST_F(DocumentTest, ItemActionsMayChangeTheText) {
  std::vector<TDVItemAction> actions;
  Doc->OnItemAction = [&](TDVItemAction action, TCustomDVItemInfo*, AnsiString& text, TCustomDVData*) {
    actions.push_back(action);
    // Only the call made before insertion may alter the stored text. The filter also keeps the
    // mark from being added again by the later actions, so "a" becomes "a!" once.
    if (action == dviaInserting) text += "!";
  };
  Doc->AddText("a", 0, 0);
  EXPECT_EQ(Doc->GetItemText(0), "a!");
  Doc->DeleteItems(0, 1);
  EXPECT_EQ(actions, (std::vector<TDVItemAction>{dviaInserting, dviaInserted, dviaDestroying}));
}

TEST_F(DocumentTest, TextExportPieces) {
  Doc->AddText("ab", 0, 0);
  Doc->AddItem("pic", CreateItemByStyleNo(dvsPicture));
  auto tab = CreateItemByStyleNo(dvsTab);
  // A paragraph number of -1 keeps the tab on the picture's line.
  tab->ParaNo = -1;
  Doc->AddItem("", std::move(tab));
  Doc->AddText("c", 0, -1);
  Doc->AddItem("", Break());
  // The picture contributes no characters but still starts a line, hence the break before the tab.
  EXPECT_EQ(Text(*Doc), "ab\r\n\tc\r\n-----");
  EXPECT_EQ(Text(*Doc, false, false, true), "ab\r\n\tc\r\n");  // text only: tabs stay, the line goes
  // The application may write an item itself.
  Doc->OnSaveItem = [](int itemNo, TDVSaveFormat format, AnsiString& text) {
    // Returning false leaves the item to the normal export; returning true writes the text set
    // here in its place, with the line break before it still added.
    if (itemNo != 1 || format != dvsfText) return false;
    text = "[picture]";
    return true;
  };
  EXPECT_EQ(Text(*Doc), "ab\r\n[picture]\tc\r\n-----");
  // Unicode items go to an 8-bit stream in the default code page (1251 here).
  Sheet->TextStyles().Items(2)->SetUnicode(true);
  Doc->Clear();
  Doc->AddText(WideToRawUnicode(u"Жук"), 2, 0);
  // GetItemText converts a Unicode item to 8-bit text, whereas GetItemTextRaw would return the
  // stored UTF-16 bytes.
  EXPECT_EQ(Doc->GetItemText(0), "\xC6\xF3\xEA");
  EXPECT_EQ(Text(*Doc), "\xC6\xF3\xEA");
  EXPECT_EQ(Text(*Doc, true), WideToRawUnicode(u"Жук"));
}

TEST_F(DocumentTest, MergingTextItems) {
  Doc->AddText("a", 0, 0);
  Doc->AddText("b", 0, -1);
  Doc->AddText("c", 1, -1);
  Doc->AddText("d", 1, 0);
  Doc->AddText("", 1, 0);
  // The index names the first item of a pair, so 0 asks about "a" and "b", which share a style and
  // a line.
  EXPECT_TRUE(Doc->CanMergeTextItems(0, false));
  EXPECT_FALSE(Doc->CanMergeTextItems(1, false));  // other style
  EXPECT_FALSE(Doc->CanMergeTextItems(2, false));  // new paragraph
  EXPECT_TRUE(Doc->CanMergeTextItems(3, false) == false && Doc->CanMergeTextItems(3, true));  // empty
  // Style protection alone is enough to refuse the pair that could be merged above.
  Sheet->TextStyles().Items(0)->SetProtection(dvprConcateProtect);
  EXPECT_FALSE(Doc->CanMergeTextItems(0, false));
}

TEST_F(DocumentTest, StyleCodePagesAndDelimiters) {
  Sheet->SetDefCodePage(1251);
  Sheet->TextStyles().Items(3)->SetCharset(EASTEUROPE_CHARSET);
  EXPECT_EQ(Doc->GetStyleCodePage(0), 1251);
  // A negative style number is answered with the sheet's default code page; with no sheet at all
  // the result is 0.
  EXPECT_EQ(Doc->GetStyleCodePage(-1), 1251);
  EXPECT_EQ(Doc->GetStyleCodePage(3), 1250);
  EXPECT_EQ(TTestDVData(nullptr).GetStyleCodePage(0), 0);
  EXPECT_TRUE(Doc->IsDelimiterA(' '));
  EXPECT_TRUE(Doc->IsDelimiterA('\xA0'));
  EXPECT_FALSE(Doc->IsDelimiterA('a'));
  EXPECT_TRUE(Doc->IsDelimiterW(u'?'));
  // This is 0x13F, whose low byte equals '?'. Cutting the character to eight bits before the
  // lookup would wrongly report a delimiter.
  EXPECT_FALSE(Doc->IsDelimiterW(static_cast<char16_t>(0x100 + '?')));
  // The position is 1-based and counts characters, not bytes: 2 is the comma, although the raw
  // string holds four bytes.
  EXPECT_TRUE(Doc->IsDelimiter(WideToRawUnicode(u"a,"), 2, dvioUnicode));
  EXPECT_FALSE(Doc->IsDelimiter("a,", 1, 0));
}

TEST_F(DocumentTest, ItemClassChecksAndEnumeration) {
  FillFavourites(*Doc, {"A"});
  Doc->AddItem("", Break());
  EXPECT_NE(Doc->CheckItemClass<TDVBreakItemInfo>(2), nullptr);
  try {
    Doc->CheckItemClass<TDVBreakItemInfo>(0);
    FAIL();
  } catch (const EDocViewError& e) {
    EXPECT_STREQ(e.what(), "Can't get or set this kind of information for this item");
  }
  std::vector<int> seen;
  bool go = true;
  Doc->EnumItems(
      [&](TCustomDVData&, int itemNo, bool& cont) {
        seen.push_back(itemNo);
        // The flag is read after each call: item 0 sets it to true, item 1 to false, so item 2 is
        // not visited.
        cont = itemNo < 1;
      },
      go);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
  EXPECT_EQ(Doc->ComparePositions(2, Doc.get(), 0, Doc.get()), 2);
  TTestDVData other(Sheet.get());
  // Positions can only be ordered within one document, so a different one raises an error even
  // when both share a sheet.
  EXPECT_THROW(Doc->ComparePositions(0, Doc.get(), 0, &other), EDocViewError);
  EXPECT_EQ(Doc->ClampItemNo(9), 2);
  // An empty document also answers 0, so a clamped number does not prove that an item exists.
  EXPECT_EQ(TTestDVData(nullptr).ClampItemNo(3), 0);
}

TEST_F(DocumentTest, RTFColourTableAndListCounters) {
  Sheet->ListStyles().Add();
  Sheet->ListStyles().Add();
  auto line = std::make_unique<TDVBreakItemInfo>();
  line->Color = 0x123456;
  Doc->AddItem("", std::move(line));
  TDVColorList colors;
  // A leftover entry shows that the rebuild does not append to old contents: the fixed colours
  // must still occupy indices 0 to 16.
  colors.AddValue(7);
  TDVIntegerList counters;
  Doc->BuildRTFTables(colors, counters, true);
  const std::vector<TColor> fixed = {0xFF000008, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF,
                                     0x0000FF,   0x00FFFF, 0xFFFFFF, 0x800000, 0x808000, 0x008000,
                                     0x800080,   0x000080, 0x008080, 0x808080, 0xC0C0C0};
  ASSERT_GT(colors.Count(), 17);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(colors.Colors(i), fixed[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(colors.Colors(colors.Count() - 1), 0x123456u);  // the items' colours come last
  // One counter per list style, whether or not any item uses that list.
  EXPECT_EQ(counters.Count(), 2);
  const int count = colors.Count();
  Doc->BuildRTFTables(colors, counters, false);  // colours appear once
  EXPECT_EQ(colors.Count(), count);
}

TEST_F(DocumentTest, CharacterSteps) {
  Doc->AddText("ab", 0, 0);
  Sheet->TextStyles().Items(2)->SetUnicode(true);
  // In 1-based UTF-16 units: e is 1, the accent 2, x 3, the surrogate pair 4 and 5, y 6, and the
  // end is 7. A step must not stop at 2 or 5, which lie inside a visible character.
  Doc->AddText(WideToRawUnicode(u"e\u0301x\U0001F600y"), 2, 0);  // e + accent, x, a surrogate pair, y
  EXPECT_EQ(Doc->GetNextCharOffset(0, 1), 2);
  EXPECT_EQ(Doc->GetPrevCharOffset(0, 3), 2);
  EXPECT_EQ(Doc->GetNextCharOffset(1, 1), 3);  // over the accent
  EXPECT_EQ(Doc->GetPrevCharOffset(1, 3), 1);
  EXPECT_EQ(Doc->GetNextCharOffset(1, 4), 6);  // over the pair
  EXPECT_EQ(Doc->GetPrevCharOffset(1, 6), 4);
  EXPECT_EQ(Doc->GetNextCharOffset(1, 6), 7);
}

TEST(RTFFontTable, FindsByNameIgnoringCaseAndByCharset) {
  TDVRTFFontTable table;
  EXPECT_EQ(table.AddUnique("Arial", RUSSIAN_CHARSET), 0);
  EXPECT_EQ(table.AddUnique("ARIAL", RUSSIAN_CHARSET), 0);
  // The charset is part of the key, so the same name with another charset gets its own entry.
  EXPECT_EQ(table.AddUnique("Arial", ANSI_CHARSET), 1);
  EXPECT_EQ(table.Find("arial", ANSI_CHARSET), 1);
  EXPECT_EQ(table.Find("Tahoma", ANSI_CHARSET), -1);
  // Neither the repeated AddUnique nor the failed Find added an entry.
  EXPECT_EQ(table.Count(), 2);
}

TEST_F(DocumentTest, MovingAListKeepsItsMarkers) {
  Sheet->ListStyles().Add();
  TTestDVData source(Sheet.get());
  for (int i = 0; i < 3; ++i) {
    source.AddItem("", TDVMarkerItemInfo::CreateForList(0, 0, 1, false));
    source.AddText("x", 0, -1);
  }
  Doc->MoveItemsFrom(source);
  EXPECT_EQ(source.GetMarkers(false), nullptr);
  ASSERT_NE(Doc->GetMarkers(false), nullptr);
  EXPECT_EQ(Doc->GetMarkers(false)->Count(), 3);
  // Markers sit at items 0, 2 and 4, each followed by its text. The target was empty, so the
  // indices carry over, and the third marker must be the very object now at item 4.
  EXPECT_EQ(Doc->GetMarkers(false)->Items(2), Doc->GetItem(4));
}

TEST_F(DocumentTest, CopiedSelectionStartsWithTheMarkerText) {
  TDVListLevel& level = *Sheet->ListStyles().Add()->Levels().Add();
  level.SetListType(dvlstDecimal);
  // The placeholder stands for the level 0 number, so the markers read "1." and "2.".
  level.SetFormatString("%0:s.");
  for (const char* text : {"alpha", "beta"}) {
    Doc->AddItem("", TDVMarkerItemInfo::CreateForList(0, 0, 1, false));
    Doc->AddText(text, 0, -1);
  }
  Doc->SaveRange = [](int& startNo, int& startOffs, int& endNo, int& endOffs) {
    // The range covers part of item 3 only, and the marker, item 2, lies outside it. The export
    // adds the marker's text all the same, giving "2. et".
    startNo = 3, startOffs = 2, endNo = 3, endOffs = 4;  // "et" of the second paragraph
  };
  TMemoryStream stream;
  ASSERT_TRUE(Doc->SaveTextToStream("", stream, false, false, false, true, 80));
  EXPECT_EQ(AnsiString(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())), "2. et");
  EXPECT_EQ(Text(*Doc), "1. alpha\r\n2. beta");  // each marker's text and a space
}

TEST_F(DocumentTest, AppendedMarkersCountOnFromTheOnesBefore) {
  TDVListInfo& list = *Sheet->ListStyles().Add();
  for (int n = 0; n < 2; ++n) {
    TDVListLevel& level = *list.Levels().Add();
    level.SetListType(dvlstDecimal);
    // The second level shows the numbers of both levels, which makes a wrong parent number visible
    // as well as a wrong own number.
    level.SetFormatString(n == 0 ? "%0:s." : "%0:s.%1:s.");
  }
  std::vector<TDVMarkerItemInfo*> markers;
  for (int level : {0, 1, 1, 0, 1, 1, 0}) {
    auto marker = TDVMarkerItemInfo::CreateForList(0, level, 1, false);
    markers.push_back(marker.get());
    Doc->AddItem("", std::move(marker));
    Doc->AddText("x", 0, -1);
  }
  std::vector<std::string> texts;
  for (const TDVMarkerItemInfo* marker : markers) texts.push_back(marker->DisplayString);
  // Level 1 counts on under the same parent and restarts when level 0 advances, as in 1.2., 2.,
  // 2.1.; level 0 is not disturbed by the deeper markers between, so the last one is 3.
  EXPECT_EQ(texts, (std::vector<std::string>{"1.", "1.1.", "1.2.", "2.", "2.1.", "2.2.", "3."}));
}

TEST_F(DocumentTest, MarkersInsertedTogetherTakeTheirPlacesAndCountOn) {
  for (int n = 0; n < 2; ++n) {
    TDVListLevel& level = *Sheet->ListStyles().Add()->Levels().Add();
    level.SetListType(dvlstDecimal);
    level.SetFormatString("%0:s.");
  }
  auto listItem = [](int listNo, const char* text) {
    TCustomDVData::TDVTextItems items;
    items.emplace_back("", TDVMarkerItemInfo::CreateForList(listNo, 0, 1, false));
    auto item = std::make_unique<TDVTextItemInfo>();
    // These items are added as they are, with no paragraph argument to place them, so the flag
    // itself must keep the text on its marker's line.
    item->ItemOptions = dvioJoinsPrevious;
    items.emplace_back(text, std::move(item));
    return items;
  };
  for (const auto& [listNo, text] : {std::pair{0, "a"}, {1, "b"}, {0, "c"}, {1, "d"}})
    for (auto& [t, item] : listItem(listNo, text)) Doc->AddItemAsIs(t, std::move(item));
  // Three paragraphs of both lists after the first one, in one insertion.
  TCustomDVData::TDVTextItems block;
  for (const auto& [listNo, text] : {std::pair{0, "n1"}, {1, "n2"}, {0, "n3"}})
    for (auto& entry : listItem(listNo, text)) block.push_back(std::move(entry));
  // Index 2 is just past the first marker and its text. The paragraphs become a, n1, n2, n3, b, c,
  // d, where list 0 holds a, n1, n3, c and list 1 holds n2, b, d.
  Doc->InsertItemsAt(2, std::move(block));

  // The markers' texts in document order, checking that the list holds them in that order.
  auto texts = [&] {
    const TDVMarkerList* list = Doc->GetMarkers(false);
    std::vector<const TCustomDVItemInfo*> inList, inDocument;
    std::vector<std::string> shown;
    // The marker list may be null once no markers are left, so it is tested before its count is
    // read.
    for (int i = 0; list && i < list->Count(); ++i) inList.push_back(list->Items(i));
    for (int i = 0; i < Doc->GetItemCount(); ++i)
      if (Doc->GetItem(i)->StyleNo == dvsListMarker) {
        inDocument.push_back(Doc->GetItem(i));
        shown.push_back(static_cast<const TDVMarkerItemInfo*>(Doc->GetItem(i))->DisplayString);
      }
    EXPECT_EQ(inList, inDocument) << "the list keeps document order";
    return shown;
  };
  // List 0 counts 1, 2, 3, 4 and list 1 counts 1, 2, 3, interleaved by position. Markers already
  // present after the insertion point had to be renumbered: b went from 1 to 2.
  EXPECT_EQ(texts(), (std::vector<std::string>{"1.", "2.", "1.", "3.", "2.", "4.", "3."}));
  // Deleted together, they leave the list and both lists count again.
  Doc->DeleteItems(2, 6);
  EXPECT_EQ(texts(), (std::vector<std::string>{"1.", "1.", "2.", "2."}));
  Doc->DeleteItems(0, Doc->GetItemCount());
  EXPECT_EQ(Doc->GetMarkers(false), nullptr);  // an emptied marker list goes
}
