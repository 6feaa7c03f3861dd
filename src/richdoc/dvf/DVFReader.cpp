// Reading the stored format: records are cut from the bytes line by line (text, binary blocks and
// raw UTF-16 lines), their headers parsed and checked, and their items inserted one by one.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/ScopeGuard.h"
#include "platform/base/LittleEndian.h"
#include "platform/base/Stream.h"
#include "platform/base/StringList.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "platform/gfx/bitmaps/PictureBudget.h"
#include "richdoc/background/DVBackground.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/dvf/DVFObjectStream.h"
#include "richdoc/dvf/DVFText.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/BulletItemInfo.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/lists/MarkerList.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/support/CustomImageList.h"
#include "richdoc/support/DVIntegerList.h"
#include "richdoc/text/TextEncoding.h"
#include "richdoc/util/HexText.h"
#include "richdoc/util/StreamText.h"

namespace richdoc {

using platform::AnsiString;

namespace {

// How the next line is cut.
enum class TLineMode { Text, Binary, RawUnicode };

class TDVFReader {
public:
  TDVFReader(TCustomDVData& data, std::string_view bytes, TDVFInsertion& insertion)
      : FData(data),
        FBytes(bytes),
        FIns(insertion),
        FIndex(insertion.Index),
        FStartIndex(insertion.Index),
        FAtEnd(insertion.Index == data.GetItemCount()),
        FPChars((data.GetOptions() & dvoTagsArePChars) != 0),
        FOptions(data.GetDVFOptions()),
        FStyle(data.GetDVStyle()) {}

  void Read() {
    if (FIns.WholeDocument)
      if (platform::TStringList* props = FData.GetDocProperties()) props->Clear();
    while (FPos < FBytes.size()) ReadRecord(NextLine(TLineMode::Text));
  }

  // After the last record, also after a failure: what the inserted items need.
  void Finish() {
    if (FCheckpoint) {
      if (FIndex == FData.GetItemCount() && FAtEnd && !FData.NotAddedCP()) {
        FData.CreatePendingCheckpoint(FCheckpoint->Name, FCheckpoint->RaiseEvent, FCheckpoint->Tag);
        FData.NotAddedCP()->Persistent = FCheckpoint->Persistent;
      }
      FCheckpoint.reset();
    }
    if (FIndex == FStartIndex) return;
    // A marker keeps a text after it.
    if (FData.GetItem(FIndex - 1)->StyleNo == dvsListMarker &&
        (FIndex == FData.GetItemCount() || FData.IsParaStart(FIndex))) {
      auto empty = CreateItemByStyleNo(0);
      empty->ParaNo = FData.GetItem(FIndex - 1)->ParaNo;
      empty->SetJoinsPrevious(true);
      FData.InsertItemAt(FIndex, AnsiString(), std::move(empty));
      ++FIndex;
    }
    if ((FData.GetState() & dvstLoadingAsPartOfItem) == 0)
      for (int i = FStartIndex; i < FIndex; ++i)
        if (FData.GetItem(i)->StyleNo == dvsComponent) FData.ControlAction(dvcaAfterDVFLoad, i);
    NormalizeParagraphs();
  }

  int Inserted() const { return FIndex - FStartIndex; }
  // Where the first item went (the editor's data may put it elsewhere than asked).
  int StartIndex() const { return FStartIndex; }
  uint32_t Warnings() const { return FWarnings; }

private:
  // --- lines ---------------------------------------------------------------------------------

  // The data ends before a record does (every line the writer writes has its end, a binary block
  // its length): a file cut short. What was read before stays.
  [[noreturn]] void CutShort() {
    FWarnings |= dvfwCutShort;
    BadDVF();
  }

