/*
 * Compares pictures painted into memory with screenshots and known colours, and checks the rules
 * that decide when a screen area counts as covered. Old and New have different colours, so a
 * render that took the wrong window shows up as a wrong colour. After windows are shown,
 * RunUntilIdle lets pending paints finish before the screen is read. Renders take rectangles
 * relative to the control, while captures and cover checks take screen rectangles.
 */
#include "TransitionFixture.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/gfx/text/TestFont.h"
#include "transitions/render/DisplayBitmaps.h"
#include "transitions/render/OffscreenRender.h"

namespace transitions {
namespace {

class OffscreenRenderTest : public TransitionTest {
protected:
  // Pixels of a bitmap against the screen's, the bitmap's (0, 0) at the screen point origin.
  static int Differences(TBitmap& bitmap, const TDib& screen, TPoint origin) {
    // The bitmap's size sets the loop, so the screen must hold the whole bitmap at origin, and a
    // bitmap of the wrong size has to be caught separately. Comparing colours and not stored
    // values lets 24-bit and 32-bit pictures match.
    int differing = 0;
    const TDib& dib = *bitmap.Dib();
    for (int y = 0; y < dib.Height(); ++y)
      for (int x = 0; x < dib.Width(); ++x)
        differing += dib.PixelColor(x, y) != screen.PixelColor(origin.X + x, origin.Y + y);
    return differing;
  }
  // A form with a frame and a caption, full of children of several kinds, some nested.
  TForm* MakeBusyForm() {
    TForm* form = TForm::Create<TForm>(&*Application);
    form->SetBorderStyle(bsSingle);
    form->SetCaption("Busy");
    form->SetBoundsRect({320, 40, 320 + 360, 40 + 260});
    form->Font()->SetName(AnsiString(TestFontName));
    form->Font()->SetHeight(16);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBoundsRect({10, 10, 200, 150});
    panel->SetBevelInner(bvLowered);
    panel->SetBorderWidth(2);
    panel->SetCaption("Panel");
    // The form owns the button, but the panel is its parent: that makes it a nested child, placed
    // in the panel's coordinates.
    auto* button = new TButton(form);
    button->SetParent(panel);
    button->SetBoundsRect({10, 100, 110, 125});
    button->SetCaption("Go");
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetBounds(220, 10, 100, 20);
    label->SetCaption("Label");
    auto* list = new TListBox(form);
    list->SetParent(form);
    list->SetBoundsRect({210, 40, 340, 200});
    for (const char* item : {"one", "two", "three"}) list->Items()->Add(item);
    form->Show();
    FDriver.RunUntilIdle();
    return form;
  }
};

TEST_F(OffscreenRenderTest, RenderOfAFormWithChildrenEqualsItsScreenPixels) {
  TForm* form = MakeBusyForm();
  TRect window;
  GetWindowRect(form->Handle(), &window);
  const auto screen = FDriver.Screenshot();
  // The whole window, frame and caption included.
  auto whole = RenderControl(form, {0, 0, window.Width(), window.Height()}, false, false, pf32bit);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->Width(), window.Width());
  EXPECT_EQ(Differences(*whole, *screen, window.TopLeft()), 0);
  // A part of the client area cutting through children.
  const TRect part{5, 30, 300, 180};
  auto clipped = RenderControl(form, part, true, false, pf32bit);
  // With the third argument true the rectangle counts from the client area, so its corner goes
  // through ClientToScreen; the whole-window render passes false and counts from the window's own
  // corner. Starting at y 30 cuts the panel, which spans 10 to 150; ending at x 300 and y 180 cuts
  // the list.
  EXPECT_EQ(Differences(*clipped, *screen, form->ClientToScreen(part.TopLeft())), 0);
  // In 24 bits a pixel the colours are the same.
  auto deep = RenderControl(form, part, true, false, pf24bit);
  EXPECT_EQ(deep->PixelFormat(), pf24bit);
  EXPECT_EQ(Differences(*deep, *screen, form->ClientToScreen(part.TopLeft())), 0);
}

TEST_F(OffscreenRenderTest, RenderShowsAHiddenChangeAndLeavesRenderWindowsOut) {
  TRecordingEffect e;
  ASSERT_TRUE(e.Prepare(Area, Area->ClientRect()));
  // The swap has to follow Prepare, so that the effect already holds the old picture on the screen
  // while the panels change beneath it.
  SwapPanels();
  auto picture = RenderControl(Area, Area->ClientRect(), true, false, pf32bit);
  EXPECT_EQ(picture->Dib()->PixelColor(100, 60), kNewColor);
  EXPECT_EQ(ScreenColor(AreaCentre()), kOldColor);
}

TEST_F(OffscreenRenderTest, ExcludedWindowAndTheSiblingsAboveItStayOut) {
  // Old is below New in z-order; excluding Old leaves both out and shows the area's colour.
  New->Show();
  TPanel* corner = MakePanel(Area, {0, 0, 20, 20}, clYellow);
  FDriver.RunUntilIdle();
  // The second argument names the window to leave out, 0 for none. The corner panel was made last
  // and lies on top, so (10, 10) tells whether it was painted and (100, 60) whether New was.
  auto all = RenderWindowToBitmap(Area->Handle(), 0, Area, Area->ClientRect(), true, false, pf32bit);
  EXPECT_EQ(all->Dib()->PixelColor(10, 10), clYellow);
  EXPECT_EQ(all->Dib()->PixelColor(100, 60), kNewColor);
  auto withoutNew = RenderWindowToBitmap(Area->Handle(), New->Handle(), Area, Area->ClientRect(), true, false, pf32bit);
  EXPECT_EQ(withoutNew->Dib()->PixelColor(100, 60), kOldColor);
  EXPECT_EQ(withoutNew->Dib()->PixelColor(10, 10), kOldColor);  // the corner is above New
  auto withoutOld = RenderWindowToBitmap(Area->Handle(), Old->Handle(), Area, Area->ClientRect(), true, false, pf32bit);
  EXPECT_EQ(withoutOld->Dib()->PixelColor(100, 60), RGB(200, 0, 0));
  EXPECT_EQ(RenderWindowToBitmap(Area->Handle(), Area->Handle(), Area, {0, 0, 4, 4}, true, false, pf32bit)
                ->Dib()->PixelColor(1, 1),
            clBlack);  // nothing at all
  (void)corner;
}

TEST_F(OffscreenRenderTest, OnlyWindowedControlsRender) {
  auto* label = new TLabel(Form);
  label->SetParent(Form);
  // A label has no window handle of its own, so the render returns null, and callers must allow
  // for that.
  EXPECT_EQ(RenderControl(label, {0, 0, 10, 10}, true, false, pf32bit), nullptr);
  EXPECT_NE(RenderControl(Old, {0, 0, 10, 10}, true, false, pf32bit), nullptr);
}

TEST_F(OffscreenRenderTest, RendersNestAndEachKnowsItsTarget) {
  std::vector<TBitmap*> targets;
  EXPECT_EQ(RenderTargetBitmap(), nullptr);
  // A painter that renders another control while it paints, as the background options do.
  class TSeeThrough : public TPanel {
  public:
    using TPanel::TPanel;
    std::vector<TBitmap*>* Seen = nullptr;
    TControl* Other = nullptr;

  protected:
    void Paint() override {
      Seen->push_back(RenderTargetBitmap());
      // A paint to the screen has no target bitmap: it leaves a single null in Seen and stops
      // before the nested render.
      if (!RenderTargetBitmap()) return;
      auto inner = RenderControl(Other, {0, 0, 2, 2}, true, false, pf32bit);
      // Only the address is kept. The inner bitmap is freed when Paint returns, so the pointer may
      // be compared later but not followed.
      Seen->push_back(inner.get());
      Seen->push_back(RenderTargetBitmap());
    }
  };
  auto* see = new TSeeThrough(Form);
  // Both pointers are set before SetParent, because Paint uses them unchecked and can run once the
  // panel has a parent.
  see->Seen = &targets;
  see->Other = Old;
  see->SetParent(Area);
  see->SetBoundsRect({150, 0, 200, 40});
  FDriver.RunUntilIdle();
  // Drops what paints to the screen recorded, so that the three entries expected below come from
  // the one render.
  targets.clear();
  auto outer = RenderControl(Area, Area->ClientRect(), true, false, pf32bit);
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[0], outer.get());
  EXPECT_NE(targets[1], outer.get());  // the inner render's own bitmap, a target while it ran
  EXPECT_EQ(targets[2], outer.get());
  EXPECT_EQ(RenderTargetBitmap(), nullptr);
}

