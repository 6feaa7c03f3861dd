/*
 * Builds a component that owns four lists, one of each kind, and keeps one program-wide instance
 * of it. Each list reports its changes through a link, and at design time a change in another
 * container is copied into the matching global list. The free functions create and end the global
 * instance and turn its bitmap and image lists into a text and back.
 */
#include "controlkit/lists/SkinContainer.h"

#include "controlkit/lists/SkinListFile.h"

namespace controlkit {

namespace {

std::unique_ptr<TSkinContainer>& GlobalContainer() {
  static std::unique_ptr<TSkinContainer> container;
  return container;
}

}  // namespace

TSkinContainer::TSkinContainer(platform::TComponent* owner) : TSkinBaseController(owner) {
  FBitmapList = new TSkinBitmapList(this);
  FImageList = new TSkinImageList(this);
  FStringList = new TSkinStringList(this);
  FWaveList = new TSkinWaveList(this);
  Link(FBitmapList, FLinks[0]);
  Link(FImageList, FLinks[1]);
  Link(FStringList, FLinks[2]);
  Link(FWaveList, FLinks[3]);
}

// FLinks is a member and is destroyed before the base class frees the owned lists, so a link left
// registered would be a dangling pointer in its list.
TSkinContainer::~TSkinContainer() {
  // The links go before the lists they are registered with.
  for (TSkinChangeLink& link : FLinks)
    if (link.Sender()) link.Sender()->UnRegisterChanges(&link);
}

void TSkinContainer::Link(TSkinCustomContainer* list, TSkinChangeLink& link) {
  list->FreeNotification(this);
  link.OnChange = [this, list](platform::TObject*) { ListChanged(list); };
  list->RegisterChanges(&link);
}

void TSkinContainer::Notification(platform::TComponent* component, platform::TOperation operation) {
  TSkinBaseController::Notification(component, operation);
  if (operation != platform::opRemove) return;
  // A list can be freed before its container; its accessor then returns null, and ListChanged
  // finds no target there.
  if (component == FBitmapList) FBitmapList = nullptr;
  if (component == FImageList) FImageList = nullptr;
  if (component == FStringList) FStringList = nullptr;
  if (component == FWaveList) FWaveList = nullptr;
}

void TSkinContainer::ListChanged(TSkinCustomContainer* list) {
  if (!(ComponentState() & platform::csDesigning)) return;
  TSkinContainer* global = GlobalContainer().get();
  // No global container is created just for this copy, and the global one does not copy onto
  // itself.
  if (!global || global == this) return;
  TSkinCustomContainer* target = nullptr;
  if (list == FBitmapList) target = global->BitmapList();
  else if (list == FImageList) target = global->ImageList();
  else if (list == FStringList) target = global->StringList();
  else if (list == FWaveList) target = global->WaveList();
  if (target) target->Assign(list);
}

TSkinContainer& SkinContainer() {
  auto& container = GlobalContainer();
  if (!container) container = std::make_unique<TSkinContainer>();
  return *container;
}

// A later SkinContainer() call makes a new container; references to the old one or its lists must
// not be used any more.
void FreeSkinContainer() { GlobalContainer().reset(); }

bool IsGlobalList(const TSkinCustomImageList* list) {
  TSkinContainer* global = GlobalContainer().get();
  return list && global && (list == global->BitmapList() || list == global->ImageList());
}

platform::AnsiString GlobalListReference(const TSkinCustomImageList* list) {
  if (!IsGlobalList(list)) return {};
  const TListMagic& magic = ListFileMagic(list->ListType());
  return platform::AnsiString(magic.begin() + 1, magic.end());
}

TSkinCustomImageList* GlobalListFromReference(std::string_view text) {
  // Unlike IsGlobalList, this creates the global container if there is none yet.
  if (text == "SKNBML30") return SkinContainer().BitmapList();
  if (text == "SKNIML30") return SkinContainer().ImageList();
  return nullptr;
}

}  // namespace controlkit
