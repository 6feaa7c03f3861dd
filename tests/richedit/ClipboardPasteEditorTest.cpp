// The editor taking data in: text, files, DVF and RTF inserted at the caret as one undo group
// each, and pasting from the clipboard in the richest format it offers.
#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>

#include "DocViewEditFixture.h"
#include "platform/base/ScopeGuard.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/metafile/Metafile.h"
#include "platform/gfx/bitmaps/Png.h"
#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/windows/WindowSystem.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/lists/MarkerList.h"
#include "richdoc/rtf/RTFReaderProperties.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/support/ClipboardFormats.h"

namespace richedit {
namespace {

using namespace platform;

class ClipboardPasteEditorTest : public DocViewEditTest {
protected:
  void SetUp() override {
    DocViewEditTest::SetUp();
    // Style 2 holds Unicode text.
    while (Sheet->TextStyles().Count() < 3) Sheet->TextStyles().Add();
    Sheet->TextStyles().Items(2)->SetFontName(AnsiString(TestFontName));
    Sheet->TextStyles().Items(2)->SetUnicode(true);
  }
  // Paragraphs of style 0: "ab | cd".
  void LoadText(const std::string& paragraphs, int caretItem = 0, int caretOffs = 1) {
    std::string line;
    size_t start = 0;
    for (;;) {
      const size_t end = paragraphs.find(" | ", start);
      line += (line.empty() ? "0 \"" : " | 0 \"") + paragraphs.substr(start, end - start) + "\"";
      if (end == std::string::npos) break;
      start = end + 3;
    }
    Load(line, caretItem, caretOffs);
  }
  std::string Stored() { return std::string(richdoc::SaveDVFToString(Ed())); }
  // A document of its own, stored as the clipboard and drags carry it.
  std::string DVFOf(const std::string& paragraphs) {
    LoadText(paragraphs);
    return Stored();
  }
  static std::string Block(const std::string& dvf, int32_t length) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(length) >> (8 * i)) & 0xFF);
    return out + dvf;
  }
  static std::string Utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
  }
  // The clipboard holds exactly these formats (as another program would put them there).
  static void PutOnClipboard(const std::vector<std::pair<UINT, std::string>>& formats) {
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    for (const auto& [format, bytes] : formats) SetClipboardData(format, GlobalFromBytes(bytes));
    CloseClipboard();
  }
  // Runs an insertion on "xy" with the caret after x: the text after it, one undo group, undone
  // to the stored document before it and redone to the one after.
  void CheckOneGroup(const char* name, const std::function<void()>& insert, const std::string& text) {
    SCOPED_TRACE(name);
    LoadText("xy", 0, 2);
    const std::string before = Stored();
    insert();
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(UndoGroups(), 1);
    EXPECT_TRUE(Edit->Modified());
    const std::string after = Stored();
    Edit->Undo();
    EXPECT_EQ(Stored(), before) << "undo";
    EXPECT_EQ(Text(), "xy");
    Edit->Redo();
    EXPECT_EQ(Stored(), after) << "redo";
  }
};

