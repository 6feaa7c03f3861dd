/*
 * Turns window messages into the hover, focus, move and repaint behaviour that the kit's controls
 * share. WndProc dispatches to small handlers, which update the state flags first and then paint,
 * since the frame painters test those flags. Appearance is asked for through the GetFace methods,
 * which try the face controller and then, where there is one, the control's own value. Most
 * changes end in DoChange, which invalidates, or in BackUpdate, which also drops the cached
 * background effect and notifies others. Settings that affect the window style take hold only when
 * the window is recreated.
 */
#include "controlkit/controls/SkinCustomControl.h"

#include "controlkit/base/SkinApplication.h"
#include "controlkit/controls/SkinBevel.h"
#include "controlkit/drawing/SkinCaption.h"
#include "controlkit/drawing/SkinFillObject.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/gfx/drawing/GdiBrush.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowStyles.h"

namespace controlkit {

using platform::TMessage;
using platform::TObject;
using platform::TPoint;
using platform::TRect;

TSkinCustomControl::TSkinCustomControl(platform::TComponent* owner)
    : platform::TCustomControl(owner),
      FChangeLink(std::make_unique<TSkinChangeLink>()),
      FBackFX(std::make_unique<TSkinBitmapEffectObject>()) {
  FChangeLink->OnChange = [this](TObject* sender) { ImageListChanged(sender); };
  FBackFX->OnChange = [this](TObject* sender) { DoChange(sender); };
  SetBounds(Left(), Top(), 100, 40);
  SetTabStop(false);
}

// The image list and controller outlive this control or go separately, so both must forget it
// here. The callbacks capture this and are cleared before the objects holding them are destroyed.
TSkinCustomControl::~TSkinCustomControl() {
  if (FFaceController) FFaceController->Unlink(this);
  if (FImageList) FImageList->UnRegisterChanges(FChangeLink.get());
  FBackFX->OnChange = nullptr;
  FChangeLink->OnChange = nullptr;
}

bool TSkinCustomControl::LoadingOrDestroying() const {
  return (ComponentState() & (platform::csLoading | platform::csReading | platform::csDestroying)) != 0;
}

// csOpaque is kept as the inverse of FTransparent. The window is then recreated because
// CreateParams derives WS_EX_TRANSPARENT from the flag; a hidden control or one without a handle
// skips that step.
void TSkinCustomControl::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  if (value)
    FControlStyle &= ~platform::csOpaque;
  else
    FControlStyle |= platform::csOpaque;
  Perform(CM_SKINRECREATE, 0, 0);
}

void TSkinCustomControl::SetImageList(TSkinCustomImageList* value) {
  // The link leaves the old list before the pointer changes; otherwise the old list would go on
  // reporting changes to this control.
  if (FImageList) FImageList->UnRegisterChanges(FChangeLink.get());
  FImageList = value;
  if (FImageList) {
    FImageList->RegisterChanges(FChangeLink.get());
    // Asks for a removal notice, on which Notification clears the pointer. Without it the pointer
    // would dangle once the list is freed.
    FImageList->FreeNotification(this);
  }
  ImageListChanged(FImageList);
}

void TSkinCustomControl::SetIndex(int which, int value) {
  // Any value of which other than 0 selects FListIndex.
  int& field = which == 0 ? FImageIndex : FListIndex;
  if (value < 0 || value == field) return;
  field = value;
  if (FImageList) ImageListChanged(FImageList);
}

void TSkinCustomControl::SetBackFXPass(bool value) {
  FBackFXPass = value;
  BackFXPassChanged();
}

// Null detaches the control. The old controller is unlinked before the pointer is replaced, and
// the controller's destructor relies on that to empty its list of controls.
void TSkinCustomControl::SetFaceController(TSkinFaceController* value) {
  if (FFaceController) FFaceController->Unlink(this);
  FFaceController = value;
  if (FFaceController) {
    FFaceController->FreeNotification(this);
    FFaceController->Link(this);
  }
  if (!LoadingOrDestroying()) Invalidate();
}

void TSkinCustomControl::SetCtlXP(bool value) {
  if (value == FCtlXP) return;
  FCtlXP = value;
  InvalidateWithChildren();
}

