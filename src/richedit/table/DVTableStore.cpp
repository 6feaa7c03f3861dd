// The table's record inside DVF: the header, the item's text, its property lines, "1", then one
// component stream (hex text, or a length-prefixed block in binary DVF) written by the wrapper
// "TDVTableSW": the table's properties that differ from their defaults ("T.<name>"), the grid "C"
// (row count, column count, then per real cell its column and row span and the carrier "TD" with
// the cell's properties "C.<name>" and its content "C.Data"), and the rows' alignments
// "RowVAlign" when one is not top.
//
// The stream is read into a new grid that replaces the table's only when all of it was read.
// Counts are bounded by the bytes left, spans are checked to lie inside the grid and not to
// overlap before they are set, and every damage raises EReadError, which ReadDVFLine answers with
// false.
#include <algorithm>
#include <string>

#include "platform/base/Exception.h"
#include "platform/base/LittleEndian.h"
#include "platform/base/ScopeGuard.h"
#include "platform/base/Stream.h"
#include "platform/base/StringList.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "richdoc/base/DVOptions.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/dvf/DVFText.h"
#include "richdoc/items/DVFRecordWriter.h"
#include "richdoc/util/HexText.h"
#include "richdoc/util/StreamText.h"
#include "richedit/table/DVTableItemInfo.h"
#include "richedit/table/DVTablePrint.h"
#include "richedit/table/DVTableUndo.h"

