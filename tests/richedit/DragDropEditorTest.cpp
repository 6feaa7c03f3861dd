// Dragging into the editor: its own selection moved (exactly once) or copied, a drag from another
// editor copied, and data dropped from outside inserted by format, selected, as one undo group.
#include <cstdio>
#include <functional>
#include <string>

#include "DocViewEditFixture.h"
#include "platform/base/Stream.h"
#include "platform/base/StringList.h"
#include "platform/ui/windows/DragDrop.h"
#include "platform/ui/windows/WindowSystem.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/support/ClipboardFormats.h"
#include "richdoc/view/DocViewDVData.h"

namespace richedit {
namespace {

using namespace platform;

class DragDropEditorTest : public DocViewEditTest {
protected:
  void SetUp() override {
    DocViewEditTest::SetUp();
    Second = new TDocViewEdit(Form);
    Second->SetParent(Form);
    Second->SetBorderStyle(bsNone);
    Second->SetVScrollVisible(false);
    Second->SetHScrollVisible(false);
    Second->SetStyle(Sheet);
    Second->SetBounds(200, 120, 200, 160);
    Driver.RunUntilIdle();
  }
  void TearDown() override {
    RevokeAllDragDrop();
    DocViewEditTest::TearDown();
  }
  // The screen point before character offs (1-based) of line `line` of an editor.
  static TPoint CharAt(TCustomDocViewEdit* editor, int line, int offs) {
    return editor->ClientToScreen({5 + 8 * (offs - 1), 5 + 16 * line + 8});
  }
  std::string Stored() { return std::string(richdoc::SaveDVFToString(Ed())); }
  static std::string TextOf(TCustomDocViewEdit* editor) {
    TDVEditDVData& d = editor->EditData();
    std::string out;
    for (int i = 0; i < d.GetItemCount(); ++i) out += (i > 0 && d.IsParaStart(i) ? " | " : "") + d.GetItemTextRaw(i);
    return out;
  }
  // Presses at from and, once the editor asks to start the drag, moves to `to` and releases there
  // (ctrl held: a copy).
  void DragTo(TPoint from, TPoint to, bool ctrl = false) {
    Driver.Advance(1000);  // no double click with an earlier press
    auto& ws = WindowSystem();
    ws.InjectMouseMove(from);
    ws.InjectMouseButton(0, true, from);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == richdoc::DVM_STARTDRAG) {
        if (ctrl) ws.InjectKey(VK_CONTROL, true);
        ws.InjectMouseMove({(from.X + to.X) / 2, to.Y});
        ws.InjectMouseMove(to);
        ws.InjectMouseButton(0, false, to);
        if (ctrl) ws.InjectKey(VK_CONTROL, false);
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    Driver.RunUntilIdle();
  }
  std::string Selected() {
    int s = -1, so = 0, e = -1, eo = 0;
    Ed().GetSelectionItemRange(true, s, so, e, eo);
    return std::to_string(s) + ":" + std::to_string(so) + "-" + std::to_string(e) + ":" + std::to_string(eo);
  }

  // The draw lines (item, piece, place) the view shows.
  std::string LinesNow() const {
    std::string out;
    const richdoc::TDVDrawLines& lines = Ed().DrawLines();
    for (int i = 0; i < lines.Count(); ++i) {
      const richdoc::TDVDrawLineInfo& l = *lines.GetItem(i);
      out += std::to_string(l.ItemNo) + "." + std::to_string(l.Offs) + "+" + std::to_string(l.Length) + "@" +
             std::to_string(l.Left) + "," + std::to_string(l.Top) + "w" + std::to_string(l.Width) + "\n";
    }
    return out;
  }

