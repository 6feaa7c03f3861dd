/*
 * Declares a control whose look is settled in two layers: GetOwn methods report the control's own
 * properties, and GetFace methods may put a face controller's setting in their place. Painting
 * reads the face layer, and derived classes adapt the result by overriding either one. WndProc
 * keeps the hover and focus flags that the frame painters test. The image list and the face
 * controller are borrowed and dropped when their removal is announced, while the change link and
 * the background effect are owned.
 */
#pragma once
// The windowed base of the kit's visual controls: transparency over a parent's background, an
// image list with two indexes, an optional face controller, background effects, mouse enter and
// exit, frames, hit testing for moving and sizing, and the background-provider operations through
// which transparent children find what lies beneath them.
#include <cstdint>
#include <memory>

#include "controlkit/drawing/SkinBackground.h"
#include "controlkit/base/SkinBaseController.h"
#include "controlkit/drawing/SkinBitmapEffectObject.h"
#include "controlkit/lists/SkinCustomImageList.h"
#include "controlkit/controls/SkinFaceController.h"
#include "controlkit/base/SkinTheme.h"
#include "platform/ui/forms/CustomControl.h"

namespace controlkit {

class TSkin3DCaption;
class TSkinFillObject;
class TSkinBevel;

// The kit's control messages.
constexpr unsigned CM_SKINRECREATE = 0xB0CD;      // recreate the window
// Sent to the children when a transparent control is resized or receives CM_SKINPARENTBACK.
constexpr unsigned CM_SKINBACKCHANGED = 0xB0CE;   // the parent's background changed
constexpr unsigned CM_SKINFOCUSGAINED = 0xB0CF;   // posted after focus entry
constexpr unsigned CM_SKINFOCUSLOST = 0xB0D0;     // posted after focus exit
constexpr unsigned CM_SKINBEVELCHANGED = 0xB0D1;  // the bevel changed
constexpr unsigned CM_SKINPARENTBACK = 0xB0D4;    // pass a background change on to the children
// Shares its value with the theme message, so a theme change also runs InvalidateWithChildren.
constexpr unsigned CM_SKININVALIDATE = CM_SKINTHEMECHANGED;  // the parent invalidated with children

class TSkinCustomControl : public platform::TCustomControl, public ISkinBackground {
public:
  explicit TSkinCustomControl(platform::TComponent* owner);
  ~TSkinCustomControl() override;
  std::string ClassName() const override { return "TSkinCustomControl"; }

