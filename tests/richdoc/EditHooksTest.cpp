// What the editing layer builds on: a view and a document data standing in for the editor's
// override the core's hooks and see them called where the core promises; the queries, item hooks
// and view services the editor and the table call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocViewFixture.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/windows/WinApi.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/format/DVItemFormattedData.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/spell/DVWordEnumThread.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/rtf/RTFReaderProperties.h"

using namespace richdoc;
using namespace platform;

namespace {

// An item standing in for a table: a 30 x 20 box holding nested documents, answering the walk,
// the mouse and the focus, and keeping an inner selection.
class TBoxStore : public TDVStoreSubDVData {
public:
  // The position of a walk over the nested documents: the index of the one returned last.
  explicit TBoxStore(int index) : Index(index) {}
  int Index;
};

class TBoxItem : public TDVRectItemInfo {
public:
  TBoxItem() {
    StyleNo = -61;
    // Without spacing the box starts right where the text before it ends, which the position
    // checks below rely on.
    SetSpacing(0);
  }
  int GetWidth() const override { return 30; }
  int GetHeight() const override { return 20; }
  // Any kind but dvsdNext starts at the first document. For dvsdNext the store must be the one
  // filled by the previous step, as its index is read through an unchecked cast. With three
  // documents the steps give 0, 1 and 2, and the fourth returns null and leaves the store alone.
  TCustomDVData* GetSubDocuments(std::unique_ptr<TDVStoreSubDVData>& store, TDVSubDocKind kind) const override {
    int index = 0;
    if (kind == dvsdNext) index = static_cast<TBoxStore&>(*store).Index + 1;
    if (index >= static_cast<int>(Subs.size())) return nullptr;
    store = std::make_unique<TBoxStore>(index);
    return Subs[static_cast<size_t>(index)].get();
  }
  // Only the left half of the 30-pixel box counts as lying over the nested document, and only when
  // there is one.
  TCustomDVFormattedData* GetSubDocAt(int x, int) override { return x < 15 && !Subs.empty() ? Subs[0].get() : nullptr; }
  bool HasInnerSelection() const override { return Inner; }
  // Counts the calls, so a test can tell a holder that was released from one that was left alone.
  void ResetInnerSelection() override {
    ++Resets;
    Inner = false;
  }
  // Returning true claims the event, so the document does not start a selection of its own. The
  // coordinates are logged as received, which shows what they are relative to.
  bool MouseDown(TMouseButton, TShiftState, int x, int y, int itemNo, TCustomDVData*) override {
    Log.push_back("down " + std::to_string(x) + "," + std::to_string(y) + " #" + std::to_string(itemNo));
    return true;
  }
  bool MouseMove(TShiftState, int x, int y, int, TCustomDVData*) override {
    Log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    return true;
  }
  bool MouseUp(TMouseButton, TShiftState, int x, int y, int, TCustomDVData*) override {
    Log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    return true;
  }
  // Logs each key but claims only the down arrow, so both outcomes can be tested with one item.
  bool KeyDown(WORD key, TShiftState, TCustomDVData*) override {
    Log.push_back("key " + std::to_string(key));
    return key == VK_DOWN;
  }
  bool FindFocusableInSubDoc(bool) override { return Focusable; }
  bool OwnsControl(const TControl* control) const override { return control && control == Owned; }
  // Adds one area, 1 to the right of and 2 below the given corner, and moves the shared counter on
  // so that the numbers of later areas continue without a gap.
  void CollectSubDocJumps(int x, int y, std::vector<TDVJumpInfo>& list, int& jumpNo) override {
    TDVJumpInfo jump;
    jump.Left = x + 1;
    jump.Top = y + 2;
    jump.Id = jumpNo++;
    list.push_back(jump);
  }
  void PlaceAt(int left, int top, TCustomDVData*) override { Placed = {left, top}; }
  // Logs the line width and flag of each measuring. A size of 0 x 0 leaves the box at its fixed
  // size; with WideInLine it asks for half the line and a height of 10.
  void MeasureInLine(int lineWidth, bool measureFlag, TCanvas*, bool, int& width, int& height) override {
    Measured.push_back({lineWidth, measureFlag});
    width = WideInLine ? lineWidth / 2 : 0;
    height = WideInLine ? 10 : 0;
  }
  TWinControl* GetInplaceEditor() const override { return Editor; }
  void DestroyInplaceEditor() override { ++EditorDestroyed; }

  // The box owns its nested documents, while each of them refers back to the box and to the outer
  // data.
  std::vector<std::unique_ptr<TDVItemFormattedData>> Subs;
  std::vector<std::string> Log;
  std::vector<std::pair<int, bool>> Measured;
  // Starts at a position that no layout gives, so an item never placed can be told from one placed
  // at the origin.
  TPoint Placed{-1, -1};
  // On from the start, so the box reports an inner selection until it is reset.
  bool Inner = true;
  bool Focusable = false;
  bool WideInLine = false;
  int Resets = 0;
  TWinControl* Editor = nullptr;
  int EditorDestroyed = 0;
  // Compared by address and never used otherwise; the box does not own the control.
  const TControl* Owned = nullptr;
};

// The editor's data: every hook it overrides is logged, then the core's own runs.
class TEditorData : public TDocViewDVData {
public:
  using TDocViewDVData::TDocViewDVData;
  // Has the signature of the view's data class, so GetDataClass can hand out its address and the
  // view builds this type without knowing it.
  static std::unique_ptr<TDocViewDVData> Create(TCustomDocView* view) { return std::make_unique<TEditorData>(view); }

  // This hook and AfterSelectionSet just record the call, unlike the overrides below, which pass
  // it on to the core.
  void BeforeCaretMove() override { Log.push_back("BeforeCaretMove"); }
  // The plus sign marks a call that asks for a repaint, so the expected lists can tell the two
  // kinds apart.
  void AfterSelectionSet(bool repaint) override { Log.push_back(repaint ? "AfterSelectionSet+" : "AfterSelectionSet"); }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    Log.push_back("MouseDown");
    TDocViewDVData::MouseDown(button, shift, x, y);
  }
  void MouseMove(TShiftState shift, int x, int y) override {
    Log.push_back("MouseMove");
    TDocViewDVData::MouseMove(shift, x, y);
  }
  void Deselect(TCustomDVFormattedData* newSubData, bool fireEvent) override {
    Log.push_back("Deselect");
    TDocViewDVData::Deselect(newSubData, fireEvent);
  }
  // The nested call names the base class, so it bypasses the logging override; what it tests is
  // the guard inside the core's Deselect.
  void UnfocusItem() override {
    // Tries to deselect again while deselecting: the guard keeps it out.
    if (ReenterDeselect) TDocViewDVData::Deselect(nullptr, true);
    TDocViewDVData::UnfocusItem();
  }
  void SetInnerSelectionItem(TCustomDVItemInfo* item) override {
    Log.push_back("SetInnerSelectionItem");
    TDocViewDVData::SetInnerSelectionItem(item);
  }
  // Counts before passing on, so the count can be compared with the number of times the figure was
  // drawn.
  void ToggleXorDrawing() override {
    ++XorToggles;
    TDocViewDVData::ToggleXorDrawing();
  }
  void ReleaseChosenExcept(TCustomDVItemInfo* item) override {
    Log.push_back("ReleaseChosenExcept");
    TDocViewDVData::ReleaseChosenExcept(item);
  }
  TDVDropSource* GetDragSource(bool& created) override {
    Log.push_back("GetDragSource");
    return TDocViewDVData::GetDragSource(created);
  }
  void ForgetDragSource(bool moved) override {
    Log.push_back(moved ? "ForgetDragSource moved" : "ForgetDragSource");
    TDocViewDVData::ForgetDragSource(moved);
  }
  TDVDragDropCaretInfo* GetDragDropCaretInfo() override { return &Caret; }
  // Text inserted right after text of its style joins it; a break is refused.
  bool InsertItem(int& index, AnsiString text, TCustomDVItemInfo*& item, bool& fullReformat, bool editorMode) override {
    // Takes the item over at once, so both early returns destroy it. They also set the caller's
    // pointer to null, which keeps it from referring to a destroyed item.
    std::unique_ptr<TCustomDVItemInfo> owned(item);
    Log.push_back(editorMode ? "InsertItem editor" : "InsertItem");
    if (owned->StyleNo == dvsBreak) {
      item = nullptr;
      return false;
    }
    // Joining needs a text style, an item in front and the same style there. Inserting "xyz" at
    // index 1 after "abc" moves the index back to 0, where the text is now "abcxyz"; the full
    // reformat is requested because an existing item has changed.
    if (owned->StyleNo >= 0 && index > 0 && GetItemStyle(index - 1) == owned->StyleNo) {
      --index;
      SetItemTextRaw(index, GetItemTextRaw(index) + text);
      item = nullptr;
      fullReformat = true;
      return true;
    }
    // Gives ownership up again before the core's version gets the pointer; otherwise the item
    // would be destroyed on return while the document still held it.
    owned.release();
    return TDocViewDVData::InsertItem(index, std::move(text), item, fullReformat, editorMode);
  }