  // keepCut: a text or raw Unicode line the data ends in before its line end is given as far as it
  // goes (whole code units), and FLineCut set; else the data is cut short there.
  std::string_view NextLine(TLineMode mode, bool keepCut = false) {
    if (FPos >= FBytes.size()) CutShort();  // a record promises more lines than there are
    const std::string_view rest = FBytes.substr(FPos);
    if (mode == TLineMode::Binary) {
      if (!FLastEndedCRLF) BadDVF();
      if (rest.size() < 4) CutShort();
      const int32_t n = DVFGetInt32(rest, 0);
      if (n < 0) BadDVF();
      if (static_cast<size_t>(n) > rest.size() - 4) CutShort();
      FPos += 4 + static_cast<size_t>(n);
      FLastEndedCRLF = false;
      return rest.substr(4, static_cast<size_t>(n));
    }
    if (mode == TLineMode::RawUnicode) {
      size_t i = 0;
      while (i + 1 < rest.size()) {
        const char16_t u = platform::Get16(rest.data() + i);
        if (u == DVFUnicodeLineEnd || u == 0) break;
        i += 2;
      }
      FLastEndedCRLF = false;
      if (i + 1 >= rest.size()) {  // no line end before the data ends
        if (!keepCut) CutShort();
        FLineCut = true;
        FPos = FBytes.size();
      } else {
        FPos += i + 2;  // past the line end (or the zero unit)
      }
      return rest.substr(0, i);
    }
    size_t i = 0;
    while (i < rest.size() && rest[i] != '\r' && rest[i] != '\n' && rest[i] != '\0') ++i;
    const std::string_view line = rest.substr(0, i);
    size_t skip = i;
    bool cr = false, lf = false;
    if (skip < rest.size() && rest[skip] == '\r') cr = true, ++skip;
    if (skip < rest.size() && rest[skip] == '\n') lf = true, ++skip;
    // The last line ends as the others do; a CR alone there is a CR LF cut in two.
    if (skip == rest.size() && !lf) {
      if (!keepCut) CutShort();
      FLineCut = true;
    }
    // A NUL ends the line too and is passed over, so the reader always moves on.
    if (!cr && !lf && skip < rest.size()) ++skip;
    FPos += skip;
    FLastEndedCRLF = cr && lf;
    return line;
  }

  // The lines of a record; with DataFormat 2 the last one is a binary block.
  std::vector<std::string_view> Lines(int32_t lineCount, int32_t dataFormat) {
    std::vector<std::string_view> lines;
    for (int32_t i = 0; i < lineCount; ++i)
      lines.push_back(NextLine(dataFormat == 2 && i == lineCount - 1 ? TLineMode::Binary : TLineMode::Text));
    return lines;
  }

  // A hex line, or the bytes of a binary block.
  static AnsiString Data(std::string_view line, int32_t dataFormat) {
    if (dataFormat == 2) return AnsiString(line);
    AnsiString bytes;
    if (!HexToBytes(line, bytes)) BadDVF();
    return bytes;
  }

  // --- styles ----------------------------------------------------------------------------------

  bool Version12() const { return FMajor > 1 || (FMajor == 1 && FMinor >= 2); }
  bool Version13() const { return FMajor > 1 || (FMajor == 1 && FMinor >= 3); }

  int32_t StyleByName(const AnsiString& name, bool para) const {
    if (!FStyle) return 0;
    const TCustomDVInfos& styles =
        para ? static_cast<const TCustomDVInfos&>(FStyle->ParaStyles()) : FStyle->TextStyles();
    for (int i = 0; i < styles.Count(); ++i)
      if (styles.Styles(i)->StyleName() == name) return i;
    return 0;
  }

  int32_t StyleField(TDVFFieldReader& f, bool para) {
    if (f.NextIsQuote()) {
      AnsiString name;
      if (!f.QuotedString(name)) BadDVF();
      return StyleByName(name, para);
    }
    return f.NeedInteger();
  }

  // A style number beyond the sheet: warning, and style 0 when the options allow it.
  int32_t CheckStyle(int32_t n, int count) {
    if (n >= 0 && n < count) return n;
    FWarnings |= dvfwInvalidStyleNo;
    if (FOptions & dvfoConvUnknownStylesToZero) return 0;
    BadDVF();
  }

  int32_t TextStyle(int32_t n) {
    if (!FStyle || n == DVDefaultTextStyleNo) return n;
    if (FTextMap) {
      if (n < 0 || n >= FTextMap->Count()) return CheckStyle(-1, 0);
      n = (*FTextMap)[n];
    }
    return CheckStyle(n, FStyle->TextStyles().Count());
  }

  int32_t ParaStyle(int32_t n) {
    if (!FStyle) return n;
    if (FParaMap) {
      if (n < 0 || n >= FParaMap->Count()) {
        FWarnings |= dvfwInvalidStyleNo;
        BadDVF();
      }
      n = (*FParaMap)[n];
    }
    return CheckStyle(n, FStyle->ParaStyles().Count());
  }

  int32_t ListStyle(int32_t n) {
    if (n < 0) return -1;
    if (FListMap) {
      if (n >= FListMap->Count()) {
        FWarnings |= dvfwInvalidStyleNo;
        n = 0;
      } else {
        n = (*FListMap)[n];
      }
    }
    if (!FStyle || (n >= 0 && n < FStyle->ListStyles().Count())) return n;
    FWarnings |= dvfwInvalidStyleNo;
    return FStyle->ListStyles().Count() > 0 ? 0 : -1;
  }

  // --- records ---------------------------------------------------------------------------------