TEST_F(ClipboardPasteEditorTest, TextDVFAndRTFGoInAsOneUndoGroupEach) {
  const std::string dvf = DVFOf("PQ | RS");
  CheckOneGroup("text", [&] { Edit->InsertTextAtCaret("a\r\nb\tc"); }, "xa | b + <tab> + cy");
  CheckOneGroup("text, caret before", [&] { Edit->InsertTextAtCaret("ab", true); }, "xaby");
  EXPECT_EQ(Caret(), "0:2");
  // In the 8-bit current style (the sheet names no default Unicode one).
  CheckOneGroup("Unicode text", [&] { Edit->InsertUnicodeTextAtCaret(Utf16("a\nb")); }, "xa | by");
  CheckOneGroup("DVF", [&] {
    TMemoryStream stream;
    stream.WriteString(dvf);
    stream.SetPosition(0);
    EXPECT_TRUE(Edit->InsertDVFStream(stream));
  }, "xPQ | RSy");
  CheckOneGroup("RTF", [&] {
    TMemoryStream stream;
    stream.WriteString(R"({\rtf1\ansi PQ\par RS})");
    stream.SetPosition(0);
    EXPECT_TRUE(Edit->InsertRTFStream(stream));
  }, "xPQ | RSy");
  // With lists made (as docedit reads), a list marker that cannot go into text is dropped and its
  // paragraph's text still goes in.
  Edit->GetRTFReadProperties()->SetParaStyleMode(richdoc::dvrsAddIfNeeded);
  for (const char* list : {R"({\*\pn\pnlvlblt{\pntxtb\'b7}})", R"(\ls1 )"})
    CheckOneGroup(list, [&] {
      TMemoryStream stream;
      stream.WriteString(std::string(R"({\rtf1\ansi{\*\listtable{\list{\listlevel\levelnfc23{\leveltext\'01\'b7;}}\listid1}})"
                                     R"({\*\listoverridetable{\listoverride\listid1\ls1}}\pard)") +
                         list + R"(PQ\par\pard RS})");
      stream.SetPosition(0);
      EXPECT_TRUE(Edit->InsertRTFStream(stream));
    }, "xPQ | RSy");
  // A numbered list: the marker of the first paragraph is dropped at the caret, the next ones
  // count from 1 and leave the document's list with an undo.
  auto markers = [&] {
    std::string out;
    if (const richdoc::TDVMarkerList* list = Ed().GetMarkers(false))
      for (int i = 0; i < list->Count(); ++i) out += (i ? " " : "") + std::string(list->Items(i)->DisplayString);
    return out;
  };
  CheckOneGroup("numbered list", [&] {
    TMemoryStream stream;
    stream.WriteString(R"({\rtf1\ansi{\*\listtable{\list{\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;})"
                       R"({\levelnumbers\'01;}}\listid1}}{\*\listoverridetable{\listoverride\listid1\ls1}})"
                       R"(\pard\ls1 PQ\par\ls1 RS\par\ls1 TU\par\pard VW})");
    stream.SetPosition(0);
    EXPECT_TRUE(Edit->InsertRTFStream(stream));
  }, "xPQ |  + RS |  + TU | VWy");  // markers show no text of their own
  EXPECT_EQ(markers(), "1. 2.");
  Edit->Undo();
  EXPECT_EQ(markers(), "");
  Edit->Redo();
  EXPECT_EQ(markers(), "1. 2.");
  Edit->GetRTFReadProperties()->SetParaStyleMode(richdoc::dvrsUseClosest);

  // The selection goes first, in the same group.
  LoadText("hello", 0, 1);
  Ed().SetSelectionBounds(0, 2, 0, 5);
  Edit->InsertTextAtCaret("EY");
  EXPECT_EQ(Text(), "hEYo");
  EXPECT_EQ(UndoGroups(), 1);
  Edit->Undo();
  EXPECT_EQ(Text(), "hello");
}

TEST_F(ClipboardPasteEditorTest, FilesGoInAndMissingOnesAnswerFalse) {
  const std::string dir = ::testing::TempDir();
  const AnsiString txt = dir + "clip_insert.txt", rtf = dir + "clip_insert.rtf";
  {
    TFileStream f(txt, fmCreate);
    f.WriteString("one\r\ntwo");
  }
  {
    TFileStream f(rtf, fmCreate);
    f.WriteString(R"({\rtf1\ansi R\par S})");
  }
  CheckOneGroup("text file", [&] { EXPECT_TRUE(Edit->InsertTextFile(txt)); }, "xone | twoy");
  CheckOneGroup("RTF file", [&] { EXPECT_TRUE(Edit->InsertRTFFile(rtf)); }, "xR | Sy");
  EXPECT_TRUE(Edit->GetRTFReadProperties()->BasePath.empty());
  LoadText("xy", 0, 2);
  EXPECT_FALSE(Edit->InsertRTFFile(dir + "clip_missing.rtf"));
  EXPECT_EQ(Edit->GetRTFReadProperties()->ErrorCode, 8);
  EXPECT_FALSE(Edit->InsertDVFFile(dir + "clip_missing.dvf"));
  EXPECT_EQ(Text(), "xy");
  EXPECT_EQ(UndoGroups(), 0);
  std::remove(txt.c_str());
  std::remove(rtf.c_str());
}