TEST_F(OffscreenRenderTest, ObscuredAreas) {
  // Bounds takes a width and a height, so this runs from (20, 20) to (220, 140) on the screen, the
  // whole client area of Area.
  const TRect area = Bounds(20, 20, 200, 120);
  EXPECT_FALSE(IsRectObscured(Area, area));
  EXPECT_TRUE(IsRectObscured(Area, Bounds(-5, 20, 200, 120)));  // off the screen
  EXPECT_TRUE(IsRectObscured(Area, Bounds(20, 20, 230, 120)));  // beyond the client area
  // A sibling over the area.
  TPanel* cover = MakePanel(Form, {200, 100, 260, 160}, clYellow);
  // The cover shares only the part from (200, 100) to (220, 140) with the area, and that is
  // enough.
  EXPECT_TRUE(IsRectObscured(Area, area));
  cover->Hide();
  EXPECT_FALSE(IsRectObscured(Area, area));
  // A top-level window above the form.
  TForm* other = TForm::Create<TForm>(&*Application);
  other->SetBorderStyle(bsNone);
  other->SetBoundsRect({100, 100, 150, 150});
  other->Show();
  FDriver.RunUntilIdle();
  EXPECT_TRUE(IsRectObscured(Area, area));
  EXPECT_TRUE(IsRectObscured(Old, Old->ClientRect().Offset(20, 20)));
  // Hidden again so that only the window's shape can make the area obscured in the last step.
  other->Hide();
  EXPECT_FALSE(IsRectObscured(Area, area));
  // The form cut to a shape that leaves part of the area out.
  const HRGN shape = CreateRectRgn(0, 0, 300, 100);
  // A successful SetWindowRgn hands the region to the system, so shape must not be deleted here.
  // It ends at y 100: the full area reaches 140 and loses its lower part, while the 60 rows from
  // 20 to 80 fit inside.
  SetWindowRgn(Form->Handle(), shape, true);
  EXPECT_TRUE(IsRectObscured(Area, area));
  EXPECT_FALSE(IsRectObscured(Area, Bounds(20, 20, 200, 60)));
}