  void ReadRecord(std::string_view header) {
    TDVFFieldReader f(header);
    const int32_t styleNo = StyleField(f, false);
    if (styleNo == dvfrVersion) {
      if (FIns.OnRecord) FIns.OnRecord(header, 0);
      FMajor = f.NeedInteger();
      FMinor = f.NeedInteger();
      return;
    }
    const int32_t lineCount = f.NeedInteger();
    if (lineCount < 0) BadDVF();
    if (FIns.OnRecord) FIns.OnRecord(header, lineCount);
    const int32_t paraNo = StyleField(f, true);
    if (paraNo < -1) BadDVF();
    const int32_t options = Version12() ? f.NeedInteger() : 0;
    const int32_t dataFormat = f.NeedInteger();
    if (dataFormat < 0 || dataFormat > 3) BadDVF();
    TDVTag tag;
    if (FPChars) {
      std::string_view tok;
      if (Version13() && f.NextIsQuote()) {
        AnsiString text;
        if (!f.QuotedString(text)) BadDVF();
        tag.Text = text;
      } else {
        if (!f.Token(tok)) BadDVF();
        if (tok != "0") tag.Text = AnsiString(tok);
      }
    } else {
      tag.Value = f.NeedInteger();
    }

    switch (styleNo) {
      case dvfrCheckpoint: ReadCheckpoint(f, lineCount, tag); return;
      case dvfrBackground: ReadBackground(f, lineCount, dataFormat); return;
      case dvfrBlock: ReadBlock(f.NeedInteger(), lineCount, dataFormat); return;
      default: break;
    }

    std::unique_ptr<TCustomDVItemInfo> item = CreateItemByStyleNo(styleNo);
    if (!item) {  // a kind nobody registered: its lines are passed over
      Lines(lineCount, dataFormat);
      return;
    }
    if (styleNo >= 0) item->StyleNo = TextStyle(styleNo);
    item->ParaNo = paraNo == -1 ? -1 : ParaStyle(paraNo);
    item->ItemOptions = static_cast<TDVItemOptions>(options & 15);
    item->Tag = tag;
    if (styleNo >= 0) {
      if (!f.AtEnd() && !f.QuotedString(item->Hint)) BadDVF();
      ReadTextLines(std::move(item), lineCount, dataFormat);
      return;
    }
    if (IsRegisteredItemStyle(styleNo)) {
      ReadOwnRecord(f, std::move(item), lineCount, dataFormat);
      return;
    }
    ReadHeaderExtra(f, *item);
    AnsiString name;
    if (lineCount > 0) {
      if (item->GetItemFlag(dvifReadsDVFLines))
        name = ReadItemLines(*item, Lines(lineCount, ItemDataFormat(*item, dataFormat)), dataFormat, tag);
      else
        Lines(lineCount, dataFormat);
    }
    Insert(std::move(name), std::move(item));
  }

  // A kind registered by another layer reads its header extra and its lines itself.
  void ReadOwnRecord(TDVFFieldReader& f, std::unique_ptr<TCustomDVItemInfo> item, int32_t lineCount,
                     int32_t dataFormat) {
    if (!item->ReadDVFHeaderExtra(f.Rest())) BadDVF();
    AnsiString text;
    bool binary = false;
    for (int32_t i = 0; i < lineCount; ++i) {
      const std::string_view line = NextLine(binary ? TLineMode::Binary : TLineMode::Text);
      binary = false;
      if (!item->ReadDVFLine(line, i, lineCount, dataFormat, text, binary)) BadDVF();
    }
    if (item->LeftOutOnRead()) {
      FWarnings |= dvfwItemsLeftOut;
      return;
    }
    Insert(std::move(text), std::move(item));
  }

  // Pictures and controls end in a binary block with DataFormat 2; other items have text lines.
  static int32_t ItemDataFormat(const TCustomDVItemInfo& item, int32_t dataFormat) {
    const bool objectItem =
        dynamic_cast<const TDVGraphicItemInfo*>(&item) || dynamic_cast<const TDVControlItemInfo*>(&item);
    return objectItem ? dataFormat : 0;
  }

  void ReadTextLines(std::unique_ptr<TCustomDVItemInfo> item, int32_t lineCount, int32_t dataFormat) {
    const bool unicode = IsUnicodeItem(item->ItemOptions);
    const bool raw = unicode && dataFormat != 3;
    if (raw && lineCount > 0 && !FLastEndedCRLF) BadDVF();
    for (int32_t i = 0; i < lineCount; ++i) {
      // A text cut short keeps what it holds up to the cut.
      const bool hex = unicode && dataFormat == 3;
      const std::string_view line = NextLine(raw ? TLineMode::RawUnicode : TLineMode::Text, !hex);
      AnsiString text;
      if (hex) {
        if (!HexToBytes(line, text) || text.size() % 2 != 0) BadDVF();  // whole UTF-16 units only
      } else {
        text = AnsiString(line);
      }
      Insert(std::move(text), CreateItemCopy(*item, false, FPChars));
      if (FLineCut) CutShort();
      // Further lines of a merged record start their own paragraphs.
      if (i == 0 && item->ParaNo == -1 && FIndex > 0) {
        item->ParaNo = FData.GetItem(FIndex - 1)->ParaNo;
        item->ItemOptions &= static_cast<TDVItemOptions>(~dvioJoinsPrevious);
      }
    }
  }

