#pragma once
// The small pieces of state the editable document keeps beside its items: the current styles
// typing uses, the tag typed text takes over, the slot of the item resizer, and the drop caret
// shared while data is dragged over the editor.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "richdoc/format/DVDragDropCaret.h"
#include "richdoc/util/ItemTag.h"
#include "richedit/table/DVTableHost.h"

namespace richedit {

struct TDVCurrentStyles {
  int32_t TextStyleNo = 0;
  int32_t ParaStyleNo = 0;
  // The text style chosen from the caret before a protected style took over.
  int32_t LastAutoTextStyleNo = 0;
};

// The tag of the item typed into, which new text of the same style takes over.
class TDVTypingTag {
public:
  bool Has() const { return FTag.has_value(); }
  const richdoc::TDVTag& Get() const { return *FTag; }
  void Set(const richdoc::TDVTag& tag) { FTag = tag; }
  void Drop() { FTag.reset(); }

private:
  std::optional<richdoc::TDVTag> FTag;
};

// The resizer of the one resizable item selected (present only then); the resizer itself comes
// with the editor's mouse handling and derives from TResizer.
class TDVResizerSlot {
public:
  class TResizer {
  public:
    virtual ~TResizer() = default;
  };
  TResizer* Get() const { return FResizer.get(); }
  void Set(std::unique_ptr<TResizer> resizer) { FResizer = std::move(resizer); }
  void Free() { FResizer.reset(); }

private:
  std::unique_ptr<TResizer> FResizer;
};

// The drop caret of the root editor data: made on first use, freed with the last reference.
class TDVDropCaretRef {
public:
  richdoc::TDVDragDropCaretInfo* Get() const { return FInfo.get(); }
  void AddRef() {
    if (FRefs++ == 0) FInfo = std::make_unique<richdoc::TDVDragDropCaretInfo>();
  }
  void Release() {
    if (FRefs > 0 && --FRefs == 0) FInfo.reset();
  }

private:
  std::unique_ptr<richdoc::TDVDragDropCaretInfo> FInfo;
  int FRefs = 0;
};

}  // namespace richedit