// Surplus calls are ignored, so the count never drops below zero here. After two BeginUpdate calls
// the first EndUpdate only lowers the count to 1; the second reaches 0 and calls DoChange if
// notify is set.
void TSkinCustomControl::EndUpdate(bool notify) {
  if (FUpdateCount <= 0) return;
  if (--FUpdateCount == 0 && notify) DoChange(nullptr);
}

// The order must match the keys in StateKinds. Positions 2, 3 and 5 are fixed at 2, so the
// Pressed, Modified and Error kinds are never chosen from these flags. An enabled, hovered,
// unfocused, writable control gives {2, 1, 2, 2, 2, 2, 2}, which matches Hot.
TSkinStateKey TSkinCustomControl::StateFlags() {
  auto flag = [](bool set) -> uint8_t { return set ? 1 : 2; };
  return {flag(IsFocused()), flag(IsMouseOver()), 2, 2, flag(IsReadOnly()), 2, flag(!Enabled())};
}

void TSkinCustomControl::SendToChildren(unsigned msg) {
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(msg, 0, 0);
}

void TSkinCustomControl::InvalidateWithChildren() {
  Invalidate();
  // A child of this class answers the message by running its own InvalidateWithChildren, so the
  // repaint travels down the whole nested tree.
  SendToChildren(CM_SKININVALIDATE);
}

bool TSkinCustomControl::IsThemeTransparent() {
  return GetFaceTransparent() && SkinApplication().UseXPThemes() && FCtlXP && !HasBackProvider();
}

void TSkinCustomControl::DoMoved() {
  if (FOnMoved) FOnMoved(this);
}

// The controller's font wins when it has one for the current state; otherwise the control's own is
// used. The other GetFace methods follow the same order.
platform::TFont* TSkinCustomControl::GetFaceFont() {
  if (FFaceController)
    if (auto* font = FFaceController->Find<platform::TFont>(*this)) return font;
  return Font();
}

// Has no own value to fall back on, so callers must expect null.
TSkin3DCaption* TSkinCustomControl::GetFaceFontFX() {
  return FFaceController ? FFaceController->Find<TSkin3DCaption>(*this) : nullptr;
}

bool TSkinCustomControl::GetFaceTransparent() {
  if (FFaceController)
    if (auto* settings = FFaceController->Find<TSkinCtlSettings>(*this)) return settings->Transparent();
  return GetOwnTransparent();
}

platform::TColor TSkinCustomControl::GetFaceColor() {
  if (FFaceController)
    if (auto* color = FFaceController->Find<TSkinColorObject>(*this)) return color->Color();
  return GetOwnColor();
}

TSkinFillObject* TSkinCustomControl::GetFaceFillObject() {
  return FFaceController ? FFaceController->Find<TSkinFillObject>(*this) : nullptr;
}

// Falls back on the object made in the constructor, which is why callers use the result without a
// null check.
TSkinBitmapEffectObject* TSkinCustomControl::GetFaceBackFX() {
  if (FFaceController)
    if (auto* fx = FFaceController->Find<TSkinBitmapEffectObject>(*this)) return fx;
  return FBackFX.get();
}

bool TSkinCustomControl::GetFaceThemeFlag2() {
  if (FFaceController)
    if (auto* settings = FFaceController->Find<TSkinCtlSettings>(*this)) return settings->CtlXP();
  return GetOwnThemeFlag2();
}

TSkinBevel* TSkinCustomControl::GetFaceBevel() {
  return FFaceController ? FFaceController->Find<TSkinBevel>(*this) : nullptr;
}

bool TSkinCustomControl::NeedsParentBackground() { return GetFaceTransparent() && HasBackProvider(); }

// Tries the cheapest source first: nothing when the theme shows through, then the parent's
// background, then a solid fill. The fill also runs when DrawBackground returns false, so a failed
// parent draw does not leave stale pixels.
void TSkinCustomControl::PaintBackground() {
  if (FThemeParentDrawn || (IsThemeTransparent() && AllowThemeTransparency())) return;
  if (NeedsParentBackground() && DrawBackground(*Canvas(), ClientRect(), 0, {0, 0})) return;
  Canvas()->Brush()->SetColor(GetFaceColor());
  Canvas()->FillRect(ClientRect());
}

void TSkinCustomControl::DoChange(TObject*) {
  if (FRepaintOnChange) Invalidate();
}

