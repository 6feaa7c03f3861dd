// Writing the stored format: the version, the background, the style sheet, the layout and the
// document properties, then the items of the document or of its selection.
#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/base/ScopeGuard.h"
#include "platform/base/LittleEndian.h"
#include "platform/base/Stream.h"
#include "platform/base/StringList.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "richdoc/background/DVBackground.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/dvf/DVFObjectStream.h"
#include "richdoc/dvf/DVFText.h"
#include "richdoc/items/BreakItemInfo.h"
#include "richdoc/items/BulletItemInfo.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richdoc/items/DVFRecordWriter.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/items/TabItemInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/support/CustomImageList.h"
#include "richdoc/util/HexText.h"
#include "richdoc/util/StreamText.h"

namespace richdoc {

using platform::AnsiString;

namespace {

// Raw UTF-16LE lines end with U+2029: units CR, LF, NUL and U+2029 inside become spaces.
AnsiString SafeUnicodeLine(std::string_view s) {
  // A trailing half unit is dropped, so 5 bytes become 4; otherwise the line end that follows
  // would start in the middle of a unit and could not be recognised.
  AnsiString out(s.substr(0, s.size() & ~size_t(1)));
  for (size_t i = 0; i + 1 < out.size(); i += 2) {
    const char16_t u = platform::Get16(out.data() + i);
    if (u == '\r' || u == '\n' || u == 0 || u == DVFUnicodeLineEnd) {
      out[i] = ' ';
      out[i + 1] = 0;
    }
  }
  return out;
}

// The record keeps this number in place of the pictures themselves; 0 stands for an item without a
// list.
int32_t ImageListTag(const TCustomImageList* list) { return list ? static_cast<int32_t>(list->Tag()) : 0; }

// Saves one document by appending to Out, which may already hold an outer document, so nothing
// here clears or replaces what is there. The options of the data are copied on construction:
// changing them later does not affect a save that is under way. Save puts the shared blocks first,
// then WriteItems sends text to WriteTextRun and everything else to WriteNonText.
class TDVFWriter {
public:
  TDVFWriter(TCustomDVData& data, AnsiString& out, const TDVFSaveOptions& options)
      : Out(out),
        FData(data),
        FSaveOptions(options),
        FPChars((data.GetOptions() & dvoTagsArePChars) != 0),
        FOptions(data.GetDVFOptions()),
        FBinary((FOptions & dvfoSaveBinary) != 0),
        FStyle(data.GetDVStyle()) {}

  void Save() {
    // An empty document produces no bytes at all, not even the version line.
    if (FData.GetItemCount() == 0) return;
    const bool selection = FSaveOptions.SelectionOnly;
    const bool root = FData.GetRootData() == &FData;
    Line("-8 " + std::to_string(DVFMajor) + " " + std::to_string(DVFMinor));
    if (!selection && (FOptions & dvfoSaveBack) && FSaveOptions.Background) WriteBackground();
    // A nested document saved as a whole is normally not the main one and leaves the style sheets
    // out. Paragraph and list styles also need the root document, so a selection inside a nested
    // one does not repeat them.
    if (((FData.GetState() & dvstMainViewDocument) != 0 || selection) && FStyle) {
      if (FOptions & dvfoSaveTextStyles) WriteStyles(dvfbTextStyles, SaveDVFStyles(FStyle->TextStyles()));
      if ((FOptions & dvfoSaveParaStyles) && root) {
        WriteStyles(dvfbParaStyles, SaveDVFStyles(FStyle->ParaStyles()));
        WriteStyles(dvfbListStyles, SaveDVFStyles(FStyle->ListStyles()));
      }
    }
    if ((FOptions & dvfoSaveDocProperties) && (FData.GetState() & dvstMainViewDocument || selection))
      WriteDocProperties();
    if ((FOptions & dvfoSaveLayout) && root && FSaveOptions.Layout && !selection) WriteLayout(*FSaveOptions.Layout);
    if (selection) {
      // The selection lies in a nested document. The version line and blocks of this document are
      // already in Out; a second writer adds its own version line and the selected items, and this
      // one writes no items.
      if (TCustomDVData* chosen = FData.GetChosenDVData(); chosen && chosen != &FData) {
        TDVFSaveOptions nested;
        nested.SelectionOnly = true;
        AppendDVF(*chosen, Out, nested);
        return;
      }
    }
    int first = 0, firstOffs = 0, last = 0, lastOffs = 0;
    if (selection) {
      FData.GetSaveRange(first, firstOffs, last, lastOffs);
    } else {
      last = FData.GetItemCount() - 1;
      firstOffs = FData.GetItemStartOffset(0);
      lastOffs = FData.GetItemEndOffset(last);
    }
    // A range with no valid first item, or with a last item before it or past the end, leaves just
    // the blocks above in the output.
    if (first < 0 || last < first || last >= FData.GetItemCount()) return;
    WriteItems(first, firstOffs, last, lastOffs);
    // This checkpoint stands after the last item and belongs to none, so no item record would
    // carry it.
    if (!selection) WriteCheckpoint(FData.NotAddedCP());
  }

