#pragma once
// The transition engine. A caller names a windowed control and a rectangle of it and calls
// Prepare: the old picture of the area is taken and a render window laid over it, so the user
// keeps seeing the old picture while the caller changes the control. Execute then takes the new
// picture off-screen, lets the effect draw the frames from old to new into the render window and
// hides it, uncovering the control in its new state. UnPrepare releases everything; Execute ends
// with it on every path. Only one transition in the process may be prepared at a time.
//
// An effect class answers a few questions (which pictures it needs, the work pixel format,
// whether it wants a work bitmap) and plays one pass in ExecuteEffect. Everything runs on the
// interface thread and blocks it; the message queue is only looked at for an abort.
#include <memory>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/ui/forms/Component.h"
#include "platform/ui/forms/ControlTypes.h"
#include "transitions/engine/DirtyRects.h"
#include "transitions/engine/Pass2Options.h"
#include "transitions/engine/TEChrono.h"
#include "transitions/engine/TransitionData.h"
#include "transitions/engine/TransitionTypes.h"

namespace platform {
class TControl;
class TWinControl;
}

namespace transitions {

class TTERenderWindow;
class TTransitionList;

class TTransitionEffect : public platform::TComponent {
public:
  explicit TTransitionEffect(platform::TComponent* owner);
  ~TTransitionEffect() override;
  std::string ClassName() const override { return "TTransitionEffect"; }
  // Copies the settings (not the events) of another effect; other sources as any persistent.
  void Assign(const platform::TPersistent* source) override;

  // --- the calls of a caller: Prepare, change the control, (CapturePass2Image), Execute ------------
  // Captures the old look of the area R (client coordinates of the control, or window coordinates
  // without ClientCoordinates) and covers it. False when nothing will play: the effect is disabled
  // (and not flicker-free when disabled), another effect is prepared, or no window on the way up
  // from the control is visible.
  bool Prepare(platform::TControl* control, const platform::TRect& r);
  // Plays the transition to the control's present look; always ends unprepared. Without Prepare it
  // only fires OnBeforeTransition and OnAfterTransition.
  void Execute();
  void UnPrepare();
  // In two passes: takes the intermediate picture now (between removing and adding content).
  void CapturePass2Image();

  // --- published settings ---------------------------------------------------------------------
  bool AbortOnClick() const { return FAbortOnClick; }
  void SetAbortOnClick(bool value) { FAbortOnClick = value; }
  bool AbortOnEscape() const { return FAbortOnEscape; }
  void SetAbortOnEscape(bool value) { FAbortOnEscape = value; }
  bool Enabled() const { return FEnabled; }
  // Switching off unprepares.
  void SetEnabled(bool value);
  bool FlickerFreeWhenDisabled() const { return FFlickerFreeWhenDisabled; }
  void SetFlickerFreeWhenDisabled(bool value) { FFlickerFreeWhenDisabled = value; }
  TTEPass2OptionsType* Pass2Options() const { return FPass2Options.get(); }
  void SetPass2Options(const TTEPass2OptionsType* value) { FPass2Options->Assign(value); }
  TTEPassSettingType PassSetting() const { return FPassSetting; }
  void SetPassSetting(TTEPassSettingType value) { FPassSetting = value; }
  const char* Version() const;
  // Effects publish these as far as they support them. A direction above 15 or outside
  // AllowedDirections is ignored.
  TTEEffectDirection Direction() const { return FDirection; }
  void SetDirection(TTEEffectDirection value);
  bool Reversed() const { return FReversed; }
  void SetReversed(bool value) { FReversed = value; }

  // The list holding the effect, or null. Setting it moves the effect there: it leaves the list
  // it was in (the same list again changes nothing).
  TTransitionList* OwnerList() const { return FOwnerList; }
  void SetOwnerList(TTransitionList* value);

