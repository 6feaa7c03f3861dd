// The item resizer: where its handles are drawn and hit, the frame a handle drag makes (with Shift,
// Ctrl and on corners), and in the editor a drag that resizes a picture as one undo group, and
// Escape, which cancels the drag.
#include "DocViewEditFixture.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/support/DrawLineInfo.h"
#include "richedit/editor/ItemResizer.h"

namespace richedit {
namespace {

// Drives the resizer at two levels. The plain tests build a TDVItemResizer on a hand-made draw
// line and call BeginDrag, DragTo and EndDrag in that order, which checks the geometry without an
// editor. The ResizerEditTest cases load a paragraph whose item 1 is a picture, let the selection
// bring up the resizer and send pointer and key events through Driver. Their results are read back
// from the picture item, the undo recorder and the Modified flag. The bitmaps made here matter for
// their size alone: no test draws into them.
std::unique_ptr<platform::TBitmap> ResizerBitmap(int w, int h) {
  auto bmp = std::make_unique<platform::TBitmap>();
  bmp->SetPixelFormat(platform::pf24bit);
  bmp->SetSize(w, h);
  return bmp;
}

// One row of the drag table. Frame is relative to the line's top left corner, so for a line at
// (30, 20) it still starts at (0, 0), and an edge moved out to the left gives a negative Left.
struct TFrameCase {
  const char* Name;
  int Handle;
  platform::TShiftState Shift;
  int Dx, Dy;  // pointer moved from the handle
  platform::TRect Frame;
};

TEST(ResizerTest, HandlesSitInsideABigItemAndOutsideASmallOne) {
  richdoc::TDVGraphicItemInfo item(ResizerBitmap(100, 100), 0);
  richdoc::TDVDrawLineInfo big(50, 40, 0, true, 100, 100);
  TDVItemResizer r(&big, 0, &item);
  int x = 0, y = 0;
  r.HandleDrawPoint(0, x, y);
  EXPECT_EQ(platform::TPoint(x, y), platform::TPoint(3, 3));
  r.HandleDrawPoint(5, x, y);
  EXPECT_EQ(platform::TPoint(x, y), platform::TPoint(97, 50));
  // At 10 pixels wide the handles would cover the item, so their centres move 3 pixels outside it:
  // the bottom right one goes to (10 + 3, 30 + 3).
  richdoc::TDVDrawLineInfo narrow(50, 40, 0, true, 10, 30);
  TDVItemResizer s(&narrow, 0, &item);
  s.HandleDrawPoint(0, x, y);
  EXPECT_EQ(platform::TPoint(x, y), platform::TPoint(-3, -3));
  s.HandleDrawPoint(2, x, y);
  EXPECT_EQ(platform::TPoint(x, y), platform::TPoint(13, 33));
  int handle = -1;
  // Handle 5 has its centre at (147, 90) in client coordinates. The point (149, 87) is 2 and 3
  // pixels off it and still hits.
  EXPECT_TRUE(r.HitTest(50 + 97 + 2, 40 + 50 - 3, handle, 0, 0));
  EXPECT_EQ(handle, 5);
  // The vertical offset is passed before the horizontal one. The point (137, 67) plus (10, 20)
  // gives (147, 87), which is on handle 5; with the offsets swapped it would be (157, 77), well
  // away from it.
  EXPECT_TRUE(r.HitTest(50 + 97 - 10, 40 + 50 - 3 - 20, handle, 20, 10)) << "scrolled by (10, 20)";
  EXPECT_FALSE(r.HitTest(50 + 50, 40 + 50, handle, 0, 0));
  EXPECT_EQ(TDVItemResizer::GetHandleCursor(0), platform::crSizeNWSE);
  EXPECT_EQ(TDVItemResizer::GetHandleCursor(3), platform::crSizeNESW);
  EXPECT_EQ(TDVItemResizer::GetHandleCursor(6), platform::crSizeNS);
  EXPECT_EQ(TDVItemResizer::GetHandleCursor(7), platform::crSizeWE);
}

TEST(ResizerTest, DraggingAHandleMakesTheFrame) {
  // A 100 x 50 picture with spacing 0 on a line 100 x 50.
  const TFrameCase cases[] = {
      {"right middle: the width alone", 5, 0, 20, 7, {0, 0, 120, 50}},
      {"right middle with Shift: the height follows downwards", 5, platform::ssShift, 20, 0, {0, 0, 120, 60}},
      {"bottom right keeps the aspect ratio", 2, 0, 50, 0, {0, 0, 150, 75}},
      {"top left keeps it from the other side", 0, 0, 20, 10, {20, 10, 100, 50}},
      {"a corner takes the larger of the two scales", 0, 0, 0, 10, {0, 0, 100, 50}},
      {"left middle past the right edge leaves 2 pixels", 7, 0, 300, 0, {98, 0, 100, 50}},
      {"Ctrl: the right edge out by 10 moves the left out by 10", 5, platform::ssCtrl, 10, 0, {-10, 0, 110, 50}},
      {"bottom middle up", 6, 0, 0, -20, {0, 0, 100, 30}},
  };
  auto item = std::make_unique<richdoc::TDVGraphicItemInfo>(ResizerBitmap(100, 50), 0);
  // With no spacing the piece on the line is exactly the picture, so the frames in the table can
  // be read as picture sizes.
  item->SetSpacing(0);
  richdoc::TDVDrawLineInfo line(30, 20, 0, true, 100, 50);
  for (const TFrameCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets a new resizer, because EndDrag leaves the dragged size in Width and Height
    // and the next case must start from 100 x 50.
    TDVItemResizer r(&line, 0, item.get());
    int hx = 0, hy = 0;
    r.HandleDrawPoint(c.Handle, hx, hy);
    ASSERT_TRUE(r.BeginDrag(30 + hx, 20 + hy, 0, 0));
    // Only the movement from the pressed point counts. Handle 2 moved by (50, 0) scales the width
    // by 1.5 and the height by 1, and the larger scale is used for both: 150 x 75.
    r.DragTo(c.Shift, 30 + hx + c.Dx, 20 + hy + c.Dy, 0, 0);
    EXPECT_EQ(r.Frame(), c.Frame);
    r.EndDrag();
    EXPECT_EQ(r.Width(), c.Frame.Width());
    EXPECT_EQ(r.Height(), c.Frame.Height());
  }
  TDVItemResizer r(&line, 0, item.get());
  ASSERT_TRUE(r.BeginDrag(30 + 97, 20 + 25, 0, 0));
  // The pointer is 53 pixels right of handle 5, so without the cancel the width would become 153.
  // The EndDrag after CancelDrag must not bring that size back.
  r.DragTo(0, 30 + 150, 20 + 25, 0, 0);
  r.CancelDrag();
  r.EndDrag();
  EXPECT_EQ(r.Width(), 100) << "a cancelled drag keeps the size";
}

class ResizerEditTest : public DocViewEditTest {
protected:
  // "ab", a 40 x 40 picture (spacing 1), "cd" in one paragraph; the picture selected.
  void LoadPicture() {
    Edit->ClearDocument();
    Edit->AddTextParagraph("ab", 0);
    auto pic = std::make_unique<richdoc::TDVGraphicItemInfo>(ResizerBitmap(40, 40), 0);
    pic->ParaNo = 0;
    // Together with ParaNo this keeps the picture in the paragraph of "ab", so the items are
    // numbered 0 for "ab", 1 for the picture and 2 for "cd".
    pic->ItemOptions = richdoc::dvioJoinsPrevious;
    Ed().AddItemAsIs("", std::move(pic));
    Edit->AddTextItem("cd", 0);
    Edit->FormatDocument();
    // The selection runs from before item 1 to after it and takes in nothing else, which is the
    // condition for the resizer to appear.
    Ed().SetSelectionBounds(1, 0, 1, 1);
    // Cleared after loading, so that UndoGroups() counts only what the test itself does.
    Ed().Recorder().Clear();
    Driver.RunUntilIdle();
    ASSERT_NE(Ed().ItemResizer(), nullptr);
  }
  // The screen point of a handle's drawn place.
  platform::TPoint HandleAt(int handle) const {
    // Needs the picture selected, since ItemResizer() is null otherwise. The handle's place is
    // relative to the draw line, so the line's position is added before the change to screen
    // coordinates that Driver takes.
    const TDVItemResizer& r = *Ed().ItemResizer();
    int x = 0, y = 0;
    r.HandleDrawPoint(handle, x, y);
    return Edit->ClientToScreen({r.DrawLine()->Left + x, r.DrawLine()->Top + y});
  }
  int PictureWidth() const { return Ed().GetItem(1)->GetWidth(); }
  int PictureHeight() const { return Ed().GetItem(1)->GetHeight(); }
};

TEST_F(ResizerEditTest, SelectingOnePictureShowsTheResizerUnlessSwitchedOff) {
  LoadPicture();
  // 40 pixels of picture plus a spacing of 1 on both sides.
  EXPECT_EQ(Ed().ItemResizer()->Width(), 42) << "the piece with its spacing";
  Ed().SetSelectionBounds(0, 1, 0, 1);
  EXPECT_EQ(Ed().ItemResizer(), nullptr);
  Edit->SetEditorOptions(dvoCtrlJumps | dvoWantTabs | dvoNoImageResize);
  // The selection is set again after each switch, so what is checked is that selecting a picture
  // brings up no resizer under the new setting.
  Ed().SetSelectionBounds(1, 0, 1, 1);
  EXPECT_EQ(Ed().ItemResizer(), nullptr);
  Edit->SetEditorOptions(dvoCtrlJumps | dvoWantTabs);
  Edit->SetReadOnly(true);
  Ed().SetSelectionBounds(1, 0, 1, 1);
  EXPECT_EQ(Ed().ItemResizer(), nullptr);
}

TEST_F(ResizerEditTest, AClickOnAPictureSelectsItAndItsHandlesShow) {
  LoadPicture();
  // Drops the selection made by LoadPicture, so that only the click can bring the resizer back.
  Ed().SetSelectionBounds(0, 1, 0, 1);
  const richdoc::TDVDrawLineInfo& line = *Ed().DrawLines().GetItem(1);
  Driver.Click(Edit->ClientToScreen({line.Left + 20, line.Top + 20}));
  ASSERT_NE(Ed().ItemResizer(), nullptr);
  auto shot = Driver.WindowShot(Edit->Handle());
  // The handle's centre lies at (3, 3) and the handle reaches 3 pixels from it, so its corner is
  // the top left pixel of the piece.
  EXPECT_EQ(shot->PixelColor(line.Left + 3 - 3, line.Top + 3 - 3), platform::clBlack) << "a handle's corner";
}

TEST_F(ResizerEditTest, TheCursorShowsTheHandleUnderThePointer) {
  LoadPicture();
  Driver.MoveTo(HandleAt(4));
  EXPECT_EQ(Edit->Cursor(), platform::crSizeNS);
  Driver.MoveTo(HandleAt(2));
  EXPECT_EQ(Edit->Cursor(), platform::crSizeNWSE);
  const platform::TPoint text = Edit->ClientToScreen({8, 10});
  Driver.MoveTo(text);
  EXPECT_EQ(Edit->Cursor(), platform::crIBeam) << "the editor's text cursor elsewhere";
}

TEST_F(ResizerEditTest, ADragResizesThePictureAsOneUndoGroup) {
  LoadPicture();
  const platform::TPoint from = HandleAt(2);
  // The 42 x 42 piece is pulled to 62 by 46. The width has the larger scale, so the frame becomes
  // 62 x 62, and without the spacing the picture is 60 x 60.
  Driver.Drag(from, {from.X + 20, from.Y + 4});
  EXPECT_EQ(PictureWidth(), 60);
  EXPECT_EQ(PictureHeight(), 60) << "a corner keeps the proportions";
  EXPECT_EQ(UndoGroups(), 1);
  EXPECT_EQ(Ed().Recorder().UndoList().LastGroupKind(), dvukItemProps);
  EXPECT_TRUE(Edit->Modified());
  EXPECT_NE(Ed().ItemResizer(), nullptr) << "the picture stays selected";
  EXPECT_EQ(Ed().ItemResizer()->Width(), 62);
  // Width and height were changed in one group, so a single undo must restore both.
  Press("ctrl+z");
  EXPECT_EQ(PictureWidth(), 40);
  EXPECT_EQ(PictureHeight(), 40);
}

TEST_F(ResizerEditTest, EscapeDuringTheDragCancelsIt) {
  LoadPicture();
  const platform::TPoint from = HandleAt(5);
  // Press, move and release are sent one by one here, because the key has to arrive while the
  // button is still down.
  Driver.Press(from);
  Driver.MoveTo({from.X + 30, from.Y});
  EXPECT_TRUE(Ed().ItemResizer()->Dragging());
  Driver.Key(platform::VK_ESCAPE);
  EXPECT_FALSE(Ed().ItemResizer()->Dragging());
  // The release comes after the cancel and must change nothing: a drag that was still alive would
  // end here with a width of 70 and an undo group.
  Driver.Release({from.X + 30, from.Y});
  EXPECT_EQ(PictureWidth(), 40);
  EXPECT_EQ(UndoGroups(), 0);
  EXPECT_FALSE(Edit->Modified());
}

}  // namespace
}  // namespace richedit