namespace richedit {

using platform::AnsiString;
using platform::EReadError;

namespace {

// Raised where the cell list and the grid disagree: a list that ends early or runs on, a span that
// does not fit, or a stream with no "C" property. Other damage to the stream gets errTableStream.
constexpr const char* errTableCellsEnd = "Wrong end of cells list";
constexpr const char* errTableStream = "Damaged table stream";
// How deep the table being read lies inside the cells of other stored tables.
thread_local int StoredTableNesting = 0;
// Slots a stored grid may have (each costs a pointer even when a merged cell covers it).
constexpr int64_t MaxStoredTablePositions = 4'000'000;

// Value kinds of the component stream.
enum TTableValueKind : uint8_t {
  // Ends a list, and is the same zero byte that an empty Short makes. An empty name therefore
  // closes a property block or a set, and a zero byte also stands for "no children".
  tvkNull = 0,
  tvkList = 1,
  // Read but not written: Int goes straight from one byte to four. The reader takes this kind, and
  // tvkString, as well.
  tvkInt8 = 2,
  tvkInt16 = 3,
  tvkInt32 = 4,
  tvkString = 6,
  tvkIdent = 7,
  tvkFalse = 8,
  tvkTrue = 9,
  tvkBinary = 10,
  tvkSet = 11,
  tvkLString = 12,
};

// Appends to a string the caller owns and keeps no state of its own, so nothing checks the order
// of calls. A value must follow its Property at once, and the caller has to write the closing zero
// bytes.
class TTableStreamWriter {
public:
  explicit TTableStreamWriter(AnsiString& bytes) : Bytes(bytes) {}
  AnsiString& Bytes;
  void Byte(uint8_t b) { Bytes.push_back(static_cast<char>(b)); }
  // One length byte, then the characters. Longer text is cut so that length and bytes agree: 300
  // characters become the byte 255 and the first 255 characters. An empty string is a single zero
  // byte, so it must not be used as a property name, where it would end the block.
  void Short(std::string_view s) {
    Byte(static_cast<uint8_t>(std::min<size_t>(s.size(), 255)));
    Bytes.append(s.substr(0, 255));
  }
  // Takes the shortest of the two forms written: 100 becomes two bytes (kind, value), 300 becomes
  // five (kind, four bytes of value).
  void Int(int32_t v) {
    if (v >= -128 && v <= 127) {
      Byte(tvkInt8);
      Byte(static_cast<uint8_t>(static_cast<int8_t>(v)));
    } else {
      Byte(tvkInt32);
      richdoc::DVFPutInt32(Bytes, v);
    }
  }
  void Bool(bool v) { Byte(v ? tvkTrue : tvkFalse); }
  void Ident(std::string_view s) {
    Byte(tvkIdent);
    Short(s);
  }
  // The length is an int32 here, so text over 255 characters, which Short would cut, is kept
  // whole.
  void String(std::string_view s) {
    Byte(tvkLString);
    richdoc::DVFPutInt32(Bytes, static_cast<int32_t>(s.size()));
    Bytes.append(s);
  }
  void Binary(std::string_view s) {
    Byte(tvkBinary);
    richdoc::DVFPutInt32(Bytes, static_cast<int32_t>(s.size()));
    Bytes.append(s);
  }
  // Bit i is written as names[i], and an empty name closes the set. With TableOptionNames, bits =
  // 5 (bits 0 and 2) gives "dvtoEditing", "dvtoColSizing" and the zero byte; bits = 0 gives just
  // the kind and the zero byte.
  void Set(uint32_t bits, const char* const* names, int count) {
    Byte(tvkSet);
    for (int i = 0; i < count; ++i)
      if (bits & (1u << i)) Short(names[i]);
    Byte(0);
  }
  void Property(std::string_view name) { Short(name); }
};

// Reads from bytes it does not own. The views returned by Take, Short, Ident and LongBytes point
// into those same bytes, so the buffer must outlive both the reader and the views. FPos never
// passes the end, because Byte and Take check before they move it; Left relies on that, as its
// subtraction is unsigned.
class TTableStreamReader {
public:
  explicit TTableStreamReader(std::string_view bytes) : FBytes(bytes) {}
  size_t Left() const { return FBytes.size() - FPos; }
  bool AtEnd() const { return FPos >= FBytes.size(); }
  uint8_t Byte() {
    if (AtEnd()) throw EReadError(errTableStream);
    return static_cast<uint8_t>(FBytes[FPos++]);
  }
  // Looks at the next kind without consuming it, so that the method called afterwards can still
  // read and check that kind itself.
  uint8_t PeekByte() const {
    if (AtEnd()) throw EReadError(errTableStream);
    return static_cast<uint8_t>(FBytes[FPos]);
  }
  std::string_view Take(size_t n) {
    // Compared with what is left and not as FPos + n, so that a huge n cannot wrap round and pass.
    // Nothing is consumed when it throws.
    if (n > Left()) throw EReadError(errTableStream);
    const std::string_view s = FBytes.substr(FPos, n);
    FPos += n;
    return s;
  }
  std::string_view Short() { return Take(Byte()); }
  int32_t Int32Raw() { return richdoc::DVFGetInt32(Take(4), 0); }
  // The kind byte decides how many bytes follow. The cast through int8_t restores the sign: the
  // byte 0xFF is read as -1, not 255. A kind that is not an integer raises, so a missing number is
  // not taken for zero.
  int32_t Int() {
    switch (Byte()) {
      case tvkInt8: return static_cast<int8_t>(Byte());
      case tvkInt16: return platform::GetI16(Take(2).data());
      case tvkInt32: return Int32Raw();
      default: throw EReadError(errTableStream);
    }
  }
  bool Bool() {
    const uint8_t kind = Byte();
    if (kind != tvkTrue && kind != tvkFalse) throw EReadError(errTableStream);
    return kind == tvkTrue;
  }
  std::string_view Ident() {
    if (Byte() != tvkIdent) throw EReadError(errTableStream);
    return Short();
  }
  // Reads a value with an int32 length, whose kind must be the expected one. The exception is
  // text: where tvkLString is expected, a tvkString with its one-byte length is accepted too.
  // Binary has no such short form.
  std::string_view LongBytes(uint8_t expected) {
    const uint8_t kind = Byte();
    if (kind == tvkString && expected == tvkLString) return Short();
    if (kind != expected) throw EReadError(errTableStream);
    const int32_t n = Int32Raw();
    // Refused before the conversion to size_t, which would turn -1 into the largest size there is.
    if (n < 0) throw EReadError(errTableStream);
    return Take(static_cast<size_t>(n));
  }
  uint32_t Set(const char* const* names, int count) {
    if (Byte() != tvkSet) throw EReadError(errTableStream);
    uint32_t bits = 0;
    for (std::string_view name = Short(); !name.empty(); name = Short()) {
      // Names this version does not know are passed over.
      for (int i = 0; i < count; ++i)
        if (name == names[i]) bits |= 1u << i;
    }
    // Bits come from the names and not from their order in the stream, and a name that occurs
    // twice sets its bit once more without effect.
    return bits;
  }
  void Expect(uint8_t kind) {
    if (Byte() != kind) throw EReadError(errTableStream);
  }
  // A count read from the stream that cannot exceed the bytes left (each counted thing takes at
  // least one byte).
  int32_t Count() {
    // Int has already consumed the number, so Left() is what follows it: a count of 10 with 9
    // bytes behind it raises. Callers can therefore allocate by the count without trusting it
    // further than the size of the data.
    const int32_t n = Int();
    if (n < 0 || static_cast<size_t>(n) > Left()) throw EReadError(errTableStream);
    return n;
  }

private:
  std::string_view FBytes;
  size_t FPos = 0;
};

// The place of a name is its bit number in Options, for writing and for reading alike. A new
// option must be added at the place of its bit; a name out of place would store one option under
// the name of another.
const char* const TableOptionNames[] = {
    "dvtoEditing",       "dvtoRowSizing",          "dvtoColSizing",         "dvtoRowSelect",
    "dvtoColSelect",     "dvtoNoCellSelect",       "dvtoRTFSaveCellPixelBestWidth", "dvtoRTFAllowAutofit",
    "dvtoHideGridLines", "dvtoOverlappingCorners", "dvtoCellBelowBorders",  "dvtoIgnoreContentWidth",
    "dvtoIgnoreContentHeight"};
const char* const TablePrintOptionNames[] = {"dvtoHalftoneBorders", "dvtoRowsSplit", "dvtoWhiteBackground"};
// The place of a name is the enum value: AppendTableStream indexes this array with the value, and
// LoadTableStream casts the index back. The same holds for the two arrays below.
const char* const TableBorderStyleNames[] = {"dvtbRaised", "dvtbLowered", "dvtbColor", "dvtbRaisedColor",
                                             "dvtbLoweredColor"};
const char* const BackgroundStyleNames[] = {"dvbsColor", "dvbsStretched", "dvbsTiled", "dvbsCentered"};
const char* const CellVAlignNames[] = {"dvcTop", "dvcMiddle", "dvcBottom", "dvcVDefault"};

// Turns a stored name back into its enum value by its place in the array. Unlike
// TTableStreamReader::Set, which passes over a name it does not find, this raises, since a single
// choice has no value to fall back on here. The comparison is exact, upper and lower case
// included.
template <size_t N>
int IdentIndex(std::string_view name, const char* const (&names)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  throw EReadError(errTableStream);
}

// Skips one value of any kind (a property this version does not know).
void SkipTableValue(TTableStreamReader& in) {
  const uint8_t kind = in.PeekByte();
  // The kind was only peeked at, because Int and LongBytes read it themselves; the other branches
  // consume it first with Byte. tvkNull falls to the default and raises: it closes a list and is
  // no value.
  switch (kind) {
    case tvkInt8:
    case tvkInt16:
    case tvkInt32: in.Int(); return;
    case tvkFalse:
    case tvkTrue: in.Byte(); return;
    case tvkIdent:
    case tvkString:
      in.Byte();
      in.Short();
      return;
    case tvkLString:
    case tvkBinary: in.LongBytes(kind); return;
    case tvkSet:
      in.Byte();
      // The empty name that ends the set is consumed by the last call of the condition, so the
      // loop needs no body.
      while (!in.Short().empty()) {
      }
      return;
    case tvkList:
      // The elements are plain values without names, up to tvkNull. An element may itself be a
      // list, hence the call to this function for each of them; the Byte after the loop consumes
      // the closing tvkNull.
      in.Byte();
      while (in.PeekByte() != tvkNull) SkipTableValue(in);
      in.Byte();
      return;
    default: throw EReadError(errTableStream);
  }
}

// "BackgroundImg": the picture's class name (int32 length, then the name), then the picture as a
// length-framed block. The class must be one of the registered picture classes; the name's
// length is bounded, and the block must end where the property ends.
constexpr int32_t MaxPictureClassName = 64;

// Writes nothing at all, not even the property name, when there is no picture or an empty one. The
// block is put together in memory first because Binary needs its whole size in front.
void WriteTableBackgroundImg(TTableStreamWriter& out, const char* name, const richdoc::TDVBackground* background) {
  if (!background || !background->Image() || background->Image()->Empty()) return;
  platform::TGraphic& picture = *background->Image();
  platform::TMemoryStream block;
  const std::string_view className = picture.ClassName();
  AnsiString length;
  richdoc::DVFPutInt32(length, static_cast<int32_t>(className.size()));
  block.WriteString(length);
  block.WriteString(AnsiString(className));
  // The picture's data comes last and has no length of its own: the reader takes whatever remains
  // of the block after the class name.
  richdoc::WriteGraphicBinary(block, picture);
  out.Property(name);
  out.Binary(std::string_view(reinterpret_cast<const char*>(block.Memory()), static_cast<size_t>(block.Size())));
}

std::unique_ptr<platform::TGraphic> ReadTableBackgroundImg(TTableStreamReader& in) {
  // A second reader confined to this one value, so a wrong length inside the block cannot run on
  // into the next property. The outer reader already stands behind the block.
  TTableStreamReader value(in.LongBytes(tvkBinary));
  const int32_t nameLength = value.Int32Raw();
  if (nameLength <= 0 || nameLength > MaxPictureClassName) throw EReadError(errTableStream);
  const AnsiString className(value.Take(static_cast<size_t>(nameLength)));
  std::unique_ptr<platform::TGraphic> picture = platform::CreateGraphicByClassName(className);
  if (!picture) throw EReadError("Unknown picture class: " + className);
  const std::string_view rest = value.Take(value.Left());
  platform::TMemoryStream block;
  block.WriteString(AnsiString(rest));
  // Writing left the position at the end of the block; without going back to the start, the
  // picture would find nothing to read.
  block.SetPosition(0);
  richdoc::ReadGraphicBinary(block, *picture);
  // Bytes the picture did not use mean that the block and its class do not belong together, or
  // that the data is damaged.
  if (block.Position() != block.Size()) throw EReadError(errTableStream);
  return picture;
}

// The cell's own properties ("C.<name>") and content ("C.Data") in the carrier "TD".
void WriteTableCell(TTableStreamWriter& out, TDVTableCellData& cell) {
  // Opens the carrier as a component stream: signature, class name, empty component name.
  // ReadTableCell expects the first two exactly and passes over the third.
  out.Bytes += "TPF0";
  out.Short("TD");
  out.Short("");
  // clNone is left out of the stream, as are the other values skipped below. On reading, a
  // property that is not there leaves the new cell with the value it was created with, so these
  // conditions must stay in step with the cell's own defaults.
  auto color = [&](const char* name, platform::TColor value) {
    if (value == platform::clNone) return;
    out.Property(name);
    out.Int(static_cast<int32_t>(value));
  };
  color("C.Color", cell.Color());
  color("C.BorderColor", cell.BorderColor());
  color("C.BorderLightColor", cell.BorderLightColor());
  if (cell.BestWidth() != 0) {
    out.Property("C.BestWidth");
    out.Int(cell.BestWidth());
  }
  if (cell.BestHeight() != 0) {
    out.Property("C.BestHeight");
    out.Int(cell.BestHeight());
  }
  if (cell.VAlign() != dvcVDefault) {
    out.Property("C.VAlign");
    out.Ident(CellVAlignNames[cell.VAlign()]);
  }
  const richdoc::TDVBooleanRect& b = cell.VisibleBorders();
  const std::pair<const char*, bool> sides[] = {{"C.VisibleBorders.Left", b.Left()},
                                                {"C.VisibleBorders.Top", b.Top()},
                                                {"C.VisibleBorders.Right", b.Right()},
                                                {"C.VisibleBorders.Bottom", b.Bottom()}};
  // A side that is shown is not written, so a cell with the bottom border hidden has the single
  // property "C.VisibleBorders.Bottom" with the value false.
  for (const auto& [name, shown] : sides)
    if (!shown) {
      out.Property(name);
      out.Bool(false);
    }
  if (cell.BackgroundStyle() != richdoc::dvbsColor) {
    out.Property("C.BackgroundStyle");
    out.Ident(BackgroundStyleNames[cell.BackgroundStyle()]);
  }
  if (!cell.BackgroundImageFileName().empty()) {
    out.Property("C.BackgroundImageFileName");
    out.String(cell.BackgroundImageFileName());
  }
  WriteTableBackgroundImg(out, "C.BackgroundImg", cell.Background());
  // The content lives in the cell's editor while one is open on it; it is written in place.
  out.Property("C.Data");
  out.Byte(tvkBinary);
  // The content's length is not known yet, so a frame is opened here and completed by DVFEndFrame.
  // ReadTableCell reads it as a tvkBinary value with an int32 length. The start is kept as an
  // offset, which stays valid when the string grows and moves.
  const size_t start = richdoc::DVFBeginFrame(out.Bytes);
  richdoc::AppendSubDocumentDVF(*cell.GetActiveData(), out.Bytes);
  richdoc::DVFEndFrame(out.Bytes, start);
  out.Byte(0);  // end of properties
  out.Byte(0);  // no children
}

// Fills a newly made cell from its carrier. Properties may come in any order, a repeated one
// overrides the earlier, and an unknown one is skipped with its value. It returns with the reader
// just behind the carrier, where the next cell's spans or the end of the list follow.
void ReadTableCell(TTableStreamReader& in, TDVTableCellData& cell) {
  if (in.Take(4) != "TPF0" || in.Short() != "TD") throw EReadError(errTableStream);
  in.Short();
  for (std::string_view name = in.Short(); !name.empty(); name = in.Short()) {
    if (name == "C.Color") {
      cell.SetColor(static_cast<platform::TColor>(in.Int()));
    } else if (name == "C.BorderColor") {
      cell.SetBorderColor(static_cast<platform::TColor>(in.Int()));
    } else if (name == "C.BorderLightColor") {
      cell.SetBorderLightColor(static_cast<platform::TColor>(in.Int()));
    } else if (name == "C.BestWidth") {
      cell.SetBestWidth(in.Int());
    } else if (name == "C.BestHeight") {
      cell.SetBestHeight(in.Int());
    } else if (name == "C.VAlign") {
      cell.SetVAlign(static_cast<TDVCellVAlign>(IdentIndex(in.Ident(), CellVAlignNames)));
    } else if (name.starts_with("C.VisibleBorders.")) {
      // The stream has one property per side while the cell takes the four together, so the
      // current sides are copied, one is changed and all are set again. The constructor's argument
      // does not matter, as Assign overwrites it.
      richdoc::TDVBooleanRect sides(cell.VisibleBorders().Left());
      sides.Assign(&cell.VisibleBorders());
      // 17 is the length of "C.VisibleBorders.". The value is read before the side is looked at,
      // so that an unknown side still leaves the reader at the next property.
      const std::string_view side = name.substr(17);
      const bool value = in.Bool();
      if (side == "Left") sides.SetLeft(value);
      else if (side == "Top") sides.SetTop(value);
      else if (side == "Right") sides.SetRight(value);
      else if (side == "Bottom") sides.SetBottom(value);
      cell.SetVisibleBorders(sides);
    } else if (name == "C.BackgroundStyle") {
      cell.SetBackgroundStyle(static_cast<richdoc::TDVItemBackgroundStyle>(IdentIndex(in.Ident(), BackgroundStyleNames)));
    } else if (name == "C.BackgroundImg") {
      // The picture belongs to this branch and is destroyed at its end; SetBackgroundImage gets
      // just a plain pointer to it.
      const std::unique_ptr<platform::TGraphic> picture = ReadTableBackgroundImg(in);
      cell.SetBackgroundImage(picture.get());
    } else if (name == "C.BackgroundImageFileName") {
      cell.SetBackgroundImageFileName(AnsiString(in.LongBytes(tvkLString)));
    } else if (name == "C.Data") {
      const std::string_view data = in.LongBytes(tvkBinary);
      platform::TMemoryStream content;
      content.WriteString(data);
      content.SetPosition(0);
      // The stored content replaces what the cell holds. A table inside this content is read by
      // LoadTableStream again, which is where StoredTableNesting counts up.
      cell.Clear();
      if (!richdoc::LoadSubDocumentDVF(cell, content)) throw EReadError(errTableStream);
    } else {
      SkipTableValue(in);
    }
  }
  in.Expect(tvkNull);  // no children
  // A cell is never without an item.
  if (cell.GetItemCount() == 0) cell.AddText("", 0, 0);
}

// The grid: rows and columns bounded by the bytes left; each cell's span is checked to lie
// inside the grid and to cover only positions no earlier cell covers, and then set as read (a
// merge could refuse it and leave the later entries misplaced).
void ReadStoredTableCells(TTableStreamReader& in, TDVTableRows& grid) {
  // Fills the grid in reading order. A row count of zero is a complete entry by itself: the writer
  // then puts neither a column count nor a list behind it, so the function must return before
  // reading them.
  const int32_t rows = in.Count();
  grid.Reset(0, 0);
  if (rows == 0) return;
  const int32_t cols = in.Count();
  // Each count is bounded by the bytes left but their product is not: 3000 rows by 3000 columns
  // are 9,000,000 slots and are refused. The product is formed in 64 bits, as it could overflow an
  // int.
  if (cols == 0 || static_cast<int64_t>(rows) * cols > MaxStoredTablePositions) throw EReadError(errTableStream);
  for (int r = 0; r < rows; ++r) {
    TDVTableRow* row = grid.AddRow(0);
    // Every position gets an empty slot first. Those that a merged cell covers stay empty, which
    // is how AppendTableStream recognises them when it saves the grid again.
    for (int c = 0; c < cols; ++c) row->InsertEmptySlot(c);
  }
  std::vector<bool> covered(static_cast<size_t>(rows) * static_cast<size_t>(cols), false);
  // Row by row: with 4 columns, row 2 and column 1 give 9.
  auto at = [cols](int r, int c) { return static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c); };
  in.Expect(tvkList);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // A covered position has no entry in the stream, so nothing may be read for it; otherwise
      // the next cell's spans would be taken for this one's.
      if (covered[at(r, c)]) continue;
      if (in.PeekByte() == tvkNull) throw EReadError(errTableCellsEnd);
      const int32_t colSpan = in.Int();
      const int32_t rowSpan = in.Int();
      // Written as a subtraction so that a large span cannot overflow. In a grid of 5 columns, a
      // cell in column 3 may span 2 at most.
      if (colSpan < 1 || rowSpan < 1 || colSpan > cols - c || rowSpan > rows - r) throw EReadError(errTableCellsEnd);
      for (int rr = r; rr < r + rowSpan; ++rr)
        for (int cc = c; cc < c + colSpan; ++cc) {
          // Reached when a later cell spreads into an earlier one. In a 2 by 2 grid, a cell at row
          // 0, column 1 with a row span of 2 covers row 1, column 1; a cell at row 1, column 0
          // with a column span of 2 then raises here.
          if (covered[at(rr, cc)]) throw EReadError(errTableCellsEnd);
          covered[at(rr, cc)] = true;
        }
      TDVTableRow* row = grid.GetRow(r);
      // The row takes ownership of the cell, so the pointer for the steps below is fetched back
      // from its slot.
      row->PutCell(c, std::make_unique<TDVTableCellData>(row));
      TDVTableCellData* cell = row->GetCell(c);
      cell->SetColSpan(colSpan);
      cell->SetRowSpan(rowSpan);
      ReadTableCell(in, *cell);
    }
  // After the last free position the list must close; a further cell would have no place in the
  // grid.
  if (in.Byte() != tvkNull) throw EReadError(errTableCellsEnd);
}

}  // namespace