  void ReadHeaderExtra(TDVFFieldReader& f, TCustomDVItemInfo& item) {
    if (auto* br = dynamic_cast<TDVBreakItemInfo*>(&item)) {
      br->Color = static_cast<platform::TColor>(f.OptionalInteger(static_cast<int32_t>(platform::clNone)));
      const int32_t style = f.OptionalInteger(dvbsLine);
      const int32_t width = f.OptionalInteger(1);
      if (style < dvbsLine || style > dvbs3d || width < 0 || width > 255) BadDVF();
      br->Style = static_cast<uint8_t>(style);
      br->LineWidth = static_cast<uint8_t>(width);
    } else if (auto* tab = dynamic_cast<TDVTabItemInfo*>(&item)) {
      if (!f.AtEnd()) tab->TextStyleNo = TextStyle(f.NeedInteger());
    } else if (auto* rect = dynamic_cast<TDVGraphicItemInfo*>(&item)) {
      rect->VAlign = VAlign(f);
    } else if (auto* ctrl = dynamic_cast<TDVControlItemInfo*>(&item)) {
      ctrl->VAlign = VAlign(f);
    } else if (auto* bullet = dynamic_cast<TDVBulletItemInfo*>(&item)) {
      const int32_t listTag = f.NeedInteger();
      bullet->ImageList = FData.DoDVFImageListNeeded(listTag);
      bullet->ImageIndex = ImageIndex(f.NeedInteger(), bullet->ImageList);
      if (auto* hot = dynamic_cast<TDVHotspotItemInfo*>(&item))
        hot->HotImageIndex = f.AtEnd() ? bullet->ImageIndex : ImageIndex(f.NeedInteger(), bullet->ImageList);
    } else if (auto* marker = dynamic_cast<TDVMarkerItemInfo*>(&item)) {
      marker->ListNo = ListStyle(f.OptionalInteger(-1));
      marker->Level = f.OptionalInteger(0);
      marker->ResetTo = f.OptionalInteger(0);
      marker->Reset = f.OptionalInteger(0) != 0;
    }
  }

  static uint8_t VAlign(TDVFFieldReader& f) {
    const int32_t v = f.OptionalInteger(0);
    if (v < 0 || v > 255) BadDVF();
    return static_cast<uint8_t>(v);
  }

  // An image index beyond the image list: warning, and image 0 when the options allow it.
  int32_t ImageIndex(int32_t index, const TCustomImageList* list) {
    if (!list || (index >= 0 && index < list->Count())) return index;
    FWarnings |= dvfwConvLargeImageIdx;
    if (FOptions & dvfoConvLargeImageIdxToZero) return 0;
    BadDVF();
  }

  // The data lines of an item that reads its own; returns the item's name.
  AnsiString ReadItemLines(TCustomDVItemInfo& item, const std::vector<std::string_view>& lines, int32_t dataFormat,
                           const TDVTag& tag) {
    auto* pic = dynamic_cast<TDVGraphicItemInfo*>(&item);
    auto* ctrl = dynamic_cast<TDVControlItemInfo*>(&item);
    const bool named = pic || ctrl || dynamic_cast<TDVBulletItemInfo*>(&item);
    if (!named) {
      for (std::string_view line : lines) item.ReadPropertyLine(line);
      return {};
    }
    const AnsiString name(lines[0]);
    if (dataFormat == 1 || (!pic && !ctrl)) {
      for (size_t i = 1; i < lines.size(); ++i) item.ReadPropertyLine(lines[i]);
      if (dataFormat == 1 && pic) pic->SetImage(FData.DoDVFPictureNeeded(name, tag));
      if (dataFormat == 1 && ctrl) ctrl->SetControl(FData.DoDVFControlNeeded(name, tag));
      return name;
    }
    // The name, the class, the properties, the data.
    if (lines.size() < 3) BadDVF();
    const AnsiString className(lines[1]);
    const AnsiString bytes = Data(lines.back(), dataFormat);
    if (pic) {
      std::unique_ptr<platform::TGraphic> graphic = DVCreateGraphicHook(className);
      if (!graphic) {
        FWarnings |= dvfwUnknownPicFmt;
        if (!(FOptions & dvfoIgnoreUnknownPicFmt)) BadDVF();
      }
      pic->SetImage(std::move(graphic));
      for (size_t i = 2; i + 1 < lines.size(); ++i) item.ReadPropertyLine(lines[i]);
      if (pic->Image()) LoadPicture(*pic, bytes);
    } else {
      std::unique_ptr<platform::TControl> control = CreateDVFControl(className);
      for (size_t i = 2; i + 1 < lines.size(); ++i) item.ReadPropertyLine(lines[i]);
      if (control) {
        platform::TWinControl* parent = FData.GetParentControl();
        control->SetParent(parent);
        try {
          ReadDVFControl(bytes, *control);
          control->SetParent(parent);
        } catch (const platform::EDataError&) {
          control.reset();
        }
      }
      if (!control) {
        FWarnings |= dvfwUnknownCtrls;
        if (!(FOptions & dvfoIgnoreUnknownCtrls)) BadDVF();
      }
      ctrl->SetControl(std::move(control));
    }
    return name;
  }

