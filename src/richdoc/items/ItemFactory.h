#pragma once
// Making items by kind: the built-in kinds, kinds registered by other layers (the table item),
// and the text item class, which the editing layer may replace.
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>

#include "richdoc/items/CustomItemInfo.h"

namespace richdoc {

using TDVItemFactory = std::function<std::unique_ptr<TCustomDVItemInfo>()>;

// Registers the class that makes items of kind styleNo (< -9). The same class again is accepted;
// another class for a registered kind, or a kind from -9 up, raises EDocViewError.
void RegisterItemStyleClass(int32_t styleNo, std::type_index itemClass, TDVItemFactory factory);
template <class T>
void RegisterItemStyleClass(int32_t styleNo) {
  RegisterItemStyleClass(styleNo, typeid(T), [] { return std::unique_ptr<TCustomDVItemInfo>(std::make_unique<T>()); });
}
// Whether styleNo is a kind registered by another layer (not one of the core's own).
bool IsRegisteredItemStyle(int32_t styleNo);
// Forgets the registered kinds (for tests).
void ResetItemStyleClasses();

// The class made for text items (TDVTextItemInfo unless replaced; null restores it).
void SetTextItemClass(TDVItemFactory factory);

// A new item of the kind with StyleNo stored; null for a kind nobody registered (and for the
// record kinds -2, -7, -8, -9).
std::unique_ptr<TCustomDVItemInfo> CreateItemByStyleNo(int32_t styleNo);
// Same class and fields (Assign), the tag, and the checkpoint when asked and present.
std::unique_ptr<TCustomDVItemInfo> CreateItemCopy(const TCustomDVItemInfo& item, bool copyCheckpoint,
                                                  bool tagsArePChars);

}  // namespace richdoc
