#pragma once
// The document data of one document view: every question the formatter, the painting and the
// mouse handling ask about their surroundings is answered from the view, and what they report is
// fired as the view's events.
#include <memory>

#include "richdoc/view/DVControlData.h"

namespace richdoc {

class TCustomDocView;
class TDVDropSource;

class TDocViewDVData : public TDVControlData {
public:
  explicit TDocViewDVData(TCustomDocView* view) : FView(view) {}
  // The view's data-class slot names a function like this one.
  static std::unique_ptr<TDocViewDVData> Create(TCustomDocView* view) { return std::make_unique<TDocViewDVData>(view); }
  ~TDocViewDVData() override;
  std::string ClassName() const override { return "TDocViewDVData"; }
  TCustomDocView* View() const { return FView; }

  TDVOptions GetOptions() const override;
  void SetOptions(TDVOptions value) override;
  TDVFOptions GetDVFOptions() const override;
  void SetDVFOptions(TDVFOptions value) override;
  uint32_t GetState() const override;
  void SetState(uint32_t value) override;
  // The warnings of the last DVF read into the view's document (DVFFormat.h).
  uint32_t GetDVFWarnings() const override { return FDVFWarnings; }
  void SetDVFWarnings(uint32_t value) override { FDVFWarnings = value; }
  TDVStyle* GetDVStyle() const override;
  TDVBiDiMode GetBiDiMode() override;
  TDVPaletteAction GetPaletteAction() override;
  bool IsMainViewData() const override { return true; }
  platform::AnsiString GetDelimiters() override;
  platform::TWinControl* GetParentControl() override;
  TCustomDVData* GetChosenDVData() override;
  TCustomDVItemInfo* GetChosenItem() override;

  int GetVAlignOffset() const override;
  platform::TPoint GetOrigin() const override { return {0, GetVAlignOffset()}; }
  int GetAreaWidth() const override;
  int GetLeftMargin() const override;
  int GetRightMargin() const override;
  int GetTopMargin() const override;
  int GetBottomMargin() const override;
  int GetMinTextWidth() const override;
  int GetMaxTextWidth() const override;
  int GetViewWidth() const override;
  int GetViewHeight() const override;
  void SetDocumentAreaSize(int width, int height, bool redraw) override;
  // Keeps the vertical range within 32000 steps.
  void AdjustVerticalStep() override;
  int GetHScrollPos() const override;
  int GetVScrollPos() const override;
  void ScrollTo(int y, bool redraw) override;
  void SetHScrollPos(int x) override;
  int GetVSmallStep() const override;
  TDVBackground* GetBackground() override;
  platform::TCanvas* GetCanvas() override;
  platform::TColor GetColor() const override;
  void InvalidateRect(const platform::TRect& rect) override;
  void InvalidateControl() override;
  void UpdateControl() override;
  bool IsControlFocused() const override;
  const std::vector<TDVSoftPageBreakInfo>* GetSoftPageBreaks() const override;
  void SetControlCursor(int16_t cursor) override;

  void DoJump(int id) override;
  bool IsJumpAssigned() const override;
  void DoSelect() override;
  void DoDVMouseDown(platform::TMouseButton button, platform::TShiftState shift, int itemNo, int x, int y) override;
  void DoDVMouseUp(platform::TMouseButton button, platform::TShiftState shift, int itemNo, int x, int y) override;
  void DoDVMouseMove(int id) override;
  void DoDVDblClick(const platform::AnsiString& word, int styleNo) override;
  bool IsDblClickAssigned() const override;
  void DoDVRightClick(const platform::AnsiString& word, int styleNo, int x, int y) override;
  bool IsRightClickAssigned() const override;
  void DoCopy() override;
  TCPEventKind GetCPEventKind() const override;
  void DoCheckpointVisible(TDVCPInfo* checkpoint) override;
  bool IsCheckpointVisibleAssigned() const override;
  bool IsCopyAssigned() const override;
  // Stops the view's live spelling first.
  void Clear() override;

  // The drag source: made on first use (created tells so); none with dvoDisallowDrag. A drag can
  // start while none exists, and one runs while it exists.
  TDVDropSource* GetDragSource(bool& created) override;
  bool CanStartDrag() override;
  void RequestDrag() override;
  bool IsDragging() const override { return FDragSource != nullptr; }
  // Lets the drag source go when the drag ended.
  void ForgetDragSource(bool moved) override;

  // The chosen sub-document is the view's.
  void SetChosenData(TCustomDVData* data, TCustomDVItemInfo* item) override;
  void ReleaseChosenData(TCustomDVData* data) override;

  // The view's events.
  TDVRTFReaderProperties* GetRTFReadProperties() override;
  bool HasProgressHandler() override;
  void DoProgress(TDVLongOperation operation, TDVProgressStage stage, int percentDone) override;
  void DoReadHyperlink(const platform::AnsiString& target, const platform::AnsiString& extras, TDVLoadFormat format,
                       int& styleNo, TDVTag& tag, platform::AnsiString& itemName) override;
  // OnWriteHyperlink, else the address OnURLNeeded gives.
  void DoWriteHyperlink(int id, TCustomDVData* data, int itemNo, TDVSaveFormat format, platform::AnsiString& target,
                        platform::AnsiString& extras) override;
  // Empty without a handler.
  platform::AnsiString DoURLNeeded(int id);
  std::unique_ptr<platform::TGraphic> DoImportPicture(const platform::AnsiString& location) override;
  void ItemAction(TDVItemAction action, TCustomDVItemInfo* item, platform::AnsiString& text,
                  TCustomDVData* data) override;
  void DoControlAction(TDVControlAction action, int itemNo, TCustomDVItemInfo* item) override;
  platform::AnsiString GetItemHint(int itemNo) override;
  std::unique_ptr<platform::TGraphic> DoDVFPictureNeeded(const platform::AnsiString& name, const TDVTag& tag) override;
  std::unique_ptr<platform::TControl> DoDVFControlNeeded(const platform::AnsiString& name, const TDVTag& tag) override;
  TCustomImageList* DoDVFImageListNeeded(int32_t imageListTag) override;
  bool SaveComponentToFile(platform::TControl* control, TDVSaveFormat format, platform::AnsiString& text) override;
  bool SaveItemToFile(const platform::AnsiString& path, TCustomDVData* data, int itemNo, TDVSaveFormat format,
                      bool unicode, platform::AnsiString& text) override;
  void DoSaveRTFExtra(TDVRTFSaveArea area, const platform::TObject* object, int index1, int index2, bool inStyleSheet,
                      platform::AnsiString& code) override;
  void DoSaveHTMLExtra(TDVHTMLSaveArea area, bool css, platform::AnsiString& code) override;
  platform::AnsiString DoHTMLSaveImage(TCustomDVData* data, const platform::AnsiString& path, int itemNo) override;
  bool DoSaveImage2(platform::TGraphic* graphic, TDVSaveFormat format, const platform::AnsiString& path,
                    const platform::AnsiString& imagesPrefix, platform::AnsiString& location) override;
  // Called by the drag source as it goes.
  void DragSourceGone(TDVDropSource* source);

  // Scrolling through the data is off while set.
  bool ScrollLocked = false;

private:
  TCustomDocView* FView;
  TDVDropSource* FDragSource = nullptr;  // holds one reference
  bool FReleasingChosen = false;
  uint32_t FDVFWarnings = 0;
};

}  // namespace richdoc