  // Picture data that does not load gives the style sheet's picture for invalid ones.
  void LoadPicture(TDVGraphicItemInfo& pic, const AnsiString& bytes) {
    try {
      LoadGraphic(*pic.Image(), bytes);
    } catch (const platform::EDataError&) {
      FWarnings |= dvfwInvalidPicture;
      const platform::TPictureBudgetExemption placeholder;
      pic.SetImage(FStyle ? CopyGraphic(FStyle->GetInvalidPicture()->Graphic()) : nullptr);
    }
  }

  static void LoadGraphic(platform::TGraphic& graphic, const AnsiString& bytes) {
    platform::TMemoryStream stream;
    stream.WriteString(bytes);
    stream.SetPosition(0);
    graphic.LoadFromStream(stream);
  }

  void ReadCheckpoint(TDVFFieldReader& f, int32_t lineCount, const TDVTag& tag) {
    const int32_t raiseEvent = f.OptionalInteger(0);
    const int32_t persistent = f.OptionalInteger(0);
    const std::vector<std::string_view> lines = Lines(lineCount, 0);
    FCheckpoint = std::make_unique<TDVCPInfo>();
    FCheckpoint->Name = lines.empty() ? AnsiString() : AnsiString(lines[0]);
    FCheckpoint->Tag = tag;
    FCheckpoint->RaiseEvent = raiseEvent != 0;
    FCheckpoint->Persistent = persistent != 0;
  }

  void ReadBackground(TDVFFieldReader& f, int32_t lineCount, int32_t dataFormat) {
    const int32_t style = f.OptionalInteger(bsNoBitmap);
    const auto color = static_cast<platform::TColor>(f.OptionalInteger(static_cast<int32_t>(platform::clNone)));
    if (style < bsNoBitmap || style > bsCentered) BadDVF();
    const std::vector<std::string_view> lines = Lines(lineCount, dataFormat);
    const bool load = (FOptions & dvfoLoadBack) != 0;
    if (load) FIns.Color = color;
    TDVBackground* back = load ? FIns.Background : nullptr;
    if (back) {
      back->Style = static_cast<TBackgroundStyle>(style);
      back->ClearImage();
    }
    if (lines.size() < 2) return;
    const AnsiString bytes = Data(lines[1], dataFormat);
    // The picture is of the class the file names.
    std::unique_ptr<platform::TGraphic> graphic = platform::CreateGraphicByClassName(AnsiString(lines[0]));
    if (!graphic) {
      FWarnings |= dvfwUnknownPicFmt;
      if (!(FOptions & dvfoIgnoreUnknownPicFmt)) BadDVF();
      return;
    }
    if (!back) return;
    try {
      LoadGraphic(*graphic, bytes);
      back->SetImage(std::move(graphic));
    } catch (const platform::EDataError&) {
      FWarnings |= dvfwInvalidPicture;
    }
  }

  void ReadBlock(int32_t subtype, int32_t lineCount, int32_t dataFormat) {
    const std::vector<std::string_view> lines = Lines(lineCount, subtype == dvfbDocProperties ? 0 : dataFormat);
    switch (subtype) {
      case dvfbTextStyles:
      case dvfbParaStyles:
      case dvfbListStyles:
        if (lines.size() >= 2) ReadStyles(static_cast<TDVFBlock>(subtype), lines[1], dataFormat);
        break;
      case dvfbLayout:
        if (lines.size() >= 2) ReadLayout(Data(lines[1], dataFormat));
        break;
      case dvfbDocProperties:
        if (FIns.WholeDocument && (FOptions & dvfoLoadDocProperties))
          if (platform::TStringList* props = FData.GetDocProperties())
            for (std::string_view line : lines) props->Add(DVFDecodeProperty(line));
        break;
      case dvfbMarkers:
        if (lines.size() >= 2) ReadMarkers(Data(lines[1], dataFormat));
        break;
      default: break;
    }
  }