  const platform::AnsiString& About() const { return FAbout; }
  void SetAbout(const platform::AnsiString& value) { FAbout = value; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  TSkinCustomImageList* ImageList() const { return FImageList; }
  void SetImageList(TSkinCustomImageList* value);
  // 0 ImageIndex, 1 ListIndex; negative or unchanged values are ignored.
  int Index(int which) const { return which == 0 ? FImageIndex : FListIndex; }
  void SetIndex(int which, int value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value) { SetIndex(0, value); }
  int ListIndex() const { return FListIndex; }
  void SetListIndex(int value) { SetIndex(1, value); }
  bool BackFXPass() const { return FBackFXPass; }
  void SetBackFXPass(bool value);
  TSkinBitmapEffectObject* BackFX() const { return FBackFX.get(); }
  // Copies the settings into the owned object; the caller keeps value, and BackFX goes on
  // returning the same pointer.
  void SetBackFX(const TSkinBitmapEffectObject* value) { FBackFX->Assign(value); }
  TSkinFaceController* FaceController() const { return FFaceController; }
  void SetFaceController(TSkinFaceController* value);
  bool CtlXP() const { return FCtlXP; }
  void SetCtlXP(bool value);
  bool Flat() const { return FFlat; }
  // Only stores the flag; the frame changes at the next paint, hover or focus change.
  void SetFlat(bool value) { FFlat = value; }
  bool BringToFront() const { return FBringToFront; }
  void SetBringToFront(bool value) { FBringToFront = value; }
  // Hit-test settings for moving and sizing the control with the mouse.
  bool AllowMove() const { return FAllowMove; }
  // Takes effect only while Align is alNone.
  void SetAllowMove(bool value) { FAllowMove = value; }
  bool AllowSize() const { return FAllowSize; }
  void SetAllowSize(bool value) { FAllowSize = value; }
  bool SizeGrip() const { return FSizeGrip; }
  // With the grip on, GetSizeArea replaces the border test, so the edges no longer resize the
  // control.
  void SetSizeGrip(bool value) { FSizeGrip = value; }
  bool ChildHit() const { return FChildHit; }
  // When set, a child under the cursor stops the control from being dragged at that point.
  void SetChildHit(bool value) { FChildHit = value; }
  bool HitTestDisabled() const { return FHitTestDisabled; }
  // Leaves hit testing to the base class, which turns off both moving and sizing with the mouse.
  void SetHitTestDisabled(bool value) { FHitTestDisabled = value; }
  uint8_t SizeBorder() const { return FSizeBorder; }
  void SetSizeBorder(uint8_t value) { FSizeBorder = value; }
  int WindowTransparency() const { return FWindowTransparency; }
  // Only the value 1 has an effect here, and only together with Transparent. CreateParams reads
  // it, so a window that already exists keeps its style until it is recreated.
  void SetWindowTransparency(int value) { FWindowTransparency = value; }
  const platform::TNotifyEvent& OnMoved() const { return FOnMoved; }
  void SetOnMoved(platform::TNotifyEvent value) { FOnMoved = std::move(value); }

  // Change handling waits while the count is above 0; EndUpdate at 0 runs one DoChange.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate(bool notify);
  bool IsUpdating() const { return FUpdateCount > 0; }

  // The seven condition flags a face controller reads (1 set, 2 clear).
  TSkinStateKey StateFlags();

  virtual void InvalidateWithChildren();
  virtual bool AllowThemeTransparency() { return true; }
  virtual bool SupportsThemeFrame() { return false; }
  virtual bool IsThemeTransparent();
  virtual void DoMoved();
  // Client coordinates; by default the control can be dragged by any point of its client area.
  virtual platform::TRect GetMoveArea() { return ClientRect(); }
  // Only the left and top are tested for the grip, so this default makes the whole client area
  // resize the control. Classes with a real grip return a corner rectangle, as the bevel panel
  // does.
  virtual platform::TRect GetSizeArea() { return ClientRect(); }
  virtual bool IsFocused() { return Focused(); }
  // StateFlags asks this method and not the field, so an override also changes which face state is
  // picked.
  virtual bool IsMouseOver() { return FMouseOver; }
  virtual bool GetOwnTransparent() { return FTransparent; }
  virtual bool GetOwnThemeFlag() { return FCtlXP; }
  virtual bool GetOwnThemeFlag2() { return FCtlXP; }
  virtual bool GetOwnCtl3D() { return Ctl3D(); }
  virtual bool GetOwnEnabled() { return Enabled(); }
  virtual platform::TColor GetOwnColor() { return Color(); }
  virtual platform::TFont* GetFaceFont();
  virtual TSkin3DCaption* GetFaceFontFX();
  virtual bool GetFaceTransparent();
  // Unlike GetFaceThemeFlag2, this does not consult the controller.
  virtual bool GetFaceThemeFlag() { return GetOwnThemeFlag(); }
  virtual platform::TColor GetFaceColor();
  virtual TSkinFillObject* GetFaceFillObject();
  virtual TSkinBitmapEffectObject* GetFaceBackFX();
  virtual bool GetFaceThemeFlag2();
  virtual bool GetFaceCtl3D() { return GetOwnCtl3D(); }
  // Null when there is no controller or it has no bevel for the current state; a class with its
  // own bevel overrides this to supply it.
  virtual TSkinBevel* GetFaceBevel();
  virtual void BackFXPassChanged() {}
  // True only when the face is transparent and a background provider exists, so a transparent
  // control without a provider is filled with its colour.
  virtual bool NeedsParentBackground();
  virtual void PaintBackground();
  // The common end of change notices. The sender may be null, as it is from EndUpdate and
  // ImageListChanged.
  virtual void DoChange(platform::TObject* sender);
  virtual bool ShowsDesignFrame() { return true; }
  virtual bool IsReadOnly() { return false; }
  virtual void ImageListChanged(platform::TObject* sender);
  virtual void MouseEnter();
  virtual void MouseExit();

  // ISkinBackground
  platform::TBitmap* GetBackBitmap() override;
  bool HasBackProvider() override;
  bool DrawBackground(platform::TCanvas& canvas, const platform::TRect& rect, uint32_t flags,
                      platform::TPoint origin) override;
  // Reports the control's own flag, even where the face controller overrides transparency.
  bool IsBackTransparent() override { return FTransparent; }
  platform::TPoint MapBackPoint(platform::TPoint point) override { return point; }
  platform::HPALETTE GetBackPalette() override;
  void BackUpdate() override;
  platform::TControl* GetBackControl(int index) override { return Controls(index); }
  int GetBackControlCount() override { return ControlCount(); }

  void WndProc(platform::TMessage& message) override;
  void Loaded() override;

  // Called before the hover flag is set, whereas OnMouseExit is called after that flag is cleared
  // and the frame is restored.
  platform::TNotifyEvent OnMouseEnter;
  platform::TNotifyEvent OnMouseExit;
  platform::TNotifyEvent OnFocusGained;
  platform::TNotifyEvent OnFocusLost;

protected:
  void Paint() override;
  void CreateParams(platform::TCreateParams& params) override;
  void Notification(platform::TComponent* component, platform::TOperation operation) override;
  virtual void PaintNormalFrame();
  virtual void PaintHotFrame();
  bool LoadingOrDestroying() const;
  bool RepaintOnChange() const { return FRepaintOnChange; }
  // While false, DoChange does not invalidate. Removal of the image list sets it back to true.
  void SetRepaintOnChange(bool value) { FRepaintOnChange = value; }
  bool MouseOverFlag() const { return FMouseOver; }
  bool FocusedFlag() const { return FFocused; }
  // Frames are drawn over the whole window on its own device context.
  void FrameWindow(platform::TColor outer, platform::TColor inner, bool sunkenEdge);
  void SendToChildren(unsigned msg);

private:
  bool HandleHitTest(platform::TMessage& message);
  void HandleSize();
  void HandleMove();
  void EraseBackground(platform::TMessage& message);
  void FaceActivity(bool active);

  platform::AnsiString FAbout;
  bool FBringToFront = true;
  bool FThemeParentDrawn = false;
  // True between FaceActivity(true) and FaceActivity(false); it stops MouseEnter from rebuilding a
  // face that is already active.
  bool FFaceActive = false;
  bool FBackFXPass = false;
  bool FMouseOver = false;
  bool FFocused = false;
  bool FFlat = false;
  bool FTransparent = false;
  bool FRepaintOnChange = true;
  // Not owned. It is registered with FChangeLink while set and becomes null when the list is
  // removed.
  TSkinCustomImageList* FImageList = nullptr;
  int FImageIndex = 0;
  int FListIndex = 0;
  std::unique_ptr<TSkinChangeLink> FChangeLink;
  bool FAllowMove = false;
  bool FAllowSize = false;
  bool FSizeGrip = false;
  bool FChildHit = false;
  bool FHitTestDisabled = false;
  uint8_t FSizeBorder = 4;
  // Set by a hit test that offers the control for dragging and consumed by the next WM_MOVE, which
  // then raises OnMoved.
  bool FMoved = false;
  platform::TNotifyEvent FOnMoved;
  // Not owned. The link runs both ways, so SetFaceController and the destructors of both classes
  // must keep the two sides in step.
  TSkinFaceController* FFaceController = nullptr;
  std::unique_ptr<TSkinBitmapEffectObject> FBackFX;
  int FWindowTransparency = 0;
  int FUpdateCount = 0;
  bool FCtlXP = true;
};

}  // namespace controlkit
