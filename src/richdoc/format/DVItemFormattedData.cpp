/*
 * Passes a nested document's requests up to the document holding its item, and answers null or
 * zero, or does nothing, when there is no holder.
 */
#include "richdoc/format/DVItemFormattedData.h"

#include "richdoc/base/DocViewError.h"

namespace richdoc {

TCustomDVData* TDVItemFormattedData::GetOuterParentData() const {
  return FParent ? FParent->GetOuterParentData() : nullptr;
}

// Asked of the holder on each call, so no copy can go stale.
uint32_t TDVItemFormattedData::GetState() const { return FParent ? FParent->GetState() & ~dvstMainViewData : 0; }

void TDVItemFormattedData::SetState(uint32_t) {
  throw EDocViewError("This method is not supported for TDVItemFormattedData");
}

platform::TWinControl* TDVItemFormattedData::GetParentControl() {
  return FParent ? FParent->GetParentControl() : nullptr;
}

void TDVItemFormattedData::ShowRect(int x, int y, int w, int h) {
  if (!FParent) return;
  // With an origin of (100, 40), the point (5, 5) goes up as (105, 45).
  const platform::TPoint origin = GetOrigin();
  FParent->ShowRect(x + origin.X, y + origin.Y, w, h);
}

platform::TCanvas* TDVItemFormattedData::GetCanvas() { return FParent ? FParent->GetCanvas() : nullptr; }

}  // namespace richdoc
