#pragma once
// The scrollable window under the document view: it owns the scroll bars and the positions
// (vertical in steps of VSmallStep pixels, horizontal in pixels), scrolls the window contents,
// moves embedded controls with the document and scrolls by keys and the wheel. It also keeps the
// sub-document an in-place editor works on.
#include <cstdint>

#include "platform/ui/forms/CustomControl.h"
#include "richdoc/styles/StyleTypes.h"
#include "richdoc/base/DVOptions.h"

namespace richdoc {

class TCustomDVData;
class TCustomDVItemInfo;

class TDVScroller : public platform::TCustomControl {
public:
  explicit TDVScroller(platform::TComponent* owner);
  std::string ClassName() const override { return "TDVScroller"; }

  int32_t VPos() const { return FVPos; }
  int32_t HPos() const { return FHPos; }
  int32_t VSmallStep() const { return FVSmallStep; }
  int32_t LineStep() const { return FLineStep; }
  void SetLineStep(int32_t value) { FLineStep = value; }
  int32_t DocumentWidth() const { return FDocumentWidth; }
  int32_t DocumentUnits() const { return FDocumentHeight; }

  bool VScrollVisible() const { return FVScrollVisible; }
  void SetVScrollVisible(bool value);
  bool HScrollVisible() const { return FHScrollVisible; }
  void SetHScrollVisible(bool value);
  bool Tracking() const { return FTracking; }
  void SetTracking(bool value) { FTracking = value; }
  bool KeyboardScroll() const { return FKeyboardScroll; }
  void SetKeyboardScroll(bool value) { FKeyboardScroll = value; }
  int32_t WheelStep() const { return FWheelStep; }
  void SetWheelStep(int32_t value) { FWheelStep = value; }
  platform::TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(platform::TBorderStyle value);
  TDVBiDiMode BiDiMode() const { return FBiDiMode; }
  virtual void SetBiDiMode(TDVBiDiMode value);
  bool UseXPThemes() const { return FUseXPThemes; }
  void SetUseXPThemes(bool value) { FUseXPThemes = value; }
  TDVPaletteAction DoInPaletteMode() const { return FDoInPaletteMode; }
  void SetDoInPaletteMode(TDVPaletteAction value) { FDoInPaletteMode = value; }
  // Every scroll repaints the whole window (a background that cannot scroll by copying).
  bool FullRedraw() const { return FFullRedraw; }
  void SetFullRedraw(bool value) { FFullRedraw = value; }

  void ScrollTo(int pos) { SetVPos(pos, true); }
  // The largest vertical position.
  int GetVScrollMax();
  // Width in pixels, height in vertical units.
  void SetScrollRange(int width, int height, bool redraw, bool setHorizontal);
  virtual void SetVPos(int pos, bool redraw);
  virtual void SetHPos(int pos);
  virtual void SetVScrollUnit(int value);
  // Moves every child by (dx, dy); a child's unclipped top lives in its Tag.
  void ScrollChildren(int dx, int dy);

  // The sub-document an in-place editor works on.
  void SetChosenData(TCustomDVData* data, TCustomDVItemInfo* item);
  void ReleaseChosenData(TCustomDVData* data);
  TCustomDVData* ChosenData() const { return FChosenData; }
  TCustomDVItemInfo* ChosenItem() const { return FChosenItem; }
  // The in-place editor working on the chosen sub-document (its item keeps it), null when none.
  platform::TWinControl* GetInplaceEditor() const;
  void DestroyInplaceEditor();

  platform::TNotifyEvent OnVScrolled;
  platform::TNotifyEvent OnHScrolled;

protected:
  void CreateParams(platform::TCreateParams& params) override;
  void CreateWnd() override;
  void WndProc(platform::TMessage& message) override;
  void KeyDown(platform::WORD& key, platform::TShiftState shift) override;
  virtual void DoVScrolled();
  virtual void DoHScrolled();
  // After the window is made: positions back to 0 and the range from the client size (the view
  // keeps its positions and reformats instead when it has items).
  virtual void ResetPositions();
  virtual void AfterCreateWindowRange();
  virtual int DefaultVScrollUnit() const { return 10; }
  void StoreVSmallStep(int value) { FVSmallStep = value; }

private:
  void VScroll(int code, int pos);
  void HScroll(int code, int pos);
  void MouseWheel(int delta);

  int32_t FVPos = 0;
  int32_t FHPos = 0;
  int32_t FVSmallStep = 10;
  int32_t FLineStep = 1;
  int32_t FDocumentWidth = 0;
  int32_t FDocumentHeight = 0;
  bool FVScrollVisible = true;
  bool FHScrollVisible = true;
  bool FTracking = true;
  bool FKeyboardScroll = true;
  int32_t FWheelStep = 2;
  platform::TBorderStyle FBorderStyle = platform::bsNone;
  TDVBiDiMode FBiDiMode = dvbdUnspecified;
  bool FUseXPThemes = true;
  TDVPaletteAction FDoInPaletteMode = dvpaCreateCopies;
  bool FFullRedraw = false;
  bool FInSetRange = false;
  TCustomDVData* FChosenData = nullptr;
  TCustomDVItemInfo* FChosenItem = nullptr;
};

// Makes control the active control of its form when it can take the focus (an editor opened inside
// a view gets the keyboard so); nothing otherwise.
void MakeActiveControl(platform::TWinControl* control);

}  // namespace richdoc
