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
  dvstMainViewDocument = 1u << 8,  // the view's own document (its style sheet is saved with it)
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

// Long operations a view reports progress of, and the stages reported.
enum TDVLongOperation : uint8_t { dvloLoading, dvloConverting };
enum TDVProgressStage : uint8_t { dvpstgStarting, dvpstgRunning, dvpstgEnding };

// Which checkpoints a view reports as it scrolls.
enum TCPEventKind : uint8_t { cpeNone, cpeAsSectionStart, cpeWhenVisible };

enum TDVPaletteAction : uint8_t { dvpaDoNothing, dvpaAssignPalette, dvpaCreateCopies, dvpaCreateCopiesEx };

// The formats an item can be saved in (the application may write an item itself).
enum TDVSaveFormat : uint8_t { dvsfText, dvsfHTML, dvsfRTF, dvsfDVF };
// Where a hyperlink being read comes from: RTF, or a link dropped on an editor on its own (URL).
// Text, HTML and DVF are never passed (their readers read no links); they keep RTF's and URL's values.
enum TDVLoadFormat : uint8_t { dvlfText, dvlfHTML, dvlfRTF, dvlfDVF, dvlfURL };

// What the RTF writer writes besides the text, and how pictures go into it.
using TDVRTFOptions = uint8_t;
enum : TDVRTFOptions {
  dvrtfSaveStyleSheet = 0x01,    // a style sheet, and paragraphs and runs referring to it
  dvrtfDuplicateUnicode = 0x02,  // each Unicode character followed by its 8-bit stand-in
  dvrtfSaveEMFAsWMF = 0x04,
  dvrtfSaveJpegAsJpeg = 0x08,
  dvrtfSaveBitmapDefault = 0x10,
  dvrtfSaveEMFDefault = 0x20,
};
// What a view starts with.
constexpr TDVRTFOptions DVDefaultRTFOptions = dvrtfDuplicateUnicode | dvrtfSaveEMFAsWMF | dvrtfSaveJpegAsJpeg;

// Where the application's own RTF code goes (after a text style's, a paragraph's, a table cell's
// or row's properties, or after the header).
enum TDVRTFSaveArea : uint8_t { dv_rtfs_TextStyle, dv_rtfs_ParaStyle, dv_rtfs_CellProps, dv_rtfs_RowProps, dv_rtfs_Doc };
// Where the application's own HTML goes: inside HEAD, in the BODY tag, at the start of the body,
// before its end.
enum TDVHTMLSaveArea : uint8_t { dv_thms_Head, dv_thms_BodyAttribute, dv_thms_Body, dv_thms_End };

// The pixel memory that all pictures read by one load, import or paste may take together; each
// picture also has its decoder's own limit.
constexpr int64_t DVMaxPictureBytes = int64_t{256} << 20;

// Tables inside cells of tables, at most this deep wherever they come from: the RTF reader takes
// deeper levels as this one, and a stored table deeper than this is left out of the document it
// is read into, with a warning (the layout, painting and writers recurse once a level).
constexpr int DVMaxTableNesting = 32;

}  // namespace richdoc