  bool Logged(const std::string& entry) const { return std::find(Log.begin(), Log.end(), entry) != Log.end(); }
  std::vector<std::string> Log;
  int XorToggles = 0;
  bool ReenterDeselect = false;
  TDVDragDropCaretInfo Caret;
};

class TEditorView : public TDocView {
public:
  using TDocView::TDocView;
  // Overriding this is the whole of what makes the view create TEditorData.
  TDocViewDVDataClass GetDataClass() const override { return &TEditorData::Create; }
  // The unchecked cast holds because the view's data was made through the class returned above.
  TEditorData& Ed() const { return static_cast<TEditorData&>(*Data()); }
};

// Places an editing view below the base fixture's plain view, so a test can compare the two or use
// the plain one as a source of stored documents.
class EditHooksTest : public DocViewTest {
protected:
  void SetUp() override {
    DocViewTest::SetUp();
    Editor = new TEditorView(Form);
    Editor->SetParent(Form);
    Editor->SetBorderStyle(bsNone);
    Editor->SetVScrollVisible(false);
    Editor->SetHScrollVisible(false);
    Editor->SetStyle(Sheet);
    Editor->SetBounds(0, 120, 200, 100);
    Driver.RunUntilIdle();
  }
  // "Hello world" then a box on the same line, then "Second".
  TBoxItem* FillWithBox() {
    // Gives three items: text 0 and box 1 in the first paragraph, text 2 in the second. The
    // returned pointer stays owned by the document and is good only until the document is cleared.
    Editor->ClearDocument();
    Editor->AddTextParagraph("Hello world", 0);
    auto box = std::make_unique<TBoxItem>();
    TBoxItem* raw = box.get();
    // Paragraph number -1 continues the paragraph before it, which puts the box on the line of
    // "Hello world".
    box->ParaNo = -1;
    Editor->Data()->AddItem("", std::move(box));
    Editor->AddTextParagraph("Second", 0);
    Editor->FormatDocument();
    Driver.RunUntilIdle();
    return raw;
  }
  TPoint EdAt(int x, int y) const { return Editor->ClientToScreen({x, y}); }
  TEditorData& Ed() const { return Editor->Ed(); }
  TEditorView* Editor = nullptr;
};

// --- construction ---------------------------------------------------------------------------------

TEST_F(EditHooksTest, TheViewMakesItsDataThroughItsDataClass) {
  EXPECT_NE(dynamic_cast<TEditorData*>(Editor->Data()), nullptr);
  EXPECT_EQ(Editor->Data()->View(), Editor);
  EXPECT_EQ(Editor->Data()->GetState(), 0x0503u);
  // The plain view makes the core's data.
  const TDocViewDVData& data = *View->Data();
  // Compares exact types: a class derived from the core's would fail here though a dynamic_cast
  // would accept it. The reference is needed so that typeid looks at the object and not at the
  // pointer.
  EXPECT_EQ(typeid(data), typeid(TDocViewDVData));
  const std::unique_ptr<TDocViewDVData> made = TDocViewDVData::Create(View);
  EXPECT_EQ(made->View(), View);
}

TEST_F(EditHooksTest, ClearingTheDataStopsLiveSpellingFirst) {
  FillWithBox();
  Editor->OnSpellingCheck = [](TObject*, const AnsiString&, bool&, int) {};
  Editor->StartLiveSpelling();
  ASSERT_NE(Editor->WordEnumThread(), nullptr);
  // Clears through the data and not the view, so the stop has to come from the data's own Clear.
  // The thread works on the document's words and may not outlive them.
  Editor->Data()->Clear();
  EXPECT_EQ(Editor->WordEnumThread(), nullptr);
  EXPECT_EQ(Editor->GetItemCount(), 0);
}

// --- hooks ----------------------------------------------------------------------------------------

TEST_F(EditHooksTest, CaretAndSelectionHooksRunAroundEverySelectionChange) {
  FillWithBox();
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<std::string> expected;
  } cases[] = {
      {"click", [&] { Driver.Click(EdAt(5 + 8 * 2, 5 + 8)); },
       {"MouseDown", "BeforeCaretMove", "ReleaseChosenExcept", "AfterSelectionSet", "AfterSelectionSet+"}},
      {"select all", [&] { Editor->SelectAll(); }, {"BeforeCaretMove", "ReleaseChosenExcept", "AfterSelectionSet+"}},
      {"select range", [&] { Editor->SelectRange(0, 1, 0, 4); },
       {"BeforeCaretMove", "ReleaseChosenExcept", "AfterSelectionSet+"}},
  };
  // The log is emptied before each action, so a case sees its own calls alone. The click reports
  // the selection twice, first without and then with a repaint; the two direct selections report
  // it once.
  for (const Case& c : cases) {
    Ed().Log.clear();
    c.act();
    Driver.RunUntilIdle();
    std::vector<std::string> seen;
    for (const std::string& e : Ed().Log)
      if (e != "MouseMove") seen.push_back(e);
    // The order counts as much as the calls: the caret hook runs before anything changes and the
    // selection hook after the chosen sub-document has been let go.
    EXPECT_EQ(seen, c.expected) << c.name;
  }
  // Moving over the view reaches the data's overridden mouse move.
  Ed().Log.clear();
  Driver.MoveTo(EdAt(30, 30));
  Driver.RunUntilIdle();
  EXPECT_TRUE(Ed().Logged("MouseMove"));
}

TEST_F(EditHooksTest, DeselectFiresOnlyWhenAskedAndIgnoresCallsWhileRunning) {
  FillWithBox();
  int selects = 0;
  Editor->OnSelect = [&](TObject*) { ++selects; };
  Editor->SelectRange(0, 1, 0, 4);
  // Selecting may fire the event as well, so the count restarts after it and measures the
  // deselection alone.
  selects = 0;
  Ed().Deselect(nullptr, false);
  EXPECT_FALSE(Editor->HasSelection());
  EXPECT_EQ(selects, 0);
  Editor->SelectRange(0, 1, 0, 4);
  selects = 0;
  // From here UnfocusItem calls Deselect from inside Deselect. Without the core's guard the two
  // would call each other over and over; with it the event fires exactly once.
  Ed().ReenterDeselect = true;
  Ed().Deselect(nullptr, true);
  EXPECT_EQ(selects, 1);
}

