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
#include "platform/ui/windows/WindowSystem.h"

namespace platform {

namespace {

constexpr UINT kFirstRegistered = 0xC000;

struct TClipboardStore {
  bool Open = false;
  HWND Opener = 0;
  HWND Owner = 0;
  bool TextChanged = false;
  std::vector<std::pair<UINT, HANDLE>> Formats;  // in the order set
  std::vector<std::string> Names;                // registered, from kFirstRegistered
  std::string Mirrored;                          // the text last sent to or read from the display
  std::map<UINT, HANDLE> Synthesized;            // text forms made on request, freed with the rest
};

TClipboardStore& Store() {
  static TClipboardStore store;
  return store;
}

void FreeData(UINT format, HANDLE h) {
  if (!h) return;
  if (format == CF_BITMAP || format == CF_PALETTE) DeleteObject(h);
  else GlobalFree(h);
}

void FreeAll(TClipboardStore& s) {
  for (auto& [format, h] : s.Formats) FreeData(format, h);
  for (auto& [format, h] : s.Synthesized) FreeData(format, h);
  s.Formats.clear();
  s.Synthesized.clear();
}

HANDLE Find(const TClipboardStore& s, UINT format) {
  for (const auto& [f, h] : s.Formats)
    if (f == format) return h;
  return 0;
}

// Text up to the first zero, however the block ends.
std::string_view ZeroCut(std::string_view bytes) { return bytes.substr(0, std::min(bytes.find('\0'), bytes.size())); }

std::u16string WideZeroCut(std::string_view bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text.substr(0, std::min(text.find(u'\0'), text.size()));
}

HGLOBAL AnsiBlock(std::string_view text) {
  std::string bytes(text);
  bytes.push_back('\0');
  return GlobalFromBytes(bytes);
}

HGLOBAL WideBlock(std::u16string_view text) {
  std::u16string wide(text);
  wide.push_back(u'\0');
  return GlobalFromBytes(std::string_view(reinterpret_cast<const char*>(wide.data()), wide.size() * 2));
}

// The clipboard text in code page 1251, from whichever text form is there.
std::string StoredText(const TClipboardStore& s) {
  if (HANDLE h = Find(s, CF_TEXT)) return std::string(ZeroCut(GlobalBytes(h)));
  if (HANDLE h = Find(s, CF_UNICODETEXT)) return WideToCp1251(WideZeroCut(GlobalBytes(h)));
  return {};
}

// Another program's text replaces what we hold, as it would on a shared clipboard.
void PullDisplayText(TClipboardStore& s) {
  const std::string text = WindowSystem().Screen().Backend().GetClipboardText();
  if (text == s.Mirrored) return;
  s.Mirrored = text;
  FreeAll(s);
  s.Owner = 0;
  if (!text.empty()) s.Formats.emplace_back(CF_TEXT, AnsiBlock(text));
}

void PushDisplayText(TClipboardStore& s) {
  const bool hasText = Find(s, CF_TEXT) || Find(s, CF_UNICODETEXT);
  const std::string text = hasText ? StoredText(s) : std::string();
  s.Mirrored = text;
  WindowSystem().Screen().Backend().SetClipboardText(text);
}

}  // namespace

bool OpenClipboard(HWND owner) {
  TClipboardStore& s = Store();
  if (s.Open) return false;
  s.Open = true;
  s.Opener = owner;
  s.TextChanged = false;
  PullDisplayText(s);
  return true;
}

bool CloseClipboard() {
  TClipboardStore& s = Store();
  if (!s.Open) return false;
  if (s.TextChanged) PushDisplayText(s);
  s.Open = false;
  s.Opener = 0;
  return true;
}

bool EmptyClipboard() {
  TClipboardStore& s = Store();
  if (!s.Open) return false;
  FreeAll(s);
  s.Owner = s.Opener;
  s.TextChanged = true;
  return true;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  TClipboardStore& s = Store();
  if (!s.Open || format == 0) return 0;
  auto it = std::find_if(s.Formats.begin(), s.Formats.end(), [format](const auto& e) { return e.first == format; });
  if (it != s.Formats.end()) {
    if (it->second != data) FreeData(format, it->second);
    it->second = data;
  } else {
    s.Formats.emplace_back(format, data);
  }
  // What was made from the old data is stale now.
  for (auto syn = s.Synthesized.begin(); syn != s.Synthesized.end();) {
    FreeData(syn->first, syn->second);
    syn = s.Synthesized.erase(syn);
  }
  if (format == CF_TEXT || format == CF_UNICODETEXT) s.TextChanged = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  TClipboardStore& s = Store();
  if (!s.Open) return 0;
  if (HANDLE h = Find(s, format)) return h;
  if (auto it = s.Synthesized.find(format); it != s.Synthesized.end()) return it->second;
  if (format == CF_DIB || format == CF_BITMAP) {
    const HANDLE other = Find(s, format == CF_DIB ? CF_BITMAP : CF_DIB);
    if (!other) return 0;
    const HANDLE made = format == CF_DIB ? GlobalFromBytes(PackedDibFromBitmap(other)) : BitmapFromPackedDib(GlobalBytes(other));
    if (made) s.Synthesized[format] = made;
    return made;
  }
  if (format != CF_TEXT && format != CF_UNICODETEXT) return 0;
  const HANDLE other = Find(s, format == CF_TEXT ? CF_UNICODETEXT : CF_TEXT);
  if (!other) return 0;
  const std::string text = StoredText(s);
  const HGLOBAL made = format == CF_TEXT ? AnsiBlock(text) : WideBlock(Cp1251ToWide(text));
  s.Synthesized[format] = made;
  return made;
}

bool IsClipboardFormatAvailable(UINT format) {
  TClipboardStore& s = Store();
  if (!s.Open) PullDisplayText(s);
  if (Find(s, format)) return true;
  if (format == CF_TEXT) return Find(s, CF_UNICODETEXT) != 0;
  if (format == CF_UNICODETEXT) return Find(s, CF_TEXT) != 0;
  if (format == CF_DIB) return Find(s, CF_BITMAP) != 0;
  if (format == CF_BITMAP) return Find(s, CF_DIB) != 0;
  return false;
}

UINT EnumClipboardFormats(UINT format) {
  TClipboardStore& s = Store();
  if (!s.Open) return 0;
  if (format == 0) return s.Formats.empty() ? 0 : s.Formats.front().first;
  for (size_t i = 0; i + 1 < s.Formats.size(); ++i)
    if (s.Formats[i].first == format) return s.Formats[i + 1].first;
  return 0;
}

int CountClipboardFormats() { return static_cast<int>(Store().Formats.size()); }

UINT RegisterClipboardFormat(const std::string& name) {
  if (name.empty()) return 0;
  TClipboardStore& s = Store();
  const AnsiString key = AnsiUpperCase(name);
  for (size_t i = 0; i < s.Names.size(); ++i)
    if (AnsiUpperCase(s.Names[i]) == key) return kFirstRegistered + static_cast<UINT>(i);
  s.Names.push_back(name);
  return kFirstRegistered + static_cast<UINT>(s.Names.size() - 1);
}

std::string GetClipboardFormatName(UINT format) {
  const TClipboardStore& s = Store();
  if (format < kFirstRegistered || format - kFirstRegistered >= s.Names.size()) return {};
  return s.Names[format - kFirstRegistered];
}

HWND GetClipboardOwner() { return Store().Owner; }
HWND GetOpenClipboardWindow() { return Store().Open ? Store().Opener : 0; }

void ResetClipboard() {
  TClipboardStore& s = Store();
  FreeAll(s);
  s = TClipboardStore();
  WindowSystem().Screen().Backend().SetClipboardText("");
}

// --- TClipboard ------------------------------------------------------------------------------------

void TClipboard::Open() {
  if (FOpenRefCount == 0) {
    if (!OpenClipboard(0)) throw Exception("Cannot open clipboard");
    FEmptied = false;
  }
  ++FOpenRefCount;
}

void TClipboard::Close() {
  if (FOpenRefCount == 0) return;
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
  AnsiString text = h ? AnsiString(ZeroCut(GlobalBytes(h))) : AnsiString();
  self->Close();
  return text;
}

void TClipboard::SetAsText(const AnsiString& text) { SetAsHandle(CF_TEXT, AnsiBlock(ZeroCut(text))); }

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
  const auto* source = dynamic_cast<const TBitmap*>(&graphic);
  if (!source) throw EConvertError("Cannot assign a " + std::string(graphic.ClassName()) + " to a TClipboard");
  TBitmap copy;
  copy.Assign(*source);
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

uint32_t ReadU32(std::string_view s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
  return v;
}

}  // namespace