void TSkinCustomControl::ImageListChanged(TObject*) { DoChange(nullptr); }

// The flag changes first so that everything after it sees the new face. Recreating the window lets
// CreateParams run again, Realign lays the children out again, and BackUpdate discards the cached
// background effect.
void TSkinCustomControl::FaceActivity(bool active) {
  FFaceActive = active;
  if (HandleAllocated()) RecreateWnd();
  Realign();
  DoChange(nullptr);
  BackUpdate();
}

void TSkinCustomControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
  // Hot before the face is rebuilt, so the rebuild already paints the hot face.
  FMouseOver = true;
  if (FFaceController && !FFaceActive) FaceActivity(true);
}

void TSkinCustomControl::MouseExit() {
  // Cleared before painting, because PaintNormalFrame returns at once while the mouse counts as
  // over the control.
  FMouseOver = false;
  if (!FFocused && FFlat && !FFaceActive) PaintNormalFrame();
  if (FFaceController) {
    TPoint cursor;
    platform::GetCursorPos(&cursor);
    // A leave message can arrive with the cursor still inside the client area. The face is then
    // kept, since dropping it would recreate the window under the mouse.
    if (!ClientRect().Contains(ScreenToClient(cursor))) FaceActivity(false);
  }
  if (OnMouseExit) OnMouseExit(this);
}

