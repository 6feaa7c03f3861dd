/*
 * Implements a data object that keeps a byte string per format and hands it out in global memory,
 * with an enumerator over its formats and a reader and writer for file-drop blocks. Requests pass
 * through Check, which looks at the description alone, and then Bytes, which renders a delayed
 * format the first time it is needed. Data is copied in both directions, so callers and the object
 * never share a block. File names go in through SetFiles and come back out of a block through one
 * common walker.
 */
#include "platform/ui/windows/DataObject.h"

#include <algorithm>
#include <cstring>

#include "platform/base/CodePage.h"
#include "platform/base/LittleEndian.h"
#include "platform/gfx/drawing/GdiObject.h"
#include "platform/ui/windows/Clipboard.h"

namespace platform {

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium) return;
  // An object named here owns the storage, so it alone is released; freeing the handle as well
  // would free it twice.
  if (medium->pUnkForRelease) {
    medium->pUnkForRelease->Release();
  } else if (medium->tymed == TYMED_HGLOBAL || medium->tymed == TYMED_MFPICT) {
    GlobalFree(medium->hGlobal);
  } else if (medium->tymed == TYMED_GDI) {
    DeleteObject(medium->hBitmap);
  }
  *medium = STGMEDIUM();
}

// --- TEnumFormatEtc --------------------------------------------------------------------------------

HRESULT TEnumFormatEtc::Next(uint32_t count, FORMATETC* formats, uint32_t* fetched) {
  // A null array is accepted when nothing is asked for.
  if (!formats && count > 0) return E_POINTER;
  uint32_t n = 0;
  while (n < count && FIndex < FFormats.size()) formats[n++] = FFormats[FIndex++];
  if (fetched) *fetched = n;
  // S_FALSE means fewer than asked: with one format left, Next(2) stores one, sets fetched to 1
  // and returns S_FALSE.
  return n == count ? S_OK : S_FALSE;
}

HRESULT TEnumFormatEtc::Skip(uint32_t count) {
  const size_t left = FFormats.size() - FIndex;
  // Stops at the end, which keeps FIndex within the list and the subtraction above from wrapping.
  FIndex += std::min<size_t>(count, left);
  return count <= left ? S_OK : S_FALSE;
}

HRESULT TEnumFormatEtc::Reset() {
  FIndex = 0;
  return S_OK;
}

HRESULT TEnumFormatEtc::Clone(IEnumFORMATETC** result) {
  if (!result) return E_POINTER;
  *result = new TEnumFormatEtc(FFormats, FIndex);
  return S_OK;
}

// --- TDataObject -----------------------------------------------------------------------------------

TDataObject::TDataObject(const std::vector<UINT>& delayed, TRender render) : FRender(std::move(render)) {
  // Listed without bytes, so Has and the enumerator show these formats before anything is
  // rendered.
  for (UINT format : delayed) FItems.push_back({format, std::nullopt});
}

void TDataObject::SetBytes(UINT format, std::string_view bytes) {
  // Replacing in place keeps the format's position in the enumeration, and a delayed format given
  // bytes this way is no longer rendered.
  if (TItem* item = Find(format)) item->Bytes.emplace(bytes);
  else FItems.push_back({format, std::string(bytes)});
}

void TDataObject::SetText(const AnsiString& text) {
  // The extra unit takes in the terminator that c_str guarantees: "AB" is stored as 3 bytes here
  // and 6 in the wide form.
  SetBytes(CF_TEXT, std::string_view(text.c_str(), text.size() + 1));
  const WideString wide = Cp1251ToWide(text);
  SetBytes(CF_UNICODETEXT, std::string_view(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * 2));
}

void TDataObject::SetFiles(const std::vector<AnsiString>& files) { SetBytes(CF_HDROP, MakeDropFilesBlock(files, true)); }

bool TDataObject::Has(UINT format) const {
  return std::any_of(FItems.begin(), FItems.end(), [format](const TItem& item) { return item.Format == format; });
}

