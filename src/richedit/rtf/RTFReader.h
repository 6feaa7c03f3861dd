#pragma once
// TDVRTFReader reads a Rich Text Format stream and reports what it finds through events; it builds
// no document itself, only the graphics of its pictures. The tokenizer reads the stream in blocks, keeps the group stack and finds control
// words in the shared vocabulary (richdoc/rtf/RTFKeywords.h); a word then changes the destination,
// a property of the current state (RTFReaderState.h) or puts out a character. Text is collected
// and reported in runs, each with the break that comes before it. Pictures, objects, the font,
// colour and list tables and the paragraph-numbering markers are collected as their groups are
// read; a field's instruction stays readable while its result is read.
//
// A read never raises: it returns a TDVRTFResult, and what was reported before a failure stays
// reported.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "richdoc/base/DVOptions.h"
#include "richdoc/rtf/RTFKeywords.h"
#include "richedit/rtf/RTFReaderState.h"

namespace platform {
class TStream;
}

namespace richedit {

// The break before a reported text.
enum TDVRTFPosition : uint8_t { rtf_ts_ContinuePara, rtf_ts_NewLine, rtf_ts_NewPara };
enum TDVRTFTableEventKind : uint8_t { dvf_tbl_TableStart, dvf_tbl_TableEnd, dvf_tbl_RowEnd, dvf_tbl_CellEnd };
enum TDVRTFProgressStage : uint8_t { dvprtfprStarting, dvprtfprRunning, dvprtfprEnding };
enum TDVRTFHighlightConvert : uint8_t { rtf_hl_Ignore, rtf_hl_FixedColors, rtf_hl_ColorTable };

// Where characters and property words go.
enum TDVRTFDestination : uint8_t {
  rtf_ds_Text,
  rtf_ds_Skip,
  rtf_ds_FontTable,
  rtf_ds_StyleSheet,
  rtf_ds_ColorTable,
  rtf_ds_StyleEntry,
  rtf_ds_Picture,
  rtf_ds_ShpPict,
  rtf_ds_Object,
  rtf_ds_ObjectData,
  rtf_ds_Field,
  rtf_ds_FieldInstruction,
  rtf_ds_Marker,
  rtf_ds_MarkerTextAfter,
  rtf_ds_MarkerTextBefore,
  rtf_ds_SectionLevel,
  rtf_ds_ListTable,
  rtf_ds_List,
  rtf_ds_ListLevel,
  rtf_ds_ListName,
  rtf_ds_LevelText,
  rtf_ds_LevelNumbers,
  rtf_ds_ListOverrideTable,
  rtf_ds_ListOverride,
  rtf_ds_OverrideLevel,
};

// How the tokenizer reads the next characters.
enum TDVRTFInputMode : uint8_t { rtf_im_Normal, rtf_im_Binary, rtf_im_Hex };

// The result of a read.
enum TDVRTFResult : uint8_t {
  rtf_ec_OK = 0,
  rtf_ec_UnmatchedBrace = 1,     // a "}" without its "{"
  rtf_ec_GroupRefused = 2,       // groups nested deeper than MaxGroupDepth were skipped, all else read
  rtf_ec_EndInsideGroup = 3,     // the stream ended inside a group
  rtf_ec_BadHex = 4,             // a character after \' that is not a hexadecimal digit
  rtf_ec_BadKeywordIndex = 5,    // a keyword index its handler does not know
  rtf_ec_BadInputMode = 6,
  rtf_ec_EndAfterBackslash = 7,  // the stream ended right after a backslash
  rtf_ec_FileNotOpened = 8,      // never from the reader: the editor's note for a file it cannot open
  rtf_ec_Exception = 9,          // a stream failure or a number that does not fit 32 bits
  rtf_ec_BadPicture = 10,
  rtf_ec_HandlerFailed = 11,     // an event handler raised
};

// The control word a read stopped at, for telling the user what and where (a number that does not
// fit 32 bits): the word ("\\fs") and the offset of its backslash from where the read began.
struct TDVRTFFault {
  AnsiString Word;
  int64_t Offset = -1;  // -1: no word to name
};

// The first argument of a field instruction's rest (after the field's name): a quoted text
// without its quotes, else the first word; doubled backslashes become one. rest moves past it.
AnsiString RTFFieldArgument(std::string_view& rest);
// A location without ":" (no drive, no scheme) gets base in front, with one separator between.
AnsiString RTFLocationWithBase(const AnsiString& location, const AnsiString& base);

class TDVRTFReader {
public:
  // Groups nest at most this deep (each "{" saves the state, sharing its larger parts until they
  // change); a deeper one is skipped with all it holds, as an unknown destination is, and the
  // read goes on to its end and ends with rtf_ec_GroupRefused (unless it ends inside a group).
  static constexpr int MaxGroupDepth = 1024;
  // Letters of a control word kept; a longer word is read to its end and is unknown.
  static constexpr size_t MaxKeywordLength = 32;
  // The read block, and the size from which progress is reported.
  static constexpr int64_t BufferSize = 4096;
  static constexpr int64_t ProgressThreshold = 20480;

