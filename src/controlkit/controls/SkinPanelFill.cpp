/*
 * Keeps a panel's picture ready in a 24-bit buffer and draws bevel and caption over the
 * background. Fill, alignment and text changes reach DoChange, which rebuilds the buffer before it
 * invalidates the panel; caption effect and font changes take a shorter route there. The rebuild
 * chooses between no buffer, a filled picture and a copy of the background with effects applied.
 * It also decides whether the window is cut to the outline of its picture.
 */
#include "controlkit/controls/SkinPanelFill.h"

#include "controlkit/drawing/SkinCaptionText.h"
#include "platform/gfx/drawing/Region.h"
#include "platform/gfx/text/Text.h"
#include "platform/ui/windows/WinApi.h"

namespace controlkit {

using platform::TObject;
using platform::TRect;

uint32_t AlignmentTextFlags(TSkinAlignment alignment) {
  using namespace platform;
  // Ordered row by row from the top, each row left, centre, right: index 5 gives DT_VCENTER |
  // DT_RIGHT. A value past agBottomRight yields 0, which is top left.
  static const uint32_t flags[] = {0,           DT_CENTER,  DT_RIGHT,
                                   DT_VCENTER,  DT_VCENTER | DT_CENTER, DT_VCENTER | DT_RIGHT,
                                   DT_BOTTOM,   DT_BOTTOM | DT_CENTER,  DT_BOTTOM | DT_RIGHT};
  return alignment <= agBottomRight ? flags[alignment] : 0;
}

TSkinCustomPanelFill::TSkinCustomPanelFill(platform::TComponent* owner)
    : TSkinCustomParentPanel(owner),
      FFontFX(std::make_unique<TSkinFxCaption>()),
      FFillObject(std::make_unique<TSkinFillObject>()) {
  FFontFX->OnChange = [this](TObject* sender) { DoChange(sender); };
  FFillObject->OnChange = [this](TObject* sender) { DoChange(sender); };
  SetControlStyle(ControlStyle() | platform::csSetCaption);
}

TSkinCustomPanelFill::~TSkinCustomPanelFill() {
  // Both objects outlive this body, as members are destroyed after it. Clearing the handlers keeps
  // a late change from calling DoChange on a panel that is already being torn down.
  FFontFX->OnChange = nullptr;
  FFillObject->OnChange = nullptr;
}

void TSkinCustomPanelFill::SetAlignment(TSkinAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  // Font() is none of the senders DoChange singles out, so this takes the general path: rebuild
  // the buffer, then invalidate.
  DoChange(Font());
}

void TSkinCustomPanelFill::SetTransparentBorder(bool value) {
  if (value == FTransparentBorder) return;
  FTransparentBorder = value;
  Invalidate();
}

TSkinFillObject* TSkinCustomPanelFill::GetFaceFillObject() {
  // The inherited face object wins over the panel's own. Falling back to the owned one means the
  // result is never null, and callers here dereference it without a test.
  if (TSkinFillObject* fill = TSkinCustomParentPanel::GetFaceFillObject()) return fill;
  return FFillObject.get();
}

TSkin3DCaption* TSkinCustomPanelFill::GetFaceFontFX() {
  if (TSkin3DCaption* fx = TSkinCustomParentPanel::GetFaceFontFX()) return fx;
  return FFontFX.get();
}

// Only the two picture styles depend on a bitmap being present; other styles, such as a gradient,
// count as filled.
bool TSkinCustomPanelFill::FaceFillEmpty() {
  TSkinFillObject* fill = GetFaceFillObject();
  if (fill->Style() == sfNone) return true;
  if (fill->Style() == sfBitmap || fill->Style() == sfBitmapList) return fill->BitmapInUse()->Empty();
  return false;
}

bool TSkinCustomPanelFill::ShowsDesignFrame() {
  TSkinBevel* bevel = GetFaceBevel();
  return bevel->Ext() == 0 && bevel->ExtR() == 0 && bevel->Mode() != bmWindows && !HasValidImage() &&
         Caption().empty() && FaceFillEmpty();
}

// Reads FShaped and the finished buffer, so it must run after both are up to date. When FShaped is
// false the region stays 0, which removes an earlier outline and makes the window rectangular
// again.
void TSkinCustomPanelFill::ApplyShape() {
  if (!HandleAllocated()) return;
  platform::HRGN region = 0;
  if (FShaped && BackBuffer()) {
    const platform::TColor key = GetFaceFillObject()->BitmapInUse()->TransparentColor();
    region = platform::CreateRegionHandle(platform::CreateRegionFromBitmap(*BackBuffer()->Dib(), key));
  }
  // The system owns the region after this call, so it must not be freed here.
  platform::SetWindowRgn(Handle(), region, true);
}

void TSkinCustomPanelFill::CreateWnd() {
  TSkinCustomParentPanel::CreateWnd();
  // A new window starts without a region, and an outline worked out before the handle existed was
  // skipped by ApplyShape, so it is set again here.
  if (FShaped) ApplyShape();
}

void TSkinCustomPanelFill::RebuildBackBuffer(bool force) {
  if (LoadingOrDestroying()) return;
  const bool faceTransparent = GetFaceTransparent();
  const bool effectPass = GetFaceBackFX()->Active() && BackFXPass();
  // A transparent picture button with nothing behind it to borrow keeps its picture and takes its
  // outline instead of dropping the picture.
  const TSkinFillStyle style = GetFaceFillObject()->Style();
  const bool shaped = faceTransparent && !effectPass && !HasBackProvider() && !FaceFillEmpty() &&
                      (style == sfBitmap || style == sfBitmapList);
  // The old value is kept because a panel that stops being shaped still needs one ApplyShape call
  // to clear its region.
  const bool wasShaped = FShaped;
  FShaped = shaped;
  // No buffer is kept for an opaque face with an empty fill, nor for a transparent one that is
  // neither in the effect pass nor shaped.
  if ((!faceTransparent && FaceFillEmpty()) || (faceTransparent && !effectPass && !shaped)) {
    DropBuffer();
    if (wasShaped) ApplyShape();
    return;
  }
  const bool existed = BackBuffer() != nullptr;
  platform::TBitmap& buffer = Buffer();
  // An unforced call keeps a buffer that is at least as large as the panel: one of 100 by 30 still
  // serves a panel of 80 by 30. A gradient is excluded because its colours depend on the size.
  if (existed && !force && GetFaceFillObject()->Style() != sfGradient && buffer.Width() >= Width() &&
      buffer.Height() >= Height())
    return;
  if (buffer.Width() != Width() || buffer.Height() != Height()) {
    // A fresh bitmap of the new size rather than a resized one: nothing of the old picture stays.
    DropBuffer();
    Buffer().SetPixelFormat(platform::pf24bit);
    Buffer().SetSize(Width(), Height());
  }
  if (faceTransparent && effectPass) {
    DropBuffer();
    if (!TSkinCustomControl::GetBackBitmap()) return;
    platform::TBitmap back;
    back.SetPixelFormat(platform::pf24bit);
    back.SetSize(Width() + 1, Height() + 1);
    // BackFXPass is set on this path, so the copy comes without effects; they are applied once,
    // further down. If there was no background bitmap, the panel has been left without a buffer.
    TSkinCustomPanel::DrawBackground(back.Canvas(), ClientRect(), 0, {0, 0});
    Buffer().Assign(back);
  } else {
    GetFaceFillObject()->FillRect(BackBuffer()->Canvas(), {0, 0, Width(), Height()}, Color());
  }
  BackBuffer()->SetPixelFormat(platform::pf24bit);
  if (GetFaceBackFX()->Active()) GetFaceBackFX()->ApplyEffects(*BackBuffer());
  if (shaped || wasShaped) ApplyShape();
}

void TSkinCustomPanelFill::ImageListChanged(TObject*) {
  if (!ImageList() || !ImageList()->IsValidImage(ListIndex(), ImageIndex())) {
    FFillObject->SetListBitmap(nullptr);
  } else {
    platform::TBitmap picture;
    ImageList()->GetBitmap(ListIndex(), ImageIndex(), &picture);
    FFillObject->SetListBitmap(&picture);
  }
  DoChange(FFillObject.get());
}

void TSkinCustomPanelFill::DoChange(TObject* sender) {
  if (IsUpdating()) return;
  if (sender == FFontFX.get()) {
    // IsTrueTypeFont looks at the canvas, so the canvas must hold the current font first. A turned
    // caption needs a TrueType font, hence the switch to Arial when the angle is not 0.
    Canvas()->Font()->Assign(*Font());
    if (FFontFX->Angle() != 0 && !IsTrueTypeFont(*Canvas())) Font()->SetName("Arial");
    BackUpdate();
    return;
  }
  if (LoadingOrDestroying()) return;
  RebuildBackBuffer(true);
  if (sender == Bevel()) {
    // The message goes to this panel's own WndProc, where the parent class recreates the window if
    // the bevel uses the system border.
    Perform(CM_SKINBEVELCHANGED, 0, 0);
    SendToChildren(platform::CM_COLORCHANGED);
    return;
  }
  Invalidate();
  if (sender == FFillObject.get() || sender == GetFaceBackFX()) BackUpdate();
}

void TSkinCustomPanelFill::DrawCaption(const TRect& rect, TSkinAlignment alignment) {
  platform::TCanvas& canvas = *Canvas();
  canvas.Brush()->SetColor(Color());
  canvas.Brush()->SetStyle(platform::bsClear);
  canvas.Font()->Assign(*GetFaceFont());
  TRect place = rect;
  auto* fx = dynamic_cast<TSkinFxCaption*>(GetFaceFontFX());
  // A turned caption gets its position computed from its alignment; a top left one keeps the given
  // rectangle.
  if (fx && fx->Angle() != 0 && alignment != agTopLeft)
    place = PlaceCaption(alignment, Caption(), fx, rect, 0, false, false, *canvas.Font());
  // DT_VCENTER and DT_BOTTOM work only together with DT_SINGLELINE.
  const uint32_t format = AlignmentTextFlags(alignment) | platform::DT_EXPANDTABS | platform::DT_SINGLELINE |
                          platform::DT_NOPREFIX;
  DrawCaptionText(canvas, Caption(), GetFaceFontFX(), {}, (Enabled() ? uint32_t{cfEnabled} : 0u) | cf3DAllowed, format, place);
}

void TSkinCustomPanelFill::Paint() {
  if (ComponentState() & platform::csLoading) return;
  PaintBackground();
  if (ShowsDesignFrame()) {
    if (ComponentState() & platform::csDesigning) {
      Canvas()->Pen()->SetStyle(platform::psDash);
      Canvas()->Brush()->SetStyle(platform::bsClear);
      Canvas()->Rectangle(ClientRect());
    }
    // A panel with nothing to show stops here at run time too; only the dashed frame is limited to
    // design time.
    return;
  }
  TRect captionRect = ClientRect();
  // A flat panel without focus skips the bevel unless the inherited lookup supplies one. The
  // caption then gets the whole client area instead of the rectangle PaintBevel returns.
  if (!Flat() || FocusedFlag() || TSkinCustomControl::GetFaceBevel())
    captionRect = GetFaceBevel()->PaintBevel(*Canvas(), ClientRect(), FTransparentBorder);
  if (!Caption().empty()) DrawCaption(captionRect, FAlignment);
}

void TSkinCustomPanelFill::Resize() {
  TSkinCustomParentPanel::Resize();
  // A gradient stretches with the panel, so children showing part of it must repaint.
  if (FFillObject->Style() == sfGradient) SendToChildren(platform::CM_COLORCHANGED);
}

void TSkinCustomPanelFill::Loaded() {
  TSkinCustomParentPanel::Loaded();
  if (BackFXPass()) BackFXPassChanged();
}

void TSkinCustomPanelFill::WndProc(platform::TMessage& message) {
  switch (message.Msg) {
    case platform::CM_ENABLEDCHANGED:
    case platform::CM_TEXTCHANGED:
      TSkinCustomParentPanel::WndProc(message);
      DoChange(nullptr);
      return;
    case platform::CM_FONTCHANGED:
      TSkinCustomParentPanel::WndProc(message);
      SetParentFont(false);
      // Passing the caption effect as sender picks the branch that copies the font to the canvas
      // and checks it for turned text.
      DoChange(FFontFX.get());
      return;
    default: TSkinCustomParentPanel::WndProc(message);
  }
}

}  // namespace controlkit