TDataObject::TItem* TDataObject::Find(UINT format) {
  for (TItem& item : FItems)
    if (item.Format == format) return &item;
  return nullptr;
}

// The pointer goes into FItems, so use it before any call that adds or removes a format.
const std::string* TDataObject::Bytes(UINT format) {
  TItem* item = Find(format);
  if (!item) return nullptr;
  // The item pointer is used again after the call, so the render function must not add or remove
  // formats on this object.
  if (!item->Bytes && FRender) {
    // Rendered once; a failure leaves the format out from then on.
    std::optional<std::string> bytes = FRender(format);
    if (!bytes) {
      // The pointer's distance from the start of the vector gives the position to erase.
      FItems.erase(FItems.begin() + (item - FItems.data()));
      return nullptr;
    }
    item->Bytes = std::move(bytes);
  }
  return item->Bytes ? &*item->Bytes : nullptr;
}

HRESULT TDataObject::Check(const FORMATETC* format) {
  if (!format) return E_INVALIDARG;
  // Does not render, so QueryGetData can accept a delayed format for which GetData later returns
  // DV_E_FORMATETC.
  if (!Has(format->cfFormat)) return DV_E_FORMATETC;
  if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  // tymed is a set of flags, so a caller that lists several media passes as long as global memory
  // is among them.
  if (!(format->tymed & TYMED_HGLOBAL)) return DV_E_TYMED;
  return S_OK;
}

HRESULT TDataObject::GetData(const FORMATETC* format, STGMEDIUM* medium) {
  if (!medium) return E_POINTER;
  if (HRESULT hr = Check(format); hr != S_OK) return hr;
  const std::string* bytes = Bytes(format->cfFormat);
  if (!bytes) return DV_E_FORMATETC;
  // The medium is written only after this succeeds, so on failure it is as the caller left it. On
  // success pUnkForRelease stays null, and the receiver frees the block through ReleaseStgMedium.
  const HGLOBAL h = GlobalFromBytes(*bytes);
  if (!h) return E_OUTOFMEMORY;
  *medium = STGMEDIUM();
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = h;
  return S_OK;
}

HRESULT TDataObject::GetDataHere(const FORMATETC* format, STGMEDIUM* medium) {
  if (!medium) return E_POINTER;
  if (HRESULT hr = Check(format); hr != S_OK) return hr;
  if (medium->tymed != TYMED_HGLOBAL) return DV_E_TYMED;
  const std::string* bytes = Bytes(format->cfFormat);
  if (!bytes) return DV_E_FORMATETC;
  const std::string& data = *bytes;
  // The caller's block must already be large enough. It is not resized, and bytes past the data
  // keep their old values.
  if (GlobalSize(medium->hGlobal) < data.size()) return STG_E_MEDIUMFULL;
  if (!data.empty()) std::memcpy(GlobalLock(medium->hGlobal), data.data(), data.size());
  return S_OK;
}

HRESULT TDataObject::QueryGetData(const FORMATETC* format) { return Check(format); }

HRESULT TDataObject::GetCanonicalFormatEtc(const FORMATETC* /*in*/, FORMATETC* out) {
  // Cleared although nothing is translated, so the caller does not find a stray pointer there.
  if (out) out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT TDataObject::SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) {
  if (!format || !medium) return E_INVALIDARG;
  if (medium->tymed != TYMED_HGLOBAL) return DV_E_TYMED;
  SetBytes(format->cfFormat, GlobalBytes(medium->hGlobal));
  // Released only after the bytes are copied. On the error returns above, the medium still belongs
  // to the caller.
  if (release) ReleaseStgMedium(medium);
  return S_OK;
}

HRESULT TDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (direction == DATADIR_SET) return E_NOTIMPL;
  if (direction != DATADIR_GET) return E_INVALIDARG;
  // The enumerator gets its own list, so later changes to the object do not affect it. The
  // defaults of FORMATETC already describe content in global memory, which is what Check accepts.
  std::vector<FORMATETC> formats;
  for (const auto& item : FItems) {
    FORMATETC f;
    f.cfFormat = item.Format;
    formats.push_back(f);
  }
  *result = new TEnumFormatEtc(std::move(formats));
  return S_OK;
}