TEST_F(EditHooksTest, AnInnerSelectionHolderTakesTheSelectionAndLetsGoOfIt) {
  TBoxItem* box = FillWithBox();
  Editor->SelectRange(0, 1, 0, 4);
  Ed().Log.clear();
  Ed().SetInnerSelectionItem(box);
  EXPECT_EQ(Ed().GetInnerSelectionItem(), box);
  EXPECT_FALSE(Ed().HasSelection());
  EXPECT_EQ(box->Resets, 0);  // the holder keeps its own selection
  EXPECT_TRUE(Ed().Logged("AfterSelectionSet"));
  // The second argument decides whether a selection inside an item counts. The document has none
  // of its own at this point, so the two calls differ.
  EXPECT_TRUE(Ed().HasSelection(false, true));
  EXPECT_FALSE(Ed().HasSelection(false, false));
  // Selecting elsewhere releases it.
  Editor->SelectAll();
  EXPECT_EQ(box->Resets, 1);
  EXPECT_EQ(Ed().GetInnerSelectionItem(), nullptr);
  // An empty selection is dropped when asked.
  Editor->SelectRange(0, 3, 0, 3);
  // The first argument drops a selection whose ends coincide, and the line of -1 below shows that
  // no selection is left at all.
  EXPECT_FALSE(Ed().HasSelection(true, false));
  EXPECT_EQ(Ed().SelStartLine(), -1);
}

TEST_F(EditHooksTest, TheInvertingFigureFollowsTheMouseAndSurvivesPainting) {
  TBoxItem* box = FillWithBox();
  std::vector<TPoint> drawn;
  // The box is passed as the owner of the figure, and the same pointer is needed to ask about it
  // and to take it off.
  Ed().RegisterXorDrawing([&](TCustomDVFormattedData*, int x, int y) { drawn.push_back({x, y}); }, box);
  EXPECT_TRUE(Ed().IsXorDrawingRegistered(box));
  Driver.MoveTo(EdAt(40, 30));
  Driver.RunUntilIdle();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back(), (TPoint{40, 30}));
  EXPECT_TRUE(Ed().XorDrawingShown());
  // Painting takes it off and puts it back.
  const size_t before = drawn.size();
  Editor->Invalidate();
  Driver.RunUntilIdle();
  // The figure inverts what lies under it, so drawing it again erases it. One paint therefore
  // costs two calls, one to remove it and one to put it back.
  EXPECT_EQ(drawn.size(), before + 2);
  EXPECT_TRUE(Ed().XorDrawingShown());
  // Each draw went through the editor's override.
  EXPECT_EQ(Ed().XorToggles, static_cast<int>(drawn.size()));
  Ed().UnregisterXorDrawing(box);
  EXPECT_FALSE(Ed().XorDrawingShown());
  // Taking off a visible figure draws it once more to erase it, which makes the third call since
  // the count was noted.
  EXPECT_EQ(drawn.size(), before + 3);
  EXPECT_FALSE(Ed().IsXorDrawingRegistered(box));
}

TEST_F(EditHooksTest, ItemsHearTheMouseAndKeysRelativeToTheirPiece) {
  TBoxItem* box = FillWithBox();
  int left = 0, top = 0;
  ASSERT_TRUE(Ed().GetItemClientPos(1, left, top));
  // A margin of 5 and the eleven 8-pixel characters of "Hello world": 5 + 88 = 93.
  EXPECT_EQ(left, 5 + 8 * 11);
  // A press on the box goes to it and starts no selection.
  const auto pressesOf = [&] {
    std::vector<std::string> presses;
    for (const std::string& e : box->Log)
      if (e.rfind("move", 0) != 0) presses.push_back(e);
    return presses;
  };
  Driver.Click(EdAt(left + 4, top + 6));
  Driver.RunUntilIdle();
  EXPECT_EQ(pressesOf(), (std::vector<std::string>{"down 4,6 #1", "up 4,6"}));
  EXPECT_EQ(box->Log.front(), "move 4,6");
  EXPECT_FALSE(Editor->HasSelection());
  // While it holds the mouse every event goes to it, wherever it happens.
  box->Log.clear();
  int capLeft = 0, capTop = 0;
  // Returns the item's corner in the view, which the item needs to make sense of later positions.
  Ed().CaptureMouse(box, capLeft, capTop);
  EXPECT_EQ(capLeft, left);
  // This point lies outside the box, so the expected coordinates are taken relative to its corner
  // and can be negative: 10 - 93 = -83.
  Driver.Press(EdAt(10, 40));
  Driver.MoveTo(EdAt(12, 41));
  Driver.Release(EdAt(12, 41));
  Driver.RunUntilIdle();
  const std::string moved = std::to_string(12 - left) + "," + std::to_string(41 - top);
  EXPECT_EQ(pressesOf(), (std::vector<std::string>{
                             "down " + std::to_string(10 - left) + "," + std::to_string(40 - top) + " #1", "up " + moved}));
  EXPECT_NE(std::find(box->Log.begin(), box->Log.end(), "move " + moved), box->Log.end());
  Ed().ReleaseMouseCapture(box);
  EXPECT_EQ(Ed().CapturingItem(), nullptr);
  // The focused item has the keys first; a key it takes goes no further.
  Ed().SetFocusedItemNo(1);
  box->Log.clear();
  Editor->SetFocus();
  Driver.Key(VK_DOWN);
  Driver.Key(VK_UP);
  Driver.RunUntilIdle();
  // The box claimed the down arrow and not the up arrow, yet it was offered both before the view
  // acted on them.
  EXPECT_EQ(box->Log, (std::vector<std::string>{"key " + std::to_string(VK_DOWN), "key " + std::to_string(VK_UP)}));
}

TEST_F(EditHooksTest, TheChosenSubDocumentAndItsEditorBelongToTheView) {
  TBoxItem* box = FillWithBox();
  box->Subs.push_back(std::make_unique<TDVItemFormattedData>(box, &Ed()));
  auto* edit = new TEdit(Form);
  edit->SetParent(Editor);
  box->Editor = edit;
  // The document is chosen together with the item that holds it; the view then finds the editor by
  // asking that item.
  Ed().SetChosenData(box->Subs[0].get(), box);
  EXPECT_EQ(Editor->ChosenData(), box->Subs[0].get());
  EXPECT_EQ(Editor->GetInplaceEditor(), edit);
  // The view's focus goes on to the editor.
  Editor->SetFocus();
  Driver.RunUntilIdle();
  EXPECT_TRUE(edit->Focused());
  // Selecting text of the document lets the sub-document go.
  Ed().Log.clear();
  Editor->SelectRange(0, 1, 0, 3);
  // Letting go happens through the ordinary selection path, with no call to the box's test code
  // needed.
  EXPECT_EQ(Editor->ChosenData(), nullptr);
  EXPECT_EQ(Editor->GetInplaceEditor(), nullptr);
  // Choosing another document first closes the editor of the former one.
  Ed().SetChosenData(box->Subs[0].get(), box);
  Ed().SetChosenData(nullptr, nullptr);
  // The count covers the whole test, so the release by SelectRange and the two changes here closed
  // the editor once between them.
  EXPECT_EQ(box->EditorDestroyed, 1);
}

