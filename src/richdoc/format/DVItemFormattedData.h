#pragma once
// A formatted document that lives inside an item (a table cell, say): it asks its surroundings of
// the document that holds the item, has no room, margins, scrolling or background of its own,
// and scrolls into view through the document above it. TDVDataList owns such documents.
#include <cstdint>

#include "richdoc/format/CustomDVFormattedData.h"
#include "richdoc/support/DVList.h"

namespace richdoc {

class TDVItemFormattedData : public TCustomDVFormattedData {
public:
  // item: the item that owns the document; parent: the document that holds the item.
  TDVItemFormattedData(TCustomDVItemInfo* item, TCustomDVFormattedData* parent) : FOwner(item), FParent(parent) {}
  std::string ClassName() const override { return "TDVItemFormattedData"; }
  TCustomDVItemInfo* Owner() const { return FOwner; }

  TCustomDVData* GetParentData() const override { return FParent; }
  TCustomDVData* GetOuterParentData() const override;
  // The holding document's state, without the mark of the view's own document.
  uint32_t GetState() const override;
  // Raises EDocViewError: the state belongs to the document above.
  void SetState(uint32_t value) override;
  platform::TWinControl* GetParentControl() override;
  // Translated by this document's origin and passed to the document above.
  void ShowRect(int x, int y, int w, int h) override;

  int GetAreaWidth() const override { return 0; }
  int GetLeftMargin() const override { return 0; }
  int GetRightMargin() const override { return 0; }
  int GetTopMargin() const override { return 0; }
  int GetBottomMargin() const override { return 0; }
  int GetMinTextWidth() const override { return 0; }
  int GetMaxTextWidth() const override { return 0; }
  int GetViewWidth() const override { return 0; }
  int GetViewHeight() const override { return 0; }
  void SetDocumentAreaSize(int, int, bool) override {}
  void AdjustVerticalStep() override {}
  void ScrollTo(int, bool) override {}
  void SetHScrollPos(int) override {}
  int GetVSmallStep() const override { return 0; }
  TDVBackground* GetBackground() override { return nullptr; }
  platform::TCanvas* GetCanvas() override;
  platform::TColor GetColor() const override { return platform::clNone; }
  // Every item counts as visible.
  int GetFirstVisibleItem() const override { return GetItemCount() > 0 ? 0 : -1; }
  int GetLastVisibleItem() const override { return GetItemCount() - 1; }

private:
  TCustomDVItemInfo* FOwner;
  TCustomDVFormattedData* FParent;
};

// An owning list of documents; GetParentDVData answers the document that holds them (none here).
class TDVDataList : public TDVList<TCustomDVData> {
public:
  uint16_t Flags() const { return FFlags; }
  virtual TCustomDVData* GetParentDVData() const { return nullptr; }

private:
  uint16_t FFlags = 0x0412;
};

}  // namespace richdoc
