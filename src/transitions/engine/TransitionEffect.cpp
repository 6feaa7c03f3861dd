/*
 * Carries a transition from the old picture of a control to the new one. Prepare lays a render
 * window over the area and usually takes the old picture; the control may then change underneath,
 * and Execute renders the new picture, plays one or two passes through ExecuteEffect, hides the
 * window and unprepares. The prepared flag lives in the shared context, so a second effect cannot
 * prepare until the first has let go. While a pass runs, effects call CheckAbort and PaintFrame,
 * which work on the frame bitmap and on the update rectangles kept here.
 */
#include "transitions/engine/TransitionEffect.h"

#include <unordered_set>

#include "platform/base/FirstFailure.h"
#include "platform/base/ScopeGuard.h"
#include "platform/gfx/bitmaps/Blit.h"
#include "platform/gfx/drawing/Drawing.h"
#include "platform/ui/forms/Screen.h"
#include "platform/ui/forms/WinControl.h"
#include "platform/ui/windows/WinApi.h"
#include "transitions/engine/RenderWindow.h"
#include "transitions/engine/TransitionContext.h"
#include "transitions/engine/TransitionList.h"
#include "transitions/render/DisplayBitmaps.h"
#include "transitions/render/OffscreenRender.h"

namespace transitions {

using namespace platform;

TTransitionEffect::TTransitionEffect(TComponent* owner)
    : TComponent(owner), FPass2Options(std::make_unique<TTEPass2OptionsType>()) {}

TTransitionEffect::~TTransitionEffect() {
  // Leaves the list and gives back the window, the pictures and the shared prepared flag while the
  // members they depend on still exist.
  SetOwnerList(nullptr);
  UnPrepare();
  if (FRenderWindowRegion) DeleteObject(FRenderWindowRegion);
}

// Copies settings only: the event handlers, the owner list, the pictures and the prepared state
// stay as they are.
void TTransitionEffect::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TTransitionEffect*>(source);
  if (!other) {
    TComponent::Assign(source);
    return;
  }
  FMilliseconds = other->FMilliseconds;
  FPass2Options->Assign(other->FPass2Options.get());
  FPassSetting = other->FPassSetting;
  FAlwaysRenderOldImage = other->FAlwaysRenderOldImage;
  FAssumeObscured = other->FAssumeObscured;
  FAlwaysCaptureOldImage = other->FAlwaysCaptureOldImage;
  FClientCoordinates = other->FClientCoordinates;
  // Goes through the setter so that copying a disabled state also unprepares this effect.
  SetEnabled(other->FEnabled);
  FFlickerFreeWhenDisabled = other->FFlickerFreeWhenDisabled;
  // A direction this effect does not allow is not taken over; the present one stays.
  if (FAllowedDirections & DirectionBit(other->FDirection)) FDirection = other->FDirection;
  FReversed = other->FReversed;
  FAbortOnClick = other->FAbortOnClick;
  FAbortOnEscape = other->FAbortOnEscape;
}

// FOwnerList is not assigned here: the change goes through the old list's RemoveTransition and the
// new list's AddTransition.
void TTransitionEffect::SetOwnerList(TTransitionList* value) {
  if (value == FOwnerList) return;
  if (FOwnerList) FOwnerList->RemoveTransition(this);
  if (value) value->AddTransition(this);
}

// --- settings and questions --------------------------------------------------------------------------

void TTransitionEffect::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  if (!value) UnPrepare();
}

const char* TTransitionEffect::Version() const { return RenderVersion(); }

void TTransitionEffect::SetDirection(TTEEffectDirection value) {
  // The range is tested before DirectionBit is asked, and a value that is out of range or not
  // allowed leaves the direction unchanged.
  if (static_cast<unsigned>(value) > 15 || !(FAllowedDirections & DirectionBit(value))) return;
  FDirection = value;
}

int TTransitionEffect::PassCount() const {
  switch (FPassSetting) {
    case teTwoPasses: return 2;
    case tePaletteDependent: return IsPaletteDevice() ? 2 : 1;
    default: return 1;
  }
}

