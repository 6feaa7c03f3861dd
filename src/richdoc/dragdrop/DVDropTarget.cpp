/*
 * Connects OLE drag and drop on the view's window to the view. DragEnter shows the source's
 * formats and the position to the view and keeps the verdict in FAccepted; DragOver relies on it
 * until DragLeave or Drop clears it. Each step turns the screen point into client coordinates and
 * answers through the effect, which stays within what the source offered. The static readers fetch
 * a storage medium, copy its content out through the block readers and release it, so what they
 * return belongs to the caller.
 */
#include "richdoc/dragdrop/DVDropTarget.h"

#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/windows/WinApi.h"
#include "richdoc/dragdrop/DropReaders.h"
#include "richdoc/support/ClipboardFormats.h"
#include "richdoc/view/CustomDocView.h"
#include "richdoc/view/DocViewDVData.h"

namespace richdoc {

using namespace platform;

namespace {

// The global-memory bytes of a format (empty when absent or in another medium).
template <class F>
auto WithBlock(IDataObject* data, UINT format, F read) -> decltype(read(std::string_view())) {
  // The medium is released after read has returned, so read must return something that owns its
  // data, not a view into the block.
  STGMEDIUM medium;
  if (!TDVDropTarget::GetMedium(data, format, medium)) return {};
  decltype(read(std::string_view())) result{};
  if (medium.tymed == TYMED_HGLOBAL) result = read(GlobalBytes(medium.hGlobal));
  ReleaseStgMedium(&medium);
  return result;
}

}  // namespace

TPoint TDVDropTarget::ToClient(TPoint screen) const {
  // OLE gives drag points in screen coordinates; without a window the point is passed on
  // unchanged.
  if (FView && FView->HandleAllocated()) ScreenToClient(FView->Handle(), &screen);
  return screen;
}

DWORD TDVDropTarget::ChooseEffect(DWORD keyState, DWORD offered) const {
  // With copy and move offered, a drag from this view moves, the same drag with Ctrl copies, and a
  // drag from elsewhere copies.
  const bool mayMove = !(keyState & MK_CONTROL) && (offered & DROPEFFECT_MOVE);
  if (mayMove && FView && FView->Data()->IsDragging()) return DROPEFFECT_MOVE;
  if (offered & DROPEFFECT_COPY) return DROPEFFECT_COPY;
  if (offered & DROPEFFECT_LINK) return DROPEFFECT_LINK;
  return mayMove ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
}

HRESULT TDVDropTarget::DragEnter(IDataObject* data, DWORD keyState, TPoint pt, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  // A verdict left from an earlier drag must not carry over when this source offers nothing
  // usable.
  FAccepted = false;
  if (data && FView) {
    IEnumFORMATETC* raw = nullptr;
    if (data->EnumFormatEtc(DATADIR_GET, &raw) == S_OK && raw) {
      // The enumerator comes back with a reference held for the caller, so a smart pointer takes
      // charge of it.
      auto formats = TComPtr<IEnumFORMATETC>::Adopt(raw);
      FORMATETC f;
      uint32_t fetched = 0;
      // Every format is shown to the view, also after one was accepted.
      while (formats->Next(1, &f, &fetched) == S_OK && fetched == 1)
        if (FView->OleCanAcceptFormat(f.cfFormat)) FAccepted = true;
    }
    const TPoint client = ToClient(pt);
    // The call stands left of the && so that the view hears of the drag even when no format was
    // accepted.
    FAccepted = FView->OleDragEnter(client.X, client.Y) && FAccepted;
  }
  *effect = FAccepted ? ChooseEffect(keyState, *effect) : DROPEFFECT_NONE;
  // A refusal is told through the effect; the call itself still succeeds.
  return S_OK;
}

HRESULT TDVDropTarget::DragOver(DWORD keyState, TPoint pt, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  const TPoint client = ToClient(pt);
  // The view is not asked about positions while nothing acceptable is being dragged.
  const bool ok = FAccepted && FView && FView->OleDragOver(client.X, client.Y);
  *effect = ok ? ChooseEffect(keyState, *effect) : DROPEFFECT_NONE;
  return S_OK;
}

HRESULT TDVDropTarget::DragLeave() {
  if (FView) FView->OleDragLeave();
  FAccepted = false;
  return S_OK;
}

HRESULT TDVDropTarget::Drop(IDataObject* data, DWORD keyState, TPoint pt, DWORD* effect) {
  if (!effect) return E_INVALIDARG;
  // The effect parameter is both input and output, so the offer is kept before it is overwritten.
  const DWORD offered = *effect;
  DWORD result = DROPEFFECT_NONE;
  if (FView && data) {
    const TPoint client = ToClient(pt);
    // The view's answer counts, not the effect passed in: a copy answered to a source offering
    // only a link ends as a link, and to one offering only a move as none.
    result = FView->OleDrop(data, true, client.X, client.Y, ChooseEffect(keyState, offered));
  }
  // A copy the source did not offer is reported as a link when that is offered; an effect that
  // was not offered at all is never answered.
  if (result == DROPEFFECT_COPY && !(offered & DROPEFFECT_COPY)) result = DROPEFFECT_LINK;
  *effect = result & offered;
  FAccepted = false;
  return S_OK;
}

bool TDVDropTarget::RegisterTarget() {
  if (!FView || !FView->HandleAllocated()) return false;
  return RegisterDragDrop(FView->Handle(), this) == S_OK;
}

void TDVDropTarget::RevokeTarget() {
  // Needs the view and its window, so it has to run before Detach and before the window handle
  // goes.
  if (FView && FView->HandleAllocated()) RevokeDragDrop(FView->Handle());
}

bool TDVDropTarget::HasFormat(IDataObject* data, UINT format) {
  if (!data) return false;
  const FORMATETC f = DVFormatEtc(format);
  // Only asks whether the format could be given; no data is rendered.
  return data->QueryGetData(&f) == S_OK;
}

bool TDVDropTarget::GetMedium(IDataObject* data, UINT format, STGMEDIUM& medium) {
  // On true the caller owns the medium and must release it; on false it is blank, so nothing a
  // failed call left in it is used.
  medium = STGMEDIUM();
  if (!data) return false;
  const FORMATETC f = DVFormatEtc(format);
  if (data->GetData(&f, &medium) == S_OK) return true;
  medium = STGMEDIUM();
  return false;
}

std::unique_ptr<TMemoryStream> TDVDropTarget::GetDataAsStream(IDataObject* data, UINT format) {
  STGMEDIUM medium;
  if (!GetMedium(data, format, medium)) return nullptr;
  std::unique_ptr<TMemoryStream> stream;
  if (medium.tymed == TYMED_HGLOBAL) {
    const std::string_view block = GlobalBytes(medium.hGlobal);
    const std::string_view bytes = format == CF_DVF() ? DVFBlockPayload(block) : block;
    // An empty block gives an empty stream, while a missing format gives null.
    stream = std::make_unique<TMemoryStream>();
    if (!bytes.empty()) stream->Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end; the caller is to read from the start.
    stream->SetPosition(0);
  }
  ReleaseStgMedium(&medium);
  return stream;
}

AnsiString TDVDropTarget::GetDataAsString(IDataObject* data) {
  return WithBlock(data, CF_TEXT, [](std::string_view b) { return TextBlockString(b); });
}

AnsiString TDVDropTarget::GetDataAsUnicodeString(IDataObject* data) {
  return WithBlock(data, CF_UNICODETEXT, [](std::string_view b) { return UnicodeTextBlockString(b); });
}

HBITMAP TDVDropTarget::GetDataAsBitmap(IDataObject* data, bool allowDib) {
  HBITMAP result = 0;
  if (allowDib) result = WithBlock(data, CF_DIB, [](std::string_view b) { return DibBlockBitmap(b); });
  if (result) return result;
  STGMEDIUM medium;
  if (!GetMedium(data, CF_BITMAP, medium)) return 0;
  if (medium.tymed == TYMED_GDI && medium.hBitmap) {
    // A copy through a packed DIB, so the medium can go as it came.
    result = BitmapFromPackedDib(PackedDibFromBitmap(medium.hBitmap));
  }
  ReleaseStgMedium(&medium);
  return result;
}

std::unique_ptr<TMetafile> TDVDropTarget::GetDataAsMetafile(IDataObject* data) {
  // The enhanced format is tried first; a block that yields no metafile lets the next format have
  // its turn.
  for (const UINT format : {UINT(CF_ENHMETAFILE), UINT(CF_METAFILEPICT)})
    if (std::unique_ptr<TMetafile> metafile = WithBlock(data, format, [](std::string_view b) { return MetafileBlockGraphic(b); }))
      return metafile;
  return nullptr;
}

std::vector<AnsiString> TDVDropTarget::GetDroppedFiles(IDataObject* data) {
  return WithBlock(data, CF_HDROP, [](std::string_view b) { return DroppedFilesBlockNames(b); });
}

}  // namespace richdoc