  // --- how the pictures are taken -----------------------------------------------------------------
  bool ClientCoordinates() const { return FClientCoordinates; }
  void SetClientCoordinates(bool value) { FClientCoordinates = value; }
  bool AlwaysRenderOldImage() const { return FAlwaysRenderOldImage; }
  void SetAlwaysRenderOldImage(bool value) { FAlwaysRenderOldImage = value; }
  bool AssumeObscured() const { return FAssumeObscured; }
  void SetAssumeObscured(bool value) { FAssumeObscured = value; }
  bool AlwaysCaptureOldImage() const { return FAlwaysCaptureOldImage; }
  void SetAlwaysCaptureOldImage(bool value) { FAlwaysCaptureOldImage = value; }
  // A region (render window coordinates) to shape the render window with; the effect owns it until
  // Execute hands it over.
  platform::HRGN RenderWindowRegion() const { return FRenderWindowRegion; }
  void SetRenderWindowRegion(platform::HRGN value) { FRenderWindowRegion = value; }

  // --- state ------------------------------------------------------------------------------------
  bool Aborted() const { return FAborted; }
  bool Executing() const { return FExecuting; }
  bool Prepared() const { return FPrepared; }
  bool SecondPass() const { return FSecondPass; }
  platform::TWinControl* TargetControl() const { return FTargetControl; }
  const platform::TRect& ControlRect() const { return FControlRect; }
  const platform::TRect& ScreenRect() const { return FScreenRect; }
  TTERenderWindow* RenderWindow() const { return FRenderWindow; }
  TTEEffectDirections AllowedDirections() const { return FAllowedDirections; }

  bool IsDisabled() const { return !FEnabled; }
  bool CanExecute() const { return FFlickerFreeWhenDisabled || !IsDisabled(); }
  // 1 or 2; palette-dependent means 2 only on an 8-bit display.
  int PassCount() const;
  // Reversed, turned round during the first of two passes when Pass2Options asks for it.
  bool IsReversed();
  // The direction effects draw by: the reversed one while IsReversed.
  TTEEffectDirection DirectionToUse();
  // The old picture cannot be copied from the screen: the area is (or is assumed) covered.
  bool NeedsOffscreenOldImage() const;

  // --- what effects answer -----------------------------------------------------------------------
  virtual TTEEffectDirection GetReversedDirection() const;
  virtual int AlignWorkWidth(int width) { return width; }
  virtual platform::TPixelFormat GetWorkPixelFormat();
  virtual bool CapturesNewImage() { return true; }
  virtual bool CapturesOldImage() { return true; }
  // The old picture may be painted off-screen instead of copied from the screen.
  virtual bool CanRenderOldImage() { return true; }
  virtual bool NeedsWorkBitmap() { return false; }
  // With a work bitmap: the old picture itself is drawn on.
  virtual bool DrawsOnOldImage() { return false; }
  virtual std::string GetDisplayName() { return ClassName(); }
  virtual std::string GetEditorClassName() { return "TTransitionEffectEditor"; }
  // Without it the first of two passes is a plain cut to the intermediate picture.
  virtual bool AllowsReversedPass() { return true; }

  platform::TNotifyEvent OnAfterTransition;
  platform::TNotifyEvent OnBeforeTransition;
  platform::TNotifyEvent OnEndTransition;
  platform::TNotifyEvent OnStartTransition;
  TTEAbortQueryEvent OnAbortQuery;

  // Milliseconds between abort checks while frames are drawn.
  static constexpr int AbortCheckInterval = 300;

protected:
  // Plays one pass from data's source picture to its destination.
  virtual void ExecuteEffect(TTETransitionData& data) = 0;
  // Polls for an abort: a left click on the render window, Escape among the key-downs (the other
  // key-downs on the way are dropped), OnAbortQuery. Throttled, at most every AbortCheckInterval.
  void CheckAbort(bool throttled);
  // Copies what the last frame changed of FrameBitmap (UpdateRect, or DirtyRects when it holds
  // several; everything with wholeFrame) to the render window and shows it.
  void PaintFrame(bool wholeFrame);
  // Copies a picture whole onto the render window and shows it.
  void ShowOnRenderWindow(platform::TBitmap* image);
  void Notification(platform::TComponent* component, platform::TOperation operation) override;