bool TTransitionEffect::IsReversed() {
  // The option turns only the first of two passes. With FReversed also set, the two cancel out:
  // the first pass plays forwards and the second, where turned is false, plays reversed.
  const bool turned = FPass2Options->Reversed() && PassCount() == 2 && AllowsReversedPass() && !FSecondPass;
  return FReversed != turned;
}

TTEEffectDirection TTransitionEffect::DirectionToUse() { return IsReversed() ? GetReversedDirection() : FDirection; }

TTEEffectDirection TTransitionEffect::GetReversedDirection() const {
  switch (FDirection) {
    case tedRight: return tedLeft;
    case tedLeft: return tedRight;
    case tedDown: return tedUp;
    case tedUp: return tedDown;
    case tedDownRight: return tedUpLeft;
    case tedUpLeft: return tedDownRight;
    case tedDownLeft: return tedUpRight;
    case tedUpRight: return tedDownLeft;
    case tedIn: return tedOut;
    case tedOut: return tedIn;
    default: return FDirection;
  }
}

TPixelFormat TTransitionEffect::GetWorkPixelFormat() { return DevicePixelFormat(); }

bool TTransitionEffect::NeedsOffscreenOldImage() const {
  return FTargetControl && (FAssumeObscured || IsRectObscured(FTargetControl, FScreenRect));
}

void TTransitionEffect::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // The window is being freed by someone else, so the pointer is only forgotten;
  // RemoveRenderWindow must not free it again.
  if (component == FRenderWindow) {
    FRenderWindow = nullptr;
    FRenderWindowReady = false;
  }
  if (component == FTargetControl) {
    // The render window went with the control it belonged to.
    FTargetControl = nullptr;
    // The target pointer is already null at this point, so RemoveRenderWindow does not call on the
    // control that is going away.
    UnPrepare();
  }
}

// --- preparing ---------------------------------------------------------------------------------------

TRect TTransitionEffect::AlignedRect(const TRect& r) {
  // Only the width is adjusted; the corner stays put, so pixel (0, 0) of a picture still matches
  // the corner of the area.
  return Bounds(r.Left, r.Top, AlignWorkWidth(r.Width()), r.Height());
}

std::unique_ptr<TBitmap> TTransitionEffect::RenderTarget() {
  std::unique_ptr<TBitmap> image =
      RenderControl(FTargetControl, AlignedRect(FControlRect), FUseClientCoordinates, false, GetWorkPixelFormat());
  // Where the form is cut to a shape, its pictures hold what its backgrounds paint beyond the
  // outline (a key colour, say); an effect that moves the pictures would bring that into view.
  // The control's own colour stands in there.
  if (image && FTargetControl && FTargetControl->HandleAllocated()) {
    TRegion outside = LeftOutByShape(GetAncestorTopLevel(FTargetControl->Handle()), FScreenRect);
    if (!outside.IsEmpty()) {
      // Moves the region from screen to picture coordinates: with the area at (100, 200), a piece
      // at (110, 220) is filled at (10, 20).
      outside.Offset(-FScreenRect.Left, -FScreenRect.Top);
      const HBRUSH brush = CreateSolidBrush(ColorToRGB(FTargetControl->Color()));
      for (const TRect& r : outside.Rects()) FillRect(image->Canvas().Handle(), &r, brush);
      DeleteObject(brush);
    }
  }
  return image;
}

TCanvas* TTransitionEffect::RenderCanvas() const { return FRenderWindow ? FRenderWindow->Canvas() : nullptr; }

bool TTransitionEffect::Prepare(TControl* control, const TRect& r) {
  // Preparing again drops the earlier preparation first; otherwise the shared flag this effect set
  // itself would make PrepareRenderWindow refuse.
  if (FPrepared) UnPrepare();
  if (!PrepareRenderWindow(control, r)) return false;
  FPrepared = true;
  TransitionContext().TransitionPrepared = true;
  if (IsDisabled() || !CapturesOldImage()) return FPrepared;
  // If taking the picture throws, the shared flag must not stay set, since it would keep every
  // effect from preparing.
  TScopeGuard unprepareOnFailure([this] { UnPrepare(); });
  const TPixelFormat format = GetWorkPixelFormat();
  // FAlwaysCaptureOldImage rules out rendering. Without it the control is rendered when that is
  // demanded, or when the effect can do so and the area is obscured, because a screen capture
  // would then hold whatever lies on top.
  if (!FAlwaysCaptureOldImage && (FAlwaysRenderOldImage || (CanRenderOldImage() && NeedsOffscreenOldImage())))
    FOldImage = RenderTarget();
  // An 8-bit single pass takes its old picture only when it starts.
  else if (format != pf8bit || PassCount() != 1)
    FOldImage = CaptureScreenRect(AlignedRect(FScreenRect), format);
  unprepareOnFailure.Dismiss();
  return FPrepared;
}