TEST_F(EditHooksTest, TheDragSourceHooksFrameADrag) {
  FillWithBox();
  Editor->SelectRange(0, 1, 0, 6);
  Ed().Log.clear();
  Driver.Click(EdAt(5 + 8 * 2, 5 + 8));  // inside the selection: a drag that never moves
  Driver.RunUntilIdle();
  // The source is created as soon as the press falls on the selection, and it must be forgotten
  // even if the mouse never moves, or the data would go on reporting a drag.
  EXPECT_TRUE(Ed().Logged("GetDragSource"));
  EXPECT_TRUE(Ed().Logged("ForgetDragSource"));
  EXPECT_FALSE(Ed().IsDragging());
}

TEST_F(EditHooksTest, TheDropCaretLandsOnTheCharacterBoundaryAndDrawsAnErasableBar) {
  TBoxItem* box = FillWithBox();
  box->Subs.push_back(std::make_unique<TDVItemFormattedData>(box, &Ed()));
  box->Subs[0]->AddText("cell", 0, 0);
  box->Subs[0]->Format(false);
  Driver.RunUntilIdle();
  const std::shared_ptr<TDib> before = Driver.WindowShot(Editor->Handle());
  // The point is 26 pixels into the text, which is nearest to the boundary after three characters.
  // Offsets count from 1, so the caret gets offset 4 and x 29.
  Ed().MoveDragDropCaret(5 + 8 * 3 + 2, 5 + 4);
  const std::shared_ptr<TDib> with = Driver.WindowShot(Editor->Handle());
  // Every other row of the bar is inverted, two pixels wide.
  const int x = 5 + 8 * 3, barTop = Ed().Caret.Y;
  // The bar is 16 rows high, so the rows taken are its first, its third and the last inverted one.
  // Inverting flips all colour bits, hence the comparison by exclusive or.
  for (int y : {barTop, barTop + 2, barTop + 14})
    for (int dx : {0, 1}) EXPECT_EQ(with->PixelColor(x + dx, y), before->PixelColor(x + dx, y) ^ 0xFFFFFF) << y;
  // The row between two inverted ones and the column just right of the bar must stay untouched.
  EXPECT_EQ(with->PixelColor(x, barTop + 1), before->PixelColor(x, barTop + 1));
  EXPECT_EQ(with->PixelColor(x + 2, barTop), before->PixelColor(x + 2, barTop));
  EXPECT_EQ(Ed().Caret.Data, &Ed());
  EXPECT_EQ(Ed().Caret.ItemNo, 0);
  EXPECT_EQ(Ed().Caret.ItemOffs, 4);
  EXPECT_EQ(Ed().Caret.X, 5 + 8 * 3);
  EXPECT_EQ(Ed().Caret.Height, 16);
  EXPECT_TRUE(Ed().Caret.Shown);
  // Moving it erases it where it was: drawing twice is the way back.
  Ed().ToggleDragDropCaret();
  EXPECT_FALSE(Ed().Caret.Shown);
  const std::shared_ptr<TDib> after = Driver.WindowShot(Editor->Handle());
  EXPECT_EQ(Count(*after, {0, 0, 200, 100}, ViewBack), Count(*before, {0, 0, 200, 100}, ViewBack));
  EXPECT_EQ(after->PixelColor(x, barTop), before->PixelColor(x, barTop));
  // Over the part of the box that holds a nested document the caret goes into it.
  int left = 0, top = 0;
  Ed().GetItemClientPos(1, left, top);
  // Two pixels into the box is in its left half, where GetSubDocAt names the first nested
  // document.
  Ed().MoveDragDropCaret(left + 2, top + 2);
  EXPECT_EQ(Ed().Caret.Data, box->Subs[0].get());
  // A plain view has no drop caret.
  EXPECT_EQ(View->Data()->GetDragDropCaretInfo(), nullptr);
  // With no caret record to update, the call just has to return.
  View->Data()->MoveDragDropCaret(10, 10);
}

TEST_F(EditHooksTest, SelectingAnItemPartAndWhereASearchStarts) {
  FillWithBox();
  int selects = 0;
  Editor->OnSelect = [&](TObject*) { ++selects; };
  // Selects four characters from offset 3, so the ends are 3 and 7. The last argument turns the
  // selection round, with the anchor at 7 and the caret at 3.
  Ed().SelectItemPart(0, 3, 4, true);
  int si, so, ei, eo;
  Ed().GetSelectionItemRange(false, si, so, ei, eo);
  EXPECT_EQ(so, 7);  // the anchor at the far end
  EXPECT_EQ(eo, 3);
  EXPECT_EQ(selects, 1);
  int itemNo = -1, offs = -1;
  // A forward search goes on from the far end of the selection and a backward one from its near
  // end, whichever of them is the anchor, so the selected text is not found again.
  Ed().GetSearchStart(true, itemNo, offs);
  EXPECT_EQ(std::make_pair(itemNo, offs), std::make_pair(0, 7));
  Ed().GetSearchStart(false, itemNo, offs);
  EXPECT_EQ(std::make_pair(itemNo, offs), std::make_pair(0, 3));
  // Without a selection the search starts at an edge of what is visible. "Second" has six
  // characters, so its end is 7 and the backward start is 8.
  Editor->Deselect();
  Ed().GetSearchStart(true, itemNo, offs);
  EXPECT_EQ(std::make_pair(itemNo, offs), std::make_pair(0, 1));
  Ed().GetSearchStart(false, itemNo, offs);
  EXPECT_EQ(std::make_pair(itemNo, offs), std::make_pair(2, 8));  // after the last visible item's end
}

TEST_F(EditHooksTest, SelectionFromItemsIsQuietAndExpandsToParagraphs) {
  FillWithBox();
  int selects = 0;
  Editor->OnSelect = [&](TObject*) { ++selects; };
  Ed().Log.clear();
  Ed().SetSelectionFromItems(1, 1, 1, 1);  // collapsed after the box
  // Setting the range this way runs none of the logged hooks and fires no event, so the caller can
  // adjust a selection without the application noticing.
  EXPECT_TRUE(Ed().Log.empty());
  EXPECT_EQ(selects, 0);
  EXPECT_FALSE(Ed().HasSelection());
  Ed().SetSelectionFromItems(0, 3, 2, 2);
  EXPECT_TRUE(Ed().IsSelectionMultiPara());
  EXPECT_TRUE(Ed().ExpandSelectionToParas(false));
  int si, so, ei, eo;
  Ed().GetSelectionItemRange(true, si, so, ei, eo);
  // Paragraph one begins at offset 1 of item 0; paragraph two ends at offset 7 of item 2, after
  // the six characters of "Second".
  EXPECT_EQ(std::vector<int>({si, so, ei, eo}), std::vector<int>({0, 1, 2, 7}));
  Ed().SetSelectionFromItems(0, 3, 0, 5);
  EXPECT_FALSE(Ed().IsSelectionMultiPara());
  // With true, a selection that stays inside one paragraph is not expanded.
  EXPECT_FALSE(Ed().ExpandSelectionToParas(true));
}