// --- writing -------------------------------------------------------------------------------------

AnsiString TDVTableItemInfo::SaveTableStream(const TDVTablePrintPart* part) const {
  AnsiString bytes;
  AppendTableStream(bytes, part);
  return bytes;
}

// Appends the stream to bytes and leaves what is already there. Without a part the whole table is
// saved; with one, the heading rows and the part's rows are, while the table's properties are
// written in the same way in both cases.
void TDVTableItemInfo::AppendTableStream(AnsiString& bytes, const TDVTablePrintPart* part) const {
  TTableStreamWriter out(bytes);
  out.Bytes += "TPF0";
  out.Short("TDVTableSW");
  out.Short("");
  // Made exactly like the object LoadTableStream reads into, so a property left out here comes
  // back with the same value. Changing a default in that constructor changes what streams without
  // the property mean. The properties compared with a literal 0 or written just when true depend
  // on the constructor in the same way.
  const TDVTableItemInfo defaults(0, 0);
  auto integer = [&](const char* name, int32_t value, int32_t byDefault) {
    if (value == byDefault) return;
    out.Property(name);
    out.Int(value);
  };
  auto boolean = [&](const char* name, bool value) {
    if (!value) return;
    out.Property(name);
    out.Bool(true);
  };
  auto string = [&](const char* name, const AnsiString& value, const AnsiString& byDefault) {
    if (value == byDefault) return;
    out.Property(name);
    out.String(value);
  };
  auto style = [&](const char* name, TDVTableBorderStyle value, TDVTableBorderStyle byDefault) {
    if (value == byDefault) return;
    out.Property(name);
    out.Ident(TableBorderStyleNames[value]);
  };
  if (Options != defaults.Options) {
    out.Property("T.Options");
    // The whole set is written once it differs from the default, even when it is empty; leaving
    // out an empty set would bring the default options back on reading.
    out.Set(Options, TableOptionNames, std::size(TableOptionNames));
  }
  if (PrintOptions != defaults.PrintOptions) {
    out.Property("T.PrintOptions");
    out.Set(PrintOptions, TablePrintOptionNames, std::size(TablePrintOptionNames));
  }
  integer("T.BestWidth", BestWidth, 0);
  integer("T.Color", static_cast<int32_t>(Color), static_cast<int32_t>(defaults.Color));
  if (BackgroundStyle() != richdoc::dvbsColor) {
    out.Property("T.BackgroundStyle");
    out.Ident(BackgroundStyleNames[BackgroundStyle()]);
  }
  integer("T.HeadingRowCount", HeadingRowCount, 0);
  string("T.TextRowSeparator", TextRowSeparator, defaults.TextRowSeparator);
  string("T.TextColSeparator", TextColSeparator, defaults.TextColSeparator);
  integer("T.BorderWidth", BorderWidth, 0);
  integer("T.BorderColor", static_cast<int32_t>(BorderColor), static_cast<int32_t>(defaults.BorderColor));
  integer("T.BorderLightColor", static_cast<int32_t>(BorderLightColor), static_cast<int32_t>(defaults.BorderLightColor));
  style("T.BorderStyle", BorderStyle, defaults.BorderStyle);
  integer("T.BorderVSpacing", BorderVSpacing, defaults.BorderVSpacing);
  integer("T.BorderHSpacing", BorderHSpacing, defaults.BorderHSpacing);
  integer("T.CellBorderWidth", CellBorderWidth, 0);
  integer("T.CellBorderColor", static_cast<int32_t>(CellBorderColor), static_cast<int32_t>(defaults.CellBorderColor));
  integer("T.CellBorderLightColor", static_cast<int32_t>(CellBorderLightColor),
          static_cast<int32_t>(defaults.CellBorderLightColor));
  integer("T.CellPadding", CellPadding, defaults.CellPadding);
  style("T.CellBorderStyle", CellBorderStyle, defaults.CellBorderStyle);
  integer("T.VRuleWidth", VRuleWidth, 0);
  integer("T.VRuleColor", static_cast<int32_t>(VRuleColor), static_cast<int32_t>(defaults.VRuleColor));
  integer("T.HRuleWidth", HRuleWidth, 0);
  integer("T.HRuleColor", static_cast<int32_t>(HRuleColor), static_cast<int32_t>(defaults.HRuleColor));
  integer("T.CellVSpacing", CellVSpacing, defaults.CellVSpacing);
  integer("T.CellHSpacing", CellHSpacing, defaults.CellHSpacing);
  boolean("T.VOutermostRule", VOutermostRule);
  boolean("T.HOutermostRule", HOutermostRule);
  WriteTableBackgroundImg(out, "T.BackgroundImg", FBackground.get());

  // The rows saved, in order; for each, how many saved rows run on from it without a gap (a merged
  // cell saved with it reaches no further).
  const int tableRows = FRows->RowCount();
  std::vector<int> saved;
  if (!part) {
    for (int r = 0; r < tableRows; ++r) saved.push_back(r);
  } else {
    for (int r = 0; r < std::min(HeadingRowCount, tableRows); ++r) saved.push_back(r);
    // Kept within the table, so a part that starts past the last row adds none. With one heading
    // row and a part of 2 rows from row 3, the rows saved are 0, 3 and 4.
    const int first = std::clamp(part->FirstRow, 0, tableRows);
    for (int r = first; r < std::min(tableRows, first + std::max(part->RowCount, 0)); ++r) saved.push_back(r);
  }
  // Worked out from the last row backwards, since each entry builds on the next. For the saved
  // rows 0, 3, 4 the result is 1, 2, 1: row 0 stands alone, as row 3 does not follow it directly,
  // and row 3 is followed by row 4.
  std::vector<int> runOn(saved.size(), 1);
  for (size_t i = saved.size(); i-- > 1;)
    if (saved[i] == saved[i - 1] + 1) runOn[i - 1] = runOn[i] + 1;
  out.Property("C");
  const bool none = FRows->IsEmpty() || saved.empty();
  out.Int(none ? 0 : static_cast<int32_t>(saved.size()));
  if (!none) {
    out.Int(FRows->GetColCount());
    out.Byte(tvkList);
    for (size_t i = 0; i < saved.size(); ++i) {
      const TDVTableRow* slots = FRows->GetRow(saved[i]);
      for (int c = 0; c < slots->Count(); ++c) {
        TDVTableCellData* cell = slots->GetCell(c);
        // An empty slot is covered by a merged cell and gets no entry, which matches the positions
        // ReadStoredTableCells passes over.
        if (!cell) continue;
        out.Int(cell->ColSpan());
        // The row span is cut to the saved rows that follow directly. With the rows 0, 3, 4 saved,
        // a cell in row 3 that spans 4 rows is stored with 2; the uncut span would reach outside
        // the stored grid and be refused on reading.
        out.Int(std::min(cell->RowSpan(), runOn[i]));
        WriteTableCell(out, *cell);
      }
    }
    out.Byte(tvkNull);
    bool aligned = false;
    // Has to come after "C", because the reader takes as many alignments as its grid has rows at
    // that moment.
    for (int r : saved) aligned = aligned || FRows->GetRow(r)->VAlign() != dvcTop;
    if (aligned) {
      out.Property("RowVAlign");
      out.Byte(tvkList);
      for (int r : saved) out.Int(FRows->GetRow(r)->VAlign());
      out.Byte(tvkNull);
    }
  }
  out.Byte(0);  // end of properties
  out.Byte(0);  // no children
}