  using TTextEvent = std::function<void(TDVRTFReader&, const AnsiString&, TDVRTFPosition)>;
  using TUnicodeTextEvent = std::function<void(TDVRTFReader&, const std::u16string&, TDVRTFPosition)>;
  using TNotifyEvent = std::function<void(TDVRTFReader&)>;
  using TTableEvent = std::function<void(TDVRTFReader&, TDVRTFTableEventKind)>;
  using TProgressEvent = std::function<void(TDVRTFReader&, TDVRTFProgressStage, uint8_t percent)>;
  // A picture: picture is null for one a field loaded. The handler may take the graphic (move it
  // out); it sets inserted when it put the picture into the document.
  using TPictureEvent = std::function<void(TDVRTFReader&, const TDVRTFPicture* picture, std::unique_ptr<platform::TGraphic>& graphic,
                                           TDVRTFPosition, bool& inserted)>;
  using TObjectEvent = std::function<void(TDVRTFReader&, const TDVRTFObject& object, TDVRTFPosition, bool& inserted)>;
  using THeaderFooterEvent = std::function<void(TDVRTFReader&, TDVRTFHeaderFooterType, bool starting, bool& supported)>;
  // Loads the picture a field names; invalid marks a graphic that stands in for a missing one.
  using TImportPictureEvent = std::function<void(TDVRTFReader&, const AnsiString& location, std::unique_ptr<platform::TGraphic>& graphic,
                                                 bool& invalid)>;

  TTextEvent OnNewText;
  // When assigned, the reader collects Unicode text (\u, the typographic character words).
  TUnicodeTextEvent OnNewUnicodeText;
  // When unassigned no picture is collected.
  TPictureEvent OnNewPicture;
  // When unassigned an object's result is read as text.
  TObjectEvent OnNewObject;
  THeaderFooterEvent OnHeaderFooter;
  TImportPictureEvent OnImportPicture;
  TNotifyEvent OnUpdateMarker;
  TTableEvent OnTable;
  TNotifyEvent OnRequiredPageBreak;
  TProgressEvent OnProgress;
  TNotifyEvent OnEndParsing;

  uint32_t DefCodePage = 0;
  TDVRTFHighlightConvert ConvertHighlight = rtf_hl_FixedColors;
  // Set by the client: a tab is reported as a run of its own.
  bool TabsAsSeparateRuns = false;
  // Resolution of picture sizes; 0: the screen's.
  int PixelsPerInch = 0;
  // A metafile that only wraps one bitmap is replaced by that bitmap.
  bool ExtractMetafileBitmaps = true;
  // INCLUDEPICTURE and IMPORT fields load files only when the caller allows it; a relative name
  // is taken under FieldPictureBasePath. Only regular files up to MaxFieldPictureSize are read.
  bool AllowFieldPictures = false;
  AnsiString FieldPictureBasePath;
  static constexpr int64_t MaxFieldPictureSize = 64 << 20;
  // The pixel memory all pictures of one read may take together (each decoder also has its own
  // limit); a picture beyond it does not load.
  int64_t PictureBudget = richdoc::DVMaxPictureBytes;

  TDVRTFResult ReadFromStream(platform::TStream& stream);
  // Pictures of the last read whose data did not load (damaged, of a kind the platform cannot
  // read, or beyond the budget): each was reported without a graphic and the read went on.
  int BadPictures() const { return FBadPictures; }
  // The word the last read stopped at, when it failed at one.
  const TDVRTFFault& Fault() const { return FFault; }