  AnsiString& Out;

private:
  // Adds the text unchanged. It suits text that cannot hold a line break, such as numbers, quoted
  // fields and hex; other text goes through SafeLine, or a stray CR LF would upset the line count
  // given in the header.
  void Line(std::string_view s) {
    Out += s;
    Out += "\r\n";
  }

  // Line(DVFSafeLine(s)) without the copy.
  void SafeLine(std::string_view s) {
    // The scan starts at the bytes just added, because the line ends and binary blocks already in
    // Out must keep their CR, LF and NUL bytes.
    const size_t start = Out.size();
    Out += s;
    for (size_t i = start; i < Out.size(); ++i)
      if (Out[i] == '\r' || Out[i] == '\n' || Out[i] == '\0') Out[i] = ' ';
    Out += "\r\n";
  }

  // The last data line of a record: hex on a line, or a binary block right after the CR LF of the
  // line before it.
  void DataLine(std::string_view bytes) {
    if (FBinary) {
      DVFPutInt32(Out, static_cast<int32_t>(bytes.size()));
      Out += bytes;
    } else {
      Line(BytesToHex(bytes));
    }
  }

  // In binary the callback writes straight into Out and the count is filled in afterwards, which
  // saves a copy of large data. It may do nothing but append: the count is taken from how much the
  // string has grown. Hex needs a buffer of its own, as the bytes are converted together.
  void DataLine(const std::function<void(AnsiString&)>& append) {
    if (FBinary) {
      const size_t start = DVFBeginFrame(Out);
      append(Out);
      DVFEndFrame(Out, start);
    } else {
      AnsiString bytes;
      append(bytes);
      Line(BytesToHex(bytes));
    }
  }

  // The header field that tells how the last data line is stored: 0 for hex, 2 for a counted
  // block. Two more values are set elsewhere: 1 for an object without its body and 3 for UTF-16
  // text in hex.
  int DataFormat() const { return FBinary ? 2 : 0; }

  void WriteBackground() {
    const TDVBackground& back = *FSaveOptions.Background;
    const auto color = std::to_string(static_cast<int32_t>(FSaveOptions.Color));
    const auto style = std::to_string(static_cast<int>(back.Style));
    platform::TGraphic* image = back.Image();
    // Without a picture to store, the header announces 0 lines and carries just the style and
    // colour. Otherwise it announces 2, the class name and the picture data.
    if (!image || image->Empty() || back.Style == bsNoBitmap) {
      Line("-7 0 -1 0 0 0 " + style + " " + color);
      return;
    }
    Line("-7 2 0 0 " + std::to_string(DataFormat()) + " 0 " + style + " " + color);
    SafeLine(image->ClassName());
    DataLine(GraphicBytes(*image));
  }

  // The 2 in the header counts the style sheet name and the data; the last field tells which block
  // this is.
  void WriteStyles(TDVFBlock block, const AnsiString& data) {
    Line("-9 2 0 0 " + std::to_string(DataFormat()) + " 0 " + std::to_string(block));
    SafeLine(FStyle->Name());
    DataLine(data);
  }

