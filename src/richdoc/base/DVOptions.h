#pragma once
// The option sets of a document and its view, and the actions reported to the application for
// items and embedded controls.
#include <cstdint>

namespace richdoc {

using TDVOptions = uint32_t;
enum : TDVOptions {
  dvoAllowSelection = 1u << 0,
  dvoSingleClick = 1u << 1,
  dvoScrollToEnd = 1u << 2,
  dvoClientTextWidth = 1u << 3,
  dvoShowCheckpoints = 1u << 4,
  dvoShowPageBreaks = 1u << 5,
  dvoShowSpecialCharacters = 1u << 6,
  dvoTagsArePChars = 1u << 7,  // item and checkpoint tags are strings
  dvoAutoCopyText = 1u << 8,
  dvoAutoCopyUnicodeText = 1u << 9,
  dvoAutoCopyDVF = 1u << 10,
  dvoAutoCopyImage = 1u << 11,
  dvoAutoCopyRTF = 1u << 12,
  dvoFormatInvalidate = 1u << 13,
  dvoDblClickSelectsWord = 1u << 14,
  dvoRClickDeselects = 1u << 15,
  dvoDisallowDrag = 1u << 16,
  dvoShowItemHints = 1u << 17,
};

using TDVFOptions = uint16_t;
enum : TDVFOptions {
  dvfoSavePicturesBody = 1u << 0,
  dvfoSaveControlsBody = 1u << 1,
  dvfoIgnoreUnknownPicFmt = 1u << 2,
  dvfoIgnoreUnknownCtrls = 1u << 3,
  dvfoConvUnknownStylesToZero = 1u << 4,
  dvfoConvLargeImageIdxToZero = 1u << 5,
  dvfoSaveBinary = 1u << 6,
  dvfoUseStyleNames = 1u << 7,
  dvfoSaveBack = 1u << 8,
  dvfoLoadBack = 1u << 9,
  dvfoSaveTextStyles = 1u << 10,
  dvfoSaveParaStyles = 1u << 11,
  dvfoSaveLayout = 1u << 12,
  dvfoLoadLayout = 1u << 13,
  dvfoSaveDocProperties = 1u << 14,
  dvfoLoadDocProperties = 1u << 15,
};

// Bits of the document state word the core itself sets (the view's data owns the others).
using TDVState = uint32_t;
enum : TDVState {
  dvstClearing = 1u << 7,        // Clear is running
  dvstLoadingAsPartOfItem = 1u << 17,  // a nested DVF document is being read
};

enum TDVControlAction : uint8_t {
  dvcaAfterDVFLoad,
  dvcaDestroy,
  dvcaMoveToUndoList,
  dvcaMoveFromUndoList,
  dvcaDestroyInUndoList,
  dvcaBeforeDVFSave,
  dvcaAfterDVFSave,
};

enum TDVItemAction : uint8_t { dviaInserting, dviaInserted, dviaTextModifying, dviaDestroying, dviaMovingToUndoList };

// Which checkpoints a view reports as it scrolls.
enum TCPEventKind : uint8_t { cpeNone, cpeAsSectionStart, cpeWhenVisible };

enum TDVPaletteAction : uint8_t { dvpaDoNothing, dvpaAssignPalette, dvpaCreateCopies, dvpaCreateCopiesEx };

// The formats an item can be saved in (the application may write an item itself).
enum TDVSaveFormat : uint8_t { dvsfText, dvsfHTML, dvsfRTF, dvsfDVF };

}  // namespace richdoc