  TDocViewEdit* Second = nullptr;
};

TEST_F(DragDropEditorTest, ADragWithinTheEditorMovesExactlyOnce) {
  Load(R"(0 "hello world")");
  const std::string before = Stored();
  Ed().SetSelectionBounds(0, 1, 0, 6);  // "hello"
  DragTo(CharAt(Edit, 0, 3), CharAt(Edit, 0, 12));
  EXPECT_EQ(Text(), " worldhello");
  EXPECT_EQ(UndoGroups(), 1);
  const std::string after = Stored();
  Edit->Undo();
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(Text(), "hello world");
  Edit->Redo();
  EXPECT_EQ(Stored(), after);
  EXPECT_EQ(Text(), " worldhello");
}

// A word dropped at the end of an earlier paragraph, then a space and a word typed: the space
// the line sheds stays before the caret.
TEST_F(DragDropEditorTest, ASpaceTypedAfterAWordDroppedAtAnEarlierParagraphsEndStaysBeforeTheCaret) {
  Load(R"(0 "alpha" | 0 "beta delta")");
  Ed().SetSelectionBounds(1, 6, 1, 11);  // "delta"
  DragTo(CharAt(Edit, 1, 8), CharAt(Edit, 0, 15));
  ASSERT_EQ(TextOf(Edit).substr(0, 13), "alphadelta | ");
  Press("end");  // the dropped word is selected
  Driver.TypeText(" new");
  EXPECT_EQ(TextOf(Edit).substr(0, 17), "alphadelta new | ");
}

// A move whose insertion is refused after the source went puts the source back (the drop does
// not report text it never inserted), and leaves the undo list's grouping as it found it.
TEST_F(DragDropEditorTest, AMoveRefusedAtTheInsertionLosesNothing) {
  Load(R"(0 "hello world")");
  Ed().SetSelectionBounds(0, 1, 0, 6);  // "hello"
  int asked = 0;
  // The drag and the deletion of the source pass the gate; the insertion does not.
  Edit->OnChanging = [&](TCustomDocViewEdit*, bool& canEdit) { canEdit = ++asked <= 2; };
  DragTo(CharAt(Edit, 0, 3), CharAt(Edit, 0, 12));
  EXPECT_EQ(Text(), "hello world");
  EXPECT_EQ(Ed().Recorder().UndoList().GroupModeCount(), 0);
}

// A word of an opened document moved into its first paragraph: the view is laid out as a fresh
// layout of the document it now holds (list items, paragraphs and lines where they belong).
TEST_F(DragDropEditorTest, AMoveLeavesTheViewAsAFreshLayoutOfTheDocument) {
  Form->SetBoundsRect({0, 0, 600, 760});
  Edit->SetBounds(0, 0, 600, 760);
  LoadRTFDocument("rtfimport_lo_article.rtf");
  const int item = ItemOfText("Венера ");
  ASSERT_GT(item, 0);
  Ed().SetSelectionBounds(item, 1, item, 7);
  const richdoc::TDVDrawLines& lines = Ed().DrawLines();
  const richdoc::TDVDrawLineInfo& from = *lines.GetItem(Ed().GetItem(item)->DrawItemNo);
  const richdoc::TDVDrawLineInfo& to = *lines.GetItem(Ed().GetItem(2)->DrawItemNo + 1);
  DragTo(Edit->ClientToScreen({from.Left + 10, from.Top + from.Height / 2}),
         Edit->ClientToScreen({to.Left + to.Width / 2, to.Top + to.Height / 2}));
  ASSERT_EQ(ItemOfText("Венера "), -1) << "moved";
  EXPECT_NE(ItemUtf8(2).find("Венера"), std::string::npos) << "into the first paragraph";
  std::string shown = LinesNow();
  Ed().Format(false);
  EXPECT_EQ(shown, LinesNow());
  Edit->Undo();
  EXPECT_EQ(ItemOfText("Венера "), item);
  shown = LinesNow();
  Ed().Format(false);
  EXPECT_EQ(shown, LinesNow()) << "undone";
}

TEST_F(DragDropEditorTest, ADragMovesBackwardsAndCopiesWithCtrl) {
  Load(R"(0 "abc def")");
  Ed().SetSelectionBounds(0, 5, 0, 8);  // "def"
  DragTo(CharAt(Edit, 0, 6), CharAt(Edit, 0, 1));
  EXPECT_EQ(Text(), "defabc ");
  EXPECT_EQ(UndoGroups(), 1);

  Load(R"(0 "abc def")");
  Ed().SetSelectionBounds(0, 5, 0, 8);
  DragTo(CharAt(Edit, 0, 6), CharAt(Edit, 0, 1), true);
  EXPECT_EQ(Text(), "defabc def");
  EXPECT_EQ(Selected(), "0:1-0:4");  // the dropped text
  EXPECT_EQ(UndoGroups(), 1);
}

TEST_F(DragDropEditorTest, ADropOntoTheSelectionItselfDoesNothing) {
  Load(R"(0 "hello world")");
  Ed().SetSelectionBounds(0, 1, 0, 6);
  const std::string before = Stored();
  DragTo(CharAt(Edit, 0, 2), CharAt(Edit, 0, 4));
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(UndoGroups(), 0);
}

TEST_F(DragDropEditorTest, ADragIntoAnotherEditorCopies) {
  Load(R"(0 "hello world")");
  Second->ClearDocument();
  Second->AddTextParagraph("xy", 0);
  Second->FormatDocument();
  Ed().SetSelectionBounds(0, 7, 0, 12);  // "world"
  DragTo(CharAt(Edit, 0, 9), CharAt(Second, 0, 2));
  EXPECT_EQ(TextOf(Second), "xworldy");
  EXPECT_EQ(Text(), "hello world");
  EXPECT_EQ(UndoGroups(), 0);
  EXPECT_EQ(Second->EditData().Recorder().UndoList().Count(), 1);
}

// A drag that leaves for another program (nothing of ours under the pointer) takes its drop caret
// off the editor wherever it crossed, also after the editor was painted again under the caret (as
// the window system may ask at any time): the second line, where the caret went, shows as before.
TEST_F(DragDropEditorTest, ADragOutOfTheWindowLeavesNoDropCaretBehind) {
  Load(R"(0 "hello world" | 0 "second line")");
  Driver.DoubleClick(CharAt(Edit, 0, 9));  // "world"
  Driver.Advance(1000);
  const auto before = Driver.WindowShot(Edit->Handle());
  std::shared_ptr<TDib> left;
  auto& ws = WindowSystem();
  // From the word along its line and over the second, then out to the desktop, one step each
  // 50 ms; the editor is painted again while the caret is on the second line.
  const TPoint from = CharAt(Edit, 0, 9);
  const std::vector<TPoint> path = {CharAt(Edit, 0, 11), CharAt(Edit, 1, 3), CharAt(Edit, 1, 6), {700, 600}};
  size_t step = 0;
  ws.InjectMouseMove(from);
  ws.InjectMouseButton(0, true, from);
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == richdoc::DVM_STARTDRAG)
      SetTimer(0, 0, 50, [&](HWND, UINT, UINT_PTR id, DWORD) {
        if (step == 2) Edit->Invalidate();
        if (step < path.size()) {
          ws.InjectMouseMove(path[step++]);
          return;
        }
        KillTimer(0, id);
        left = Driver.WindowShot(Edit->Handle());  // the drag has left the editor
        ws.InjectMouseButton(0, false, path.back());
      });
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  Driver.RunUntilIdle();
  ASSERT_TRUE(left);
  EXPECT_EQ(Ed().GetDragDropCaretInfo(), nullptr);
  int differ = 0;
  for (int y = 5 + 16; y < 5 + 32; ++y)
    for (int x = 0; x < left->Width(); ++x) differ += left->PixelColor(x, y) != before->PixelColor(x, y);
  EXPECT_EQ(differ, 0) << "pixels of the second line the drag left behind";
  EXPECT_EQ(Text(), "hello world | second line");
}

TEST_F(DragDropEditorTest, DataFromOutsideGoesInByFormatSelected) {
  const std::string dir = ::testing::TempDir();
  const AnsiString txt = dir + "clip_drop.txt", doc = dir + "clip_drop.doc";
  for (const AnsiString& name : {txt, doc}) {
    TFileStream f(name, fmCreate);
    f.WriteString("file text");
  }
  struct Case {
    const char* Name;
    std::function<void(TDataObject&)> Fill;
    DWORD Effect;
    std::string Text;
  };
  Load(R"(0 "PQ")");
  const std::string dvf = Stored();
  std::string block(4, '\0');
  for (int i = 0; i < 4; ++i) block[static_cast<size_t>(i)] = static_cast<char>((dvf.size() >> (8 * i)) & 0xFF);
  block += dvf;
  const Case cases[] = {
      {"DVF before text", [&](TDataObject& d) { d.SetBytes(richdoc::CF_DVF(), block); d.SetText("t"); }, DROPEFFECT_COPY, "xPQy"},
      {"RTF", [&](TDataObject& d) { d.SetBytes(richdoc::CF_RTF(), R"({\rtf1\ansi R})"); }, DROPEFFECT_COPY, "xRy"},
      {"text", [&](TDataObject& d) { d.SetText("t"); }, DROPEFFECT_COPY, "xty"},
      {"a text file", [&](TDataObject& d) { d.SetFiles({txt}); }, DROPEFFECT_COPY, "xfile texty"},
      {"a file of no known kind", [&](TDataObject& d) { d.SetFiles({doc}); }, DROPEFFECT_NONE, "xy"},
      // URLs are not taken by default.
      {"a URL", [&](TDataObject& d) { d.SetBytes(richdoc::CF_URL(), "http://a/b"); }, DROPEFFECT_NONE, "xy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(R"(0 "xy")");
    auto object = TComPtr<TDataObject>::Adopt(new TDataObject);
    c.Fill(*object.Get());
    EXPECT_EQ(DropFromDesktop(object.Get(), CharAt(Edit, 0, 2)), c.Effect);
    Driver.RunUntilIdle();
    EXPECT_EQ(Text(), c.Text);
    EXPECT_EQ(UndoGroups(), c.Effect ? 1 : 0);
    if (c.Effect) {
      EXPECT_EQ(Selected(), "0:2-0:" + std::to_string(c.Text.size()));
      Edit->Undo();
      EXPECT_EQ(Text(), "xy");
    }
  }
  std::remove(txt.c_str());
  std::remove(doc.c_str());
}

// A drag from another program inserts the data and says how it took it: a copy when the source
// allows one, else a move (another program's Shift-drag offers nothing else), which its source
// then deletes. Dropped files go in but are never answered as moved (a source that allows only a
// move hears that nothing was done), so their source keeps them.
TEST_F(DragDropEditorTest, DataFromOutsideIsCopiedWhenItMayBeAndMovedWhenItMustBe) {
  const AnsiString file = ::testing::TempDir() + "moved_drop.txt";
  {
    TFileStream f(file, fmCreate);
    f.WriteString("t");
  }
  const struct {
    bool Files;
    DWORD Offered, Effect;
  } cases[] = {{false, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
               {false, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
               {true, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
               {true, DROPEFFECT_MOVE, DROPEFFECT_NONE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Offered) + (c.Files ? " files" : " text"));
    Load(R"(0 "xy")");
    auto object = TComPtr<TDataObject>::Adopt(new TDataObject);
    if (c.Files) object->SetFiles({file});
    else object->SetText("t");
    EXPECT_EQ(DropFromDesktop(object.Get(), CharAt(Edit, 0, 2), c.Offered), c.Effect);
    Driver.RunUntilIdle();
    EXPECT_EQ(Text(), "xty");
    EXPECT_EQ(UndoGroups(), 1);
  }
  std::remove(file.c_str());
}

TEST_F(DragDropEditorTest, DroppedMetafilesBecomePictures) {
  TFileStream file(AnsiString(LUDRA_SOURCE_DIR) + "/tests/platform_gfx/data/drawing.emf", fmOpenRead);
  std::string emf(static_cast<size_t>(file.Size()), '\0');
  file.ReadBuffer(emf.data(), static_cast<int64_t>(emf.size()));
  Load(R"(0 "xy")");
  auto object = TComPtr<TDataObject>::Adopt(new TDataObject);
  object->SetBytes(CF_ENHMETAFILE, emf);
  EXPECT_EQ(DropFromDesktop(object.Get(), CharAt(Edit, 0, 2)), DROPEFFECT_COPY);
  Driver.RunUntilIdle();
  ASSERT_EQ(Ed().GetItemCount(), 3);
  auto* picture = dynamic_cast<richdoc::TDVGraphicItemInfo*>(Ed().GetItem(1));
  ASSERT_NE(picture, nullptr);
  EXPECT_STREQ(picture->Image()->ClassName(), "TMetafile");
  EXPECT_EQ(picture->GetWidth(), 141);

  // Not taken when the editor accepts no metafiles.
  Load(R"(0 "xy")");
  Edit->SetAcceptDragDropFormats(dvddText);
  EXPECT_EQ(DropFromDesktop(object.Get(), CharAt(Edit, 0, 2)), DROPEFFECT_NONE);
  EXPECT_EQ(Text(), "xy");
}

TEST_F(DragDropEditorTest, ARefusedDropChangesNothing) {
  auto text = TComPtr<TDataObject>::Adopt(new TDataObject);
  text->SetText("t");
  Load(R"(0 "xy")");
  Edit->SetReadOnly(true);
  EXPECT_EQ(DropFromDesktop(text.Get(), CharAt(Edit, 0, 2)), DROPEFFECT_NONE);
  Edit->SetReadOnly(false);
  // A format the editor does not take.
  Edit->SetAcceptDragDropFormats(dvddDVF | dvddRTF);
  EXPECT_EQ(DropFromDesktop(text.Get(), CharAt(Edit, 0, 2)), DROPEFFECT_NONE);
  Edit->SetAcceptDragDropFormats(0xBF);
  Edit->OnChanging = [](TCustomDocViewEdit*, bool& canEdit) { canEdit = false; };
  EXPECT_EQ(DropFromDesktop(text.Get(), CharAt(Edit, 0, 2)), DROPEFFECT_NONE);
  EXPECT_EQ(Text(), "xy");
  EXPECT_EQ(UndoGroups(), 0);
  // The drop caret is gone with each drag.
  EXPECT_EQ(Ed().GetDragDropCaretInfo(), nullptr);
}

TEST_F(DragDropEditorTest, DroppedFilesAndURLsAskTheirEvents) {
  Edit->SetAcceptDragDropFormats(0xFF);
  Load(R"(0 "xy")");
  std::vector<AnsiString> seen;
  Edit->OnDropFiles = [&](TCustomDocViewEdit*, TStringList* files, TDVDropFileAction& action, bool& doDefault) {
    for (int i = 0; i < files->Count(); ++i) seen.push_back(files->Strings(i));
    action = dvdfLink;
    doDefault = false;
  };
  auto files = TComPtr<TDataObject>::Adopt(new TDataObject);
  files->SetFiles({"/nowhere/a.png", "/nowhere/b.txt"});
  EXPECT_EQ(DropFromDesktop(files.Get(), CharAt(Edit, 0, 2)), DROPEFFECT_COPY);
  EXPECT_EQ(seen, (std::vector<AnsiString>{"/nowhere/a.png", "/nowhere/b.txt"}));
  EXPECT_EQ(Text(), "xy");

  // A link's title comes from the name of the link file dragged with it.
  std::string group(4 + 332, '\0');
  group[0] = 1;
  const std::string name = "Home page.url";
  group.replace(76, name.size(), name);
  AnsiString target, title;
  richdoc::TDVLoadFormat kind = richdoc::dvlfText;
  Edit->OnReadHyperlink = [&](TObject*, const AnsiString& url, const AnsiString&, richdoc::TDVLoadFormat format,
                              int& styleNo, richdoc::TDVTag& tag, AnsiString& itemName) {
    target = url;
    kind = format;
    title = itemName;
    styleNo = 1;
    tag.Value = 7;
  };
  auto link = TComPtr<TDataObject>::Adopt(new TDataObject);
  link->SetBytes(richdoc::CF_URL(), std::string("http://a/b\0", 11));
  link->SetBytes(richdoc::CF_FILEGROUPDESCRIPTOR(), group);
  EXPECT_EQ(DropFromDesktop(link.Get(), CharAt(Edit, 0, 2)), DROPEFFECT_COPY);
  EXPECT_EQ(target, "http://a/b");
  EXPECT_EQ(kind, richdoc::dvlfURL);
  EXPECT_EQ(title, "Home page");
  EXPECT_EQ(Text(), "x + Home page + y");
  EXPECT_EQ(Ed().GetItem(1)->Tag.Value, 7);
  EXPECT_EQ(Ed().GetItemStyle(1), 1);
}

}  // namespace
}  // namespace richedit