TEST_F(EditHooksTest, TheFirstInsertedItemMayBeMergedIntoTheTextOrRefused) {
  Editor->ClearDocument();
  Editor->AddTextParagraph("abc", 0);
  Editor->AddTextParagraph("end", 1);
  View->ClearDocument();
  View->AddTextParagraph("xyz", 0);
  View->AddTextParagraph("next", 0);
  const AnsiString dvf = SaveDVFToString(*View->Data(), TDVFSaveOptions{});
  TDVFInsertion insertion;
  // Index 1 lies between "abc" and "end". The first stored item has the style of "abc" and joins
  // it, and "next" becomes an item of its own, so four texts end up in three items.
  insertion.Index = 1;
  insertion.Editor = true;
  ASSERT_TRUE(InsertDVF(*Editor->Data(), dvf, insertion));
  EXPECT_TRUE(Ed().Logged("InsertItem editor"));
  ASSERT_EQ(Editor->GetItemCount(), 3);
  EXPECT_EQ(Editor->GetItemText(0), "abcxyz");
  EXPECT_EQ(Editor->GetItemText(1), "next");
  // Comes from the flag that the merging InsertItem sets, since formatting only the new items
  // would miss the changed one.
  EXPECT_TRUE(insertion.FullFormat);
  // A refused first item fails the insertion and leaves the document as it was.
  View->ClearDocument();
  View->Data()->AddItem("", std::make_unique<TDVBreakItemInfo>());
  const AnsiString rule = SaveDVFToString(*View->Data(), TDVFSaveOptions{});
  TDVFInsertion refused;
  refused.Index = 0;
  EXPECT_FALSE(InsertDVF(*Editor->Data(), rule, refused));
  EXPECT_EQ(Editor->GetItemCount(), 3);
}

// --- queries ----------------------------------------------------------------------------------------

TEST_F(EditHooksTest, DrawLineAndItemPositionsConvert) {
  Editor->ClearDocument();
  // 22 characters wrap in a 190-pixel view (180 - 10 margins = 22 characters of 8 pixels).
  Editor->AddTextParagraph("aaaa bbbb cccc dddd eeee ffff", 0);
  Editor->AddTextParagraph("x", 0);
  Editor->FormatDocument();
  TEditorData& d = Ed();
  ASSERT_EQ(d.DrawLines().Count(), 3);
  int line = -1, lineOffs = 0, itemNo = -1, itemOffs = 0;
  ASSERT_TRUE(d.ItemPosToDrawLinePos(0, 27, line, lineOffs));
  EXPECT_EQ(line, 1);
  d.DrawLinePosToItemPos(line, lineOffs, itemNo, itemOffs);
  EXPECT_EQ(std::make_pair(itemNo, itemOffs), std::make_pair(0, 27));
  EXPECT_TRUE(d.IsWrappedAfterDrawLine(0));
  EXPECT_FALSE(d.IsWrappedAfterDrawLine(1));
  EXPECT_TRUE(d.IsDrawLineParaStart(2));
  EXPECT_FALSE(d.IsDrawLineParaStart(1));
  int first = -1, last = -1;
  d.GetScreenLineBounds(1, first, last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(1, 1));
  EXPECT_EQ(d.GetDrawLineStartOffset(1), 1);
  // Offsets within a line piece also count from 1, so its end is its length plus one.
  EXPECT_EQ(d.GetDrawLineEndOffset(1), d.DrawLines().GetItem(1)->Length + 1);
  EXPECT_TRUE(d.GetItemFirstDrawLine(1, line));
  EXPECT_EQ(line, 2);
  EXPECT_EQ(d.GetDrawLineStyleNo(2), 0);
  int left = 0, top = 0;
  EXPECT_TRUE(d.GetItemDocPos(1, left, top));
  // Two lines of 16 pixels lie above the item, below the margin of 5.
  EXPECT_EQ(std::make_pair(left, top), std::make_pair(5, 5 + 32));
  // Positions come from the formatted lines, so without them the query reports failure instead of
  // giving old values.
  d.ClearDrawLines();
  EXPECT_FALSE(d.GetItemDocPos(1, left, top));
}

TEST_F(EditHooksTest, ProtectionQueriesFollowStylesParagraphsAndStickyNeighbours) {
  Sheet->TextStyles().Add();
  // Protected against change, and sticking, which closes the gap between two neighbours of this
  // style as well.
  Sheet->TextStyles().Items(2)->SetProtection(dvprModifyProtect | dvprSticking);
  Sheet->TextStyles().Items(2)->SetFontName(AnsiString(TestFontName));
  Sheet->ParaStyles().Add();
  Sheet->ParaStyles().Items(1)->SetOptions(dvpaoReadOnly);
  Editor->ClearDocument();
  Editor->AddTextParagraph("free", 0);        // 0
  Editor->AddTextItem("locked", 2);           // 1
  Editor->AddTextItem("locked", 2);           // 2
  Editor->AddTextParagraph("readonly", 0, 1);  // 3
  auto box = std::make_unique<TBoxItem>();
  // This guards against deletion only, so inserting next to the box stays possible.
  box->DeleteProtect = true;
  Editor->Data()->AddItem("", std::move(box));  // 4
  Editor->FormatDocument();
  TEditorData& d = Ed();
  struct Case {
    int itemNo, offs;
    bool canInsert;
  } cases[] = {{0, 2, true}, {1, 3, false}, {1, 1, true}, {2, 1, false}, {3, 2, false}, {4, 0, true}};
  // Inside a protected text nothing may be inserted. At its front edge after "free" it may, but at
  // offset 1 of item 2 both neighbours stick together and the position between them is refused.
  // Item 3 is refused through its paragraph, not its text style.
  for (const Case& c : cases) EXPECT_EQ(d.CanInsertAt(c.itemNo, c.offs), c.canInsert) << c.itemNo << "," << c.offs;
  EXPECT_TRUE(d.IsItemProtected(1, dvprModifyProtect));
  EXPECT_FALSE(d.IsItemProtected(0, dvprModifyProtect));
  EXPECT_TRUE(d.IsItemProtected(4, dvprDeleteProtect));
  EXPECT_FALSE(d.IsItemProtected(4, dvprModifyProtect));
  EXPECT_TRUE(d.IsItemParaReadOnly(3));
  EXPECT_TRUE(d.ParaHasOption(1, dvpaoReadOnly));
  EXPECT_FALSE(d.ParaHasOption(0, dvpaoReadOnly));
  EXPECT_TRUE(d.IsStickingAt(1, true));
  EXPECT_FALSE(d.IsStickingAt(0, true));
  // An index before the first item is accepted and answered with false, so callers need not check
  // for the start of the document.
  EXPECT_FALSE(d.IsStickingAt(-1, true));
}

TEST_F(EditHooksTest, HyperlinkAreasAreCollectedAgainWithNestedOnes) {
  Fill(2);
  TDocViewDVData& d = *View->Data();
  const std::vector<TDVJumpInfo> formatted = d.Jumps();
  d.ClearJumps();
  EXPECT_TRUE(d.Jumps().empty());
  int next = 0;
  // A null list means the data's own list; the result has to equal what formatting collected, and
  // the counter comes back as the next free number.
  d.CollectJumps(next, nullptr);
  EXPECT_EQ(d.Jumps(), formatted);
  EXPECT_EQ(next, 2);
  // Into another list, ids running on; a box adds the areas of its documents.
  auto box = std::make_unique<TBoxItem>();
  TBoxItem* raw = box.get();
  View->Data()->AddItem("", std::move(box));
  View->FormatDocument();
  std::vector<TDVJumpInfo> list;
  next = 10;
  // The box was added last, so its area takes number 12 after the two hyperlinks, and its place
  // shows the offset of 1 and 2 that CollectSubDocJumps adds.
  d.CollectJumps(next, &list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Id, 10);
  EXPECT_EQ(list[1].Id, 11);
  EXPECT_EQ(list[2].Id, 12);
  int left = 0, top = 0;
  d.GetItemDocPos(d.GetItemNo(raw), left, top);
  EXPECT_EQ(std::make_pair(list[2].Left, list[2].Top), std::make_pair(left + 1, top + 2));
  // The number is also written into the item itself, even when the areas go into another list.
  EXPECT_EQ(d.GetItem(1)->JumpID, 10);
}