  // What the read has collected so far (valid in event handlers and after a read).
  const TDVRTFReaderState& State() const { return FState; }
  const TDVRTFFontList& Fonts() const { return FFonts; }
  const TDVRTFColorList& Colors() const { return FColors; }
  const TDVRTFStyleSheet& StyleSheet() const { return FStyleSheet; }
  const TDVRTFListTable97& ListTable() const { return FListTable; }
  const TDVRTFListOverrideTable97& ListOverrides() const { return FListOverrides; }
  // The list level a paragraph's \ls and \ilvl name: nullptr when \ls names no list (or one
  // without levels); a level beyond the list's levels is taken as its last level.
  const TDVRTFListLevel97* ListLevelOf(const TDVRTFParaProperties& para) const;
  uint32_t CodePage() const { return FCodePage; }
  int Depth() const { return FDepth; }
  // \trql, \trqr, \trqc (0 left, 1 right, 2 centre) and whether the current table gave one.
  uint8_t RowAlignment() const { return FRowAlignment; }
  bool RowAlignmentGiven() const { return FRowAlignmentGiven; }

private:
  void ResetParser();
  TDVRTFResult ParseDocument();
  // The end of the read; cutShort: the stream's end already ended it with that code.
  TDVRTFResult EndOfDocument(TDVRTFResult cutShort = rtf_ec_OK);

  // The stream, read in blocks. NextChar puts the next character into c, false at the end of the
  // stream; UnreadChar gives back the character NextChar put last (it is still in the block).
  bool NextChar(uint8_t& c) {
    if (FBufPos >= FBufLen && !FillBuffer()) return false;
    c = FBuffer[FBufPos++];
    return true;
  }
  void UnreadChar() { --FBufPos; }
  // The next block; false when the stream has no more.
  bool FillBuffer();

  TDVRTFResult PushGroup();
  TDVRTFResult PopGroup();
  // A group beyond MaxGroupDepth: skipped without a saved state; the outermost one's end restores
  // the destination and input mode it began in.
  void EnterDeepGroup();
  void LeaveDeepGroup();
  TDVRTFResult ParseControlWord();
  TDVRTFResult DispatchKeyword(int row, int32_t parameter, bool hasParameter);
  TDVRTFResult ApplySpecialKeyword(int32_t index);

