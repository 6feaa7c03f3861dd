/*
 * Turns a document, or its save range, into one plain-text string and writes that to a stream. Run
 * settles the range and passes it item by item to WriteItem, which appends to the shared FOut. The
 * application is offered an item first, and the built-in conversion serves those it declines. The
 * string is complete before the stream is touched, so a failed conversion writes nothing.
 */
#include "richdoc/export/TextExport.h"

#include "platform/base/Stream.h"
#include "richdoc/data/CustomDVData.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"

namespace richdoc {

using platform::AnsiString;

namespace {

// Keeps references to the path and options, so it must not outlive them. FOut is not cleared, so
// one writer serves one Run.
class TTextWriter {
public:
  TTextWriter(TCustomDVData& data, const AnsiString& path, const TDVTextExportOptions& options)
      : FData(data), FPath(path), FOptions(options), FDefCodePage(data.GetDefaultCodePage()) {}

  // Text that is not an item's characters (line ends, marker texts, AsText).
  void WriteAnsi(std::string_view s) { FOut += FOptions.Unicode ? AnsiToRawUnicode(FDefCodePage, s) : AnsiString(s); }

  void WriteItem(int itemNo, int from, int to) {
    const TCustomDVItemInfo& item = *FData.GetItem(itemNo);
    const AnsiString& raw = FData.GetItemTextRaw(itemNo);
    const bool isText = item.StyleNo >= 0;
    AnsiString piece;
    // The end offset is exclusive: 1 to 5 copies four characters. An empty text piece still goes
    // on to the application, while a non-text item outside the range stops here.
    if (isText)
      piece = ItemTextCopy(raw, from, to - from, item.ItemOptions);
    else if (from >= to)
      return;
    // The application may write the item itself; its text goes out as given.
    AnsiString custom = piece;
    if (FData.SaveItemToFile(FPath, &FData, itemNo, dvsfText, FOptions.Unicode, custom)) {
      FOut += custom;
      return;
    }
    if (!isText) {
      // Stands before the marker branch, so TextOnly drops list markers too.
      if (FOptions.TextOnly && item.StyleNo != dvsTab) return;
      if (item.StyleNo == dvsListMarker) {
        // A marker's text may need more than the 8 bits AsText gives (a Unicode bullet).
        if (const TDVStyle* style = FData.GetDVStyle())
          FOut += static_cast<const TDVMarkerItemInfo&>(item).PlainText(*style, FOptions.Unicode, FDefCodePage);
        return;
      }
      AnsiString wide;
      if (FOptions.Unicode && item.AsUnicodeText(FOptions.LineWidth, &FData, wide))
        FOut += wide;
      else
        WriteAnsi(item.AsText(FOptions.LineWidth, &FData));
      return;
    }
    if (IsUnicodeItem(item.ItemOptions)) {
      FOut += FOptions.Unicode ? piece : RawUnicodeToAnsi(FDefCodePage, piece);
      return;
    }
    // Bytes can be copied as they are only when both code pages resolve to the same one.
    const int codePage = FData.GetStyleCodePage(FData.GetActualStyleNo(item));
    if (FOptions.Unicode)
      FOut += AnsiToRawUnicode(codePage, piece);
    else if (ResolvedCodePage(codePage) == ResolvedCodePage(FDefCodePage))
      FOut += piece;
    else  // the bytes of another code page (Western text in a Cyrillic file) would read as other letters
      FOut += RawUnicodeToAnsi(FDefCodePage, AnsiToRawUnicode(codePage, piece));
  }

  AnsiString Run() {
    // The mark precedes the empty check, so an empty document still gives these two bytes.
    if (FOptions.Unicode && FOptions.WriteBOM) FOut += "\xFF\xFE";
    if (FData.GetItemCount() == 0) return FOut;
    int startNo, startOffs, endNo, endOffs;
    // The qualified call in the other branch bypasses any override, so a derived class's selection
    // cannot narrow a whole export.
    if (FOptions.SelectionOnly)
      FData.GetSaveRange(startNo, startOffs, endNo, endOffs);
    else
      FData.TCustomDVData::GetSaveRange(startNo, startOffs, endNo, endOffs);
    if (startNo < 0 || endNo < startNo || endNo >= FData.GetItemCount()) return FOut;
    // A selection starting after a list marker still gets it: with the marker at item 3 and the
    // start at 4, item 3 goes first.
    if (FOptions.SelectionOnly) {
      const int lineStart = FData.GetFirstParaSectionItem(startNo);
      if (FData.GetItem(lineStart)->StyleNo == dvsListMarker && lineStart != startNo)
        WriteItem(lineStart, FData.GetItemStartOffset(lineStart), FData.GetItemEndOffset(lineStart));
    }
    // A single item is cut at both ends at once; the path below would run it to its end.
    if (startNo == endNo) {
      WriteItem(startNo, startOffs, endOffs);
      return FOut;
    }
    WriteItem(startNo, startOffs, FData.GetItemEndOffset(startNo));
    for (int i = startNo + 1; i <= endNo; ++i) {
      // The break goes before an item, so the text neither starts nor ends with an added one.
      if (FData.IsFromNewLine(i)) WriteAnsi("\r\n");
      WriteItem(i, FData.GetItemStartOffset(i), i == endNo ? endOffs : FData.GetItemEndOffset(i));
    }
    return FOut;
  }

private:
  TCustomDVData& FData;
  const AnsiString& FPath;
  const TDVTextExportOptions& FOptions;
  const int FDefCodePage;
  AnsiString FOut;
};

}  // namespace

AnsiString DocumentToText(TCustomDVData& data, const AnsiString& path, const TDVTextExportOptions& options) {
  return TTextWriter(data, path, options).Run();
}

bool TCustomDVData::SaveTextToStream(const AnsiString& path, platform::TStream& stream, bool writeBOM, bool unicode,
                                     bool textOnly, bool selectionOnly, int lineWidth) {
  // The values follow the struct's field order; swapped flags would still compile.
  const TDVTextExportOptions options{writeBOM, unicode, textOnly, selectionOnly, lineWidth};
  try {
    stream.WriteString(DocumentToText(*this, path, options));
  } catch (const std::exception&) {
    // Whatever the stream took stays there.
    return false;
  }
  return true;
}

}  // namespace richdoc
