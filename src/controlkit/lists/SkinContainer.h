#pragma once
// A component holding one list of each kind; one global instance serves the whole program. Form
// properties that refer to the global bitmap or image list are stored as that list's magic text.
#include <memory>

#include "controlkit/base/SkinBaseController.h"
#include "controlkit/lists/SkinBitmapList.h"
#include "controlkit/lists/SkinImageList.h"
#include "controlkit/lists/SkinStringList.h"
#include "controlkit/lists/SkinWave.h"

namespace controlkit {

class TSkinContainer : public TSkinBaseController {
public:
  explicit TSkinContainer(platform::TComponent* owner = nullptr);
  ~TSkinContainer() override;
  std::string ClassName() const override { return "TSkinContainer"; }

  TSkinBitmapList* BitmapList() const { return FBitmapList; }
  TSkinImageList* ImageList() const { return FImageList; }
  TSkinStringList* StringList() const { return FStringList; }
  TSkinWaveList* WaveList() const { return FWaveList; }

protected:
  void Notification(platform::TComponent* component, platform::TOperation operation) override;

private:
  // At design time a change of one of these lists is copied into the global container's list.
  void ListChanged(TSkinCustomContainer* list);
  void Link(TSkinCustomContainer* list, TSkinChangeLink& link);

  TSkinBitmapList* FBitmapList = nullptr;
  TSkinImageList* FImageList = nullptr;
  TSkinStringList* FStringList = nullptr;
  TSkinWaveList* FWaveList = nullptr;
  TSkinChangeLink FLinks[4];
};

// The program's container, made on first use; FreeSkinContainer ends it (program end, tests).
TSkinContainer& SkinContainer();
void FreeSkinContainer();
// One of the global container's bitmap and image lists.
bool IsGlobalList(const TSkinCustomImageList* list);
// The stored text of a reference to a global list ("SKNBML30", "SKNIML30"); empty for any other.
platform::AnsiString GlobalListReference(const TSkinCustomImageList* list);
// The global list such a text stands for, or null.
TSkinCustomImageList* GlobalListFromReference(std::string_view text);

}  // namespace controlkit