  // The list is taken from the root document, also when a nested one is being saved. Encoding
  // keeps a property with line breaks on one line, so the number of lines still equals the count
  // in the header.
  void WriteDocProperties() {
    const platform::TStringList* props = FData.GetRootData()->GetDocProperties();
    if (!props || props->Count() == 0) return;
    Line("-9 " + std::to_string(props->Count()) + " 0 0 0 0 " + std::to_string(dvfbDocProperties));
    for (int i = 0; i < props->Count(); ++i) Line(DVFEncodeProperty(props->Strings(i)));
  }

  void WriteLayout(const TDVFLayout& layout) {
    Line("-9 2 0 0 " + std::to_string(DataFormat()) + " 0 " + std::to_string(dvfbLayout));
    // An empty line takes the place of the name that the style blocks have here, which makes up
    // the 2 lines announced.
    Line("");
    AnsiString block;
    DVFPutInt32(block, 0);
    // The size covers what comes after it: six 4-byte numbers and one byte, 25 in all. The two
    // numbers in front are not counted, so the block has 33 bytes. A field added below has to be
    // matched by this size.
    DVFPutInt32(block, DVFLayoutMinSize);
    for (int32_t v : {layout.LeftMargin, layout.RightMargin, layout.TopMargin, layout.BottomMargin,
                      layout.MinTextWidth, layout.MaxTextWidth})
      DVFPutInt32(block, v);
    block += static_cast<char>(layout.BiDiMode);
    DataLine(block);
  }

  // Text items can share one record when the header of the first is right for the others too.
  // Three paragraphs of the same style, tag and hint then take one header with a line count of 3.
  // An item that continues a paragraph or has a checkpoint needs a record of its own; a checkpoint
  // on the head is no obstacle, as it is written before the record.
  bool CanMerge(const TCustomDVItemInfo& head, const TCustomDVItemInfo& next) const {
    return !next.JoinsPrevious() && next.StyleNo >= 0 && next.StyleNo == head.StyleNo && next.ParaNo == head.ParaNo &&
           (next.ItemOptions & 15) == (head.ItemOptions & 15) && AreTagsEqual(next.Tag, head.Tag, FPChars) &&
           next.Hint == head.Hint && !next.Checkpoint();
  }

  // Characters from..to (offsets of a caret, counted from 1) of a text item.
  AnsiString Piece(int itemNo, int from, int to) const {
    // Works on raw bytes, two to a character in a Unicode item. From 2 to 4 in "hello" gives a = 1
    // and b = 3, so "el"; in UTF-16 the same offsets cut bytes 2 to 6. Offsets past the end are
    // clamped, and an empty or reversed range gives an empty string.
    const AnsiString& s = FData.GetItemTextRaw(itemNo);
    const size_t unit = IsUnicodeItem(FData.GetItemOptions(itemNo)) ? 2 : 1;
    const size_t a = std::min(s.size(), static_cast<size_t>(std::max(from - 1, 0)) * unit);
    const size_t b = std::min(s.size(), static_cast<size_t>(std::max(to - 1, 0)) * unit);
    return b > a ? s.substr(a, b - a) : AnsiString();
  }

  void WriteItems(int first, int firstOffs, int last, int lastOffs) {
    // A selection that starts inside a list paragraph takes the paragraph's marker with it.
    if (FSaveOptions.SelectionOnly) {
      const int paraStart = FData.GetFirstParaItem(first);
      if (paraStart < first && FData.GetItem(paraStart)->StyleNo == dvsListMarker) {
        WriteNonText(paraStart, false);
        // The marker now opens the paragraph, so the next item has to be written as its
        // continuation and not as the start of another paragraph.
        FContinueNext = true;
      }
    }
    for (int i = first; i <= last;) {
      const TCustomDVItemInfo& item = *FData.GetItem(i);
      if (item.StyleNo >= 0) {
        // An item cut by either end of the selection is written alone, because a merged run stores
        // whole items. When first and last are the same item, both offsets apply to it.
        const bool partial = (i == first && firstOffs > FData.GetItemStartOffset(i)) ||
                             (i == last && lastOffs < FData.GetItemEndOffset(i));
        if (partial) {
          const int from = i == first ? firstOffs : FData.GetItemStartOffset(i);
          const int to = i == last ? lastOffs : FData.GetItemEndOffset(i);
          // A piece that begins past the start of its item does not contain the paragraph's
          // beginning, so it is marked as a continuation.
          WriteTextRun(i, i, Piece(i, from, to), i == first && from > FData.GetItemStartOffset(i));
          ++i;
          continue;
        }
        int end = i;
        while (end < last && CanMerge(item, *FData.GetItem(end + 1))) ++end;
        // The run has reached a last item that is selected in part. It is taken out again, and the
        // next pass writes it as a piece: with items 3 to 5 alike and 5 cut, one record holds 3
        // and 4 and another the part of 5.
        if (end == last && lastOffs < FData.GetItemEndOffset(last) && end > i) --end;
        WriteTextRun(i, end, std::nullopt, false);
        i = end + 1;
      } else {
        // The selection ends in front of this object, so it is left out. If it is also the first
        // item it is still written.
        if (i == last && lastOffs <= 0 && i != first) break;
        WriteNonText(i, FContinueNext);
        FContinueNext = false;
        ++i;
      }
    }
  }

