/*
 * Keeps a fill and a blend strength, and feeds the fill's list bitmap from an image list. A new
 * list, a new index or a change reported through the list's link ends in RefreshPicture, which
 * updates the bitmap and then raises the fill's change. The fill's OnChange handler passes that on
 * as this object's own Change.
 */
#include "controlkit/drawing/SkinAlphaObject.h"

#include <cmath>
#include <cstdio>

namespace controlkit {

TSkinAlphaObject::TSkinAlphaObject()
    : FFillObject(std::make_unique<TSkinFillObject>()), FLink(std::make_unique<TSkinChangeLink>()) {
  FFillObject->OnChange = [this](platform::TObject*) { Change(); };
  FLink->OnChange = [this](platform::TObject*) { RefreshPicture(); };
}

TSkinAlphaObject::~TSkinAlphaObject() {
  // The list was given a raw pointer to the link, so the link is unregistered while it still
  // exists. The fill's handler is cleared because it captures this.
  if (ImageList()) FImageList->UnRegisterChanges(FLink.get());
  FFillObject->OnChange = nullptr;
}

void TSkinAlphaObject::SetImageList(TSkinCustomImageList* value) {
  if (ImageList() == value) return;
  if (ImageList()) FImageList->UnRegisterChanges(FLink.get());
  FImageList = value;
  if (FImageList) FImageList->RegisterChanges(FLink.get());
  RefreshPicture();
}

void TSkinAlphaObject::SetIndex(int which, int value) {
  if (which < 0 || which > 1 || FIndexes[which] == value) return;
  FIndexes[which] = value;
  RefreshPicture();
}

void TSkinAlphaObject::SetStrength(float value) {
  if (FStrength == value) return;
  FStrength = value;
  Change();
}

void TSkinAlphaObject::SetFillObject(const TSkinFillObject* value) { FFillObject->Assign(value); }

void TSkinAlphaObject::RefreshPicture() {
  platform::TBitmap* target = FFillObject->ListBitmap();
  TSkinCustomImageList* list = ImageList();
  // The list index goes first and the image index second, the reverse of their slots in FIndexes.
  // An invalid pair empties the bitmap, so no earlier picture stays behind.
  if (!list || !list->IsValidImage(FIndexes[1], FIndexes[0])) target->SetSize(0, 0);
  else list->GetBitmap(FIndexes[1], FIndexes[0], target);
  FFillObject->Change();
}

bool TSkinAlphaObject::Active() const { return FFillObject->Style() != sfNone && FStrength != 1.0f; }

bool TSkinAlphaObject::StoreStrength() const {
  // The start value 0.6f widens to about 0.60000002 and truncates to 600000, giving false; 0.5
  // gives 500000 and is stored.
  return static_cast<int64_t>(std::trunc(static_cast<double>(FStrength) * 1000000)) != 600000;
}

void TSkinAlphaObject::Assign(const platform::TPersistent* source) {
  auto* a = dynamic_cast<const TSkinAlphaObject*>(source);
  if (!a) return TSkinObject::Assign(source);
  BeginUpdate();
  SetImageList(a->ImageList());
  FIndexes[0] = a->FIndexes[0];
  FIndexes[1] = a->FIndexes[1];
  FStrength = a->FStrength;
  FFillObject->Assign(a->FFillObject.get());
  EndUpdate(true);
}

platform::AnsiString TSkinAlphaObject::GetSummary() const {
  const char* word = "";
  switch (FFillObject->Style()) {
    case sfNone: return "{Disabled}";
    case sfBrush: word = "brush"; break;
    case sfBitmap:
    case sfBitmapList: word = "bmp"; break;
    case sfGradient: word = "grad"; break;
    case sfBrushBitmap: break;
  }
  char strength[32];
  std::snprintf(strength, sizeof strength, "%.3f", static_cast<double>(FStrength));
  return std::string("{Enabled (") + word + "), strength: " + strength + "}";
}

}  // namespace controlkit