// --- reading -------------------------------------------------------------------------------------

void TDVTableItemInfo::LoadTableStream(std::string_view bytes) {
  // A table deeper than tables may lie is not read: the document reading it leaves it out and
  // keeps the rest.
  if (StoredTableNesting >= richdoc::DVMaxTableNesting) {
    // No exception: ReadDVFLine reports success and this flag marks the table instead. Its rows
    // and properties stay as they were.
    FLeftOut = true;
    return;
  }
  ++StoredTableNesting;
  // Lowers the count on every way out, exceptions included. Without it, one damaged table would
  // leave the count too high for the tables read later on this thread.
  const platform::TScopeGuard leave([] { --StoredTableNesting; });
  TTableStreamReader in(bytes);
  if (in.Take(4) != "TPF0" || in.Short() != "TDVTableSW") throw EReadError(errTableStream);
  in.Short();
  // Everything is read into a copy of the properties and a new grid; the table takes them only
  // when the whole stream was sound.
  TDVTableItemInfo read(0, 0);
  // The grid is tied to this table and its document, not to the temporary object above, because it
  // outlives that object.
  std::unique_ptr<TDVTableRows> grid = std::make_unique<TDVTableRows>(0, this, MainDVData(), 0);
  bool haveCells = false;
  // The background is kept in locals beside the copy, as CopyTableProperties does not carry it
  // over.
  richdoc::TDVItemBackgroundStyle backgroundStyle = richdoc::dvbsColor;
  std::unique_ptr<platform::TGraphic> backgroundImage;
  for (std::string_view name = in.Short(); !name.empty(); name = in.Short()) {
    auto color = [&](platform::TColor& field) { field = static_cast<platform::TColor>(in.Int()); };
    auto style = [&](TDVTableBorderStyle& field) {
      field = static_cast<TDVTableBorderStyle>(IdentIndex(in.Ident(), TableBorderStyleNames));
    };
    if (name == "T.Options") read.Options = in.Set(TableOptionNames, std::size(TableOptionNames));
    else if (name == "T.PrintOptions") read.PrintOptions = in.Set(TablePrintOptionNames, std::size(TablePrintOptionNames));
    else if (name == "T.BestWidth") read.BestWidth = in.Int();
    else if (name == "T.Color") color(read.Color);
    else if (name == "T.BackgroundStyle")
      backgroundStyle = static_cast<richdoc::TDVItemBackgroundStyle>(IdentIndex(in.Ident(), BackgroundStyleNames));
    else if (name == "T.BackgroundImg") backgroundImage = ReadTableBackgroundImg(in);
    else if (name == "T.HeadingRowCount") read.HeadingRowCount = std::max(0, in.Int());
    else if (name == "T.TextRowSeparator") read.TextRowSeparator = AnsiString(in.LongBytes(tvkLString));
    else if (name == "T.TextColSeparator") read.TextColSeparator = AnsiString(in.LongBytes(tvkLString));
    else if (name == "T.BorderWidth") read.BorderWidth = in.Int();
    else if (name == "T.BorderColor") color(read.BorderColor);
    else if (name == "T.BorderLightColor") color(read.BorderLightColor);
    else if (name == "T.BorderStyle") style(read.BorderStyle);
    else if (name == "T.BorderVSpacing") read.BorderVSpacing = in.Int();
    else if (name == "T.BorderHSpacing") read.BorderHSpacing = in.Int();
    else if (name == "T.CellBorderWidth") read.CellBorderWidth = in.Int();
    else if (name == "T.CellBorderColor") color(read.CellBorderColor);
    else if (name == "T.CellBorderLightColor") color(read.CellBorderLightColor);
    else if (name == "T.CellPadding") read.CellPadding = in.Int();
    else if (name == "T.CellBorderStyle") style(read.CellBorderStyle);
    else if (name == "T.VRuleWidth") read.VRuleWidth = in.Int();
    else if (name == "T.VRuleColor") color(read.VRuleColor);
    else if (name == "T.HRuleWidth") read.HRuleWidth = in.Int();
    else if (name == "T.HRuleColor") color(read.HRuleColor);
    else if (name == "T.CellVSpacing") read.CellVSpacing = in.Int();
    else if (name == "T.CellHSpacing") read.CellHSpacing = in.Int();
    else if (name == "T.VOutermostRule") read.VOutermostRule = in.Bool();
    else if (name == "T.HOutermostRule") read.HOutermostRule = in.Bool();
    else if (name == "C") {
      ReadStoredTableCells(in, *grid);
      haveCells = true;
    } else if (name == "RowVAlign") {
      in.Expect(tvkList);
      // Takes exactly one value per row. With too few, Int meets the closing tvkNull and raises;
      // with too many, the Expect below does. The range is checked before the cast, so no value
      // outside the enum reaches a row.
      for (int r = 0; r < grid->RowCount(); ++r) {
        const int32_t v = in.Int();
        if (v < dvcTop || v > dvcVDefault) throw EReadError(errTableStream);
        grid->GetRow(r)->SetVAlign(static_cast<TDVCellVAlign>(v));
      }
      in.Expect(tvkNull);
    } else {
      SkipTableValue(in);
    }
  }
  in.Expect(tvkNull);  // no children
  // An empty table still has "C" with a count of zero, so a stream without the property is damaged
  // and not merely empty.
  if (!haveCells) throw EReadError(errTableCellsEnd);
  // Stored measures may have any value, so they are brought into range on the copy, before the
  // table sees them. This is also the border between reading and taking over: the checks that find
  // damage lie above it.
  read.ClampMeasures();
  CopyTableProperties(read);
  // Stored as read: loading is no change to undo.
  FBackground.reset();
  SetTableBackgroundStyle(FBackground, backgroundStyle);
  SetTableBackgroundImage(FBackground, backgroundImage.get(), MainDVData());
  // Replaces the old grid and frees it with its cells. The recorder is attached afterwards, to a
  // grid that is already filled.
  FRows = std::move(grid);
  FRows->SetRecorder(FUndoRecorder.get());
  // The layout belongs to the grid just replaced. Stale is set after the reset, which would
  // otherwise wipe the flag out again.
  FLayout = {};
  FLayout.Stale = true;
}

