/*
 * Offers the view's selection to OLE as text, RTF, the DVF format and, when a picture is selected,
 * a picture format. A request passes Check, then GetData either copies the picture into a bitmap
 * handle or has Render produce bytes for a global memory block. CacheData runs the same path ahead
 * of time and keeps one result, which GetData hands out before it looks at the view. The
 * enumerator lists the formats with the same DVPictureFormat that Offers uses.
 */
#include "richdoc/dragdrop/DVDropSource.h"

#include <string>

#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/gfx/metafile/Metafile.h"
#include "platform/ui/windows/Clipboard.h"
#include "richdoc/support/ClipboardFormats.h"
#include "richdoc/view/CustomDocView.h"
#include "richdoc/view/DocViewDVData.h"

namespace richdoc {

using namespace platform;

// Only a bitmap travels as a GDI handle; metafiles too go as the bytes Render puts out.
DWORD DVFormatMedium(UINT format) {
  switch (format) {
    case CF_BITMAP: return TYMED_GDI;
    default: return TYMED_HGLOBAL;
  }
}

// Returns 0 for no graphic, an empty metafile or another kind of graphic. A JPEG counts as
// CF_BITMAP because GetData converts the picture through a TBitmap.
UINT DVPictureFormat(const TGraphic* graphic) {
  if (const auto* metafile = dynamic_cast<const TMetafile*>(graphic))
    return metafile->Empty() ? 0 : metafile->Enhanced() ? CF_ENHMETAFILE : CF_METAFILEPICT;
  if (dynamic_cast<const TBitmap*>(graphic) || dynamic_cast<const TJPEGImage*>(graphic)) return CF_BITMAP;
  return 0;
}

FORMATETC DVFormatEtc(UINT format) {
  FORMATETC f;
  f.cfFormat = format;
  f.ptd = nullptr;
  f.dwAspect = DVASPECT_CONTENT;
  f.lindex = -1;
  f.tymed = DVFormatMedium(format);
  return f;
}

TDVScrollerInternalIfcObject::TDVScrollerInternalIfcObject(TCustomDocView* view) : FView(view) {
  // OLE counts these calls per thread, so each needs its OleUninitialize, made by the destructor,
  // on the same thread.
  OleInitialize(nullptr);
}

TDVScrollerInternalIfcObject::~TDVScrollerInternalIfcObject() { OleUninitialize(); }

// --- TDVEnumFormatEtc ------------------------------------------------------------------------

UINT TDVEnumFormatEtc::FormatAt(int index) const {
  // A 0 ends the enumeration, so the picture format, which may be 0, has to stay last; ahead of
  // the others it would hide them.
  switch (index) {
    case 0: return CF_DVF();
    case 1: return CF_RTF();
    case 2: return CF_TEXT;
    case 3: return CF_UNICODETEXT;
    case 4: return DVPictureFormat(FGraphic);
    default: return 0;
  }
}

// With a picture selected there are five formats: asking for 3 twice gives 3 with S_OK, then 2
// with S_FALSE.
HRESULT TDVEnumFormatEtc::Next(uint32_t count, FORMATETC* formats, uint32_t* fetched) {
  if (!formats && count > 0) return E_POINTER;
  uint32_t n = 0;
  for (; n < count; ++n) {
    const UINT format = FormatAt(FIndex);
    if (!format) break;
    formats[n] = DVFormatEtc(format);
    ++FIndex;
  }
  if (fetched) *fetched = n;
  return n == count ? S_OK : S_FALSE;
}

HRESULT TDVEnumFormatEtc::Skip(uint32_t count) {
  uint32_t n = 0;
  for (; n < count && FormatAt(FIndex); ++n) ++FIndex;
  return n == count ? S_OK : S_FALSE;
}

HRESULT TDVEnumFormatEtc::Reset() {
  FIndex = 0;
  return S_OK;
}

// The new enumerator starts at the current position, not at the beginning.
HRESULT TDVEnumFormatEtc::Clone(IEnumFORMATETC** result) {
  if (!result) return E_POINTER;
  *result = new TDVEnumFormatEtc(FGraphic, FIndex);
  return S_OK;
}

// --- TDVDropSource ---------------------------------------------------------------------------

TDVDropSource::~TDVDropSource() {
  if (FView && FView->Data()) FView->Data()->DragSourceGone(this);
  // A cached medium that GetData never handed out still belongs to this object.
  if (FCached) ReleaseStgMedium(&FCache);
}

HRESULT TDVDropSource::QueryContinueDrag(bool escapePressed, DWORD keyState) {
  if ((keyState & MK_LBUTTON) && FView) FView->Data()->ClearDragMark();
  // Escape is tested before the button, so pressing it cancels even when the button is released at
  // the same moment.
  if (escapePressed) return DRAGDROP_S_CANCEL;
  return (keyState & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
}

HRESULT TDVDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

bool TDVDropSource::Offers(UINT format) const {
  // DVPictureFormat gives 0 when there is no picture, so a request for format 0 would match in the
  // last line if it were not refused here.
  if (format == 0 || !FView) return false;
  if (format == CF_TEXT || format == CF_UNICODETEXT || format == CF_DVF() || format == CF_RTF()) return true;
  return format == DVPictureFormat(FView->Data()->GetSelectedPicture());
}

// S_OK also means that FView is set, since Offers refuses without it; GetData and GetDataHere rely
// on this when they go on to use the view.
HRESULT TDVDropSource::Check(const FORMATETC* format) const {
  if (!format) return E_INVALIDARG;
  if (!Offers(format->cfFormat)) return DV_E_FORMATETC;
  if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  // tymed is a set of bits: a caller may accept several media, and one in common is enough.
  if (!(format->tymed & DVFormatMedium(format->cfFormat))) return DV_E_TYMED;
  return S_OK;
}

// Call only after Check has passed, as FView is used untested. CF_BITMAP is not handled here and
// gives false.
bool TDVDropSource::Render(UINT format, std::string& bytes) {
  TDocViewDVData& data = *FView->Data();
  if (format == CF_TEXT || format == CF_UNICODETEXT) {
    bytes = data.RenderSelectionText(format == CF_UNICODETEXT);
    return true;
  }
  if (format == CF_DVF()) {
    bytes = data.RenderSelectionDVF(FView->EffectiveColor(), FView->Background());
    return true;
  }
  if (format == CF_RTF()) return data.RenderSelectionRTF(FView->EffectiveColor(), bytes);
  if (format == CF_ENHMETAFILE || format == CF_METAFILEPICT) {
    // The metafile's own bytes, as the clipboard holds them (Offers checked that it is one).
    const auto* metafile = dynamic_cast<const TMetafile*>(data.GetSelectedPicture());
    if (!metafile) return false;
    bytes.assign(metafile->Data().begin(), metafile->Data().end());
    return true;
  }
  return false;
}

HRESULT TDVDropSource::GetData(const FORMATETC* format, STGMEDIUM* medium) {
  if (!format || !medium) return E_INVALIDARG;
  *medium = STGMEDIUM();
  // Tested before Check, so the cached data is served even if the selection has changed since.
  // Only the clipboard format is compared.
  if (FCached && format->cfFormat == FCachedFormat) {
    *medium = FCache;
    // The medium now belongs to the caller; clearing the cache keeps the destructor from releasing
    // it too. A second request is rendered afresh.
    FCache = STGMEDIUM();
    FCached = false;
    FCachedFormat = 0;
    return S_OK;
  }
  if (const HRESULT hr = Check(format); hr != S_OK) return hr;
  if (format->cfFormat == CF_BITMAP) {
    TGraphic* picture = FView->Data()->GetSelectedPicture();
    if (!picture) return DV_E_FORMATETC;
    TBitmap copy;
    copy.Assign(*picture);
    medium->tymed = TYMED_GDI;
    // The handle is taken out of the local bitmap, so it outlives it and passes to the caller.
    medium->hBitmap = copy.ReleaseHandle();
    return medium->hBitmap ? S_OK : E_OUTOFMEMORY;
  }
  std::string bytes;
  if (!Render(format->cfFormat, bytes)) return DV_E_FORMATETC;
  const HGLOBAL h = GlobalAlloc(GMEM_FIXED | GMEM_SHARE | GMEM_ZEROINIT, bytes.size());
  if (!h) return E_OUTOFMEMORY;
  if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), static_cast<char*>(GlobalLock(h)));
  GlobalUnlock(h);
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = h;
  return S_OK;
}