  // Numbers that name no entry of the text styles stay digits: the negative ones of non-text
  // items, the default style and an index past the end of the list.
  void AddStyleNo(AnsiString& out, int32_t styleNo) const {
    if ((FOptions & dvfoUseStyleNames) && FStyle && styleNo >= 0 && styleNo != DVDefaultTextStyleNo &&
        styleNo < FStyle->TextStyles().Count())
      out += DVFQuoted(FStyle->TextStyles().Items(styleNo)->StyleName());
    else
      AddDigits(out, styleNo);
  }

  // In this field -1 means that the item continues the paragraph before it; its own ParaNo is then
  // not stored.
  void AddParaNo(AnsiString& out, const TCustomDVItemInfo& item, bool forceContinue) const {
    if (forceContinue || item.JoinsPrevious())
      out += "-1";
    else if ((FOptions & dvfoUseStyleNames) && FStyle)
      out += ParaNoToDVFText(FStyle, true, item.ParaNo);
    else
      AddDigits(out, item.ParaNo);
  }

  // Every item of a document has a header: it is grown in place.
  void AddHeaderStart(AnsiString& out, const TCustomDVItemInfo& item, int lineCount, int dataFormat,
                      bool forceContinue) const {
    // The fields are style, line count, paragraph, options, data format and tag: style 0 with one
    // line, paragraph 2, no options, format 0 and tag 5 gives "0 1 2 0 0 5". The line count has to
    // match what the caller writes next. A forced continuation also drops the page break and new
    // line options, which would contradict it.
    int options = item.ItemOptions & 15;
    if (forceContinue) options = (options | dvioJoinsPrevious) & ~(dvioPageBreak | dvioNewLineInPara);
    AddStyleNo(out, item.StyleNo);
    AddNumber(out, lineCount);
    out += ' ';
    AddParaNo(out, item, forceContinue);
    AddNumber(out, options);
    AddNumber(out, dataFormat);
    out += ' ';
    if (FPChars)
      out += TagToDVFText(item.Tag, true);
    else
      AddDigits(out, item.Tag.Value);
  }

  AnsiString HeaderStart(const TCustomDVItemInfo& item, int lineCount, int dataFormat, bool forceContinue) const {
    AnsiString header;
    AddHeaderStart(header, item, lineCount, dataFormat, forceContinue);
    return header;
  }

  static void AddDigits(AnsiString& s, int n) {
    // The longest value, -2147483648, takes 11 characters, so the conversion always fits; to_chars
    // adds no terminating zero, hence the append up to the returned pointer.
    char digits[12];
    s.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
  }

  // Appends a space and the number.
  static void AddNumber(AnsiString& s, int n) {
    s += ' ';
    AddDigits(s, n);
  }

  // Comes just before the record of the item it belongs to. Its header announces one line, the
  // name.
  void WriteCheckpoint(const TDVCPInfo* cp) {
    if (!cp) return;
    Line("-2 1 0 0 0 " + TagToDVFText(cp->Tag, FPChars) + " " + (cp->RaiseEvent ? "1" : "0") + " " +
         (cp->Persistent ? "1" : "0"));
    SafeLine(cp->Name);
  }

