#pragma once
// The clipboard: an in-process store of every format put on it, opened by one window at a time.
// Closing it after a change offers its formats to other programs through the display
// (ExchangeFormats.h names them), which asks back for a target's bytes when one pastes
// (RenderClipboardTarget). When another program has taken the clipboard since, opening it finds
// that program's formats instead, fetched when asked for. Data handles are global memory blocks
// (metafiles the bytes of their files, CF_METAFILEPICT an old-style one with its placeable
// header), except CF_BITMAP and CF_PALETTE (GDI handles); the
// clipboard owns what it is given and frees it when emptied.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/gfx/drawing/GdiObject.h"
#include "platform/ui/windows/GlobalMemory.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_SYLK = 4;
constexpr UINT CF_DIF = 5;
constexpr UINT CF_TIFF = 6;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;
constexpr UINT CF_PENDATA = 10;
constexpr UINT CF_RIFF = 11;
constexpr UINT CF_WAVE = 12;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_ENHMETAFILE = 14;
constexpr UINT CF_HDROP = 15;
constexpr UINT CF_LOCALE = 16;
constexpr UINT CF_DIBV5 = 17;

bool OpenClipboard(HWND owner);
bool CloseClipboard();
// Frees every format; the clipboard must be open. The opener becomes the owner.
bool EmptyClipboard();
// Takes over the handle (replacing and freeing an earlier one of the format); returns it, or 0
// when the clipboard is not open.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard keeps the handle; 0 when closed or the format is absent. Asking for one text form
// when only the other is there makes it on the fly.
HANDLE GetClipboardData(UINT format);
bool IsClipboardFormatAvailable(UINT format);
// Formats in the order they were set; 0 after the last one (or 0 for the first).
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
// Registered formats are numbered from 0xC000; the same name (any case) gives the same number.
UINT RegisterClipboardFormat(const std::string& name);
// The registered name, or "" for a standard or unknown format.
std::string GetClipboardFormatName(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
// Forgets every format and registration, and takes the display's clipboard with nothing on it
// (for tests).
void ResetClipboard();
// The bytes of one target of what we offered, for another program's paste; nullopt when nothing
// held makes it (or the clipboard is another program's now).
std::optional<std::string> RenderClipboardTarget(const std::string& target);

// The text of a CF_TEXT block and of a CF_UNICODETEXT one, up to the first zero however the block
// ends; and a CF_UNICODETEXT block holding text.
std::string_view AnsiBlockText(std::string_view block);
std::u16string WideBlockText(std::string_view block);
std::string WideTextBlock(std::u16string_view text);

class TBitmap;
class TDib;
class TGraphic;

// A packed DIB (CF_DIB: header, colour table, bits) of a bitmap, and a bitmap back from one
// (null when the block is not a readable DIB).
std::string PackedDibFromDib(const TDib& dib);
std::string PackedDibFromBitmap(HBITMAP bitmap);
std::shared_ptr<TDib> DibFromPackedDib(std::string_view block);
HBITMAP BitmapFromPackedDib(std::string_view block);

// The component library's clipboard object, opening and closing around each call as needed.
class TClipboard {
public:
  void Open();
  void Close();
  void Clear();
  bool HasFormat(UINT format) const;
  AnsiString AsText() const;
  void SetAsText(const AnsiString& text);
  void SetTextBuf(const char* text) { SetAsText(text ? text : ""); }
  HANDLE GetAsHandle(UINT format) const;
  void SetAsHandle(UINT format, HANDLE value);
  int FormatCount() const { return CountClipboardFormats(); }
  UINT Formats(int index) const;
  // A bitmap, or a JPEG picture, goes on as CF_BITMAP (a copy the clipboard owns); a metafile as
  // CF_ENHMETAFILE or CF_METAFILEPICT (its bytes); other graphics are refused (EConvertError).
  void Assign(const TGraphic& graphic);
  // Copies the clipboard's bitmap (CF_BITMAP or CF_DIB) into bitmap; false when there is none.
  bool AssignTo(TBitmap& bitmap) const;

private:
  int FOpenRefCount = 0;
  bool FEmptied = false;
};

TClipboard* Clipboard();

}  // namespace platform