// Fills memory the caller has allocated and does not consult the cache. CF_UNICODETEXT and
// pictures are refused here though GetData serves them.
HRESULT TDVDropSource::GetDataHere(const FORMATETC* format, STGMEDIUM* medium) {
  if (!medium) return E_INVALIDARG;
  if (const HRESULT hr = Check(format); hr != S_OK) return hr;
  const UINT f = format->cfFormat;
  if (f != CF_TEXT && f != CF_DVF() && f != CF_RTF()) return DV_E_FORMATETC;
  std::string bytes;
  if (!Render(f, bytes)) return E_FAIL;
  // A larger block is accepted; the bytes past the data are left as they were.
  if (medium->tymed != TYMED_HGLOBAL || GlobalSize(medium->hGlobal) < bytes.size()) return STG_E_MEDIUMFULL;
  char* p = static_cast<char*>(GlobalLock(medium->hGlobal));
  if (!p) return STG_E_MEDIUMFULL;
  std::copy(bytes.begin(), bytes.end(), p);
  GlobalUnlock(medium->hGlobal);
  return S_OK;
}

HRESULT TDVDropSource::QueryGetData(const FORMATETC* format) {
  // Matches GetData, which hands out the cached format without calling Check.
  if (format && FCached && format->cfFormat == FCachedFormat) return S_OK;
  return Check(format);
}

HRESULT TDVDropSource::GetCanonicalFormatEtc(const FORMATETC*, FORMATETC* out) {
  // COM expects ptd to be cleared even when the call is not implemented.
  if (out) out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT TDVDropSource::SetData(const FORMATETC*, STGMEDIUM*, bool) { return E_NOTIMPL; }

HRESULT TDVDropSource::EnumFormatEtc(DWORD direction, IEnumFORMATETC** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  // SetData takes nothing, so there are no formats to list for that direction.
  if (direction == DATADIR_SET) return E_NOTIMPL;
  if (direction != DATADIR_GET) return E_INVALIDARG;
  *result = new TDVEnumFormatEtc(FView ? FView->Data()->GetSelectedPicture() : nullptr);
  return S_OK;
}

HRESULT TDVDropSource::DAdvise(const FORMATETC*, DWORD, IUnknown*, DWORD*) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT TDVDropSource::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT TDVDropSource::EnumDAdvise(IUnknown** result) {
  if (result) *result = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}

bool TDVDropSource::CacheData(UINT format) {
  // The old medium goes first: GetData below would otherwise answer a request for the same format
  // from the cache instead of rendering it. If rendering fails, the cache stays empty.
  if (FCached) ReleaseStgMedium(&FCache);
  FCached = false;
  FCachedFormat = 0;
  const FORMATETC f = DVFormatEtc(format);
  STGMEDIUM medium;
  if (GetData(&f, &medium) != S_OK) return false;
  FCache = medium;
  FCached = true;
  FCachedFormat = format;
  return true;
}

}  // namespace richdoc