  void WriteTextRun(int first, int last, const std::optional<AnsiString>& piece, bool forceContinue) {
    const TCustomDVItemInfo& item = *FData.GetItem(first);
    // Takes over the mark left by a marker written ahead of the selection and clears it, so that
    // it affects one item.
    forceContinue = forceContinue || FContinueNext;
    FContinueNext = false;
    WriteCheckpoint(item.Checkpoint());
    const bool unicode = IsUnicodeItem(item.ItemOptions);
    // UTF-16 text goes out as hex with format 3 in the text form. In the binary form it stays raw
    // with format 0 and ends with U+2029 in place of CR LF, since a single CR or LF byte can be
    // half of an ordinary character.
    const int format = unicode && !FBinary ? 3 : 0;
    AddHeaderStart(Out, item, last - first + 1, format, forceContinue);
    if (!item.Hint.empty()) {
      Out += ' ';
      Out += DVFQuoted(item.Hint);
    }
    Out += "\r\n";
    for (int i = first; i <= last; ++i) {
      const AnsiString& text = piece ? *piece : FData.GetItemTextRaw(i);
      if (!unicode) {
        SafeLine(text);
      } else if (format == 3) {
        // Hex digits cannot end a line, so line breaks inside the text survive here, while the raw
        // form turns them into spaces.
        Line(BytesToHex(std::string_view(text).substr(0, text.size() & ~size_t(1))));
      } else {
        Out += SafeUnicodeLine(text);
        // U+2029 with its low byte first, the same unit that SafeUnicodeLine removes from the
        // text.
        Out += "\x29\x20";
      }
    }
  }

  // The lines are collected before anything is written, because the header in front of them needs
  // their number.
  static platform::TStringList PropertyLines(const TCustomDVItemInfo& item) {
    platform::TStringList lines;
    item.WriteExtraPropertyLines(lines);
    return lines;
  }

  void PutLines(const platform::TStringList& lines) {
    for (int i = 0; i < lines.Count(); ++i) SafeLine(lines[i]);
  }

  // A picture or control: with its body the name, the class, the properties and the data; without
  // it the name and the properties (DataFormat 1: the application gives the object when reading).
  void WriteObjectItem(const TCustomDVItemInfo& item, const AnsiString& name, bool forceContinue, uint8_t vAlign,
                       const char* className, const std::function<AnsiString()>& body) {
    const platform::TStringList props = PropertyLines(item);
    const AnsiString extra = " " + std::to_string(vAlign);
    // A null className selects the form without a body, and body is then never called.
    if (!className) {
      Line(HeaderStart(item, props.Count() + 1, 1, forceContinue) + extra);
      SafeLine(name);
      PutLines(props);
      return;
    }
    // The 3 lines besides the properties are the name, the class and the data; a binary block
    // counts as one line.
    Line(HeaderStart(item, props.Count() + 3, DataFormat(), forceContinue) + extra);
    SafeLine(name);
    SafeLine(className);
    PutLines(props);
    DataLine(body());
  }

  enum class TNonTextKind { Break, Tab, Picture, Control, Bullet, Hotspot, Marker, Own };

  // The kind depends on the item's class alone; it is found once per class, as a failed
  // dynamic_cast through a deep hierarchy costs hundreds of instructions.
  TNonTextKind KindOf(const TCustomDVItemInfo& item) {
    const std::type_info& type = typeid(item);
    for (const auto& [known, kind] : FKinds)
      if (*known == type) return kind;
    TNonTextKind kind = TNonTextKind::Own;
    // A hotspot is also a bullet, so it must be tested first or its second image index would be
    // lost. A class that matches none of these stays Own and writes its record itself.
    if (dynamic_cast<const TDVBreakItemInfo*>(&item)) kind = TNonTextKind::Break;
    else if (dynamic_cast<const TDVTabItemInfo*>(&item)) kind = TNonTextKind::Tab;
    else if (dynamic_cast<const TDVGraphicItemInfo*>(&item)) kind = TNonTextKind::Picture;
    else if (dynamic_cast<const TDVControlItemInfo*>(&item)) kind = TNonTextKind::Control;
    else if (dynamic_cast<const TDVHotspotItemInfo*>(&item)) kind = TNonTextKind::Hotspot;
    else if (dynamic_cast<const TDVBulletItemInfo*>(&item)) kind = TNonTextKind::Bullet;
    else if (dynamic_cast<const TDVMarkerItemInfo*>(&item)) kind = TNonTextKind::Marker;
    FKinds.emplace_back(&type, kind);
    return kind;
  }