bool TTransitionEffect::PrepareRenderWindow(TControl* control, TRect r) {
  if (FRenderWindowReady) RemoveRenderWindow();
  // Refuses while any effect is prepared; this effect's own earlier preparation has been undone by
  // Prepare before it gets here.
  if (!CanExecute() || TransitionContext().TransitionPrepared || !control) return false;
  FUseClientCoordinates = FClientCoordinates;
  // A control without a window of its own is animated through its parent.
  if (!control->IsWindowed()) {
    if (!control->Parent()) return false;
    // A windowless control's position is relative to its parent's client area, so the shifted
    // rectangle is in client coordinates from here on.
    r = r.Offset(control->Left(), control->Top());
    control = control->Parent();
    FUseClientCoordinates = true;
  }
  auto* target = static_cast<TWinControl*>(control);
  // Up to the first window on the way that shows.
  while (!target->HandleAllocated() || !IsWindowVisible(target->Handle())) {
    TWinControl* parent = target->Parent();
    if (!parent) return false;
    // Re-expresses the rectangle in the parent's client area. For a control at Left 30 whose
    // client area starts 2 pixels in, a client x of 10 becomes 10 + 30 + 2 = 42.
    TPoint shift{target->Left(), target->Top()};
    if (FUseClientCoordinates) shift = shift + NonClientOffset(target);
    r = r.Offset(shift.X, shift.Y);
    target = parent;
    FUseClientCoordinates = true;
  }
  const HWND hwnd = target->Handle();
  const TPoint offset = NonClientOffset(target);
  TRect client;
  GetClientRect(hwnd, &client);
  // Window coordinates that lie wholly in the client area are taken as client coordinates.
  if (!FUseClientCoordinates && r.Left >= offset.X && r.Top >= offset.Y && client.Width() >= r.Right - offset.X &&
      client.Height() >= r.Bottom - offset.Y) {
    // With a client offset of (4, 23) and a client area of 100 by 100, the rectangle from (4, 23)
    // to (104, 123) just fits and becomes (0, 0) to (100, 100).
    r = r.Offset(-offset.X, -offset.Y);
    FUseClientCoordinates = true;
  }
  // ClientToScreen expects client coordinates, so window coordinates lose the frame offset first;
  // points on the frame then come out negative, which it accepts.
  const TPoint corner = FUseClientCoordinates ? TPoint{} : offset;
  TPoint topLeft = r.TopLeft() - corner, bottomRight = r.BottomRight() - corner;
  ClientToScreen(hwnd, &topLeft);
  ClientToScreen(hwnd, &bottomRight);
  FScreenRect = {topLeft, bottomRight};
  // Has to come before the render window covers the control and before Prepare captures the
  // screen.
  target->Update();

  // Over the client area the control itself holds the render window; over its frame its parent
  // does (just above the control); a control with neither gets a popup.
  TWinControl* host = FUseClientCoordinates ? target : target->Parent();
  FTargetControl = target;
  // Lets Notification hear of the control's destruction while the transition is prepared.
  target->FreeNotification(this);
  FControlRect = r;
  {
    // From here on a failure must undo the window, the notifications and the host's changed style
    // together, and RemoveRenderWindow does all three.
    TScopeGuard removeOnFailure([this] { RemoveRenderWindow(); });
    FRenderWindow = new TTERenderWindow(target);
    FRenderWindow->FreeNotification(this);
    FSavedParentStyle = 0;
    TRect bounds = FScreenRect;
    if (host) {
      FRenderWindow->SetParent(host);
      const HWND hostHandle = host->Handle();
      const auto style = static_cast<DWORD>(GetWindowLong(hostHandle, GWL_STYLE));
      // Without this style the host's own painting would run over the render window, which is its
      // child. The old style is kept only if it was changed, so a saved value of 0 means there is
      // nothing to undo.
      if (!(style & WS_CLIPCHILDREN)) {
        SetWindowLong(hostHandle, GWL_STYLE, static_cast<intptr_t>(style | WS_CLIPCHILDREN));
        FSavedParentStyle = style;
      }
      TPoint at = bounds.TopLeft();
      // A child window is placed relative to its parent's client area; only the corner needs
      // converting, the size stays the same.
      ScreenToClient(hostHandle, &at);
      bounds = Bounds(at.X, at.Y, bounds.Width(), bounds.Height());
    }
    FRenderWindow->SetBoundsRect(bounds);
    const HWND window = FRenderWindow->Handle();
    if (host && host != target) {
      // SetWindowPos puts a window directly below the one it is given, so naming the control's
      // upper neighbour lands the render window just above the control. Without a neighbour it
      // goes to the top.
      const HWND above = GetWindow(hwnd, GW_HWNDPREV);
      SetWindowPos(window, above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    }
    // A popup has a backing store of its own: it starts out holding what it covers.
    if (!host) CopyScreenToWindow(window);
    // Shown without being activated, so the focus stays where the user has it.
    ShowWindow(window, SW_SHOWNA);
    if (!host) SetWindowPos(window, GetWindow(hwnd, GW_HWNDPREV), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    // Cancels the paint request that showing the window raised; the old picture is to stay until
    // the first frame.
    ValidateRect(window, nullptr);
    removeOnFailure.Dismiss();
  }
  FRenderWindowReady = true;
  return true;
}

void TTransitionEffect::CapturePass2Image() {
  // The intermediate picture needs a prepared, enabled two-pass effect; in other cases the call
  // does nothing, so it can be made without asking first.
  if (IsDisabled() || !FPrepared || !FTargetControl || PassCount() != 2) return;
  if (FPass2Options->UseSolidColor())
    FPass2Image = CreateSolidBitmap(FTargetControl, AlignWorkWidth(FControlRect.Width()), FControlRect.Height(),
                                    GetWorkPixelFormat(), 0, FPass2Options->SolidColor());
  else
    FPass2Image = RenderTarget();
}

void TTransitionEffect::UnPrepare() {
  // Only the effect that is itself prepared clears the shared flag; destroying or disabling an
  // idle one must not release another's preparation.
  if (FPrepared) {
    FOldImage.reset();
    FPass2Image.reset();
    FNewImage.reset();
    FPrepared = false;
    TransitionContext().TransitionPrepared = false;
  }
  // Marks of renders whose refresh never came (a cancelled or failed transition) go too.
  TransitionContext().RefreshMarks.clear();
  RemoveRenderWindow();
}

void TTransitionEffect::RemoveRenderWindow() {
  // A region still held here was not handed to the window by Execute, so it has to be deleted
  // here.
  if (FRenderWindowRegion) {
    DeleteObject(FRenderWindowRegion);
    FRenderWindowRegion = 0;
  }
  if (TTERenderWindow* window = FRenderWindow) {
    // The member is cleared before the window is freed, so code that runs during the destruction
    // sees no render window.
    FRenderWindow = nullptr;
    RemoveFreeNotification(window);
    if (TWinControl* parent = window->Parent()) {
      // Freeing the window must not realign the parent.
      parent->DisableAlign();
      if (FSavedParentStyle && parent->HandleAllocated()) {
        const HWND hostHandle = parent->Handle();
        // Takes away just the one bit that was added instead of writing back the saved style, so
        // other style changes made in the meantime survive.
        SetWindowLong(hostHandle, GWL_STYLE, GetWindowLong(hostHandle, GWL_STYLE) & ~intptr_t{WS_CLIPCHILDREN});
      }
      window->Free();
      // Drops the alignment request raised while aligning was disabled; EnableAlign would
      // otherwise carry it out.
      parent->SetControlState(parent->ControlState() & ~csAlignmentNeeded);
      parent->EnableAlign();
    } else {
      window->Free();
    }
  }
  FSavedParentStyle = 0;
  FRenderWindowReady = false;
  if (FTargetControl) {
    RemoveFreeNotification(FTargetControl);
    FTargetControl = nullptr;
  }
}

// --- executing ---------------------------------------------------------------------------------------

void TTransitionEffect::Fire(const TNotifyEvent& event) {
  if (event) event(this);
}

void TTransitionEffect::Execute() {
  if (FRenderWindowRegion && FRenderWindow) {
    // SetWindowRgn passes ownership of the region to the system, so the member is cleared next and
    // RemoveRenderWindow does not delete it.
    SetWindowRgn(FRenderWindow->Handle(), FRenderWindowRegion, false);
    FRenderWindowRegion = 0;
  }
  Fire(OnBeforeTransition);
  // The end of a transition comes on every path, also when a pass fails or gives up: every step
  // below runs, and the first failure is passed on once they have.
  TFirstFailure failure;
  HWND caretWindow = 0;
  failure.Run([&] {
    if (!CanExecute()) {
      // Nothing to play.
    } else if (!FPrepared) {
      RemoveRenderWindow();
    } else {
      // Clears what an earlier run may have left behind; CheckAbort in particular does nothing
      // once FAborted is set.
      FAborted = false;
      FExecuting = true;
      FSecondPass = false;
      FWorkBitmap = nullptr;
      FUnUpdateRect = FUpdateRect = TRect();
      if (Screen && Screen->ActiveControl() && Screen->ActiveControl()->HandleAllocated()) {
        caretWindow = Screen->ActiveControl()->Handle();
        // A blinking caret would draw into the frames. Hiding is counted by Windows, so the handle
        // is remembered and one matching ShowCaret follows.
        HideCaret(caretWindow);
      }
      // A render window inside a control that no longer shows has nothing to show either.
      const bool shows = FRenderWindow && (!FRenderWindow->Parent() || IsWindowVisible(FRenderWindow->Handle()));
      if (shows) {
        // The inner Run holds on to a failure of the passes, so the bitmaps are still released and
        // FinishExecute still hides the window.
        failure.Run([&] {
          // A disabled effect plays nothing: the finished picture goes up in one copy.
          if (IsDisabled()) {
            FNewImage = RenderTarget();
            ShowOnRenderWindow(FNewImage.get());
          } else {
            // Fills in the intermediate picture if CapturePass2Image was not called earlier, for
            // instance between two changes of the control.
            if (!FPass2Image && PassCount() == 2) CapturePass2Image();
            if (FPass2Image) PlayTwoPasses();
            else PlayOnePass();
          }
        });
        FWorkBitmap = nullptr;
        FOwnedWorkBitmap.reset();
        FinishExecute();
      }
    }
  });
  FExecuting = false;
  FSecondPass = false;
  // Done before OnAfterTransition, so a handler may already prepare the next transition.
  failure.Run([&] { UnPrepare(); });
  if (caretWindow) ShowCaret(caretWindow);
  Fire(OnAfterTransition);
  failure.Rethrow();
}

// The data only borrows the bitmaps, and a render window must exist. Width is the window's, not
// that of the pictures, whose width went through AlignWorkWidth.
TTETransitionData TTransitionEffect::MakeData(TBitmap* src, TBitmap* dst) {
  TTETransitionData data;
  data.Bitmap = FWorkBitmap;
  data.SrcImage = src;
  data.DstImage = dst;
  data.RenderCanvas = RenderCanvas();
  data.Width = FRenderWindow->Width();
  data.Height = FRenderWindow->Height();
  data.PixelFormat = GetWorkPixelFormat();
  data.HighColorDisplay = IsTrueColorDevice();
  return data;
}

void TTransitionEffect::RunEffect(TTETransitionData& data) {
  // Stops the abort stopwatch even when the effect throws, so the next pass measures its first
  // check from its own start.
  struct TChronoReset {
    TTEChrono& Chrono;
    ~TChronoReset() { Chrono.Reset(); }
  } reset{FAbortChrono};
  FAbortChrono.Start();
  ExecuteEffect(data);
}

void TTransitionEffect::PrepareWorkBitmap() {
  const TPixelFormat format = GetWorkPixelFormat();
  // Makes up for an old picture Prepare did not take, as with a single 8-bit pass.
  if (!FOldImage && CapturesOldImage()) FOldImage = CaptureScreenRect(AlignedRect(FScreenRect), format);
  if (!NeedsWorkBitmap()) return;
  if (CapturesOldImage() && DrawsOnOldImage()) {
    // Such an effect draws straight onto the old picture, so Bitmap and SrcImage are then the same
    // object and FWorkBitmap owns nothing.
    FWorkBitmap = FOldImage.get();
    return;
  }
  FOwnedWorkBitmap = std::make_unique<TBitmap>();
  SetupBitmap(FOwnedWorkBitmap.get(), 0, AlignWorkWidth(FControlRect.Width()), format, FRenderWindow->Height());
  FWorkBitmap = FOwnedWorkBitmap.get();
}

void TTransitionEffect::PlayOnePass() {
  if (CapturesNewImage()) FNewImage = RenderTarget();
  PrepareWorkBitmap();
  TTETransitionData data = MakeData(FOldImage.get(), FNewImage.get());
  // The pictures are ready by now, so making them takes nothing from the pass's time, which is
  // counted inside ExecuteEffect.
  Fire(OnStartTransition);
  RunEffect(data);
  Fire(OnEndTransition);
}

void TTransitionEffect::PlayTwoPasses() {
  const int milliseconds = FMilliseconds;
  const bool distributed = FPass2Options->DistributedTime();
  // Integer halves: 401 ms gives two passes of 200. Without distribution each pass gets the full
  // time, so 400 ms plays for 800.
  if (distributed) FMilliseconds = milliseconds / 2;
  // The effect's own time comes back however the passes end.
  struct TRestore {
    int& Field;
    int Value;
    bool Active;
    ~TRestore() {
      if (Active) Field = Value;
    }
  } restore{FMilliseconds, milliseconds, distributed};

  PrepareWorkBitmap();
  {
    TTETransitionData data = MakeData(FOldImage.get(), FPass2Image.get());
    // An effect that does not allow a reversed pass skips the first animation, and the copy below
    // simply puts the intermediate picture in place. OnStartTransition then fires before the
    // second pass, so it comes once either way.
    if (AllowsReversedPass()) {
      Fire(OnStartTransition);
      RunEffect(data);
    }
    // The first pass ends on the intermediate picture exactly.
    if (data.DstImage) {
      TCanvas* canvas = data.Canvas();
      BitBlt(canvas->Handle(), 0, 0, data.Width, data.Height, data.DstImage->Canvas().Handle(), 0, 0, SRCCOPY);
      // Drawing that went to the work bitmap needs no presenting; the second pass carries on from
      // there.
      if (canvas == data.RenderCanvas) PresentWindowRect(FRenderWindow->Handle(), nullptr);
    }
  }
  // The work bitmap may be the old picture itself, so the pointer has to go before that picture is
  // freed.
  if (FWorkBitmap == FOldImage.get()) FWorkBitmap = nullptr;
  FOldImage.reset();
  // From here IsReversed no longer applies the first pass's turn.
  FSecondPass = true;
  if (CapturesNewImage()) FNewImage = RenderTarget();
  // With no work bitmap of its own, the second pass draws on the intermediate picture, which is
  // also its source.
  if (!FOwnedWorkBitmap && NeedsWorkBitmap()) FWorkBitmap = FPass2Image.get();
  TTETransitionData data = MakeData(FPass2Image.get(), FNewImage.get());
  if (!AllowsReversedPass()) Fire(OnStartTransition);
  RunEffect(data);
  Fire(OnEndTransition);
}

void TTransitionEffect::FinishExecute() {
  // Paints that piled up while the render window covered the control land now, clipped by it.
  std::unordered_set<HWND> painted;
  bool renderWindowPainted = false;
  MSG msg;
  while (PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_REMOVE)) {
    // A window that does not validate itself would come back for ever.
    if (!painted.insert(msg.hwnd).second) break;
    if (FRenderWindow && msg.hwnd == FRenderWindow->Handle()) renderWindowPainted = true;
    DispatchMessage(&msg);
  }
  // Dispatching paints runs other code, which may have freed the render window; Notification then
  // cleared the pointer.
  if (!FRenderWindow) return;
  // Its own paint may have disturbed the picture, so the final one is copied again before the
  // window goes.
  if (renderWindowPainted && FNewImage) ShowOnRenderWindow(FNewImage.get());
  // Hides the window without a redraw, so the final picture stays on the screen until the control
  // underneath is refreshed.
  SetWindowPos(FRenderWindow->Handle(), 0, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  if (FTargetControl && FTargetControl->HandleAllocated()) RefreshAfterRender(FTargetControl->Handle());
}

void TTransitionEffect::ShowOnRenderWindow(TBitmap* image) {
  if (!image || !FRenderWindow) return;
  BitBlt(RenderCanvas()->Handle(), 0, 0, image->Width(), image->Height(), image->Canvas().Handle(), 0, 0, SRCCOPY);
  PresentWindowRect(FRenderWindow->Handle(), nullptr);
}

// --- while frames are drawn ------------------------------------------------------------------------

void TTransitionEffect::CheckAbort(bool throttled) {
  // An abort is final for the run: once set, no further messages are taken from the queue. With no
  // way of aborting enabled there is nothing to check.
  if (FAborted || (!FAbortOnClick && !FAbortOnEscape && !OnAbortQuery)) return;
  if (throttled && FAbortChrono.Elapsed() <= AbortCheckInterval) return;
  MSG msg;
  if (FAbortOnClick && FRenderWindow)
    FAborted = PeekMessage(&msg, FRenderWindow->Handle(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE);
  // Key-downs other than Escape met on the way are dropped: the user is not typing into the change.
  while (!FAborted && FAbortOnEscape && PeekMessage(&msg, 0, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
    FAborted = msg.wParam == VK_ESCAPE;
  // The handler is asked last, and only if neither a click nor Escape has settled the matter.
  if (!FAborted && OnAbortQuery) OnAbortQuery(this, this, FAborted);
  // Start leaves a running stopwatch alone, so the reset is needed to begin the next interval at
  // 0.
  FAbortChrono.Reset();
  FAbortChrono.Start();
}

void TTransitionEffect::PaintFrame(bool wholeFrame) {
  if (!FPaintEnabled || !FFrameBitmap || !FRenderWindow) return;
  const TRect all{0, 0, FFrameBitmap->Width(), FFrameBitmap->Height()};
  // An empty FUpdateRect at the origin stands for no restriction, and the whole bitmap is copied.
  const TRect area = (wholeFrame || FUpdateRect == TRect()) ? all : FUpdateRect;
  HDC dc = RenderCanvas()->Handle();
  HDC source = FFrameBitmap->Canvas().Handle();
  const bool leaveOut = !wholeFrame && !FUnUpdateRect.IsEmpty();
  const int saved = leaveOut ? SaveDC(dc) : 0;
  // The excluded part keeps what the window already shows, even where a copied rectangle overlaps
  // it.
  if (leaveOut) ExcludeClipRect(dc, FUnUpdateRect.Left, FUnUpdateRect.Top, FUnUpdateRect.Right, FUnUpdateRect.Bottom);
  TRect shown;
  // The list is used from two rectangles up; with fewer, a single copy of the area does the job.
  if (FDirtyRects && FDirtyRects->Count() >= 2) {
    for (int i = 0; i < FDirtyRects->Count(); ++i) {
      const TRect r = FDirtyRects->GetRect(i);
      BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), source, r.Left, r.Top, SRCCOPY);
      // The copies stay separate but are presented as one bounding rectangle: (0, 0, 10, 10) and
      // (40, 0, 50, 10) give (0, 0, 50, 10).
      shown = shown.Union(r);
    }
  } else {
    BitBlt(dc, area.Left, area.Top, area.Width(), area.Height(), source, area.Left, area.Top, SRCCOPY);
    shown = area;
  }
  // Lifts the exclusion again, or it would still clip the next frame drawn through this canvas.
  if (leaveOut) RestoreDC(dc, saved);
  PresentWindowRect(FRenderWindow->Handle(), &shown);
  // Both rectangles hold for one frame only; unless they are set again, the next frame is copied
  // without them.
  FUnUpdateRect = FUpdateRect = TRect();
  if (FDirtyRects && FDirtyRects->AutoClear()) FDirtyRects->Clear();
}

}  // namespace transitions