// Brings the measures into their ranges in place. Line widths and the cell padding cannot go below
// 0, while the four spacings may be negative down to -MaxTableSpacing.
void TDVTableItemInfo::ClampMeasures() {
  for (int32_t* line : {&BorderWidth, &CellBorderWidth, &VRuleWidth, &HRuleWidth})
    *line = std::clamp(*line, 0, MaxTableLineWidth);
  CellPadding = std::clamp(CellPadding, 0, MaxTableSpacing);
  for (int32_t* spacing : {&BorderVSpacing, &BorderHSpacing, &CellVSpacing, &CellHSpacing})
    *spacing = std::clamp(*spacing, -MaxTableSpacing, MaxTableSpacing);
  BestWidth = std::clamp(BestWidth, MinTableBestPercent, MaxTableBestSize);
}

// Copies the properties that the "T." entries fill in, apart from the background; the grid, the
// layout and BackgroundImageFileName are left alone. A new stored property needs a line here as
// well as in AppendTableStream and LoadTableStream, or it is read and then lost with the temporary
// object.
void TDVTableItemInfo::CopyTableProperties(const TDVTableItemInfo& s) {
  Options = s.Options;
  PrintOptions = s.PrintOptions;
  BestWidth = s.BestWidth;
  Color = s.Color;
  HeadingRowCount = s.HeadingRowCount;
  TextRowSeparator = s.TextRowSeparator;
  TextColSeparator = s.TextColSeparator;
  BorderWidth = s.BorderWidth;
  BorderColor = s.BorderColor;
  BorderLightColor = s.BorderLightColor;
  BorderStyle = s.BorderStyle;
  BorderVSpacing = s.BorderVSpacing;
  BorderHSpacing = s.BorderHSpacing;
  CellBorderWidth = s.CellBorderWidth;
  CellBorderColor = s.CellBorderColor;
  CellBorderLightColor = s.CellBorderLightColor;
  CellPadding = s.CellPadding;
  CellBorderStyle = s.CellBorderStyle;
  VRuleWidth = s.VRuleWidth;
  VRuleColor = s.VRuleColor;
  HRuleWidth = s.HRuleWidth;
  HRuleColor = s.HRuleColor;
  CellVSpacing = s.CellVSpacing;
  CellHSpacing = s.CellHSpacing;
  VOutermostRule = s.VOutermostRule;
  HOutermostRule = s.HOutermostRule;
}