  void ReadStyles(TDVFBlock block, std::string_view line, int32_t dataFormat) {
    const TDVFReaderStyleMode mode =
        block == dvfbTextStyles ? FData.GetDVFTextStylesReadMode() : FData.GetDVFParaStylesReadMode();
    if (mode == dvf_sIgnore) return;
    const AnsiString bytes = Data(line, dataFormat);
    if (bytes.empty() || static_cast<uint8_t>(bytes[0]) != DVFCollectionTag) BadDVF();
    if (!FStyle) return;
    TDVStyle& sheet = *FStyle;
    std::unique_ptr<TCustomDVInfos> read;
    std::optional<TDVIntegerList>* map = nullptr;
    if (block == dvfbTextStyles) {
      read = std::make_unique<TFontInfos>([&sheet] { return sheet.GetTextStyleClass(); }, nullptr);
      map = &FTextMap;
    } else if (block == dvfbParaStyles) {
      read = std::make_unique<TParaInfos>([&sheet] { return sheet.GetParaStyleClass(); }, nullptr);
      map = &FParaMap;
    } else {
      read = std::make_unique<TDVListInfos>([&sheet] { return sheet.GetListStyleClass(); }, nullptr);
      map = &FListMap;
    }
    const TDVImageListByTag imageLists = [this](int32_t tag) { return FData.DoDVFImageListNeeded(tag); };
    if (!LoadDVFStyles(bytes, *read, imageLists)) FWarnings |= dvfwStyleReadError;
    if (read->Count() == 0 || map->has_value()) return;
    FIns.FullFormat = true;
    // Styles that come after items of a whole document are merged, so that the numbers those
    // items hold keep pointing at the same styles.
    if (FIns.WholeDocument && FIndex == FStartIndex) {
      if (block == dvfbTextStyles) sheet.SetTextStyles(static_cast<const TFontInfos&>(*read));
      else if (block == dvfbParaStyles) sheet.SetParaStyles(static_cast<const TParaInfos&>(*read));
      else sheet.SetListStyles(static_cast<const TDVListInfos&>(*read));
      return;
    }
    map->emplace();
    TCustomDVInfos& into = block == dvfbTextStyles   ? static_cast<TCustomDVInfos&>(sheet.TextStyles())
                           : block == dvfbParaStyles ? static_cast<TCustomDVInfos&>(sheet.ParaStyles())
                                                     : static_cast<TCustomDVInfos&>(sheet.ListStyles());
    const TDVIntegerList* textMap = block == dvfbParaStyles && FTextMap ? &*FTextMap : nullptr;
    into.MergeWith(*read, mode == dvf_sInsertMap ? dvsmmMap : dvsmmMerge, **map, textMap);
  }

  // A reserved field, the size of the fields, then the fields themselves.
  void ReadLayout(const AnsiString& bytes) {
    if (bytes.size() < 8) BadDVF();
    const int32_t size = DVFGetInt32(bytes, 4);
    if (size < DVFLayoutMinSize || static_cast<uint64_t>(size) > bytes.size() - 8) BadDVF();
    TDVFLayout layout;
    int32_t* fields[] = {&layout.LeftMargin,   &layout.RightMargin,  &layout.TopMargin,
                         &layout.BottomMargin, &layout.MinTextWidth, &layout.MaxTextWidth};
    size_t at = 8;
    for (int32_t* field : fields) *field = DVFGetInt32(bytes, at), at += 4;
    const auto biDi = static_cast<uint8_t>(bytes[at++]);
    layout.BiDiMode = biDi <= dvbdRightToLeft ? static_cast<TDVBiDiMode>(biDi) : dvbdUnspecified;
    if (size - DVFLayoutMinSize > 15) {
      layout.FirstParaPartial = DVFGetInt32(bytes, at) != 0;
      layout.LastParaPartial = DVFGetInt32(bytes, at + 4) != 0;
      layout.FirstMarkerListNo = DVFGetInt32(bytes, at + 8);
      layout.FirstMarkerLevel = DVFGetInt32(bytes, at + 12);
      if (layout.FirstParaPartial && layout.FirstMarkerListNo >= 0 && FListMap)
        layout.FirstMarkerListNo = ListStyle(layout.FirstMarkerListNo);
    }
    if (FIns.WholeDocument && (FOptions & dvfoLoadLayout) && FIns.Layout) *FIns.Layout = layout;
  }