TEST_F(EditHooksTest, FocusableItemsIncludeThoseWithFocusableDocumentsInside) {
  TBoxItem* box = FillWithBox();
  // The search excludes the item it starts from, so -1 forward begins at item 0 and 3, one past
  // the last item, begins backward at item 2.
  EXPECT_EQ(Ed().FindFocusableItem(-1, true), -1);
  box->Focusable = true;
  EXPECT_EQ(Ed().FindFocusableItem(-1, true), 1);
  EXPECT_EQ(Ed().FindFocusableItem(3, false), 1);
  EXPECT_EQ(Ed().FindFocusableItem(1, true), -1);
  // Tab from a control inside the box goes on after the box.
  box->Focusable = false;
  auto* inner = new TButton(Form);
  Editor->ClearDocument();
  Editor->AddTextParagraph("a", 0);
  Editor->AddTextItem("link", 1);
  auto again = std::make_unique<TBoxItem>();
  // The button is never placed in the box. It is enough that OwnsControl recognises it, as that is
  // how the navigation finds the item to go on from.
  again->Owned = inner;
  Editor->Data()->AddItem("", std::move(again));
  Editor->AddTextItem("after", 1);
  Editor->FormatDocument();
  Ed().DoTabNavigation(true, inner);
  // Items are "a" 0, the link 1, the box 2 and "after" 3. Going on from the box leads to 3, not
  // back to the first link.
  EXPECT_EQ(Ed().FocusedItemNo(), 3);
}

TEST_F(EditHooksTest, MinimumWidthsAreKeptForTheEditor) {
  FillWithBox();
  TEditorData& d = Ed();
  EXPECT_EQ(d.GetParaMinWidthOnCanvas(0), d.GetParaMinWidth(0));
  EXPECT_GT(d.GetParaMinWidthOnCanvas(0), 0);
  const int width = d.GetDocumentMinWidth(Editor->Canvas(), nullptr);
  // The measured width is kept, so the editor can ask for it again without a canvas.
  EXPECT_EQ(d.DocumentMinWidth(), width);
  // The range ends before it starts and so holds no items.
  EXPECT_EQ(d.GetRangeMinWidth(2, 1), 0);
}

// --- item hooks ----------------------------------------------------------------------------------------

TEST_F(EditHooksTest, ItemsAreMeasuredInTheLineAndPlacedWhereTheyShow) {
  TBoxItem* box = FillWithBox();
  ASSERT_FALSE(box->Measured.empty());
  EXPECT_TRUE(box->Measured.back().second);  // the view formats with the measure flag
  Ed().Format(false);
  EXPECT_FALSE(box->Measured.back().second);
  // An item that takes its size from the line gets that piece.
  box->WideInLine = true;
  Editor->FormatDocument();
  // DrawItemNo leads from the item to its piece in the formatted lines; formatting assigns it, so
  // it is read after FormatDocument.
  const TDVDrawLineInfo& piece = *Ed().DrawLines().GetItem(box->DrawItemNo);
  EXPECT_EQ(piece.Width, box->Measured.back().first / 2);
  EXPECT_EQ(piece.Height, 10);
  int left = 0, top = 0;
  Ed().GetItemClientPos(1, left, top);
  // The placement is given in the view's client coordinates, the same that GetItemClientPos
  // reports.
  EXPECT_EQ(box->Placed, (TPoint{left, top}));
}

TEST_F(EditHooksTest, AControlWithAPercentageWidthTakesItsShareOfTheLine) {
  Editor->ClearDocument();
  auto button = std::make_unique<TButton>(nullptr);
  button->SetBounds(0, 0, 20, 10);
  // Remembered before the button moves into the item, which owns it from then on.
  TControl* control = button.get();
  auto item = std::make_unique<TDVControlItemInfo>(std::move(button), 0);  // spacing 1
  // The percentage replaces the width of 20 set above.
  item->PercentWidth = 50;
  Editor->Data()->AddItem("", std::move(item));
  Editor->FormatDocument();
  // The line is 190 pixels: half of it less the spacing on both sides.
  EXPECT_EQ(control->Width(), 95 - 2);
  // The piece in the line includes the spacing: half of 190 is 95, and one pixel on each side
  // leaves 93 for the button.
  EXPECT_EQ(Ed().DrawLines().GetItem(0)->Width, 95);
  EXPECT_TRUE(control->Visible());
}

TEST_F(EditHooksTest, TheWalkOverNestedDocumentsVisitsThemInOrder) {
  TBoxItem* box = FillWithBox();
  for (const char* text : {"one", "two", "three"}) {
    box->Subs.push_back(std::make_unique<TDVItemFormattedData>(box, &Ed()));
    box->Subs.back()->AddText(text, 0, 0);
  }
  std::vector<TCustomDVData*> subs;
  box->CollectSubDocuments(subs);
  // The walk ends when GetSubDocuments returns null, so three documents mean four calls to the
  // box.
  ASSERT_EQ(subs.size(), 3u);
  EXPECT_EQ(subs[2], box->Subs[2].get());
  std::vector<AnsiString> texts;
  bool go = true;
  // A box counts as an item with empty text and comes before the documents inside it, and the
  // outer document resumes after the last of them.
  Ed().EnumItems([&](TCustomDVData& data, int itemNo, bool&) { texts.push_back(data.GetItemText(itemNo)); }, go);
  EXPECT_EQ(texts, (std::vector<AnsiString>{"Hello world", "", "one", "two", "three", "Second"}));
  // A plain item holds none; the base record compares equal.
  EXPECT_EQ(TDVStoreSubDVData().Compare(TDVStoreSubDVData()), 0);
}

TEST_F(EditHooksTest, MovingToAndFromTheUndoListIsReported) {
  auto button = std::make_unique<TButton>(nullptr);
  TControl* control = button.get();
  Editor->ClearDocument();
  Editor->Data()->AddItem("", std::make_unique<TDVControlItemInfo>(std::move(button), 0));
  std::vector<TDVControlAction> actions;
  std::vector<TDVItemAction> itemActions;
  Editor->OnControlAction = [&](TObject*, TDVControlAction a, int, TControl* c) {
    EXPECT_EQ(c, control);
    actions.push_back(a);
  };
  Editor->OnItemAction = [&](TObject*, TDVItemAction a, TCustomDVItemInfo*, AnsiString&, TCustomDVData*) {
    itemActions.push_back(a);
  };
  TCustomDVItemInfo* item = Editor->GetItem(0);
  item->AddMisspelling(1, 1);
  // In the undo list the item is not shown, so its control leaves the view and its spelling marks
  // are dropped.
  item->NotifyMovedToUndo(0, Editor->Data());
  EXPECT_EQ(control->Parent(), nullptr);
  EXPECT_EQ(item->WordPainters(), nullptr);
  // Coming back restores the control's parent. The marks are not restored, and no second item
  // action is reported, as the lists below show.
  item->NotifyMovedFromUndo(0, Editor->Data());
  EXPECT_EQ(control->Parent(), Editor);
  EXPECT_EQ(actions, (std::vector<TDVControlAction>{dvcaMoveToUndoList, dvcaMoveFromUndoList}));
  EXPECT_EQ(itemActions, (std::vector<TDVItemAction>{dviaMovingToUndoList}));
  // Clearing the view at the end reports again: the handlers go with this test's records.
  Editor->OnControlAction = nullptr;
  Editor->OnItemAction = nullptr;
}

// --- word marks -------------------------------------------------------------------------------------------

TEST(WordMarksTest, DroppingMisspellingsClearsTheCheckedBit) {
  TCustomDVItemInfo item;
  item.ItemState = 1;
  item.AddMisspelling(1, 3);
  item.DropMisspellingMarks();
  EXPECT_EQ(item.WordPainters(), nullptr);
  EXPECT_EQ(item.ItemState & 1, 0);  // checked again by live spelling
}