  void WriteNonText(int itemNo, bool forceContinue) {
    const TCustomDVItemInfo& item = *FData.GetItem(itemNo);
    const AnsiString& name = FData.GetItemTextRaw(itemNo);
    WriteCheckpoint(item.Checkpoint());
    const TNonTextKind kind = KindOf(item);
    if (kind == TNonTextKind::Break) {
      const auto* br = static_cast<const TDVBreakItemInfo*>(&item);
      Line(HeaderStart(item, 0, 0, forceContinue) + " " + std::to_string(static_cast<int32_t>(br->Color)) + " " +
           std::to_string(br->Style) + " " + std::to_string(br->LineWidth));
    } else if (kind == TNonTextKind::Tab) {
      const auto* tab = static_cast<const TDVTabItemInfo*>(&item);
      Line(HeaderStart(item, 0, 0, forceContinue) + " " + std::to_string(tab->TextStyleNo));
    } else if (kind == TNonTextKind::Picture) {
      const auto* pic = static_cast<const TDVGraphicItemInfo*>(&item);
      platform::TGraphic* image = pic->Image();
      const bool body = (FOptions & dvfoSavePicturesBody) && image;
      // The callback dereferences image, which holds because it is called just when a class name
      // is passed, and that requires an image.
      WriteObjectItem(item, name, forceContinue, pic->VAlign, body ? image->ClassName() : nullptr,
                      [image] { return GraphicBytes(*image); });
    } else if (kind == TNonTextKind::Control) {
      const auto* ctrl = static_cast<const TDVControlItemInfo*>(&item);
      platform::TControl* control = ctrl->Control();
      const bool body = (FOptions & dvfoSaveControlsBody) && control;
      // Kept in a local so that the pointer passed on stays valid during the call.
      const std::string className = control ? control->ClassName() : std::string();
      WriteObjectItem(item, name, forceContinue, ctrl->VAlign, body ? className.c_str() : nullptr, [&] {
        // The two notifications enclose the writing of the control and are sent just when its body
        // is stored. The header and property lines are already in Out by then, so changes made in
        // the first one reach the body alone.
        FData.ControlAction(dvcaBeforeDVFSave, itemNo);
        AnsiString bytes = WriteDVFControl(*control);
        FData.ControlAction(dvcaAfterDVFSave, itemNo);
        return bytes;
      });
    } else if (kind == TNonTextKind::Bullet || kind == TNonTextKind::Hotspot) {
      const auto* bullet = static_cast<const TDVBulletItemInfo*>(&item);
      const platform::TStringList props = PropertyLines(item);
      AnsiString header = HeaderStart(item, props.Count() + 1, 0, forceContinue) + " " +
                          std::to_string(ImageListTag(bullet->ImageList)) + " " + std::to_string(bullet->ImageIndex);
      if (kind == TNonTextKind::Hotspot)
        header += " " + std::to_string(static_cast<const TDVHotspotItemInfo*>(&item)->HotImageIndex);
      Line(header);
      SafeLine(name);
      PutLines(props);
    } else if (kind == TNonTextKind::Marker) {
      const auto* marker = static_cast<const TDVMarkerItemInfo*>(&item);
      // In a selection a marker restarts at its counter, so that the piece numbers as it did here.
      const bool restart = FSaveOptions.SelectionOnly;
      const platform::TStringList props = PropertyLines(item);
      // A marker has no name line, so the count covers the properties alone. With Counter 3 the
      // header ends in "3 1" in a selection; a full save ends it with ResetTo and the marker's own
      // Reset flag.
      Line(HeaderStart(item, props.Count(), 0, forceContinue) + " " + std::to_string(marker->ListNo) + " " +
           std::to_string(marker->Level) + " " + std::to_string(restart ? marker->Counter : marker->ResetTo) + " " +
           (restart || marker->Reset ? "1" : "0"));
      PutLines(props);
    } else {
      // The item is in charge of the whole record here: it asks for the header, writes it as a
      // line and follows it with as many lines as it announced.
      TItemRecord record(*this, itemNo, forceContinue);
      item.SaveDVF(record);
    }
  }