TEST_F(ClipboardPasteEditorTest, PasteTakesTheRichestFormatOffered) {
  const std::string dvf = DVFOf("PQ");
  const std::string rtf = R"({\rtf1\ansi R})";
  struct Case {
    const char* Name;
    std::vector<std::pair<UINT, std::string>> Formats;
    int32_t TextStyle;
    std::string Text;
  };
  const Case cases[] = {
      {"DVF before text", {{richdoc::CF_DVF(), Block(dvf, int32_t(dvf.size()))}, {CF_TEXT, std::string("t\0", 2)}}, 0, "xPQy"},
      // The length ahead of the DVF is kept inside the block: a larger one reads what is there.
      {"DVF with too large a length", {{richdoc::CF_DVF(), Block(dvf, int32_t(dvf.size()) + 1000)}}, 0, "xPQy"},
      {"DVF with a negative length", {{richdoc::CF_DVF(), Block(dvf, -5)}}, 0, "xy"},
      {"RTF before text", {{richdoc::CF_RTF(), rtf}, {CF_TEXT, std::string("t\0", 2)}}, 0, "xRy"},
      {"8-bit text for an 8-bit style", {{CF_UNICODETEXT, Utf16("u") + std::string(2, '\0')}, {CF_TEXT, std::string("t\0", 2)}}, 0, "xty"},
      {"Unicode text for a Unicode style", {{CF_UNICODETEXT, Utf16("u") + std::string(2, '\0')}, {CF_TEXT, std::string("t\0", 2)}}, 2,
       "x + " + Utf16("u") + " + y"},
      {"text cut at its zero", {{CF_TEXT, std::string("ab\0cd", 5)}}, 0, "xaby"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    LoadText("xy", 0, 2);
    Edit->SetCurrentTextStyle(c.TextStyle);
    PutOnClipboard(c.Formats);
    EXPECT_TRUE(Edit->CanPaste());
    SendMessage(Edit->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(Text(), c.Text);
    EXPECT_EQ(UndoGroups(), c.Text == "xy" ? 0 : 1);
  }

  // A bitmap becomes a picture item.
  LoadText("xy", 0, 2);
  {
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    ResetClipboard();
    Clipboard()->Assign(bitmap);
  }
  EXPECT_EQ(SendMessage(Edit->Handle(), EM_CANPASTE, CF_BITMAP, 0), 1);
  EXPECT_EQ(SendMessage(Edit->Handle(), EM_CANPASTE, CF_TEXT, 0), 0);
  Edit->Paste();
  ASSERT_EQ(Ed().GetItemCount(), 3);
  EXPECT_EQ(Ed().GetItemStyle(1), richdoc::dvsPicture);

  ResetClipboard();
  EXPECT_FALSE(Edit->CanPaste());
  EXPECT_EQ(SendMessage(Edit->Handle(), EM_CANPASTE, 0, 0), 0);
}

// Metafiles another program exported (the platform's graphics tests keep them).
std::string MetafileFixture(const char* name) {
  TFileStream file(AnsiString(LUDRA_SOURCE_DIR) + "/tests/platform_gfx/data/" + name, fmOpenRead);
  std::string bytes(static_cast<size_t>(file.Size()), '\0');
  file.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

TEST_F(ClipboardPasteEditorTest, MetafilesPasteAsPicturesOfTheirOwnSize) {
  const struct {
    UINT Format;
    std::string Bytes;
  } cases[] = {{CF_ENHMETAFILE, MetafileFixture("drawing.emf")}, {CF_METAFILEPICT, MetafileFixture("drawing.wmf")}};
  for (const auto& [format, bytes] : cases) {
    SCOPED_TRACE(format);
    LoadText("xy", 0, 2);
    PutOnClipboard({{format, bytes}});
    EXPECT_TRUE(Edit->CanPaste());
    EXPECT_EQ(SendMessage(Edit->Handle(), EM_CANPASTE, format, 0), 1);
    Edit->Paste();
    ASSERT_EQ(Ed().GetItemCount(), 3);
    auto* picture = dynamic_cast<richdoc::TDVGraphicItemInfo*>(Ed().GetItem(1));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(dynamic_cast<TMetafile*>(picture->Image()), nullptr);
    EXPECT_EQ(picture->ImageWidth, 141);
    EXPECT_EQ(picture->ImageHeight, 103);
    EXPECT_EQ(UndoGroups(), 1);
  }
  // Bytes that are no metafile insert nothing.
  LoadText("xy", 0, 2);
  PutOnClipboard({{CF_ENHMETAFILE, std::string(64, 'x')}});
  Edit->Paste();
  EXPECT_EQ(Text(), "xy");
}

TEST_F(ClipboardPasteEditorTest, AnotherProgramsRTFAndPNGPasteAsThemselves) {
  TDisplayBackend& display = WindowSystem().Backend();
  LoadText("xy", 0, 2);
  display.SetForeignClipboard({{"UTF8_STRING", "plain"}, {"text/rtf", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 {\b B}})"}});
  Edit->Paste();
  EXPECT_EQ(Text(), "x + B + y");
  // The RTF's bold reached the document: the pasted text is an item of a style of its own.
  EXPECT_NE(Ed().GetItemStyle(1), Ed().GetItemStyle(0));

  LoadText("xy", 0, 2);
  TBitmap dot;
  dot.SetPixelFormat(pf24bit);
  dot.SetSize(3, 2);
  const std::vector<uint8_t> png = EncodePng(*dot.Dib());
  display.SetForeignClipboard({{"image/png", std::string(png.begin(), png.end())}});
  EXPECT_TRUE(Edit->CanPaste());
  Edit->Paste();
  ASSERT_EQ(Ed().GetItemCount(), 3);
  EXPECT_EQ(Ed().GetItemStyle(1), richdoc::dvsPicture);
}

// Whether there is anything to paste only reads the clipboard: an editor not yet in a window
// answers it without being given a window of its own.
TEST_F(ClipboardPasteEditorTest, AnEditorWithoutAParentAnswersWhetherItCanPaste) {
  TDocViewEdit loose(nullptr);
  PutOnClipboard({{CF_TEXT, std::string("t\0", 2)}});
  EXPECT_TRUE(loose.CanPaste());
  EXPECT_TRUE(loose.CanPasteFormat(0));
  EXPECT_FALSE(loose.HandleAllocated());
}

// Each look at what another program holds may wait on it: one paste (or the question whether
// there is anything to paste) looks once, whichever formats it tries, and so waits at most once
// on an owner that never answers.
TEST_F(ClipboardPasteEditorTest, APasteAsksAnotherProgramForItsFormatsOnce) {
  class TCountingDesktop : public TDisplayBackend {
  public:
    const char* Name() const override { return "counting"; }
    std::vector<std::string> ForeignClipboardTargets() override {
      ++Asked;
      return TDisplayBackend::ForeignClipboardTargets();
    }
    int Asked = 0;
  };
  auto owned = std::make_unique<TCountingDesktop>();
  TCountingDesktop& desktop = *owned;
  std::unique_ptr<TDisplayBackend> before = WindowSystem().Screen().SetBackend(std::move(owned));
  const TScopeGuard restore([&before] { WindowSystem().Screen().SetBackend(std::move(before)); });
  // Text the owner names but does not give (as when it never answers), and RTF it gives.
  for (const auto& [name, offered, text] :
       {std::tuple{"text it does not give", std::vector<std::pair<std::string, std::string>>{{"UTF8_STRING", ""}}, "xy"},
        std::tuple{"RTF", std::vector<std::pair<std::string, std::string>>{{"text/rtf", R"({\rtf1\ansi R})"}}, "xRy"}}) {
    SCOPED_TRACE(name);
    LoadText("xy", 0, 2);
    desktop.SetForeignClipboard(offered);
    desktop.Asked = 0;
    Edit->Paste();
    EXPECT_EQ(desktop.Asked, 1);
    EXPECT_EQ(Text(), text);
    desktop.Asked = 0;
    EXPECT_TRUE(Edit->CanPaste());
    EXPECT_EQ(desktop.Asked, 1);
  }
}

TEST_F(ClipboardPasteEditorTest, PasteIsRefusedOrTakenOverWithoutAGroupLeft) {
  PutOnClipboard({{CF_TEXT, std::string("t\0", 2)}});
  LoadText("xy", 0, 2);
  bool calls = 0;
  Edit->OnPaste = [&](TCustomDocViewEdit* sender, bool& doDefault) {
    EXPECT_EQ(sender, Edit);
    calls = true;
    doDefault = false;
  };
  Edit->Paste();
  EXPECT_TRUE(calls);
  EXPECT_EQ(Text(), "xy");
  EXPECT_EQ(UndoGroups(), 0);
  Edit->OnPaste = nullptr;

  Edit->OnChanging = [](TCustomDocViewEdit*, bool& canEdit) { canEdit = false; };
  const int beeps = Beeps();
  Edit->Paste();
  EXPECT_EQ(Beeps() - beeps, 1);
  EXPECT_EQ(Text(), "xy");
  Edit->OnChanging = nullptr;

  Edit->SetReadOnly(true);
  EXPECT_EQ(SendMessage(Edit->Handle(), EM_CANPASTE, 0, 0), 0);
}

TEST_F(ClipboardPasteEditorTest, PastedRTFFindsItsPicturesWhereTheHTMLCameFrom) {
  const std::string html = "Version:0.9\r\nSourceURL:file:///C:/docs/page.htm\r\n<html></html>";
  PutOnClipboard({{richdoc::CF_RTF(), R"({\rtf1\ansi R})"}, {richdoc::CF_HTML(), html}});
  LoadText("xy", 0, 2);
  AnsiString during = "unset";
  Edit->OnChange = [&](TObject*) { during = Edit->GetRTFReadProperties()->BasePath; };
  Edit->Paste();
  EXPECT_EQ(Text(), "xRy");
  EXPECT_EQ(during, "C:\\docs\\");
  EXPECT_TRUE(Edit->GetRTFReadProperties()->BasePath.empty());
}

}  // namespace
}  // namespace richedit
