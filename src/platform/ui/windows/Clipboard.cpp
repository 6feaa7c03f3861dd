/*
 * Keeps one process-wide clipboard store behind both the free functions and the TClipboard object
 * that calls them. Opening asks the display back end whether another program holds the clipboard;
 * if so, that program's formats replace the held ones as entries with handle 0, which Lookup fills
 * on request. Setting data needs an open clipboard, and closing after a change offers the held
 * formats. RenderClipboardTarget later produces the offered bytes through the same Lookup. The DIB
 * functions at the end convert between bitmaps and memory blocks, so Lookup can serve either form
 * from the other.
 */
#include "platform/ui/windows/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/base/CodePage.h"
#include "platform/base/Exception.h"
#include "platform/base/LittleEndian.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Bmp.h"
#include "platform/gfx/drawing/GdiObject.h"
#include "platform/gfx/metafile/Metafile.h"
#include "platform/ui/windows/ExchangeFormats.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {

namespace {

constexpr UINT kFirstRegistered = 0xC000;

// Owns each handle in Formats and Synthesized, so they must go through FreeData before being
// dropped; clearing a container frees nothing. SetClipboardData replaces the entry of a format
// already there instead of adding a second.
struct TClipboardStore {
  bool Open = false;
  HWND Opener = 0;
  HWND Owner = 0;
  bool Changed = false;                          // since it was opened: offered anew on closing
  std::vector<std::pair<UINT, HANDLE>> Formats;  // in the order set; 0 = another program's, not fetched yet
  std::vector<std::string> Names;                // registered, from kFirstRegistered
  std::vector<std::string> Foreign;              // the targets another program holds; empty while ours
  std::map<UINT, HANDLE> Synthesized;            // forms made on request, freed with the rest
};

// Built on first use and kept until the process ends, so the closures made by HeldBlocks can hold
// a reference to it after the call that made them returns.
TClipboardStore& Store() {
  static TClipboardStore store;
  return store;
}

TDisplayBackend& Backend() { return WindowSystem().Screen().Backend(); }

// Metafiles are held as the bytes of their files, in global memory like every other block.
void FreeData(UINT format, HANDLE h) {
  // Zero marks a format listed but without data, such as another program's that was not asked for.
  if (!h) return;
  if (format == CF_BITMAP || format == CF_PALETTE) DeleteObject(h);
  else GlobalFree(h);
}

// Frees handles only. Foreign, Owner and Changed stay as they were, and callers update them to
// suit.
void FreeAll(TClipboardStore& s) {
  for (auto& [format, h] : s.Formats) FreeData(format, h);
  for (auto& [format, h] : s.Synthesized) FreeData(format, h);
  s.Formats.clear();
  s.Synthesized.clear();
}

// The pointer goes into the vector, so it is good only until an entry is added or the list is
// cleared.
std::pair<UINT, HANDLE>* Entry(TClipboardStore& s, UINT format) {
  for (auto& e : s.Formats)
    if (e.first == format) return &e;
  return nullptr;
}

bool Holds(TClipboardStore& s, UINT format) { return Entry(s, format) != nullptr; }

// Copies the text and adds the terminator a CF_TEXT block needs: "ab" becomes 3 bytes.
HGLOBAL AnsiBlock(std::string_view text) {
  std::string bytes(text);
  bytes.push_back('\0');
  return GlobalFromBytes(bytes);
}

// The data of a format held, fetched from another program on first demand, or made from a form
// held (text from the other text form, a bitmap from a DIB and back); 0 when there is none.
HANDLE Lookup(TClipboardStore& s, UINT format) {
  if (auto* e = Entry(s, format)) {
    // Only an entry of another program is fetched. With Foreign empty, a zero handle is simply
    // what was set.
    if (!e->second && !s.Foreign.empty()) {
      const std::optional<std::string> block = ImportBlock(format, s.Foreign, [](const std::string& target) {
        return Backend().ForeignClipboardData(target);
      });
      // A failed fetch leaves the handle 0, so the next request tries again.
      if (block) e->second = GlobalFromBytes(*block);
    }
    // A format that is listed gives its own handle even when that is 0; conversion is tried only
    // for formats not in the list.
    return e->second;
  }
  if (auto it = s.Synthesized.find(format); it != s.Synthesized.end()) return it->second;
  HANDLE made = 0;
  if (format == CF_DIB || format == CF_BITMAP) {
    const UINT from = format == CF_DIB ? CF_BITMAP : CF_DIB;
    // The Holds test ends the recursion: the inner Lookup finds a listed entry and returns at the
    // top. Without it, asking for CF_DIB with neither form held would ask for CF_BITMAP, which
    // would ask for CF_DIB again without end.
    if (const HANDLE other = Holds(s, from) ? Lookup(s, from) : 0) made = format == CF_DIB ? GlobalFromBytes(PackedDibFromBitmap(other)) : BitmapFromPackedDib(GlobalBytes(other));
  } else if (format == CF_TEXT && Holds(s, CF_UNICODETEXT)) {
    // The terminator and anything after it are cut off before conversion, and AnsiBlock adds a
    // fresh one.
    if (const HANDLE wide = Lookup(s, CF_UNICODETEXT)) made = AnsiBlock(WideToCp1251(WideBlockText(GlobalBytes(wide))));
  } else if (format == CF_UNICODETEXT && Holds(s, CF_TEXT)) {
    if (const HANDLE ansi = Lookup(s, CF_TEXT)) made = GlobalFromBytes(WideTextBlock(Cp1251ToWide(AnsiBlockText(GlobalBytes(ansi)))));
  }
  // Remembered so that repeated requests get the same handle and the store can free it; the caller
  // does not own it.
  if (made) s.Synthesized[format] = made;
  return made;
}

// Another program that took the clipboard replaces what we held, as on a shared clipboard; its
// data is fetched when asked for, afresh at every opening.
void PullForeign(TClipboardStore& s) {
  std::vector<std::string> targets = Backend().ForeignClipboardTargets();
  // No foreign targets now and none before means the data is ours and must survive the opening. If
  // there were some before, the other program has let go, and its leftovers are freed below.
  if (targets.empty() && s.Foreign.empty()) return;
  // This also frees blocks fetched earlier from another program, so a handle got from
  // GetClipboardData must not be kept across a later opening or availability check.
  FreeAll(s);
  s.Foreign = std::move(targets);
  if (s.Foreign.empty()) return;
  s.Owner = 0;
  // Only the format numbers are recorded here. Handle 0 makes Lookup fetch the bytes when they are
  // wanted.
  for (UINT format : ImportFormats(s.Foreign)) s.Formats.emplace_back(format, 0);
}

std::vector<UINT> HeldFormats(const TClipboardStore& s) {
  std::vector<UINT> formats;
  for (const auto& [format, h] : s.Formats) formats.push_back(format);
  return formats;
}

// Gives the export code a way to ask for a format's bytes, converted forms included, without
// seeing handles.
TFormatBlocks HeldBlocks(TClipboardStore& s) {
  return [&s](UINT format) -> std::optional<std::string> {
    // A CF_BITMAP handle is a GDI object, not global memory, so it has no bytes to read. A request
    // for CF_DIB gets the same picture as a block.
    const HANDLE h = format == CF_BITMAP ? 0 : Lookup(s, format);
    if (!h) return std::nullopt;
    return std::string(GlobalBytes(h));
  };
}

}  // namespace