  // Destinations, text and events.
  TDVRTFResult ProcessChar(uint8_t c);
  TDVRTFResult ProcessCodePageChars(char16_t code);
  TDVRTFResult AddUnicodeChar(char16_t code);
  TDVRTFResult OutputChar(uint8_t c, bool allowClose, bool sync);
  TDVRTFResult FlushText(bool allowClose, bool sync) { return OutputChar(0, allowClose, sync); }
  // After a character of the text: the plain characters (and \'hh of them) that follow it in the
  // block go to the pending text at once. Each would take the same way the one before took, which
  // synced the table level and reported pending Unicode text.
  void TakePlainText();
  TDVRTFResult ReportText(TDVRTFPosition breakKind, bool& merged);
  TDVRTFResult ChangeDestination(int32_t index);
  TDVRTFResult ApplyProperty(int32_t index, int32_t value);
  TDVRTFResult ApplyGeneralProperty(int32_t index, int32_t value);
  // The groups of ApplyGeneralProperty: none when the word is not the group's.
  std::optional<TDVRTFResult> ApplyCharProperty(int32_t index, int32_t value);
  std::optional<TDVRTFResult> ApplyTextProperty(int32_t index, int32_t value);
  std::optional<TDVRTFResult> ApplyParaProperty(int32_t index, int32_t value);
  std::optional<TDVRTFResult> ApplyBorderProperty(int32_t index, int32_t value);
  std::optional<TDVRTFResult> ApplyTabProperty(int32_t index, int32_t value);
  std::optional<TDVRTFResult> ApplyListProperty(int32_t index, int32_t value);
  std::optional<TDVRTFResult> ApplySectionProperty(int32_t index, int32_t value);
  std::optional<TDVRTFResult> ApplyTableProperty(int32_t index, int32_t value);
  TDVRTFResult EndDestination(uint8_t destination);
  TDVRTFResult SyncTableLevel(bool allowClose);
  TDVRTFResult AddDataByte(std::vector<uint8_t>& data, uint8_t c);
  std::unique_ptr<platform::TGraphic> MakePictureGraphic(TDVRTFPicture& picture, bool& failed);
  TDVRTFResult ReportPicture(TDVRTFPicture* picture, std::unique_ptr<platform::TGraphic> graphic);
  TDVRTFResult ReportObject();
  TDVRTFResult ProcessPictureField();
  TDVRTFResult ProcessSymbolField();
  std::unique_ptr<platform::TGraphic> LoadFieldPicture(const AnsiString& location, bool& invalid);
  int PictureResolution() const;
  TDVRTFResult FireTableEvent(TDVRTFTableEventKind kind);
  TDVRTFResult FireUpdateMarker();
  TDVRTFResult FireNotify(const TNotifyEvent& event);
  TColor ColorAt(int32_t index, TColor fallback) const;
  int32_t DefaultFontIndex();
  void SetMarkerColor(TDVRTFCustomMarkerProperties& marker, int32_t index) const;
  void SetMarkerFont(TDVRTFCustomMarkerProperties& marker, int32_t number) const;
  TDVRTFResult ApplyMarkerProperty(TDVRTFMarkerProperties& marker, int32_t index, int32_t value);
  void ApplyListLevelProperty(TDVRTFListLevel97& level, int32_t index, int32_t value);
  // The marker the numbering texts go to: the \pn marker, else the section's default.
  TDVRTFMarkerProperties* MarkerTarget();
  TDVRTFResult ProcessMarkerUnicode(char16_t code);
  TDVRTFResult ProcessLevelTextUnicode(char16_t code);

  platform::TStream* FStream = nullptr;
  int64_t FStreamSize = 0;  // bytes from the starting position to the end
  int64_t FStreamRead = 0;
  std::array<uint8_t, BufferSize> FBuffer{};  // a member, so that a read allocates no block
  size_t FBufPos = 0, FBufLen = 0;
  bool FProgress = false;

  int FDepth = 0;  // open groups: the saved states in FStack[0, FDepth)
  // Groups open beyond MaxGroupDepth, what the outermost of them began in, and whether the read
  // skipped any.
  int64_t FDeepDepth = 0;
  uint8_t FDeepDestination = rtf_ds_Text;
  uint8_t FDeepInputMode = rtf_im_Normal;
  bool FDeepSkipped = false;
  std::vector<std::unique_ptr<TDVRTFReaderState>> FStack;
  TDVRTFReaderState FState;
  int32_t FLastParameter = 0;
  TDVRTFFault FFault;
  int64_t FBinaryLeft = 0;
  int32_t FSkipCount = 0;  // replacement characters of a \u still to drop
  bool FSkipNextUnknown = false;
  int FHexHigh = -1;  // the first digit of \'hh, while the second is awaited
  uint32_t FCodePage = 0;

  AnsiString FPendingText;
  std::u16string FPendingUnicode;
  TDVRTFPosition FNextPosition = rtf_ts_NewPara;
  bool FForceReport = false;
  int FTableLevel = 0;

  TDVRTFFontList FFonts;
  TDVRTFColorList FColors;
  TDVRTFStyleSheet FStyleSheet;
  TDVRTFListTable97 FListTable;
  TDVRTFListOverrideTable97 FListOverrides;
  // The \pn marker under construction and the group depth of its \pn group (0: none).
  std::unique_ptr<TDVRTFMarkerProperties> FMarker;
  int FMarkerDepth = 0;
  int32_t FSectionLevel = 0;  // \pnseclvl
  std::unique_ptr<TDVRTFPicture> FPicture;
  std::unique_ptr<TDVRTFObject> FObject;
  int FDataHexHigh = -1;  // the high digit of a picture's or object's hexadecimal byte
  bool FShpPictInserted = false;
  bool FObjectInserted = false;
  int FBadPictures = 0;
  uint8_t FRowAlignment = 0;
  bool FRowAlignmentGiven = false;
};

}  // namespace richedit
