/*
 * Gets clipboard format ids by name on every call and stores none. Registering a name again
 * returns the same id, so calls may come in any order and be repeated.
 */
#include "richdoc/support/ClipboardFormats.h"

#include "platform/ui/windows/Clipboard.h"

namespace richdoc {

platform::UINT CF_DVF() { return platform::RegisterClipboardFormat("DocView Format"); }
platform::UINT CF_RTF() { return platform::RegisterClipboardFormat("Rich Text Format"); }
platform::UINT CF_URL() { return platform::RegisterClipboardFormat("UniformResourceLocator"); }
platform::UINT CF_HTML() { return platform::RegisterClipboardFormat("HTML Format"); }
platform::UINT CF_FILEGROUPDESCRIPTOR() { return platform::RegisterClipboardFormat("FileGroupDescriptor"); }

// The ids can be dropped here, as later calls obtain them again.
void RegisterDVClipboardFormats() {
  CF_DVF();
  CF_RTF();
  CF_URL();
  CF_HTML();
}

}  // namespace richdoc
