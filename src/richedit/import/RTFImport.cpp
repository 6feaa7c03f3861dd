/*
 * Turns an RTF stream into document items. The reader parses the stream and calls the handlers set
 * in PrepareReader; those for text and pictures build items and pass them to PlaceItem, which
 * settles paragraph flags and sends them to the data being filled. FCurrent names that data and
 * moves while headers, footers or tables are read. Items for the target are mostly gathered in
 * FBlock and inserted together by FlushTarget, so FIndex runs ahead of the target's real contents
 * until then. FReader points to a local reader and may be used only until FinishReading clears it.
 */
#include "richedit/import/RTFImport.h"

#include <algorithm>
#include <cmath>

#include "platform/base/AnsiString.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"
#include "richdoc/util/DeviceUtils.h"
#include "richdoc/util/StrUtils.h"

namespace richedit {

using richdoc::TCustomDVData;
using richdoc::TCustomDVItemInfo;

namespace {

// A mode that is neither ignore nor fixed colors falls back to the color table.
TDVRTFHighlightConvert ImportHighlightMode(richdoc::TDVRTFHighlight mode) {
  switch (mode) {
    case richdoc::rtfhlIgnore: return rtf_hl_Ignore;
    case richdoc::rtfhlFixedColors: return rtf_hl_FixedColors;
    default: return rtf_hl_ColorTable;
  }
}

// The field instruction without blanks around it and without one leading backslash.
std::string_view ImportFieldText(const AnsiString& instruction) {
  // The result is a view into the instruction and must not outlive it.
  std::string_view text = platform::TrimView(instruction);
  if (!text.empty() && text.front() == '\\') text.remove_prefix(1);
  return text;
}

}  // namespace

TDVRTFImport::TDVRTFImport(const richdoc::TDVRTFReaderProperties& settings) : FSettings(settings) {}

TDVRTFImport::~TDVRTFImport() = default;

int TDVRTFImport::Pixels(int32_t twips) const { return static_cast<int>(std::lround(twips * FPixelsPerTwip)); }

TDVRTFImportResult TDVRTFImport::ReadRTFIntoData(platform::TStream& stream, TCustomDVData& data, int index) {
  FTarget = FCurrent = &data;
  FResult = TDVRTFImportResult();
  // An index outside the document is pulled to its nearest end: with 5 items, 9 becomes 5 and -1
  // becomes 0. FIndex is where the next item will stand, FBlockIndex where the gathered block goes
  // in; they part as the block fills.
  FIndex = std::clamp(index, 0, data.GetItemCount());
  FBlockIndex = FIndex;
  FBlock.clear();
  FFirstItem = true;
  FLastItem = nullptr;
  FPageBreak = false;
  FPageBreakData = nullptr;
  FMarker = nullptr;
  FLevelMap.fill(-1);
  FListMap.clear();
  FListStyleUsed.clear();
  FListSizeTaken.clear();
  FHeaderOffset = FFooterOffset = -1;
  FTables.clear();
  FTableParaNo = -1;
  FTextStyles.Clear();
  TDVRTFReader reader;
  FReader = &reader;
  PrepareReader(reader);
  const TDVRTFResult code = reader.ReadFromStream(stream);
  // Runs whatever the read returned, so items gathered before a failure still reach the target. It
  // must come before the local reader goes out of scope, as it clears the pointer to it.
  FinishReading();
  FResult.Code = code;
  FResult.BadPictures = reader.BadPictures();
  FResult.Fault = reader.Fault();
  return FResult;
}

void TDVRTFImport::PrepareReader(TDVRTFReader& reader) {
  const int ppi = richdoc::GetScreenPixelsPerInch();
  // A twip is 1/1440 inch, so at 96 pixels per inch 15 twips make a pixel and Pixels(720) gives
  // 48.
  FPixelsPerTwip = ppi / 1440.0;
  FStyle = FTarget->GetDVStyle();
  FListStylesBefore = FStyle ? FStyle->ListStyles().Count() : 0;
  reader.PixelsPerInch = ppi;
  reader.ConvertHighlight = ImportHighlightMode(FSettings.ConvertHighlight());
  // Pictures named by fields are read from disk only for a file being loaded (its folder given).
  reader.AllowFieldPictures = !FSettings.BasePath.empty();
  reader.FieldPictureBasePath = FSettings.BasePath;
  reader.ExtractMetafileBitmaps = FSettings.ExtractMetafileBitmaps();
  reader.DefCodePage = static_cast<uint32_t>(FTarget->GetDefaultCodePage());
  // AddText makes tab items under the same condition and recognizes a tab only as a run of its
  // own, so the two tests have to agree.
  reader.TabsAsSeparateRuns = FStyle && FStyle->SpacesInTab() == 0;

  reader.OnUpdateMarker = [this](TDVRTFReader&) { UpdateMarker(); };
  reader.OnNewText = [this](TDVRTFReader& r, const AnsiString& text, TDVRTFPosition p) { OnText(r, text, p); };
  if (FSettings.UnicodeMode() != richdoc::dvruNoUnicode)
    reader.OnNewUnicodeText = [this](TDVRTFReader& r, const std::u16string& text, TDVRTFPosition p) {
      OnUnicodeText(r, text, p);
    };
  if (!FSettings.IgnorePictures()) {
    reader.OnNewPicture = [this](TDVRTFReader& r, const TDVRTFPicture* picture,
                                 std::unique_ptr<platform::TGraphic>& graphic, TDVRTFPosition p, bool& inserted) {
      OnPicture(r, picture, graphic, p, inserted);
    };
    reader.OnImportPicture = [this](TDVRTFReader&, const AnsiString& location,
                                    std::unique_ptr<platform::TGraphic>& graphic, bool& invalid) {
      // The data being filled is asked, not the target, so a picture in a header goes to the
      // header's data. The flag is cleared even when no graphic comes back; OnPicture has its own
      // answer to an empty one.
      graphic = FCurrent->DoImportPicture(location);
      invalid = false;
    };
  }
  if (FTarget->HasProgressHandler())
    reader.OnProgress = [this](TDVRTFReader&, TDVRTFProgressStage stage, uint8_t percent) {
      // The cast holds only while both stage enumerations keep the same values.
      FTarget->DoProgress(richdoc::dvloLoading, static_cast<richdoc::TDVProgressStage>(stage), percent);
    };
  reader.OnRequiredPageBreak = [this](TDVRTFReader&) {
    // The break is only noted here, and PlaceItem sets it on the next item that starts a
    // paragraph. The data is kept with it so that a break asked for in the body does not land in a
    // footer.
    FPageBreak = true;
    FPageBreakData = FCurrent;
  };
  reader.OnTable = [this](TDVRTFReader& r, TDVRTFTableEventKind kind) { OnTable(r, kind); };
  // One of the two is enough to set the handler; OnHeaderFooter returns early for the kind that
  // has no data and leaves the supported flag as it came.
  if (HeaderData || FooterData)
    reader.OnHeaderFooter = [this](TDVRTFReader& r, TDVRTFHeaderFooterType type, bool starting, bool& supported) {
      OnHeaderFooter(r, type, starting, supported);
    };
}

void TDVRTFImport::FinishReading() {
  UpdateMarker();
  // Tables still open after a failed read are dropped; what follows goes into the target.
  if (!FTables.empty()) {
    // The outermost table knows the data in which the tables began, so one step leaves all nesting
    // levels. The last table would lead only to the one around it.
    FCurrent = FTables.front()->OuterData;
    FTables.clear();
  }
  FlushTarget();
  FReader = nullptr;
  FMarker = nullptr;
  FLastItem = nullptr;
}

// --- text ---------------------------------------------------------------------------------------

void TDVRTFImport::OnText(TDVRTFReader& reader, const AnsiString& text, TDVRTFPosition position) {
  // Set when the target refuses an item. The handlers for text, pictures and headers then return
  // at once, though nothing here stops the reader itself.
  if (FResult.Aborted) return;
  // Hidden text is dropped; the reader reports a paragraph break before it on its own.
  if (FSettings.SkipHiddenText() && reader.State().Chars.Hidden) return;
  AddText(text, false, position);
}

void TDVRTFImport::OnUnicodeText(TDVRTFReader& reader, const std::u16string& text, TDVRTFPosition position) {
  if (FResult.Aborted) return;
  if (FSettings.SkipHiddenText() && reader.State().Chars.Hidden) return;
  const AnsiString raw = richdoc::WideToRawUnicode(text);
  if (FSettings.UnicodeMode() == richdoc::dvruMixed) {
    // Text the current font's code page can hold is kept as 8-bit text.
    const int codePage = FontCodePage();
    // The run is judged as a whole: one character outside the code page keeps all of it as Unicode
    // text.
    if (richdoc::CanConvertToCodePage(codePage, raw)) {
      AddText(richdoc::RawUnicodeToAnsi(codePage, raw), false, position);
      return;
    }
  }
  AddText(raw, true, position);
}

const TDVRTFFont* TDVRTFImport::FontAt(int32_t index) const {
  const TDVRTFFontList& fonts = FReader->Fonts();
  // An index the font list does not hold gives null, so the result has to be tested.
  return index >= 0 && static_cast<size_t>(index) < fonts.size() ? &fonts[static_cast<size_t>(index)] : nullptr;
}

int TDVRTFImport::FontCodePage() const {
  const TDVRTFFont* font = FontAt(FReader->State().Chars.FontIndex);
  // 0 stands for no code page, from a font that is not found or a charset without one; the
  // reader's own code page then steps in.
  const int codePage = font ? richdoc::CodePageOfCharset(font->Charset) : 0;
  return codePage != 0 ? codePage : static_cast<int>(FReader->CodePage());
}

void TDVRTFImport::AddText(std::string_view text, bool unicodeText, TDVRTFPosition position) {
  // Text is only a view, and after a conversion it points into this string, which is declared here
  // to outlive the blocks that fill it.
  AnsiString converted;
  // This comes first because the paragraph style, the tab item and the placing all depend on the
  // position.
  if (FSettings.LineBreaksAsParagraphs() && position == rtf_ts_NewLine) position = rtf_ts_NewPara;
  const TCustomDVItemInfo* previous = PreviousItem();
  if (position == rtf_ts_ContinuePara && previous && previous->StyleNo >= 0) {
    // An empty run inside a paragraph of text adds nothing.
    if (text.empty()) return;
    // With mixed text, 8-bit text that goes on after Unicode text goes on as Unicode text (one
    // item, and no 8-bit twin of the style).
    if (!unicodeText && FSettings.UnicodeMode() == richdoc::dvruMixed && richdoc::IsUnicodeItem(previous->ItemOptions) &&
        text != "\t") {
      converted = richdoc::AnsiToRawUnicode(FontCodePage(), text);
      text = converted;
      unicodeText = true;
    }
  }
  const bool mustBeUnicode = unicodeText || FSettings.UnicodeMode() == richdoc::dvruOnlyUnicode;
  int styleNo = ChooseTextStyle(mustBeUnicode);
  const int paraNo = position == rtf_ts_NewPara ? ChooseParaStyle() : PreviousParaNo();

  // The conversion above leaves a lone tab alone for this test, which takes only 8-bit text.
  if (!unicodeText && text == "\t" && FStyle && FStyle->SpacesInTab() == 0) {
    auto tab = std::make_unique<richdoc::TDVTabItemInfo>();
    tab->TextStyleNo = styleNo;
    tab->ParaNo = paraNo;
    PlaceItem(AnsiString(), std::move(tab), position, true);
    return;
  }

  richdoc::TDVTag tag;
  AnsiString hint;
  AnsiString target, extras;
  if (ReadHyperlink(target, extras, hint)) {
    AnsiString itemName;
    FCurrent->DoReadHyperlink(target, extras, richdoc::dvlfRTF, styleNo, tag, itemName);
  }
  // Looked up after the link has been handled, on the style number as it stands then, because the
  // text must have the form of the style its item gets.
  const bool styleUnicode = FStyle && styleNo >= 0 && styleNo < FStyle->TextStyles().Count() &&
                            FStyle->TextStyles().Items(styleNo)->Unicode();
  // Text in the style's form is taken as it stands.
  if (unicodeText != styleUnicode) {
    // The directions use different code pages: text turned into 8-bit must suit the document's
    // style, while 8-bit text from the stream is read by the RTF font. The new string is complete
    // before it replaces the old one, which text may still be viewing.
    converted = unicodeText ? richdoc::RawUnicodeToAnsi(FCurrent->GetStyleCodePage(styleNo), text)
                            : richdoc::AnsiToRawUnicode(FontCodePage(), text);
    text = converted;
  }
  std::unique_ptr<TCustomDVItemInfo> item = richdoc::CreateItemByStyleNo(styleNo);
  // A style number the factory has no item for gives text of style 0 instead of losing the run.
  if (!item) item = richdoc::CreateItemByStyleNo(0);
  if (styleUnicode) item->ItemOptions |= richdoc::dvioUnicode;
  item->ParaNo = paraNo;
  item->Tag = std::move(tag);
  item->Hint = hint;
  PlaceItem(FCurrent->ReplaceTabs(text, styleNo), std::move(item), position, true);
}

bool TDVRTFImport::InsideHyperlink() const {
  return FReader && FReader->State().FieldInstruction.find("HYPERLINK") != AnsiString::npos;
}

bool TDVRTFImport::ReadHyperlink(AnsiString& target, AnsiString& extras, AnsiString& hint) const {
  if (!FReader || FReader->State().FieldInstruction.empty()) return false;
  std::string_view text = ImportFieldText(FReader->State().FieldInstruction);
  constexpr std::string_view name = "HYPERLINK";
  // Any field other than a link returns before the three results are touched, so they count only
  // when the method returns true.
  if (text.size() < name.size() || !platform::SameText(text.substr(0, name.size()), name)) return false;
  text.remove_prefix(name.size());
  target = RTFLocationWithBase(richdoc::DecodeURLEscapes(RTFFieldArgument(text)), FSettings.BasePath);
  extras = platform::Trim(text);
  hint.clear();
  // The switch is three characters long with its blank, hence the + 3: for \o Tip the hint is Tip.
  if (const size_t o = text.find("\\o "); o != std::string_view::npos) {
    std::string_view rest = text.substr(o + 3);
    hint = RTFFieldArgument(rest);
  }
  return true;
}

// --- pictures -----------------------------------------------------------------------------------

void TDVRTFImport::OnPicture(TDVRTFReader&, const TDVRTFPicture* picture, std::unique_ptr<platform::TGraphic>& graphic,
                             TDVRTFPosition position, bool& inserted) {
  if (FResult.Aborted) return;
  std::unique_ptr<TCustomDVItemInfo> item;
  AnsiString hint;
  if (PictureItemMaker) {
    // A maker set by the caller replaces the default handling, links included. If it gives no
    // item, the picture is dropped.
    item = PictureItemMaker(*FCurrent, graphic, picture);
    if (!item) return;
  } else {
    if (!graphic) {
      // A \shppict picture that did not load leaves its \nonshppict alternative to be read.
      if ((picture && picture->FromShpPict) || !FStyle) return;
      // A copy is needed because SetImage takes the graphic over, while the style's own picture
      // has to stay.
      graphic = richdoc::CopyGraphic(FStyle->GetInvalidPicture()->Graphic());
      if (!graphic) return;
    }
    int32_t kind = richdoc::dvsPicture;
    richdoc::TDVTag tag;
    AnsiString target, extras;
    if (ReadHyperlink(target, extras, hint)) {
      AnsiString itemName;
      FCurrent->DoReadHyperlink(target, extras, richdoc::dvlfRTF, kind, tag, itemName);
    }
    std::unique_ptr<TCustomDVItemInfo> made = richdoc::CreateItemByStyleNo(kind);
    // The static cast below relies on this check: a kind that gives no item, or one that is not a
    // graphic item, is replaced by a plain picture.
    if (!dynamic_cast<richdoc::TDVGraphicItemInfo*>(made.get())) made = richdoc::CreateItemByStyleNo(richdoc::dvsPicture);
    auto* pictureItem = static_cast<richdoc::TDVGraphicItemInfo*>(made.get());
    if (picture) {
      const bool metafile = picture->Type == 0 || picture->Type == 5;
      // A scale (percent) may be anything: the size it gives is held as a stored one is.
      const auto scaled = [](int base, int32_t scale) {
        // 200 pixels at 50 percent give 100. A negative scale ends at 0 and a huge one at
        // DVMaxImageSide, and the clamp comes before the rounding so that the value fits the
        // integer.
        const double size = base / 100.0 * scale;
        return static_cast<int32_t>(std::lround(std::clamp(size, 0.0, static_cast<double>(richdoc::DVMaxImageSide))));
      };
      // A bitmap at 100 percent gets no size of its own here; a metafile gets one at any scale.
      // The graphic's own size stands in when the stream gives none, so this must run before
      // SetImage moves the graphic away.
      if (metafile || picture->ScaleX != 100)
        pictureItem->ImageWidth = scaled(picture->PixelWidth >= 1 ? picture->PixelWidth : graphic->Width(), picture->ScaleX);
      if (metafile || picture->ScaleY != 100)
        pictureItem->ImageHeight =
            scaled(picture->PixelHeight >= 1 ? picture->PixelHeight : graphic->Height(), picture->ScaleY);
    }
    pictureItem->SetImage(std::move(graphic));
    made->Tag = std::move(tag);
    item = std::move(made);
  }
  if (FSettings.LineBreaksAsParagraphs() && position == rtf_ts_NewLine) position = rtf_ts_NewPara;
  item->ParaNo = position == rtf_ts_NewPara ? ChooseParaStyle() : PreviousParaNo();
  if (!hint.empty()) item->Hint = hint;
  PlaceItem(AnsiString(), std::move(item), position, true);
  // Reported only here, so the early returns leave the flag as the reader passed it.
  inserted = true;
}

// --- headers and footers ------------------------------------------------------------------------

void TDVRTFImport::OnHeaderFooter(TDVRTFReader& reader, TDVRTFHeaderFooterType type, bool starting, bool& supported) {
  if (FResult.Aborted) return;
  TCustomDVData* data = type == rtf_hf_Header ? HeaderData : type == rtf_hf_Footer ? FooterData : nullptr;
  if (!data) return;
  if (starting) {
    FCurrent = data;
    // Cleared at each start, so a later header of the same kind replaces the earlier one.
    // FLastItem is reset as well, or the first header text would join the paragraph of the body.
    data->Clear();
    FLastItem = nullptr;
    const TDVRTFSectionProperties& section = reader.State().Section;
    // Offsets are stored in whole millimetres: 720 twips, half an inch, are 12.7 mm and become 13.
    const int32_t twips = type == rtf_hf_Header ? section.HeaderOffset : section.FooterOffset;
    (type == rtf_hf_Header ? FHeaderOffset : FFooterOffset) = static_cast<int>(std::lround(twips * 127.0 / 7200.0));
    supported = true;
  } else if (FCurrent == data) {
    // Reached only if this header or footer is the data being filled; an end without its start
    // changes no target.
    FCurrent = FTarget;
    // The target goes on after its last item placed so far.
    if (!FBlock.empty())
      FLastItem = FBlock.back().second.get();
    else
      FLastItem = FResult.LastItemNo >= 0 ? FTarget->GetItem(FResult.LastItemNo) : nullptr;
  }
  // Header and footer data may have a style sheet of their own, so the sheet follows FCurrent on
  // the way in and on the way back.
  FStyle = FCurrent->GetDVStyle();
}

// --- placing items ------------------------------------------------------------------------------

const TCustomDVItemInfo* TDVRTFImport::PreviousItem() const {
  // An item waiting in FBlock is not in the target yet and can be found only through this pointer.
  // Without it, the item before the insertion point counts in the target, and the last item in
  // other data.
  if (FLastItem) return FLastItem;
  if (FCurrent == FTarget)
    return FIndex > 0 && FIndex <= FTarget->GetItemCount() ? FTarget->GetItem(FIndex - 1) : nullptr;
  return FCurrent->GetItemCount() > 0 ? FCurrent->GetItem(FCurrent->GetItemCount() - 1) : nullptr;
}

bool TDVRTFImport::AtDocumentStart() const {
  // An item already placed rules out the start, even while the target itself is still empty.
  if (FLastItem) return false;
  return FCurrent == FTarget ? FIndex == 0 : FCurrent->GetItemCount() == 0;
}

bool TDVRTFImport::AfterFullLineItem() const {
  const TCustomDVItemInfo* previous = PreviousItem();
  return previous && previous->GetItemFlag(richdoc::dvifFullLine);
}

int TDVRTFImport::PreviousParaNo() const {
  const TCustomDVItemInfo* previous = PreviousItem();
  return previous ? previous->ParaNo : 0;
}

void TDVRTFImport::PlaceItem(AnsiString text, std::unique_ptr<TCustomDVItemInfo> item, TDVRTFPosition position,
                             bool mayStartList) {
  // If a list marker is placed, it starts the paragraph in the item's stead. Placing it can also
  // end the import, hence the second test.
  if (position == rtf_ts_NewPara && mayStartList && PlaceListMarker(item->ParaNo)) {
    if (FResult.Aborted) return;
    position = rtf_ts_ContinuePara;  // the item joins the marker's paragraph
  }
  const bool fullLine = item->GetItemFlag(richdoc::dvifFullLine);
  item->ItemOptions &= static_cast<richdoc::TDVItemOptions>(~(richdoc::dvioJoinsPrevious | richdoc::dvioNewLineInPara |
                                                              richdoc::dvioPageBreak));
  // An item starts a paragraph when the reader says so, when it fills whole lines, or when nothing
  // before it can be continued. Otherwise it takes over the previous paragraph number, since
  // joined items share one paragraph.
  if (!(position == rtf_ts_NewPara || fullLine || AtDocumentStart() || AfterFullLineItem())) {
    item->ParaNo = PreviousParaNo();
    if (position == rtf_ts_NewLine)
      item->SetNewLineInPara(true);
    else
      item->SetJoinsPrevious(true);
  }
  // A page break stands before a paragraph; one asked for inside a paragraph waits for the next.
  if (FPageBreak && FPageBreakData == FCurrent && item->StartsParagraph() && FCurrent->PageBreaksAllowed()) {
    item->SetPageBreakBefore(true);
    FPageBreak = false;
  }
  // A merged run adds no item, so the index and the count stay as they are.
  if (AppendToLastText(text, item)) return;
  if (FCurrent != FTarget) {
    // When the current data is not the one around the innermost table, a cell is being filled, and
    // its row now has content.
    if (!FTables.empty() && FCurrent != FTables.back()->OuterData) FTables.back()->RowEmpty = false;
    // The pointer is taken before the move, which leaves item null.
    FLastItem = item.get();
    FCurrent->AddItemAsIs(std::move(text), std::move(item));
    return;
  }
  PlaceInTarget(std::move(text), std::move(item));
}

bool TDVRTFImport::AppendToLastText(const AnsiString& text, std::unique_ptr<TCustomDVItemInfo>& next) {
  TCustomDVItemInfo& item = *next;
  // Only text still waiting in FBlock is extended. The first item goes straight into the target,
  // so the run after it finds an empty block and stays an item of its own.
  if (!item.JoinsPrevious() || item.StyleNo < 0 || FCurrent != FTarget || FBlock.empty()) return false;
  auto& [lastText, last] = FBlock.back();
  const bool tagsAreStrings = (FTarget->GetOptions() & richdoc::dvoTagsArePChars) != 0;
  // Merging keeps one tag and one hint for both runs, so any difference in these, or a checkpoint
  // on either side, keeps them apart.
  if (last.get() != FLastItem || last->StyleNo < 0 || last->Checkpoint() || item.Checkpoint() || last->Hint != item.Hint ||
      !richdoc::AreTagsEqual(last->Tag, item.Tag, tagsAreStrings))
    return false;
  // An empty text (the reader's paragraph break before a group of other text) gives its place.
  if (lastText.empty()) {
    item.ItemOptions = last->ItemOptions;
    item.ParaNo = last->ParaNo;
    lastText = text;
    last = std::move(next);
    FLastItem = last.get();
    return true;
  }
  const bool lastUnicode = richdoc::IsUnicodeItem(last->ItemOptions), unicode = richdoc::IsUnicodeItem(item.ItemOptions);
  if (last->StyleNo != item.StyleNo || lastUnicode != unicode) {
    // Runs the reader reports apart as 8-bit and Unicode text join as Unicode text when their
    // styles differ in nothing else.
    if (lastUnicode == unicode || !FStyle) return false;
    const richdoc::TFontInfos& styles = FStyle->TextStyles();
    if (last->StyleNo >= styles.Count() || item.StyleNo >= styles.Count() ||
        !styles.Items(last->StyleNo)->IsEqualEx(*styles.Items(item.StyleNo), richdoc::dvfiUnicode))
      return false;
    // The Unicode form wins. If the new run has it, the gathered text is converted and the item
    // changes to the new style; if not, only the new run is converted. The old style's code page
    // has to be read before the style number is replaced.
    if (unicode) {
      lastText = richdoc::AnsiToRawUnicode(FTarget->GetStyleCodePage(last->StyleNo), lastText);
      last->StyleNo = item.StyleNo;
      last->ItemOptions |= richdoc::dvioUnicode;
      lastText += text;
    } else {
      lastText += richdoc::AnsiToRawUnicode(FTarget->GetStyleCodePage(item.StyleNo), text);
    }
    return true;
  }
  lastText += text;
  return true;
}

void TDVRTFImport::PlaceInTarget(AnsiString text, std::unique_ptr<TCustomDVItemInfo> item) {
  // The first item is inserted directly, because it may merge with text already there or be
  // refused, and the indexes of the rest depend on the outcome. Later items are gathered.
  if (!FFirstItem) {
    FLastItem = item.get();
    FBlock.emplace_back(std::move(text), std::move(item));
    // This is the index the item will have once the block is in: with FIndex at 4, LastItemNo
    // becomes 4 and FIndex 5.
    FResult.LastItemNo = FIndex++;
    ++FResult.Count;
    return;
  }
  FlushTarget();
  int index = FIndex;
  bool full = false;
  TCustomDVItemInfo* raw = item.release();
  const bool accepted = FTarget->InsertItem(index, std::move(text), raw, full, true);
  FResult.FullReformat = FResult.FullReformat || full;
  if (!accepted) {
    FResult.Aborted = true;
    return;
  }
  if (!raw) {
    // Merged into the text at the index: the next item comes first again.
    FIndex = index;
    FLastItem = index >= 0 && index < FTarget->GetItemCount() ? FTarget->GetItem(index) : nullptr;
    return;
  }
  FFirstItem = false;
  FLastItem = raw;
  if (FResult.FirstItemNo < 0) FResult.FirstItemNo = index;
  ++FResult.Count;
  FResult.LastItemNo = index;
  // The block starts right behind the first item: inserted at 3, it leaves both indexes at 4.
  FIndex = FBlockIndex = index + 1;
}

void TDVRTFImport::FlushTarget() {
  if (FBlock.empty()) return;
  FTarget->InsertItemsAt(FBlockIndex, std::move(FBlock));
  // A container that was moved from is not certain to be empty, so it is cleared before it is
  // filled again.
  FBlock.clear();
  // FIndex has already counted the block: three items put in at 4 leave both at 7.
  FBlockIndex = FIndex;
}

// --- the one call -------------------------------------------------------------------------------

TDVRTFImportResult ReadRTFIntoData(platform::TStream& stream, TCustomDVData& data, int index) {
  // Data without settings of its own is read with the defaults, and the code is then found only in
  // the result.
  richdoc::TDVRTFReaderProperties* viewSettings = data.GetRTFReadProperties();
  const richdoc::TDVRTFReaderProperties defaults;
  TDVRTFImport import(viewSettings ? *viewSettings : defaults);
  const TDVRTFImportResult result = import.ReadRTFIntoData(stream, data, index);
  if (viewSettings) viewSettings->ErrorCode = result.Code;
  return result;
}

TDVRTFImportResult LoadRTFIntoData(platform::TStream& stream, TCustomDVData& data) {
  // The old contents go before the stream is read, so they are gone even when the read fails.
  data.Clear();
  return ReadRTFIntoData(stream, data, 0);
}

}  // namespace richedit