HRESULT TDataObject::EnumDAdvise(IUnknown** result) {
  if (result) *result = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}

// --- file drops ------------------------------------------------------------------------------------

std::string MakeDropFilesBlock(const std::vector<AnsiString>& files, bool wide) {
  std::string out;
  const DROPFILES header;
  // Written field by field: names offset, drop point x and y, non-client flag, wide flag, 20 bytes
  // in all.
  Put32(out, header.pFiles);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, wide ? 1 : 0);
  for (const AnsiString& name : files) {
    if (wide) {
      const WideString w = Cp1251ToWide(name);
      out.append(reinterpret_cast<const char*>(w.c_str()), (w.size() + 1) * 2);
    } else {
      out.append(name.c_str(), name.size() + 1);
    }
  }
  // An empty name ends the list. One wide name "a" makes 20 + 4 + 2 = 26 bytes, its ANSI form 20 +
  // 2 + 1 = 23.
  out.append(wide ? 2 : 1, '\0');
  return out;
}

namespace {

// Hands f each name of a CF_HDROP block as the bytes it spans (without its terminator) and the
// block's wide flag, until f returns false. Nothing is copied, so asking for one name costs a
// walk up to it.
template <class F>
void ForEachDropFileName(std::string_view block, F&& f) {
  if (block.size() < 20) return;
  const size_t start = Get32(block.data());
  const bool wide = Get32(block.data() + 16) != 0;
  if (start > block.size()) return;
  if (wide) {
    size_t begin = start;
    // Steps by whole code units from the start. Looking at every byte would find a false
    // terminator in 61 00 00 04, which is "a" followed by U+0400.
    for (size_t i = start; i + 1 < block.size(); i += 2) {
      if (block[i] != 0 || block[i + 1] != 0) continue;
      // A zero right at the start of a name is the empty name that ends the list. A last name
      // without a terminator is not handed over, in either form.
      if (i == begin || !f(block.substr(begin, i - begin), true)) return;
      begin = i + 2;
    }
  } else {
    size_t i = start;
    while (i < block.size()) {
      const size_t end = std::min(block.find('\0', i), block.size());
      if (end == i || end == block.size() || !f(block.substr(i, end - i), false)) return;
      i = end + 1;
    }
  }
}

// A name as ForEachDropFileName hands it, in code page 1251.
AnsiString DropFileName(std::string_view name, bool wide) {
  if (!wide) return AnsiString(name);
  // Built from byte pairs, since the view may begin at an odd address.
  WideString w(name.size() / 2, u'\0');
  for (size_t k = 0; k < w.size(); ++k)
    w[k] = Get16(name.data() + 2 * k);
  return WideToCp1251(w);
}

}  // namespace

std::vector<AnsiString> ReadDropFilesBlock(std::string_view block) {
  std::vector<AnsiString> names;
  ForEachDropFileName(block, [&](std::string_view name, bool wide) {
    names.push_back(DropFileName(name, wide));
    return true;
  });
  return names;
}

UINT DragQueryFile(HDROP drop, UINT index, char* buf, UINT size) {
  UINT count = 0;
  UINT length = 0;
  ForEachDropFileName(GlobalBytes(drop), [&](std::string_view name, bool wide) {
    // Counts each name up to the wanted one. Index 0xFFFFFFFF matches none, so the walk runs to
    // the end and count is the total.
    if (count++ != index) return true;
    const AnsiString text = DropFileName(name, wide);
    if (buf && size > 0) {
      const size_t n = std::min<size_t>(text.size(), size - 1);
      std::memcpy(buf, text.data(), n);
      buf[n] = '\0';
    }
    // The full length, even if the copy was cut: "abcdef" with size 4 stores "abc" and a zero but
    // gives 6. An index past the last name gives 0 and leaves buf untouched.
    length = static_cast<UINT>(text.size());
    return false;
  });
  return index == 0xFFFFFFFFu ? count : length;
}

}  // namespace platform