std::string PackedDibFromBitmap(HBITMAP bitmap) {
  const std::shared_ptr<TDib> dib = GetDib(bitmap);
  if (!dib) return {};
  const std::vector<uint8_t> file = WriteBmp(*dib);
  if (file.size() <= kFileHeaderSize) return {};
  return std::string(reinterpret_cast<const char*>(file.data()) + kFileHeaderSize, file.size() - kFileHeaderSize);
}

HBITMAP BitmapFromPackedDib(std::string_view block) {
  if (block.size() < 40) return 0;
  // A file header in front lets the file reader take the block; the bits follow the info
  // header, the bit-field masks and the colour table.
  const uint32_t headerSize = ReadU32(block, 0);
  const uint32_t bitCount = static_cast<uint8_t>(block[14]) | (static_cast<uint8_t>(block[15]) << 8);
  const uint32_t compression = ReadU32(block, 16);
  const uint32_t used = ReadU32(block, 32);
  uint64_t colours = used != 0 ? used : (bitCount <= 8 ? (uint64_t{1} << bitCount) : 0);
  const uint64_t masks = (compression == 3 && headerSize == 40) ? 12 : 0;
  const uint64_t offset = kFileHeaderSize + uint64_t{headerSize} + masks + colours * 4;
  if (headerSize < 40 || offset > kFileHeaderSize + block.size()) return 0;
  std::string file = "BM";
  const uint64_t total = kFileHeaderSize + block.size();
  for (uint64_t v : {total, uint64_t{0}, offset}) Put32(file, static_cast<uint32_t>(v));
  file.append(block);
  try {
    std::shared_ptr<TDib> dib = ReadBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    return dib ? RegisterGdiObject(dib) : 0;
  } catch (const EDataError&) {
    return 0;
  }
}

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}

}  // namespace platform
