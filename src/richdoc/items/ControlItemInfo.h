#pragma once
// An embedded control (kind -5), owned by the item; the view is its parent while it is in a
// document.
#include <memory>

#include "platform/ui/forms/Control.h"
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
  // The text the application gives for the control in a text export.
  platform::AnsiString AsText(int lineWidth, TCustomDVData* data) const override;
  void SaveRTF(TDVRTFItemContext& context) const override;
  void SaveHTML(TDVHTMLItemContext& context) const override;
  void WriteExtraPropertyLines(platform::TStringList& lines) const override;
  bool SetIntProperty(int index, int32_t value) override;
  bool GetIntProperty(int index, int32_t& value) const override;

  platform::TControl* Control() const { return FControl.get(); }
  void SetControl(std::unique_ptr<platform::TControl> value) { FControl = std::move(value); }
  bool HasPercentWidth() const { return PercentWidth > 0 && PercentWidth <= 100; }

  bool ResizableControl = false;
  int32_t PercentWidth = 0;  // 1..100: percent of the line width

private:
  std::unique_ptr<platform::TControl> FControl;
};

}  // namespace richdoc
