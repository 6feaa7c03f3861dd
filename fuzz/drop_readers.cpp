// fuzz-library: richdoc
// Data dropped on a document view by other programs: the block of every format is theirs, so the
// view's readers stay inside it whatever lengths, terminators and headers it holds. The block goes
// in as each format a view reads (DocView Format, RTF, text, Unicode text, DIB, file list, file
// group, HTML's source).
#include <cstdint>
#include <string_view>

#include "SetUpOnce.h"
#include "platform/gfx/drawing/GdiObject.h"
#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/windows/DataObject.h"
#include "richdoc/dragdrop/DVDropTarget.h"
#include "richdoc/dragdrop/DropReaders.h"
#include "richdoc/support/ClipboardFormats.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SetUpOnce([] {
      richdoc::CF_DVF();
      richdoc::CF_RTF();
    });
    return true;
  }();
  (void)ready;
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  const std::string_view dvf = richdoc::DVFBlockPayload(block);
  if (dvf.size() > block.size() || (!dvf.empty() && dvf.data() != block.data() + 4)) __builtin_trap();
  if (richdoc::TextBlockString(block).size() > size) __builtin_trap();
  if (richdoc::UnicodeTextBlockString(block).size() > size) __builtin_trap();
  richdoc::DroppedFilesBlockNames(block);
  if (richdoc::FileGroupFirstName(block).size() > 260) __builtin_trap();
  richdoc::HTMLBlockBasePath(block);

  auto object = TComPtr<TDataObject>::Adopt(new TDataObject);
  for (UINT format : {richdoc::CF_DVF(), richdoc::CF_RTF(), UINT(CF_TEXT), UINT(CF_UNICODETEXT), UINT(CF_DIB),
                      UINT(CF_HDROP)})
    object->SetBytes(format, block);
  using richdoc::TDVDropTarget;
  if (auto stream = TDVDropTarget::GetDataAsStream(object.Get(), richdoc::CF_DVF()))
    if (stream->Size() != static_cast<int64_t>(dvf.size())) __builtin_trap();
  TDVDropTarget::GetDataAsStream(object.Get(), richdoc::CF_RTF());
  TDVDropTarget::GetDataAsString(object.Get());
  TDVDropTarget::GetDataAsUnicodeString(object.Get());
  TDVDropTarget::GetDroppedFiles(object.Get());
  if (HBITMAP bitmap = TDVDropTarget::GetDataAsBitmap(object.Get(), true)) DeleteObject(bitmap);
  return 0;
}
