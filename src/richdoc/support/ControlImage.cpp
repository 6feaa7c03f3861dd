/*
 * Draws a control by testing its class in turn: button, edit, memo and panel have their own
 * branches, and anything else gets its window made and paints itself. Edit and memo share a box
 * helper, and the rectangle it returns is where the caption helper puts the text. A panel paints
 * itself first, then its windowed children are drawn by recursion. The canvas's brush and font are
 * left as the last control drawn set them.
 */
#include "richdoc/support/ControlImage.h"

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/drawing/Canvas.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/Memo.h"
#include "platform/ui/controls/Panel.h"

namespace richdoc {

using platform::TRect;

namespace {

// The text goes through a raw device context call, so the canvas must first have its handle and
// font in place. The transparent mode keeps the face or box colour visible behind the letters, and
// the old mode is put back for the canvas's later drawing.
void DrawCaption(platform::TCanvas& canvas, const platform::AnsiString& text, TRect r, uint32_t format) {
  canvas.RequiredState(platform::TCanvas::csHandleValid | platform::TCanvas::csFontValid);
  const int oldMode = platform::SetBkMode(canvas.Handle(), platform::TRANSPARENT);
  platform::DrawText(canvas.Handle(), text.data(), static_cast<int>(text.size()), &r, format);
  platform::SetBkMode(canvas.Handle(), oldMode);
}

// The box of an edit control: its colour, the border its style asks for, one pixel inside that.
TRect DrawEditBox(platform::TCanvas& canvas, platform::TCustomEdit& edit, int x, int y) {
  TRect r(x, y, x + edit.Width(), y + edit.Height());
  canvas.Brush()->SetColor(edit.Color());
  canvas.Brush()->SetStyle(platform::bsSolid);
  canvas.FillRect(r);
  if (edit.BorderStyle() == platform::bsSingle) {
    canvas.RequiredState(platform::TCanvas::csHandleValid);
    if (edit.Ctl3D()) {
      // BF_ADJUST makes the call shrink r to the area inside the sunken edge.
      platform::DrawEdge(canvas.Handle(), &r, platform::EDGE_SUNKEN, platform::BF_RECT | platform::BF_ADJUST);
    } else {
      // With a clear brush, Rectangle draws just the outline and leaves the fill above intact.
      canvas.Brush()->SetStyle(platform::bsClear);
      canvas.Rectangle(r);
      // Rectangle does not change r, so the border is taken off by hand. A 100 x 20 edit at (0, 0)
      // goes from (0, 0, 100, 20) to (1, 1, 99, 19), and the padding below makes it (2, 2, 98,
      // 18).
      r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
  }
  r = TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  canvas.Font()->Assign(*edit.Font());
  return r;
}

}  // namespace

void DrawControl(platform::TCanvas& canvas, platform::TWinControl& control, int x, int y) {
  if (auto* button = dynamic_cast<platform::TButton*>(&control)) {
    // The push-button face: a raised, filled frame.
    TRect r(x, y, x + button->Width(), y + button->Height());
    canvas.RequiredState(platform::TCanvas::csHandleValid);
    platform::DrawEdge(canvas.Handle(), &r, platform::EDGE_RAISED,
                       platform::BF_RECT | platform::BF_SOFT | platform::BF_MIDDLE);
    canvas.Font()->Assign(*button->Font());
    // The caption is centred in the whole button, not in the frame's inside.
    DrawCaption(canvas, button->Caption(), TRect(x, y, x + button->Width(), y + button->Height()),
                platform::DT_SINGLELINE | platform::DT_CENTER | platform::DT_VCENTER);
  } else if (auto* edit = dynamic_cast<platform::TEdit*>(&control)) {
    const TRect r = DrawEditBox(canvas, *edit, x, y);
    DrawCaption(canvas, edit->Caption(), r, platform::DT_EDITCONTROL | platform::DT_SINGLELINE);
  } else if (auto* memo = dynamic_cast<platform::TMemo*>(&control)) {
    const TRect r = DrawEditBox(canvas, *memo, x, y);
    // Without DT_SINGLELINE, the line breaks in the memo's text start new lines.
    uint32_t format = platform::DT_EDITCONTROL;
    if (memo->Alignment() == platform::taRightJustify) format |= platform::DT_RIGHT;
    else if (memo->Alignment() == platform::taCenter) format |= platform::DT_CENTER;
    DrawCaption(canvas, memo->Lines()->Text(), r, format);
  } else if (auto* panel = dynamic_cast<platform::TPanel*>(&control)) {
    canvas.RequiredState(platform::TCanvas::csHandleValid);
    panel->HandleNeeded();
    panel->PaintTo(canvas.Handle(), x, y);
    // Children come after the panel so that they land on top of its face. Their Left and Top are
    // relative to it: a child at (5, 5) in a panel drawn at (10, 20) is drawn at (15, 25).
    for (int i = 0; i < panel->ControlCount(); ++i)
      if (auto* child = dynamic_cast<platform::TWinControl*>(panel->Controls(i)))
        DrawControl(canvas, *child, x + child->Left(), y + child->Top());
  } else {
    // Windows are made for it and its windowed children before it paints itself.
    struct {
      void operator()(platform::TWinControl& c) const {
        // The parent's window comes first, since a child's window is created inside it.
        c.HandleNeeded();
        for (int i = 0; i < c.ControlCount(); ++i)
          if (auto* child = dynamic_cast<platform::TWinControl*>(c.Controls(i))) (*this)(*child);
      }
    } makeHandles;
    makeHandles(control);
    canvas.RequiredState(platform::TCanvas::csHandleValid);
    control.PaintTo(canvas.Handle(), x, y);
  }
}

std::unique_ptr<platform::TBitmap> ControlToBitmap(platform::TWinControl& control) {
  auto bitmap = std::make_unique<platform::TBitmap>();
  bitmap->SetSize(control.Width(), control.Height());
  DrawControl(bitmap->Canvas(), control, 0, 0);
  return bitmap;
}

}  // namespace richdoc