TEST_F(OffscreenRenderTest, RenderWindowsNeverCountAsCovering) {
  TRecordingEffect e;
  ASSERT_TRUE(e.Prepare(Old, Old->ClientRect()));
  EXPECT_FALSE(IsRectObscured(Old, e.ScreenRect()));
  EXPECT_FALSE(e.NeedsOffscreenOldImage());
  // Nothing covers Old, yet this setting alone makes the effect ask for an offscreen old image.
  e.SetAssumeObscured(true);
  EXPECT_TRUE(e.NeedsOffscreenOldImage());
}

TEST_F(OffscreenRenderTest, ScreenCaptureHoldsWhatTheScreenShows) {
  const TRect r = Bounds(10, 10, 100, 50);
  auto capture = CaptureScreenRect(r, pf32bit);
  EXPECT_EQ(capture->Width(), 100);
  EXPECT_EQ(capture->Height(), 50);
  EXPECT_EQ(Differences(*capture, *FDriver.Screenshot(), r.TopLeft()), 0);
}

TEST_F(OffscreenRenderTest, SolidBitmapsTakeTheControlsColourForTheDefault) {
  // clNone selects the control's own colour. Pixel (3, 2) is the last one of the 4 by 3 bitmap, so
  // the fill must reach the far corner.
  auto own = CreateSolidBitmap(Old, 4, 3, pf24bit, 0, clNone);
  EXPECT_EQ(own->PixelFormat(), pf24bit);
  EXPECT_EQ(own->Dib()->PixelColor(3, 2), kOldColor);
  auto given = CreateSolidBitmap(Old, 4, 3, pf32bit, 0, RGB(1, 2, 3));
  EXPECT_EQ(given->Dib()->PixelColor(0, 0), RGB(1, 2, 3));
  TBitmap mono;
  SetupBitmap(&mono, 0, 9, pf1bit, 2);
  EXPECT_TRUE(mono.Monochrome());
  EXPECT_EQ(mono.Width(), 9);
}

TEST_F(OffscreenRenderTest, DisplayAndRowSizes) {
  EXPECT_EQ(DeviceBitsPerPixel(), 32);
  EXPECT_EQ(DevicePixelFormat(true), pf32bit);
  EXPECT_TRUE(IsTrueColorDevice());
  EXPECT_FALSE(IsPaletteDevice());
  const std::pair<TPixelFormat, int> bits[] = {{pfDevice, 0}, {pf1bit, 1}, {pf4bit, 4},   {pf8bit, 8},
                                               {pf15bit, 16}, {pf16bit, 16}, {pf24bit, 24}, {pf32bit, 32},
                                               {pfCustom, 32}};
  for (auto [format, expected] : bits) EXPECT_EQ(BitsPerPixel(format), expected) << format;
  TBitmap bitmap;
  bitmap.SetSize(33, 1);
  // The last argument is the row alignment in bits. 33 pixels of 3 bytes make 99, rounded up to
  // 100; 33 single bits need 5 bytes, rounded up to 8; 33 pixels of 2 bytes make 66, which 8-bit
  // alignment leaves as it is.
  EXPECT_EQ(ScanlineBytes(&bitmap, pf24bit, 32), 100);
  EXPECT_EQ(ScanlineBytes(&bitmap, pf1bit, 32), 8);
  EXPECT_EQ(ScanlineBytes(&bitmap, pf15bit, 8), 66);
  EXPECT_EQ(ScanlineBytes(&bitmap, pfDevice, 32), 0);
  // pfCustom counts as 32 bits in BitsPerPixel but still gives a row size of 0.
  EXPECT_EQ(ScanlineBytes(&bitmap, pfCustom, 32), 0);
  EXPECT_STREQ(RenderVersion(), "Version 3.3");
}

}  // namespace
}  // namespace transitions