  void ReadMarkers(const AnsiString& bytes) {
    TDVMarkerList scratch;
    TDVMarkerList* list = FIns.WholeDocument && (FOptions & dvfoLoadLayout) ? FData.GetPrevMarkers() : nullptr;
    TDVMarkerList& into = list ? *list : scratch;
    platform::TMemoryStream stream;
    stream.WriteString(bytes);
    stream.SetPosition(0);
    try {
      into.LoadFromStream(stream, false);
    } catch (const EDocViewError&) {  // the marker data is shorter than it says
      BadDVF();
    }
    if (list)
      for (int i = 0; i < list->Count(); ++i) list->Items(i)->ListNo = ListStyle(list->Items(i)->ListNo);
  }

  // --- inserting -------------------------------------------------------------------------------

  // Text stored in the other encoding than its style's is converted to it.
  void ConvertToStyle(AnsiString& text, TCustomDVItemInfo& item) {
    if (!FStyle) return;
    const int32_t styleNo = FData.GetActualStyleNo(item);
    if (styleNo < 0 || styleNo >= FStyle->TextStyles().Count()) return;
    const bool styleUnicode = FStyle->TextStyles().Items(styleNo)->Unicode();
    if (IsUnicodeItem(item.ItemOptions) == styleUnicode) return;
    const int codePage = FData.GetStyleCodePage(styleNo);
    if (styleUnicode) {
      text = AnsiToRawUnicode(codePage, text);
      item.ItemOptions |= dvioUnicode;
      FWarnings |= dvfwConvToUnicode;
    } else {
      text = RawUnicodeToAnsi(codePage, text);
      item.ItemOptions &= static_cast<TDVItemOptions>(~dvioUnicode);
      FWarnings |= dvfwConvFromUnicode;
    }
  }

  bool InsertProtected(const TCustomDVItemInfo& item) const {
    if (!FIns.Editor || !FStyle || item.StyleNo < 0) return false;
    const int32_t styleNo = FData.GetActualStyleNo(item);
    return styleNo < FStyle->TextStyles().Count() &&
           (FStyle->TextStyles().Items(styleNo)->Protection() & dvprDVFInsertProtect) != 0;
  }

  void Insert(AnsiString text, std::unique_ptr<TCustomDVItemInfo> item) {
    if (InsertProtected(*item)) return;
    if (item->ParaNo == -1) {
      TCustomDVItemInfo* prev = FIndex > 0 ? FData.GetItem(FIndex - 1) : nullptr;
      if (prev && !prev->GetItemFlag(dvifFullLine) && !item->GetItemFlag(dvifFullLine)) {
        item->SetJoinsPrevious(true);
        item->ParaNo = prev->ParaNo;
      } else {
        item->ItemOptions &= static_cast<TDVItemOptions>(~dvioJoinsPrevious);
        item->ParaNo = 0;
      }
    } else {
      item->ItemOptions &= static_cast<TDVItemOptions>(~dvioJoinsPrevious);
    }
    if (item->StyleNo >= 0) ConvertToStyle(text, *item);
    if (FCheckpoint) {
      item->SetCheckpoint(std::move(FCheckpoint));
    } else if (FIndex == FStartIndex && FAtEnd && !FIns.Editor) {
      // Appended by a plain load: the first item takes the document's pending end checkpoint.
      if (std::unique_ptr<TDVCPInfo> pending = FData.TakePendingCheckpoint()) item->SetCheckpoint(std::move(pending));
    }
    if (FIndex == FStartIndex) {
      // The editor's data may merge the first item into the text at the caret (index then names
      // the item holding it) or refuse it.
      TCustomDVItemInfo* first = item.release();
      bool fullReformat = false;
      const int asked = FIndex;
      if (!FData.InsertItem(FIndex, std::move(text), first, fullReformat, FIns.Editor)) BadDVF();
      if (fullReformat) FIns.FullFormat = true;
      // Dropped, held nowhere (a list marker the caret's place takes none of): the next item
      // comes first, in at the caret; else it went in past the editor, its undo and its relayout.
      if (!first && FIndex == asked) return;
      FStartIndex = FIndex;
    } else {
      FData.InsertItemAt(FIndex, std::move(text), std::move(item));
    }
    ++FIndex;
  }

  // Every item of a paragraph takes the paragraph style of its first item.
  void NormalizeParagraphs() {
    int i = FData.GetFirstParaItem(std::min(FStartIndex, FData.GetItemCount() - 1));
    int32_t paraNo = FData.GetItem(i)->ParaNo;
    for (++i; i < FData.GetItemCount(); ++i) {
      TCustomDVItemInfo* item = FData.GetItem(i);
      if (item->StartsParagraph()) {
        if (i > FIndex) break;
        paraNo = item->ParaNo;
      } else {
        item->ParaNo = paraNo;
      }
    }
  }

