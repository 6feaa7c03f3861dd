#pragma once
// The clipboard: an in-process store of every format put on it, opened by one window at a time.
// Text (CF_TEXT / CF_UNICODETEXT) is mirrored to the display's clipboard when the clipboard is
// closed, and text another program put there is picked up when it is opened. Data handles are
// global memory blocks, except CF_BITMAP and CF_PALETTE (GDI handles); the metafile formats hold
// the metafile's bytes (CF_METAFILEPICT an old-style one with its placeable header). The
// clipboard owns what it is given and frees it when emptied.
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
// Forgets every format, registration and mirrored text, the display's text too (for tests).
void ResetClipboard();

class TBitmap;
class TGraphic;

// A packed DIB (CF_DIB: header, colour table, bits) of a bitmap, and a bitmap back from one
// (null when the block is not a readable DIB).
std::string PackedDibFromBitmap(HBITMAP bitmap);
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
  // A bitmap goes on as CF_BITMAP (a copy the clipboard owns); other graphics are refused.
  void Assign(const TGraphic& graphic);
  // Copies the clipboard's bitmap (CF_BITMAP or CF_DIB) into bitmap; false when there is none.
  bool AssignTo(TBitmap& bitmap) const;

private:
  int FOpenRefCount = 0;
  bool FEmptied = false;
};

TClipboard* Clipboard();

}  // namespace platform