  int Milliseconds() const { return FMilliseconds; }
  void SetMilliseconds(int value) { FMilliseconds = value; }
  void SetAllowedDirections(TTEEffectDirections value) { FAllowedDirections = value; }
  bool PaintEnabled() const { return FPaintEnabled; }
  void SetPaintEnabled(bool value) { FPaintEnabled = value; }
  platform::TBitmap* FrameBitmap() const { return FFrameBitmap; }
  void SetFrameBitmap(platform::TBitmap* value) { FFrameBitmap = value; }
  TFCDirtyRects* DirtyRects() const { return FDirtyRects.get(); }
  void SetDirtyRects(std::unique_ptr<TFCDirtyRects> value) { FDirtyRects = std::move(value); }
  TTEChrono& AbortChrono() { return FAbortChrono; }
  // Set by the effect in every frame: what changed (all zero: everything) and what to leave out.
  const platform::TRect& UpdateRect() const { return FUpdateRect; }
  void SetUpdateRect(const platform::TRect& value) { FUpdateRect = value; }
  const platform::TRect& UnUpdateRect() const { return FUnUpdateRect; }
  void SetUnUpdateRect(const platform::TRect& value) { FUnUpdateRect = value; }

private:
  bool PrepareRenderWindow(platform::TControl* control, platform::TRect r);
  void RemoveRenderWindow();
  void PrepareWorkBitmap();
  void PlayOnePass();
  void PlayTwoPasses();
  // ExecuteEffect between the abort stopwatch's start and reset.
  void RunEffect(TTETransitionData& data);
  TTETransitionData MakeData(platform::TBitmap* src, platform::TBitmap* dst);
  // Paints the pending paints, hides the render window and refreshes the target's windows.
  void FinishExecute();
  // The target painted off-screen over ControlRect.
  std::unique_ptr<platform::TBitmap> RenderTarget();
  platform::TRect AlignedRect(const platform::TRect& r);
  platform::TCanvas* RenderCanvas() const;
  void Fire(const platform::TNotifyEvent& event);

  TTEEffectDirection FDirection = tedNone;
  bool FAborted = false;
  bool FExecuting = false;
  bool FRenderWindowReady = false;
  bool FPrepared = false;
  bool FReversed = false;
  bool FClientCoordinates = true;
  TTransitionList* FOwnerList = nullptr;
  std::unique_ptr<platform::TBitmap> FOldImage;
  std::unique_ptr<platform::TBitmap> FPass2Image;
  std::unique_ptr<platform::TBitmap> FNewImage;
  platform::TWinControl* FTargetControl = nullptr;
  platform::TRect FControlRect;
  platform::TRect FScreenRect;
  TTEChrono FAbortChrono;
  bool FAbortOnClick = false;
  bool FAbortOnEscape = false;
  bool FEnabled = true;
  bool FFlickerFreeWhenDisabled = false;
  int FMilliseconds = 0;
  std::unique_ptr<TTEPass2OptionsType> FPass2Options;
  TTEPassSettingType FPassSetting = teOnePass;
  platform::DWORD FSavedParentStyle = 0;
  bool FPaintEnabled = true;
  bool FUseClientCoordinates = true;
  bool FSecondPass = false;
  platform::TBitmap* FFrameBitmap = nullptr;
  platform::TRect FUnUpdateRect;
  platform::TRect FUpdateRect;
  std::unique_ptr<TFCDirtyRects> FDirtyRects;
  TTEEffectDirections FAllowedDirections = DirectionBit(tedNone);
  TTERenderWindow* FRenderWindow = nullptr;
  bool FAlwaysRenderOldImage = false;
  bool FAssumeObscured = false;
  bool FAlwaysCaptureOldImage = false;
  platform::HRGN FRenderWindowRegion = 0;
  friend class TTransitionList;
  // During Execute: the work bitmap, and the one made for it when it is not a picture of its own.
  platform::TBitmap* FWorkBitmap = nullptr;
  std::unique_ptr<platform::TBitmap> FOwnedWorkBitmap;
};

}  // namespace transitions