// --- the DVF record --------------------------------------------------------------------------------

void TDVTableItemInfo::WriteExtraPropertyLines(platform::TStringList& lines) const {
  TDVFullLineItemInfo::WriteExtraPropertyLines(lines);
  // The table's picture file name travels as a property line of the record and not in the
  // component stream, where the cells keep theirs. An empty name gets no line.
  if (!BackgroundImageFileName.empty()) lines.Add(richdoc::DVStringPropertyLine(richdoc::dvspFileName, BackgroundImageFileName));
}

// Answers for dvspFileName alone and hands other indexes to the base class. This is the way back
// for the line that WriteExtraPropertyLines adds.
bool TDVTableItemInfo::SetStringProperty(int index, const AnsiString& value) {
  if (index != richdoc::dvspFileName) return TDVFullLineItemInfo::SetStringProperty(index, value);
  BackgroundImageFileName = value;
  return true;
}

bool TDVTableItemInfo::GetStringProperty(int index, AnsiString& value) const {
  if (index != richdoc::dvspFileName) return TDVFullLineItemInfo::GetStringProperty(index, value);
  value = BackgroundImageFileName;
  return true;
}

void TDVTableItemInfo::SaveDVF(richdoc::TDVFRecordWriter& writer) const {
  // Collected before anything is written, because the header states the number of lines that
  // follow.
  platform::TStringList props;
  WriteExtraPropertyLines(props);
  const int dataFormat = writer.DataFormat() == 2 ? 2 : 0;
  // The 3 are the item's text, the "1" and the data. With one property line the header says 4, and
  // ReadDVFLine finds the text at 0, the property at 1, the "1" at 2 and the data at 3.
  writer.Line(writer.Header(props.Count() + 3, dataFormat));
  writer.Line(writer.Data().GetItemTextRaw(writer.ItemNo()));
  for (int i = 0; i < props.Count(); ++i) writer.Line(props.Strings(i));
  writer.Line("1");
  // The callback appends the raw stream; no hex text is made here, although ReadDVFLine expects it
  // for every format but 2.
  writer.DataLine([this](AnsiString& out) { AppendTableStream(out); });
}