// The result is a view into the block and lives no longer than it. Without a zero, find gives npos
// and min takes the whole block.
std::string_view AnsiBlockText(std::string_view block) { return block.substr(0, std::min(block.find('\0'), block.size())); }

std::u16string WideBlockText(std::string_view block) {
  // An odd last byte is dropped: 5 bytes give 2 code units. Copying with memcpy means the block
  // need not be aligned for 16-bit reads.
  std::u16string text(block.size() / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), block.data(), text.size() * 2);
  return text.substr(0, std::min(text.find(u'\0'), text.size()));
}

std::string WideTextBlock(std::u16string_view text) {
  std::string block(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  block.append(2, '\0');
  return block;
}

bool OpenClipboard(HWND owner) {
  TClipboardStore& s = Store();
  // There is no nesting at this level: a second open fails even for the same window. TClipboard
  // does its own counting above it.
  if (s.Open) return false;
  s.Open = true;
  s.Opener = owner;
  s.Changed = false;
  PullForeign(s);
  return true;
}

bool CloseClipboard() {
  TClipboardStore& s = Store();
  if (!s.Open) return false;
  // Only a change makes us take the display's clipboard. Closing after mere reading leaves another
  // program's ownership alone.
  if (s.Changed) Backend().OwnClipboard(ExportTargets(HeldFormats(s), HeldBlocks(s)));
  s.Open = false;
  s.Opener = 0;
  return true;
}

bool EmptyClipboard() {
  TClipboardStore& s = Store();
  if (!s.Open) return false;
  FreeAll(s);
  // With Foreign cleared the store counts as ours, so Lookup stops fetching and
  // RenderClipboardTarget answers again.
  s.Foreign.clear();
  s.Owner = s.Opener;
  s.Changed = true;
  return true;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  TClipboardStore& s = Store();
  if (!s.Open || format == 0) return 0;
  if (auto* e = Entry(s, format)) {
    // Setting the same handle again must not free it, since it is about to be stored.
    if (e->second != data) FreeData(format, e->second);
    e->second = data;
  } else {
    s.Formats.emplace_back(format, data);
  }
  // What was made from the old data is stale now.
  for (auto& [f, h] : s.Synthesized) FreeData(f, h);
  s.Synthesized.clear();
  s.Changed = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  TClipboardStore& s = Store();
  return s.Open ? Lookup(s, format) : 0;
}

bool IsClipboardFormatAvailable(UINT format) {
  TClipboardStore& s = Store();
  // While open, the list stays as the opening found it. While closed, it is refreshed first, so
  // the answer reflects what another program may have put on since.
  if (!s.Open) PullForeign(s);
  // The tests below mirror the conversions in Lookup and must change with them. They look at the
  // list only, so nothing is fetched or converted, and a yes does not promise that
  // GetClipboardData succeeds.
  if (Holds(s, format)) return true;
  if (format == CF_TEXT) return Holds(s, CF_UNICODETEXT);
  if (format == CF_UNICODETEXT) return Holds(s, CF_TEXT);
  if (format == CF_DIB) return Holds(s, CF_BITMAP);
  if (format == CF_BITMAP) return Holds(s, CF_DIB);
  return false;
}

std::optional<std::string> RenderClipboardTarget(const std::string& target) {
  TClipboardStore& s = Store();
  if (!s.Foreign.empty()) return std::nullopt;
  return RenderExportTarget(target, HeldBlocks(s));
}

// Lists only what was set or imported, not the forms Lookup can make. With CF_TEXT then CF_HDROP
// held, 0 gives CF_TEXT, CF_TEXT gives CF_HDROP, and CF_HDROP gives 0, as does a format not
// listed.
UINT EnumClipboardFormats(UINT format) {
  TClipboardStore& s = Store();
  if (!s.Open) return 0;
  if (format == 0) return s.Formats.empty() ? 0 : s.Formats.front().first;
  for (size_t i = 0; i + 1 < s.Formats.size(); ++i)
    if (s.Formats[i].first == format) return s.Formats[i + 1].first;
  return 0;
}

// Works on a closed clipboard too, but does not refresh: it counts what the last opening, check or
// change left.
int CountClipboardFormats() { return static_cast<int>(Store().Formats.size()); }

UINT RegisterClipboardFormat(const std::string& name) {
  if (name.empty()) return 0;
  TClipboardStore& s = Store();
  const AnsiString key = AnsiUpperCase(name);
  // The position in Names is the number, so names are never removed singly or reordered. The first
  // spelling registered is the one kept.
  for (size_t i = 0; i < s.Names.size(); ++i)
    if (AnsiUpperCase(s.Names[i]) == key) return kFirstRegistered + static_cast<UINT>(i);
  s.Names.push_back(name);
  return kFirstRegistered + static_cast<UINT>(s.Names.size() - 1);
}

std::string GetClipboardFormatName(UINT format) {
  const TClipboardStore& s = Store();
  // The lower bound is tested first because the unsigned subtraction would wrap for a standard
  // format.
  if (format < kFirstRegistered || format - kFirstRegistered >= s.Names.size()) return {};
  return s.Names[format - kFirstRegistered];
}

HWND GetClipboardOwner() { return Store().Owner; }
HWND GetOpenClipboardWindow() { return Store().Open ? Store().Opener : 0; }

void ResetClipboard() {
  TClipboardStore& s = Store();
  // Must come before the assignment, which would drop the handles without freeing them.
  FreeAll(s);
  s = TClipboardStore();
  Backend().OwnClipboard({});
}

// --- TClipboard ------------------------------------------------------------------------------------

void TClipboard::Open() {
  if (FOpenRefCount == 0) {
    if (!OpenClipboard(0)) throw Exception("Cannot open clipboard");
    // Cleared only at the outermost open, so the first SetAsHandle of each session empties the
    // clipboard and later ones add to it.
    FEmptied = false;
  }
  // Counted only after success, so a throw leaves the count at 0.
  ++FOpenRefCount;
}

void TClipboard::Close() {
  if (FOpenRefCount == 0) return;
  // Only the outermost Close reaches the store, and so offers a whole group of formats at once.
  if (--FOpenRefCount == 0) CloseClipboard();
}

void TClipboard::Clear() {
  Open();
  EmptyClipboard();
  FEmptied = true;
  Close();
}

bool TClipboard::HasFormat(UINT format) const { return IsClipboardFormatAvailable(format); }

AnsiString TClipboard::AsText() const {
  auto* self = const_cast<TClipboard*>(this);
  self->Open();
  const HANDLE h = GetClipboardData(CF_TEXT);
  // Copied before closing, because the block stays the clipboard's and may be freed later.
  AnsiString text = h ? AnsiString(AnsiBlockText(GlobalBytes(h))) : AnsiString();
  self->Close();
  return text;
}

// Text ends at its first zero: "ab", a zero and "cd" are stored as "ab" and one terminator.
void TClipboard::SetAsText(const AnsiString& text) { SetAsHandle(CF_TEXT, AnsiBlock(AnsiBlockText(text))); }

// The handle outlives the Close but still belongs to the clipboard: the caller must not free it,
// and a later change or opening may.
HANDLE TClipboard::GetAsHandle(UINT format) const {
  auto* self = const_cast<TClipboard*>(this);
  self->Open();
  const HANDLE h = GetClipboardData(format);
  self->Close();
  return h;
}

void TClipboard::SetAsHandle(UINT format, HANDLE value) {
  Open();
  // Inside one Open/Close pair several formats go on together; alone, each replaces everything.
  if (!FEmptied) {
    EmptyClipboard();
    FEmptied = true;
  }
  SetClipboardData(format, value);
  Close();
}

UINT TClipboard::Formats(int index) const {
  const TClipboardStore& s = Store();
  if (index < 0 || static_cast<size_t>(index) >= s.Formats.size()) throw EListError("List index out of bounds");
  return s.Formats[static_cast<size_t>(index)].first;
}

void TClipboard::Assign(const TGraphic& graphic) {
  if (const auto* metafile = dynamic_cast<const TMetafile*>(&graphic)) {
    if (metafile->Empty()) throw EConvertError("Cannot assign an empty TMetafile to a TClipboard");
    const std::vector<uint8_t>& bytes = metafile->Data();
    SetAsHandle(metafile->Enhanced() ? CF_ENHMETAFILE : CF_METAFILEPICT,
                GlobalFromBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    return;
  }
  // A bitmap, or a picture a bitmap takes (JPEG); anything else is refused here.
  TBitmap copy;
  // Done before the clipboard is touched, so a refused graphic leaves the old contents in place.
  copy.Assign(graphic);
  SetAsHandle(CF_BITMAP, copy.ReleaseHandle());
}

bool TClipboard::AssignTo(TBitmap& bitmap) const {
  auto* self = const_cast<TClipboard*>(this);
  self->Open();
  const HANDLE h = GetClipboardData(CF_BITMAP);
  std::shared_ptr<TDib> dib = h ? GetDib(h) : nullptr;
  if (dib) {
    // The clipboard keeps its own; the bitmap gets a copy.
    bitmap.SetHandle(RegisterGdiObject(std::make_shared<TDib>(*dib)));
  }
  self->Close();
  return dib != nullptr;
}

// --- DIB blocks ------------------------------------------------------------------------------------

namespace {

constexpr size_t kFileHeaderSize = 14;

}  // namespace

std::string PackedDibFromDib(const TDib& dib) {
  // A packed DIB is a BMP file without its 14-byte file header, so the file writer does the work.
  const std::vector<uint8_t> file = WriteBmp(dib);
  if (file.size() <= kFileHeaderSize) return {};
  return std::string(reinterpret_cast<const char*>(file.data()) + kFileHeaderSize, file.size() - kFileHeaderSize);
}

std::string PackedDibFromBitmap(HBITMAP bitmap) {
  const std::shared_ptr<TDib> dib = GetDib(bitmap);
  return dib ? PackedDibFromDib(*dib) : std::string();
}

std::shared_ptr<TDib> DibFromPackedDib(std::string_view block) {
  // The fields read below reach byte 36, and 40 is the smallest info header accepted.
  if (block.size() < 40) return nullptr;
  // A file header in front lets the file reader take the block; the bits follow the info
  // header, the bit-field masks and the colour table.
  const uint32_t headerSize = Get32(block.data());
  const uint32_t bitCount = Get16(block.data() + 14);
  const uint32_t compression = Get32(block.data() + 16);
  const uint32_t used = Get32(block.data() + 32);
  // Zero colours used means a full table for up to 8 bits per pixel. An 8-bit image has 256
  // entries of 4 bytes, so its bits start at 14 + 40 + 1024 = 1078.
  uint64_t colours = used != 0 ? used : (bitCount <= 8 ? (uint64_t{1} << bitCount) : 0);
  // The three masks follow only a 40-byte header; longer headers hold them inside. A 32-bit image
  // with masks has its bits at 14 + 40 + 12 = 66.
  const uint64_t masks = (compression == 3 && headerSize == 40) ? 12 : 0;
  const uint64_t offset = kFileHeaderSize + uint64_t{headerSize} + masks + colours * 4;
  // The sums are 64-bit, so a huge colour count cannot wrap round and pass this test.
  if (headerSize < 40 || offset > kFileHeaderSize + block.size()) return nullptr;
  std::string file = "BM";
  const uint64_t total = kFileHeaderSize + block.size();
  // File size, reserved zero and offset to the bits, 4 bytes each, complete the 14 bytes begun by
  // "BM".
  for (uint64_t v : {total, uint64_t{0}, offset}) Put32(file, static_cast<uint32_t>(v));
  file.append(block);
  try {
    return ReadBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  } catch (const EDataError&) {
    return nullptr;
  }
}

HBITMAP BitmapFromPackedDib(std::string_view block) {
  std::shared_ptr<TDib> dib = DibFromPackedDib(block);
  return dib ? RegisterGdiObject(dib) : 0;
}

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}

}  // namespace platform