  // A kind registered by another layer writes its own record through this.
  class TItemRecord : public TDVFRecordWriter {
  public:
    TItemRecord(TDVFWriter& writer, int itemNo, bool forceContinue)
        : FWriter(writer), FItemNo(itemNo), FForceContinue(forceContinue) {}
    TCustomDVData& Data() const override { return FWriter.FData; }
    int ItemNo() const override { return FItemNo; }
    int DataFormat() const override { return FWriter.DataFormat(); }
    // Returns the text without writing it; fields of the item's own class come after the tag.
    AnsiString Header(int lineCount, int dataFormat) const override {
      const TCustomDVItemInfo& item = *FWriter.FData.GetItem(FItemNo);
      AnsiString header = FWriter.HeaderStart(item, lineCount, dataFormat, FForceContinue);
      item.GetDVFHeaderExtra(FWriter.FData, header);
      return header;
    }
    // Text from an item may contain line breaks, so it takes the cleaning path, unlike the headers
    // built in this class.
    void Line(std::string_view text) override { FWriter.SafeLine(text); }
    void DataLine(std::string_view bytes) override { FWriter.DataLine(bytes); }
    void DataLine(const std::function<void(AnsiString&)>& append) override { FWriter.DataLine(append); }

  private:
    TDVFWriter& FWriter;
    int FItemNo;
    bool FForceContinue;
  };

  TCustomDVData& FData;
  TDVFSaveOptions FSaveOptions;
  bool FPChars;
  TDVFOptions FOptions;
  bool FBinary;
  const TDVStyle* FStyle;
  // Set once a marker has been written ahead of a selection; the next item record consumes it.
  bool FContinueNext = false;
  // Searched in order, which is cheap for the few classes a document uses. Nested documents have
  // writers of their own and fill their own list.
  std::vector<std::pair<const std::type_info*, TNonTextKind>> FKinds;
};

}  // namespace

void AppendDVF(TCustomDVData& data, AnsiString& out, const TDVFSaveOptions& options) {
  TDVFWriter(data, out, options).Save();
}

AnsiString SaveDVFToString(TCustomDVData& data, const TDVFSaveOptions& options) {
  AnsiString out;
  AppendDVF(data, out, options);
  return out;
}

bool SaveDVFToStream(TCustomDVData& data, platform::TStream& stream, const TDVFSaveOptions& options) {
  // The document is complete in memory before the stream is touched, so a failure while building
  // it writes nothing. Stream errors become false; other exceptions reach the caller.
  try {
    stream.WriteString(SaveDVFToString(data, options));
  } catch (const platform::EStreamError&) {
    return false;
  }
  return true;
}

void AppendSubDocumentDVF(TCustomDVData& data, AnsiString& out) {
  TCustomDVData& active = *data.GetActiveData();
  const TDVFOptions options = active.GetDVFOptions();
  // In binary whatever the outer document's form: in hex each level of tables inside cells would
  // double the bytes of the levels inside it (32 levels, gigabytes). Readers take either form.
  active.SetDVFOptions(static_cast<TDVFOptions>((options & ~dvfoSaveBack) | dvfoSaveBinary));
  // Puts the options back even when saving throws. They have to be changed before AppendDVF, as
  // the writer copies them when it is created.
  const platform::TScopeGuard restore([&active, options] { active.SetDVFOptions(options); });
  // The count in front tells where the nested document ends within the outer data; an empty one is
  // stored as a count of 0.
  const size_t start = DVFBeginFrame(out);
  AppendDVF(active, out);
  DVFEndFrame(out, start);
}

bool SaveSubDocumentDVF(TCustomDVData& data, platform::TStream& stream) {
  // Built in a string first, as the count at its start is known after the content is written.
  AnsiString framed;
  AppendSubDocumentDVF(data, framed);
  try {
    stream.WriteString(framed);
  } catch (const platform::EStreamError&) {
    return false;
  }
  return true;
}

bool TCustomDVData::WriteDVFProperty(platform::TStream& stream) { return SaveSubDocumentDVF(*this, stream); }

}  // namespace richdoc