// Called line by line, and tells the lines apart by their place: the text is first, "1" and the
// data are the last two, and what lies between are property lines. False means that the record is
// damaged.
bool TDVTableItemInfo::ReadDVFLine(std::string_view line, int lineNo, int lineCount, int dataFormat, AnsiString& text,
                                   bool& nextIsBinary) {
  if (lineNo == 0) {
    text = AnsiString(line);
    return true;
  }
  if (lineNo == lineCount - 2) {
    // Announces the data line one step ahead, since a binary block cannot be found by looking for
    // the end of a line.
    nextIsBinary = dataFormat == 2;
    return line == "1";
  }
  if (lineNo == lineCount - 1) {
    // Binary data is read where it lies in the file's bytes.
    AnsiString bytes;
    // Hex text is decoded into bytes, which must stay alive during LoadTableStream because its
    // reader works on a view of them. Text that is not valid hex fails before the table is
    // touched.
    if (dataFormat != 2 && !richdoc::HexToBytes(line, bytes)) return false;
    try {
      LoadTableStream(dataFormat == 2 ? line : std::string_view(bytes));
    } catch (const platform::EDataError&) {
      // Damage is found before LoadTableStream changes anything, so the table still has its former
      // grid and properties here.
      return false;
    }
    return true;
  }
  ReadPropertyLine(line);
  return true;
}

}  // namespace richedit
