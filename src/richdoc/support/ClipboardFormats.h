#pragma once
// The clipboard and drag formats the document view offers and accepts, registered by name. The
// registry gives a name the same number every time, so each call simply asks it.
#include "platform/ui/windows/WinTypes.h"

namespace richdoc {

platform::UINT CF_DVF();   // "DocView Format": the document's own format
platform::UINT CF_RTF();   // "Rich Text Format"
platform::UINT CF_URL();   // "UniformResourceLocator"
platform::UINT CF_HTML();  // "HTML Format"
// "FileGroupDescriptor": the names of files (a link's among them) dragged from another program.
platform::UINT CF_FILEGROUPDESCRIPTOR();

// Registers all four (at start-up).
void RegisterDVClipboardFormats();

}  // namespace richdoc