// The window device context includes the non-client area and has its origin at the window's
// corner, hence the rectangle from 0, 0. For a 100 by 40 control the outer ring follows {0, 0,
// 100, 40} and the inner one {1, 1, 99, 39}. Passing clNone as inner leaves out the second ring.
void TSkinCustomControl::FrameWindow(platform::TColor outer, platform::TColor inner, bool sunkenEdge) {
  if (!HandleAllocated()) return;
  platform::HDC dc = platform::GetWindowDC(Handle());
  TRect r{0, 0, Width(), Height()};
  platform::HBRUSH outerBrush = platform::CreateSolidBrush(platform::ColorToRGB(outer));
  platform::FrameRect(dc, &r, outerBrush);
  if (inner != platform::clNone) {
    TRect in{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    platform::HBRUSH innerBrush = platform::CreateSolidBrush(platform::ColorToRGB(inner));
    platform::FrameRect(dc, &in, innerBrush);
    platform::DeleteObject(innerBrush);
  }
  // Drawn after the rings, so the sunken edge lies over the outer one.
  if (sunkenEdge) platform::DrawEdge(dc, &r, platform::BDR_SUNKENOUTER, platform::BF_RECT | platform::BF_ADJUST);
  // The brushes and the device context belong to this call and are given back here; keeping them
  // would leak GDI resources on each repaint.
  platform::DeleteObject(outerBrush);
  platform::ReleaseDC(Handle(), dc);
}

void TSkinCustomControl::PaintHotFrame() {
  if (GetFaceCtl3D())
    FrameWindow(platform::clWindowFrame, platform::clBtnFace, true);
  else
    FrameWindow(platform::clWindowFrame, platform::clNone, false);
}

// Wipes the hot frame by drawing over the same rings in the button face colour, with the inner
// ring only in 3D. It does nothing while the control is focused, hovered or not flat.
void TSkinCustomControl::PaintNormalFrame() {
  if (FFocused || !FFlat || FMouseOver) return;
  FrameWindow(platform::clBtnFace, GetFaceCtl3D() ? platform::clBtnFace : platform::clNone, false);
}

platform::TBitmap* TSkinCustomControl::GetBackBitmap() {
  return HasBackProvider() ? GetParentBackBitmap(this) : nullptr;
}

bool TSkinCustomControl::HasBackProvider() { return HasParentBackground(this); }

// Returning false means nothing was drawn, and PaintBackground then fills with the face colour. A
// derived class that can draw the parent's background overrides this and returns true.
bool TSkinCustomControl::DrawBackground(platform::TCanvas&, const TRect&, uint32_t, TPoint) { return false; }

platform::HPALETTE TSkinCustomControl::GetBackPalette() { return GetParentBackPalette(this); }

void TSkinCustomControl::BackUpdate() {
  if (LoadingOrDestroying()) return;
  // The cache goes first, or the repaint would reuse the effect computed over the old background.
  GetFaceBackFX()->InvalidateCache();
  Repaint();
  NotifyBackChange(this, this);
}

void TSkinCustomControl::Paint() {
  if (ComponentState() & platform::csLoading) return;
  PaintBackground();
  if (!(ComponentState() & platform::csDesigning)) {
    PaintNormalFrame();
  } else if (ShowsDesignFrame()) {
    platform::TCanvas& canvas = *Canvas();
    canvas.Pen()->SetColor(platform::clBlack);
    canvas.Pen()->SetStyle(platform::psDash);
    canvas.Brush()->SetStyle(platform::bsClear);
    canvas.Rectangle(0, 0, Width(), Height());
  }
}

void TSkinCustomControl::CreateParams(platform::TCreateParams& params) {
  platform::TCustomControl::CreateParams(params);
  // Keeps this window's painting out of the areas its child windows cover.
  params.Style |= platform::WS_CLIPCHILDREN;
  if (FTransparent && FWindowTransparency == 1) params.ExStyle |= platform::WS_EX_TRANSPARENT;
  // Without these class styles Windows does not invalidate the whole client area on a resize;
  // HandleSize decides what to redraw instead.
  params.WindowClass.style &= ~(platform::CS_HREDRAW | platform::CS_VREDRAW);
}

// Drops the borrowed pointers when their component is removed. The effect's image list is compared
// separately, since it may differ from FImageList, and FBackFX is left alone while the control is
// being destroyed.
void TSkinCustomControl::Notification(platform::TComponent* component, platform::TOperation operation) {
  platform::TCustomControl::Notification(component, operation);
  if (operation != platform::opRemove) return;
  if (component == FImageList) {
    FImageList = nullptr;
    FRepaintOnChange = true;
  }
  if (component == FFaceController) FFaceController = nullptr;
  if (!(ComponentState() & platform::csDestroying) && FBackFX->AlphaBlend() &&
      FBackFX->AlphaBlend()->ImageList() == component)
    FBackFX->AlphaBlend()->SetImageList(nullptr);
}

void TSkinCustomControl::Loaded() {
  platform::TCustomControl::Loaded();
  // Runs after the properties are read, when both indexes have their loaded values; an index pair
  // with no image causes no change.
  if (FImageList && FImageList->IsValidImage(FListIndex, FImageIndex)) ImageListChanged(FImageList);
}

void TSkinCustomControl::EraseBackground(TMessage& message) {
  FThemeParentDrawn = false;
  if (FTransparent && FWindowTransparency == 1) {
    // A result of 1 tells Windows that the background is already erased, which avoids a flash of
    // solid colour before Paint runs.
    message.Result = 1;
    return;
  }
  if (NeedsParentBackground()) {
    message.Result = 1;
    return;
  }
  platform::TCustomControl::WndProc(message);
}

// Returns false when the message still needs default handling, and true once the base class has
// seen it, so WndProc passes it on exactly once.
bool TSkinCustomControl::HandleHitTest(TMessage& message) {
  if ((ComponentState() & platform::csDesigning) || FHitTestDisabled) return false;
  platform::TCustomControl::WndProc(message);
  // Screen coordinates are signed 16-bit halves. On a monitor left of the primary one a low word
  // of 0xFFF6 must read as -10, not 65526.
  const TPoint screen{static_cast<int16_t>(message.LParam & 0xFFFF),
                      static_cast<int16_t>((message.LParam >> 16) & 0xFFFF)};
  const TPoint p = ScreenToClient(screen);
  auto raise = [this] {
    if (FBringToFront && HandleAllocated())
      platform::SetWindowPos(Handle(), platform::HWND_TOP, 0, 0, 0, 0, platform::SWP_NOMOVE | platform::SWP_NOSIZE);
  };
  if (FAllowSize && message.Result == platform::HTCLIENT) {
    int hit = 0;
    // With a size grip only the grip area resizes the control; without one a border FSizeBorder
    // wide is tested, and 0 means that no edge was hit.
    if (FSizeGrip) {
      const TRect grip = GetSizeArea();
      if (p.X >= grip.Left && p.Y >= grip.Top) hit = platform::HTBOTTOMRIGHT;
    } else {
      hit = HitTestBorder(p, ClientRect(), FSizeBorder);
    }
    if (hit != 0) {
      message.Result = hit;
      raise();
      return true;
    }
  }
  // Aligned controls are not dragged, since their position belongs to the parent's layout. With
  // FChildHit set, a child under the point also prevents the move.
  if (Align() == platform::alNone && FAllowMove && GetMoveArea().Contains(p) &&
      message.Result == platform::HTCLIENT && !(FChildHit && ControlAtPos(p, true, true))) {
    FMoved = true;
    // After HTCAPTION Windows sends non-client mouse messages, so MouseMove is called by hand to
    // keep it informed.
    MouseMove(0, p.X, p.Y);
    // Reporting a caption makes Windows drag the control as though it were held by a title bar.
    message.Result = platform::HTCAPTION;
    raise();
  }
  return true;
}

// The cached effect fits the old size and is dropped in every case. Transparent controls then
// repaint at once and tell those that depend on their background, while opaque ones merely
// invalidate.
void TSkinCustomControl::HandleSize() {
  GetFaceBackFX()->InvalidateCache();
  if (FWindowTransparency == 1 && FTransparent) {
    Repaint();
    SendToChildren(CM_SKINBACKCHANGED);
  } else if (NeedsParentBackground()) {
    BackUpdate();
  } else {
    Invalidate();
  }
}

void TSkinCustomControl::HandleMove() {
  // Moving puts a different part of the parent's background under the control, so a transparent
  // one cannot keep its cached picture.
  if (NeedsParentBackground() || (FWindowTransparency == 1 && FTransparent)) {
    GetFaceBackFX()->InvalidateCache();
    Repaint();
  }
  if (FMoved) {
    // Cleared before the callback, so a move made inside OnMoved does not raise the event again
    // through this flag.
    FMoved = false;
    DoMoved();
  }
}

// Cases that return have dealt with the message or already passed it to the base class; cases that
// break still need the base call at the end. Returning after the base call prevents it from being
// handled twice.
void TSkinCustomControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case CM_SKININVALIDATE: InvalidateWithChildren(); return;
    case CM_SKINRECREATE:
      if (Visible() && HandleAllocated()) RecreateWnd();
      return;
    case CM_SKINPARENTBACK:
      if (NeedsParentBackground()) SendToChildren(CM_SKINBACKCHANGED);
      return;
    case CM_SKINFOCUSGAINED:
      if (OnFocusGained) OnFocusGained(this);
      return;
    case CM_SKINFOCUSLOST:
      if (OnFocusLost) OnFocusLost(this);
      return;
    case platform::CM_MOUSEENTER:
      platform::TCustomControl::WndProc(message);
      MouseEnter();
      return;
    case platform::CM_MOUSELEAVE:
      platform::TCustomControl::WndProc(message);
      MouseExit();
      return;
    case platform::CM_SYSCOLORCHANGE:
      if (!FTransparent) Invalidate();
      break;
    case platform::WM_THEMECHANGED:
      platform::TCustomControl::WndProc(message);
      InvalidateWithChildren();
      return;
    case platform::WM_SETFOCUS:
    case platform::WM_KILLFOCUS: {
      const bool gained = message.Msg == platform::WM_SETFOCUS;
      platform::TCustomControl::WndProc(message);
      // Updated before the frames are painted, because PaintNormalFrame would refuse to wipe the
      // hot frame while FFocused is still true.
      FFocused = gained;
      if (gained && (FFlat || FFaceController)) PaintHotFrame();
      if (!gained) PaintNormalFrame();
      // Posted rather than sent, so OnFocusGained and OnFocusLost run after the focus change has
      // finished.
      if (HandleAllocated()) platform::PostMessage(Handle(), gained ? CM_SKINFOCUSGAINED : CM_SKINFOCUSLOST, 0, 0);
      // Focus is part of the state key, so the controller may now supply different settings.
      if (FFaceController) DoChange(nullptr);
      return;
    }
    case platform::WM_ERASEBKGND: EraseBackground(message); return;
    case platform::WM_NCHITTEST:
      if (HandleHitTest(message)) return;
      break;
    case platform::WM_SIZE:
      platform::TCustomControl::WndProc(message);
      HandleSize();
      return;
    case platform::WM_MOVE:
      platform::TCustomControl::WndProc(message);
      HandleMove();
      return;
    default: break;
  }
  platform::TCustomControl::WndProc(message);
}

}  // namespace controlkit