  TCustomDVData& FData;
  std::string_view FBytes;
  TDVFInsertion& FIns;
  size_t FPos = 0;
  int FIndex;
  int FStartIndex;
  bool FAtEnd;
  bool FPChars;
  TDVFOptions FOptions;
  TDVStyle* FStyle;
  bool FLastEndedCRLF = false;
  bool FLineCut = false;  // the last line read ran into the end of the data (NextLine's keepCut)
  int32_t FMajor = 0;
  int32_t FMinor = 0;
  uint32_t FWarnings = 0;
  std::unique_ptr<TDVCPInfo> FCheckpoint;
  std::optional<TDVIntegerList> FTextMap;
  std::optional<TDVIntegerList> FParaMap;
  std::optional<TDVIntegerList> FListMap;
};

}  // namespace

namespace {
// Documents read inside items of the one being read (table cells): their warnings join the
// outermost read's, which is the one its caller sees.
thread_local int DVFReadDepth = 0;
thread_local uint32_t DVFInnerWarnings = 0;
}  // namespace

bool InsertDVF(TCustomDVData& data, std::string_view bytes, TDVFInsertion& insertion) {
  if (insertion.Index < 0 || insertion.Index > data.GetItemCount()) insertion.Index = data.GetItemCount();
  const bool outermost = DVFReadDepth == 0;
  if (outermost) DVFInnerWarnings = 0;
  ++DVFReadDepth;
  const platform::TScopeGuard leave([] { --DVFReadDepth; });
  data.SetDVFWarnings(0);
  insertion.FullFormat = false;
  TDVFReader reader(data, bytes, insertion);
  const platform::TPictureBudget budget(insertion.PictureBudget);
  bool ok = true;
  try {
    reader.Read();
  } catch (const platform::EDataError&) {
    ok = false;
  }
  reader.Finish();
  insertion.Index = reader.StartIndex();
  insertion.Count = reader.Inserted() > 0 ? reader.Inserted() - 1 : 0;
  insertion.NoItems = reader.Inserted() == 0;
  if (outermost) {
    data.SetDVFWarnings(reader.Warnings() | DVFInnerWarnings);
  } else {
    DVFInnerWarnings |= reader.Warnings();
    data.SetDVFWarnings(reader.Warnings());
  }
  return ok;
}

bool InsertDVF(TCustomDVData& data, std::string_view bytes, int& index, int& count) {
  TDVFInsertion insertion;
  insertion.Index = index;
  const bool ok = InsertDVF(data, bytes, insertion);
  index = insertion.Index;
  count = insertion.Count;
  return ok;
}

namespace {

bool LoadDVF(TCustomDVData& data, std::string_view bytes, platform::TColor& color, TDVBackground* background,
             TDVFLayout* layout) {
  data.Clear();
  TDVFInsertion insertion;
  insertion.Index = 0;
  insertion.WholeDocument = true;
  insertion.Background = background;
  insertion.Layout = layout;
  insertion.Color = color;
  const bool ok = InsertDVF(data, bytes, insertion);
  color = insertion.Color;
  return ok;
}

}  // namespace

// A document's bytes already in memory are read where they lie: a copy of a large file (or of
// every cell of a table, each nested in the one before) would be pages touched for nothing.
bool InsertDVFFromStream(TCustomDVData& data, platform::TStream& stream, TDVFInsertion& insertion) {
  std::string_view bytes;
  if (ViewStreamBytes(stream, stream.Size() - stream.Position(), bytes)) return InsertDVF(data, bytes, insertion);
  return InsertDVF(data, ReadStreamRest(stream), insertion);
}

bool LoadDVFFromStream(TCustomDVData& data, platform::TStream& stream, platform::TColor& color,
                       TDVBackground* background, TDVFLayout* layout) {
  std::string_view bytes;
  if (ViewStreamBytes(stream, stream.Size() - stream.Position(), bytes))
    return LoadDVF(data, bytes, color, background, layout);
  return LoadDVF(data, ReadStreamRest(stream), color, background, layout);
}

bool LoadSubDocumentDVF(TCustomDVData& data, platform::TStream& stream) {
  int32_t count = 0;
  try {
    count = ReadBlockLength(stream);
  } catch (const platform::EReadError&) {
    return false;
  }
  std::string_view bytes;
  AnsiString copy;
  if (!ViewStreamBytes(stream, count, bytes)) {
    copy.assign(static_cast<size_t>(count), '\0');
    if (count > 0) stream.ReadBuffer(copy.data(), count);
    bytes = copy;
  }
  const uint32_t state = data.GetState();
  data.SetState(state | dvstLoadingAsPartOfItem);
  const platform::TScopeGuard restore([&data, state] { data.SetState(state); });
  platform::TColor color = platform::clNone;
  return LoadDVF(data, bytes, color, nullptr, nullptr);
}

bool TCustomDVData::ReadDVFProperty(platform::TStream& stream) { return LoadSubDocumentDVF(*this, stream); }

}  // namespace richdoc
