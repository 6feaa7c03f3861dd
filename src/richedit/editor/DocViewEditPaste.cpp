// The editor's paste: what the clipboard offers goes in at the caret, the richest format first.
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Exception.h"
#include "platform/base/ScopeGuard.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/metafile/Metafile.h"
#include "platform/ui/windows/Clipboard.h"
#include "richdoc/dragdrop/DropReaders.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/rtf/RTFReaderProperties.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/support/ClipboardFormats.h"
#include "richedit/editor/DocViewEdit.h"

namespace richedit {

using namespace platform;

namespace {

// A copy of a clipboard format's global memory; nullopt when the clipboard does not hold it.
// Inside a paste the clipboard is open already (the open is counted), and another program's
// formats are not asked for again.
std::optional<std::string> ClipboardBlock(UINT format) {
  const HANDLE h = Clipboard()->GetAsHandle(format);
  if (h == 0 || h == static_cast<HANDLE>(-1)) return std::nullopt;
  return std::string(GlobalBytes(h));
}

std::unique_ptr<TMemoryStream> StreamOf(std::string_view bytes) {
  auto stream = std::make_unique<TMemoryStream>();
  if (!bytes.empty()) stream->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  stream->SetPosition(0);
  return stream;
}

}  // namespace

bool TCustomDocViewEdit::CanPaste() {
  // One look at another program's formats answers for all of them (each look may wait on it). A
  // question changes nothing, so the clipboard is opened with no owner: an editor not yet in a
  // window answers it without being given one.
  const bool opened = OpenClipboard(0);
  const TScopeGuard close([opened] {
    if (opened) CloseClipboard();
  });
  for (const UINT format : {UINT(CF_TEXT), UINT(CF_UNICODETEXT), UINT(CF_BITMAP), UINT(CF_ENHMETAFILE),
                            UINT(CF_METAFILEPICT), richdoc::CF_RTF(), richdoc::CF_DVF()})
    if (IsClipboardFormatAvailable(format)) return true;
  return false;
}

bool TCustomDocViewEdit::CanPasteFormat(UINT format) {
  if (GetReadOnly()) return false;
  if (format == 0) return CanPaste();
  const bool known = format == CF_TEXT || format == CF_BITMAP || format == CF_METAFILEPICT ||
                     format == CF_ENHMETAFILE || format == CF_UNICODETEXT ||
                     format == richdoc::CF_RTF() || format == richdoc::CF_DVF();
  return known && IsClipboardFormatAvailable(format);
}

void TCustomDocViewEdit::Paste() {
  if (TCustomDocViewEdit* inner = GetInnermostEditor(); inner != this) return inner->Paste();
  if (!BeforeChange(false)) return;
  bool doDefault = true;
  if (OnPaste) OnPaste(GetOwnerEditor(), doDefault);
  if (!doDefault) return;
  try {
    // Open over the whole paste: another program's formats are asked for once, so an owner that
    // never answers holds the paste up for one wait, not one for every format looked at.
    Clipboard()->Open();
    const TScopeGuard close([] { Clipboard()->Close(); });
    if (IsClipboardFormatAvailable(richdoc::CF_DVF())) {
      PasteDVF();
      return;
    }
    if (IsClipboardFormatAvailable(richdoc::CF_RTF()) && PasteRTF()) return;
    if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
      const int32_t styleNo = GetCurrentTextStyle();
      const richdoc::TDVStyle* sheet = Style();
      const bool unicodeStyle =
          sheet && styleNo >= 0 && styleNo < sheet->TextStyles().Count() && sheet->TextStyles().Items(styleNo)->Unicode();
      if (unicodeStyle || !IsClipboardFormatAvailable(CF_TEXT))
        PasteUnicodeText();
      else
        PasteText();
    } else if (IsClipboardFormatAvailable(CF_TEXT)) {
      PasteText();
    } else if (IsClipboardFormatAvailable(CF_BITMAP)) {
      PasteBitmap(false);
    } else if (IsClipboardFormatAvailable(CF_ENHMETAFILE) || IsClipboardFormatAvailable(CF_METAFILEPICT)) {
      PasteMetafile(false);
    }
  } catch (const Exception&) {
    EditData().Beep();
  }
}

bool TCustomDocViewEdit::PasteDVF() {
  const std::optional<std::string> block = ClipboardBlock(richdoc::CF_DVF());
  if (!block) return false;
  // The length ahead of the DVF bounds it; the rest of the block is not the document's.
  const std::unique_ptr<TMemoryStream> stream = StreamOf(richdoc::DVFBlockPayload(*block));
  return InsertDVFStream(*stream);
}

bool TCustomDocViewEdit::PasteRTF() {
  const std::optional<std::string> block = ClipboardBlock(richdoc::CF_RTF());
  if (!block) return false;
  const std::optional<std::string> html = ClipboardBlock(richdoc::CF_HTML());
  richdoc::TDVRTFReaderProperties& settings = *GetRTFReadProperties();
  settings.BasePath = html ? richdoc::HTMLBlockBasePath(*html) : AnsiString();
  const TScopeGuard clearPath([&settings] { settings.BasePath.clear(); });
  const std::unique_ptr<TMemoryStream> stream = StreamOf(*block);
  InsertRTFStream(*stream);
  return true;
}

void TCustomDocViewEdit::PasteText() {
  if (const std::optional<std::string> block = ClipboardBlock(CF_TEXT))
    InsertTextAtCaret(richdoc::TextBlockString(*block));
}

void TCustomDocViewEdit::PasteUnicodeText() {
  if (const std::optional<std::string> block = ClipboardBlock(CF_UNICODETEXT))
    InsertUnicodeTextAtCaret(richdoc::UnicodeTextBlockString(*block));
}

void TCustomDocViewEdit::PasteBitmap(bool withName) {
  auto bitmap = std::make_unique<TBitmap>();
  if (!Clipboard()->AssignTo(*bitmap)) return;
  const AnsiString name = withName && Clipboard()->HasFormat(CF_TEXT) ? Clipboard()->AsText() : AnsiString();
  InsertPictureItem(name, std::move(bitmap), 0);
}

void TCustomDocViewEdit::PasteMetafile(bool withName) {
  std::unique_ptr<TMetafile> metafile;
  for (const UINT format : {UINT(CF_ENHMETAFILE), UINT(CF_METAFILEPICT)})
    if (const std::optional<std::string> block = ClipboardBlock(format); block && !metafile)
      metafile = richdoc::MetafileBlockGraphic(*block);
  if (!metafile) return;
  const int width = metafile->Width(), height = metafile->Height();
  const AnsiString name = withName && Clipboard()->HasFormat(CF_TEXT) ? Clipboard()->AsText() : AnsiString();
  platform::TGraphic* inserted = metafile.get();
  InsertPictureItem(name, std::move(metafile), 0);
  // The picture keeps the size the metafile gives, whatever size it is drawn at later.
  if (auto* item = dynamic_cast<richdoc::TDVGraphicItemInfo*>(GetCaretItem()); item && item->Image() == inserted) {
    item->SetIntProperty(richdoc::dvipWidth, width);
    item->SetIntProperty(richdoc::dvipHeight, height);
  }
}

}  // namespace richedit
