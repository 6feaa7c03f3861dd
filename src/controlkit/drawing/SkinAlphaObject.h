#pragma once
// The second picture an effect blends with: a fill, whose list bitmap can be taken from an image
// list, and the strength of the blend.
#include <memory>

#include "controlkit/base/SkinBaseController.h"
#include "controlkit/lists/SkinCustomImageList.h"
#include "controlkit/drawing/SkinFillObject.h"

namespace controlkit {

class TSkinAlphaObject : public TSkinObject {
public:
  TSkinAlphaObject();
  ~TSkinAlphaObject() override;
  TSkinAlphaObject(const TSkinAlphaObject&) = delete;
  TSkinAlphaObject& operator=(const TSkinAlphaObject&) = delete;
  std::string ClassName() const override { return "TSkinAlphaObject"; }

  // Not owned; the object follows the list's changes through a change link.
  // A list freed before this object detaches the link and is then forgotten.
  TSkinCustomImageList* ImageList() const { return FLink->Sender() ? FImageList : nullptr; }
  void SetImageList(TSkinCustomImageList* value);
  // ImageIndex and ListIndex share one setter: 0 ImageIndex, 1 ListIndex.
  int ImageIndex() const { return FIndexes[0]; }
  int ListIndex() const { return FIndexes[1]; }
  void SetIndex(int which, int value);
  void SetImageIndex(int value) { SetIndex(0, value); }
  void SetListIndex(int value) { SetIndex(1, value); }
  float Strength() const { return FStrength; }
  void SetStrength(float value);
  TSkinFillObject* FillObject() const { return FFillObject.get(); }
  void SetFillObject(const TSkinFillObject* value);

  // There is something to blend: a fill style and a strength other than 1.
  bool Active() const;
  // Forms store Strength only when it differs from its start value (to six decimals).
  bool StoreStrength() const;

  void Assign(const platform::TPersistent* source) override;
  platform::AnsiString GetSummary() const override;

private:
  // Copies the list's current picture into the fill's list bitmap (or clears it) and notifies.
  void RefreshPicture();

  TSkinCustomImageList* FImageList = nullptr;
  int FIndexes[2] = {0, 0};
  float FStrength = 0.6f;
  std::unique_ptr<TSkinFillObject> FFillObject;
  std::unique_ptr<TSkinChangeLink> FLink;
};

}  // namespace controlkit