TEST(WordMarksTest, MarksFollowTheTextAsItIsEdited) {
  // Marks at 1..3 ("abc") and 9..11 ("ghi") of "abc def ghi".
  struct Case {
    const char* name;
    // Returns what the edit reports, namely whether a mark was removed. ClearWordPainters has no
    // such answer, so its cases return false themselves.
    std::function<bool(TCustomDVItemInfo&)> edit;
    bool removed;
    std::vector<std::pair<int, int>> marks;
  } cases[] = {
      {"space typed in def", [](auto& i) { return i.AdjustWordPaintersOnInsert(5, true); }, false, {{1, 3}, {10, 3}}},
      {"letter typed inside abc", [](auto& i) { return i.AdjustWordPaintersOnInsert(2, false); }, true, {{10, 3}}},
      {"letter typed after abc", [](auto& i) { return i.AdjustWordPaintersOnInsert(4, false); }, true, {{10, 3}}},
      {"space typed after abc", [](auto& i) { return i.AdjustWordPaintersOnInsert(4, true); }, false, {{1, 3}, {10, 3}}},
      {"def deleted", [](auto& i) { return i.AdjustWordPaintersOnDelete(5, 3); }, false, {{1, 3}, {6, 3}}},
      {"c deleted", [](auto& i) { return i.AdjustWordPaintersOnDelete(3, 1); }, true, {{8, 3}}},
      {"cleared from 5", [](auto& i) { i.ClearWordPainters(5); return false; }, false, {{1, 3}}},
      {"cleared from 1", [](auto& i) { i.ClearWordPainters(1); return false; }, false, {}},
  };
  // An edit before a mark shifts it: a space at 5 moves 9 to 10, and deleting three characters at
  // 5 moves it to 6. An edit that touches the marked word removes its mark, and a letter right
  // behind the word counts as touching while a space does not.
  for (const Case& c : cases) {
    TCustomDVItemInfo item;
    item.AddMisspelling(1, 3);
    item.AddMisspelling(9, 3);
    EXPECT_EQ(c.edit(item), c.removed) << c.name;
    std::vector<std::pair<int, int>> marks;
    // The list itself is null once no marks are left, so it has to be checked before the loop.
    if (item.WordPainters())
      for (const auto& p : *item.WordPainters()) {
        const auto& m = static_cast<const TDVWordMisspellPainter&>(*p);
        marks.push_back({m.WordStart, m.WordLength});
      }
    EXPECT_EQ(marks, c.marks) << c.name;
  }
  TCustomDVItemInfo item;
  item.AddMisspelling(4, 2);
  int start = 0, length = 0;
  // The mark covers 4 and 5. A caret behind the last letter is at 6 and still belongs to the word.
  EXPECT_TRUE(item.FindWordPainterAt(6, start, length));  // its end counts for the caret
  EXPECT_EQ(std::make_pair(start, length), std::make_pair(4, 2));
  EXPECT_FALSE(item.FindWordPainterAt(3, start, length));
}

TEST_F(EditHooksTest, TheViewShiftsMarksByTheDocumentsDelimiters) {
  FillWithBox();
  TCustomDVItemInfo* item = Editor->GetItem(0);
  item->AddMisspelling(1, 5);  // "Hello"
  // Offset 6 is right behind the five letters of "Hello". The view decides from the typed
  // character whether the word has ended there.
  Editor->AdjustMisspellingsOnInsert(Editor->Data(), 0, u',', 6);  // a delimiter after it
  ASSERT_NE(item->WordPainters(), nullptr);
  Editor->AdjustMisspellingsOnInsert(Editor->Data(), 0, u'x', 6);  // a letter joining it
  // The mark that went was the only one, so the item keeps no list.
  EXPECT_EQ(item->WordPainters(), nullptr);
}

// --- view services ---------------------------------------------------------------------------------------

TEST_F(EditHooksTest, ViewServicesKeepTheirObjects) {
  EXPECT_FALSE(Editor->HasRTFReadProperties());
  // The properties are made on first request, which is why the check above found none; later
  // requests, through the view or its data, return the same object.
  TDVRTFReaderProperties* props = Editor->GetRTFReadProperties();
  EXPECT_EQ(Editor->GetRTFReadProperties(), props);
  EXPECT_EQ(Editor->Data()->GetRTFReadProperties(), props);
  TDVRTFReaderProperties other;
  other.SetTextStyleNo(3);
  Editor->SetRTFReadProperties(&other);
  EXPECT_EQ(Editor->GetRTFReadProperties()->TextStyleNo(), 3);
  // Null drops the properties, and a later request would start again from new ones.
  Editor->SetRTFReadProperties(nullptr);
  EXPECT_FALSE(Editor->HasRTFReadProperties());

  Editor->ClearDocument();
  auto picture = std::make_unique<TDVGraphicItemInfo>();
  picture->ImageWidth = 40;
  Editor->Data()->AddItem("pic", std::move(picture));
  int32_t value = 0;
  EXPECT_TRUE(Editor->ReadItemIntProperty(0, dvipWidth, value));
  EXPECT_EQ(value, 40);
  Editor->AddTextParagraph("text", 0);
  // Text has no width property; the call says so by its result, so the value must not be used
  // without checking it.
  EXPECT_FALSE(Editor->ReadItemIntProperty(1, dvipWidth, value));

}

TEST_F(EditHooksTest, SoftPageBreaksShowAtTheirLineUntilCleared) {
  Sheet->SetSoftPageBreakColor(clRed);
  Editor->ClearDocument();
  for (int i = 0; i < 4; ++i) Editor->AddTextParagraph("line", 0);
  Editor->FormatDocument();
  const TRect band{0, 5 + 32 - 1, 150, 5 + 32};  // one pixel above the third line
  EXPECT_EQ(Count(*Driver.WindowShot(Editor->Handle()), band, clRed), 0);
  // The break is set at the start of item 2, which is the third line.
  Editor->SetSoftPageBreaks({{2, 1, -1}});
  ASSERT_NE(Editor->SoftPageBreaks(), nullptr);
  Driver.RunUntilIdle();
  // The band is 150 pixels wide and one high; the limit asks for most of it without fixing how the
  // line is drawn.
  EXPECT_GT(Count(*Driver.WindowShot(Editor->Handle()), band, clRed), 100);
  Editor->ClearSoftPageBreaks();
  EXPECT_EQ(Editor->SoftPageBreaks(), nullptr);
  Driver.RunUntilIdle();
  EXPECT_EQ(Count(*Driver.WindowShot(Editor->Handle()), band, clRed), 0);
}

TEST_F(EditHooksTest, CopiedEventHandlersFireForTheCopy) {
  std::vector<std::string> fired;
  // Notes whether the sender is the editor, because a copied handler must report the view that
  // fired it and not the one it was copied from.
  View->OnJump = [&](TObject* sender, int id) { fired.push_back("jump " + std::to_string(id) + (sender == Editor ? " editor" : "")); };
  View->OnURLNeeded = [&](TObject*, int, AnsiString& url) { url = "u"; };
  View->OnClick = [&](TObject*) { fired.push_back("click"); };
  View->OnVScrolled = [&](TObject*) { fired.push_back("scrolled"); };
  Editor->CopyEventHandlers(*View);
  // All four are checked here, since only two of them are fired below.
  ASSERT_TRUE(Editor->OnJump && Editor->OnURLNeeded && Editor->OnClick && Editor->OnVScrolled);
  Editor->Data()->DoJump(4);
  Editor->OnClick(Editor);
  EXPECT_EQ(fired, (std::vector<std::string>{"jump 4 editor", "click"}));
}

