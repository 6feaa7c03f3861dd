#pragma once
// An embedded control (kind -5), owned by the item; the view is its parent while it is in a
// document.
#include <memory>

#include "platform/ui/forms/Control.h"
#include "platform/ui/forms/WinControl.h"
#include "richdoc/items/CustomItemInfo.h"

namespace richdoc {

class TDVControlItemInfo : public TDVRectItemInfo {
public:
  TDVControlItemInfo() { StyleNo = dvsComponent; }
  // Takes the control over.
  TDVControlItemInfo(std::unique_ptr<platform::TControl> control, uint8_t vAlign);
  ~TDVControlItemInfo() override;
  std::string ClassName() const override { return "TDVControlItemInfo"; }
  // Copies PercentWidth and ResizableControl, not the control.
  void Assign(const platform::TPersistent* source) override;
  bool GetItemFlag(int kind) const override;
  bool GetItemFlagForStyle(int kind, const TDVStyle* style) const override;
  int GetWidth() const override { return FControl ? FControl->Width() : 0; }
  int GetHeight() const override { return FControl ? FControl->Height() : 0; }
  int GetMinWidth(const TDVScreenAndDevice* device) const override;
  // Hides the control and gives it to the document's view (none without a document).
  void NotifyInserting(TCustomDVData* data, platform::AnsiString& text) override;
  // A percentage width takes its share of the line (less spacing) and reports it.
  void MeasureInLine(int lineWidth, bool measureFlag, platform::TCanvas* canvas, bool printing, int& width,
                     int& height) override;
  // Left at x + spacing; the unclipped top y + spacing kept in the control's Tag, the shown top
  // clamped to -10000..10000; then shown.
  void PlaceAt(int left, int top, TCustomDVData* data) override;
  // With dvoShowItemHints the control shows the item's hint (as the root data gives it).
  void UpdateControlHint(TCustomDVData* data) override;
  // Into an undo list the control is hidden and leaves the view; back from it, it returns.
  void NotifyMovedToUndo(int itemNo, TCustomDVData* data) override;
  void NotifyMovedFromUndo(int itemNo, TCustomDVData* data) override;
  // The text the application gives for the control in a text export.
  platform::AnsiString AsText(int lineWidth, TCustomDVData* data) const override;
  void SaveRTF(TDVRTFItemContext& context) const override;
  void SaveHTML(TDVHTMLItemContext& context) const override;
  void WriteExtraPropertyLines(platform::TStringList& lines) const override;
  bool SetIntProperty(int index, int32_t value) override;
  bool GetIntProperty(int index, int32_t& value) const override;

  // Printed through a bitmap holding an image of the control: a split piece shows the part's rows,
  // a whole one the image centred (the bitmap grows to the image when smaller).
  void DrawForPrint(platform::TBitmap& bitmap, const TDVMultiDrawItemPart* part, TCustomDVData* data) override;
  // A piece printing may split over pages.
  std::unique_ptr<TDVDrawLineInfo> CreateDrawLineInfo() const override;

  platform::TControl* Control() const { return FControl.get(); }
  void SetControl(std::unique_ptr<platform::TControl> value) { FControl = std::move(value); }
  bool HasPercentWidth() const { return PercentWidth > 0 && PercentWidth <= 100; }

  bool ResizableControl = false;
  int32_t PercentWidth = 0;  // 1..100: percent of the line width

private:
  std::unique_ptr<platform::TControl> FControl;
};

// The windowed control of a control item, null for any other item.
inline platform::TWinControl* ItemWinControl(const TCustomDVItemInfo* item) {
  const auto* control = dynamic_cast<const TDVControlItemInfo*>(item);
  return control ? dynamic_cast<platform::TWinControl*>(control->Control()) : nullptr;
}

}  // namespace richdoc
