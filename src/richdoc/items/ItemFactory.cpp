/*
 * Turns a style number into an item object: numbers from 0 up give text items, the built-in
 * negative kinds are made directly, and the rest are looked up in a process-wide registry. A kind
 * has to be registered before CreateItemByStyleNo can make it, and CreateItemCopy depends on the
 * same lookup.
 */
#include "richdoc/items/ItemFactory.h"

#include <map>
#include <typeinfo>

#include "richdoc/base/DocViewError.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/BulletItemInfo.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/items/TextItemInfo.h"
#include "richdoc/lists/MarkerItem.h"

namespace richdoc {

namespace {

struct TRegisteredClass {
  std::type_index ItemClass;
  TDVItemFactory Factory;
};

// A static inside the function is built on first use, so registering from another file's static
// initialiser works whatever the order of initialisation.
std::map<int32_t, TRegisteredClass>& Registry() {
  static std::map<int32_t, TRegisteredClass> registry;
  return registry;
}

TDVItemFactory& TextItemFactory() {
  static TDVItemFactory factory;
  return factory;
}

template <class T>
std::unique_ptr<TCustomDVItemInfo> Make() {
  return std::make_unique<T>();
}

}  // namespace

void RegisterItemStyleClass(int32_t styleNo, std::type_index itemClass, TDVItemFactory factory) {
  if (styleNo >= -9) throw EDocViewError(errDVRegisterStyleNo);
  auto& registry = Registry();
  const auto it = registry.find(styleNo);
  if (it == registry.end()) {
    registry.emplace(styleNo, TRegisteredClass{itemClass, std::move(factory)});
    return;
  }
  // Registering the same class again keeps the first factory and drops the new one.
  if (it->second.ItemClass != itemClass) throw EDocViewError(errDVRegisterStyleNo);
}

bool IsRegisteredItemStyle(int32_t styleNo) {
  switch (styleNo) {
    // These kinds answer false even if the registry holds them, because CreateItemByStyleNo makes
    // them itself before it looks there.
    case dvsTab: case dvsListMarker: case dvsHotPicture: return false;
    default: return Registry().count(styleNo) != 0;
  }
}

void ResetItemStyleClasses() { Registry().clear(); }

void SetTextItemClass(TDVItemFactory factory) { TextItemFactory() = std::move(factory); }

std::unique_ptr<TCustomDVItemInfo> CreateItemByStyleNo(int32_t styleNo) {
  std::unique_ptr<TCustomDVItemInfo> item;
  if (styleNo >= 0) {
    item = TextItemFactory() ? TextItemFactory()() : Make<TDVTextItemInfo>();
  } else {
    switch (styleNo) {
      case dvsTab: item = Make<TDVTabItemInfo>(); break;
      case dvsListMarker: item = Make<TDVMarkerItemInfo>(); break;
      case dvsHotPicture: item = Make<TDVHotGraphicItemInfo>(); break;
      case dvsBullet: item = Make<TDVBulletItemInfo>(); break;
      case dvsComponent: item = Make<TDVControlItemInfo>(); break;
      case dvsHotspot: item = Make<TDVHotspotItemInfo>(); break;
      case dvsPicture: item = Make<TDVGraphicItemInfo>(); break;
      case dvsBreak: item = Make<TDVBreakItemInfo>(); break;
      default:
        if (const auto it = Registry().find(styleNo); it != Registry().end()) item = it->second.Factory();
    }
  }
  // Set after construction because one factory serves many numbers: text styles 0 and 5 come from
  // the same class and differ only here.
  if (item) item->StyleNo = styleNo;
  return item;
}

std::unique_ptr<TCustomDVItemInfo> CreateItemCopy(const TCustomDVItemInfo& item, bool copyCheckpoint,
                                                  bool tagsArePChars) {
  std::unique_ptr<TCustomDVItemInfo> copy = CreateItemByStyleNo(item.StyleNo);
  if (!copy) return nullptr;
  copy->Assign(&item);
  // The tag and checkpoint are copied here because Assign has no parameter to tell it what
  // tagsArePChars says.
  copy->Tag = CopyItemTag(item.Tag, tagsArePChars);
  if (copyCheckpoint && item.Checkpoint()) {
    auto cp = std::make_unique<TDVCPInfo>();
    cp->Assign(*item.Checkpoint(), tagsArePChars);
    copy->SetCheckpoint(std::move(cp));
  }
  return copy;
}

}  // namespace richdoc