TEST_F(EditHooksTest, TheScrollTimerRunsSlowOrFastInTheDirectionSet) {
  Editor->ClearDocument();
  for (int i = 0; i < 40; ++i) Editor->AddTextParagraph("line", 0);
  Editor->FormatDocument();
  Driver.RunUntilIdle();
  for (bool slow : {false, true}) {
    Editor->ScrollTo(5);
    Editor->StartScrollTimer(slow);
    // The timer runs in whatever direction is set, so the direction may be given after the start;
    // negative scrolls up.
    Editor->SetScrollDirection(-1);
    Driver.Advance(100);
    // The fast timer steps once every 100 milliseconds: 4 after the first, 2 after 300. The slow
    // one has not moved after 100 and has made a single step by 300.
    EXPECT_EQ(Editor->VPos(), slow ? 5 : 4) << slow;
    Driver.Advance(200);
    EXPECT_EQ(Editor->VPos(), slow ? 4 : 2) << slow;
    Editor->StopScrollTimer();
    EXPECT_FALSE(Editor->AutoScrollRunning());
  }
}

TEST_F(EditHooksTest, StoredDataAsksTheViewForWhatItNamesWithoutHolding) {
  View->ClearDocument();
  auto image = std::make_unique<TBitmap>();
  image->SetSize(3, 4);
  View->Data()->AddItem("sun", std::make_unique<TDVGraphicItemInfo>(std::move(image), 0));
  // Without the picture's body the stored data holds the name and has to ask for the image when it
  // is read.
  View->SetDVFOptions(View->DVFOptions() & ~dvfoSavePicturesBody);
  const AnsiString dvf = SaveDVFToString(*View->Data(), TDVFSaveOptions{});
  std::vector<AnsiString> asked;
  Editor->OnDVFPictureNeeded = [&](TObject*, const AnsiString& name, const TDVTag&, std::unique_ptr<TGraphic>& graphic) {
    asked.push_back(name);
    auto bitmap = std::make_unique<TBitmap>();
    // A size other than the original 3 x 4, so the width of 7 below proves that the handler's
    // picture was used.
    bitmap->SetSize(7, 8);
    graphic = std::move(bitmap);
  };
  Editor->ClearDocument();
  int index = 0, count = 0;
  ASSERT_TRUE(InsertDVF(*Editor->Data(), dvf, index, count));
  EXPECT_EQ(asked, (std::vector<AnsiString>{"sun"}));
  const auto* picture = dynamic_cast<const TDVGraphicItemInfo*>(Editor->GetItem(0));
  ASSERT_TRUE(picture && picture->Image());
  EXPECT_EQ(picture->Image()->Width(), 7);
}

TEST_F(EditHooksTest, AMouseMoveIsReplayedOnlyOverTheView) {
  FillWithBox();
  int moves = 0;
  Editor->OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
  Driver.MoveTo(EdAt(50, 50));
  Driver.RunUntilIdle();
  moves = 0;
  // Takes the mouse's present position and not a stored one. The first point is inside the view
  // and fires the event directly; at y 300 the mouse is below the view's 100 pixels and nothing
  // happens.
  Editor->GenerateMouseMove();
  EXPECT_EQ(moves, 1);
  Driver.MoveTo(EdAt(50, 300));
  Driver.RunUntilIdle();
  moves = 0;
  Editor->GenerateMouseMove();
  EXPECT_EQ(moves, 0);
}

TEST_F(EditHooksTest, TheDataFiresTheViewsEvents) {
  TDocViewDVData& d = *Editor->Data();
  // A linked picture or bullet shows as its hot kind.
  int seenStyle = 0;
  Editor->OnReadHyperlink = [&](TObject*, const AnsiString& target, const AnsiString&, TDVLoadFormat format, int& styleNo,
                                TDVTag&, AnsiString& name) {
    EXPECT_EQ(format, dvlfRTF);
    seenStyle = styleNo;
    name = target;
  };
  // The handler is shown the linked kind instead of the plain one; a text style such as 0 goes
  // through unchanged.
  for (auto [kind, hot] : {std::pair{dvsPicture, dvsHotPicture}, std::pair{dvsBullet, dvsHotspot}, std::pair{0, 0}}) {
    int styleNo = kind;
    TDVTag tag;
    AnsiString name;
    d.DoReadHyperlink("http://a", "", dvlfRTF, styleNo, tag, name);
    EXPECT_EQ(seenStyle, hot);
    EXPECT_EQ(name, "http://a");
  }
  // Writing a link asks OnWriteHyperlink, else the address OnURLNeeded gives.
  AnsiString target, extras;
  Editor->OnURLNeeded = [](TObject*, int id, AnsiString& url) { url = "page" + std::to_string(id) + ".htm"; };
  d.DoWriteHyperlink(3, &d, 0, dvsfHTML, target, extras);
  EXPECT_EQ(target, "page3.htm");
  Editor->OnWriteHyperlink = [](TObject*, int, TCustomDVData*, int, TDVSaveFormat, AnsiString& t, AnsiString& e) {
    t = "w";
    e = "class=x";
  };
  // OnURLNeeded is still set, so the new target shows that the handler for writing takes
  // precedence.
  d.DoWriteHyperlink(3, &d, 0, dvsfHTML, target, extras);
  EXPECT_EQ(std::make_pair(target, extras), std::make_pair(AnsiString("w"), AnsiString("class=x")));
  // Progress and pictures reach the view also from a nested document.
  TBoxItem box;
  // Nested in a box that is in no document; the parent data given here is the way by which its
  // events find the view.
  TDVItemFormattedData sub(&box, &d);
  std::vector<int> progress;
  Editor->OnProgress = [&](TObject*, TDVLongOperation, TDVProgressStage stage, int percent) {
    // Packs stage and percentage into one number: the running stage is 1, so 40 percent gives
    // 1040.
    progress.push_back(stage * 1000 + percent);
  };
  EXPECT_TRUE(sub.HasProgressHandler());
  sub.DoProgress(dvloLoading, dvpstgRunning, 40);
  EXPECT_EQ(progress, (std::vector<int>{1040}));
  Editor->OnImportPicture = [](TObject*, const AnsiString& location, std::unique_ptr<TGraphic>& graphic) {
    if (location == "a.bmp") graphic = std::make_unique<TBitmap>();
  };
  EXPECT_NE(sub.DoImportPicture("a.bmp"), nullptr);
  // When the handler supplies no graphic the result is null, which callers have to expect.
  EXPECT_EQ(sub.DoImportPicture("b.bmp"), nullptr);
  // The item hint comes after the item's own.
  Editor->ClearDocument();
  Editor->AddTextParagraph("t", 0);
  Editor->GetItem(0)->Hint = "own";
  // Appends to the text it is given, so the result shows that the item's hint was already there.
  Editor->OnItemHint = [](TObject*, TCustomDVData*, int, AnsiString& hint) { hint += "+app"; };
  EXPECT_EQ(d.GetItemHint(0), "own+app");
  // Saving a control: handled only when the handler says so.
  Editor->OnSaveComponentToFile = [](TObject*, TControl*, TDVSaveFormat format, AnsiString& text, bool& doDefault) {
    doDefault = format != dvsfText;
    text = "[ctl]";
  };
  AnsiString text;
  // The handler clears the default for text, so the call reports that it was handled. For HTML it
  // asks for the default and the result is false, although the text was set as well. The null
  // control is merely passed on.
  EXPECT_TRUE(d.SaveComponentToFile(nullptr, dvsfText, text));
  EXPECT_FALSE(d.SaveComponentToFile(nullptr, dvsfHTML, text));
}

}  // namespace
