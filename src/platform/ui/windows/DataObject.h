#pragma once
// Data objects as drag and drop and the clipboard's richer users speak them: reference-counted
// interfaces, format descriptions, storage media and format enumerators, plus TDataObject, a
// ready-made object that holds bytes per format (what desktop drops arrive as).
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/ui/windows/GlobalMemory.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

using HRESULT = int32_t;
constexpr HRESULT MakeHResult(uint32_t v) { return static_cast<HRESULT>(v); }
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001);
constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002);
constexpr HRESULT E_POINTER = MakeHResult(0x80004003);
constexpr HRESULT E_FAIL = MakeHResult(0x80004005);
constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000E);
constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = MakeHResult(0x80040003);
constexpr HRESULT DV_E_FORMATETC = MakeHResult(0x80040064);
constexpr HRESULT DV_E_LINDEX = MakeHResult(0x80040068);
constexpr HRESULT DV_E_TYMED = MakeHResult(0x80040069);
constexpr HRESULT DV_E_DVASPECT = MakeHResult(0x8004006B);
constexpr HRESULT STG_E_MEDIUMFULL = MakeHResult(0x80030070);
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

constexpr DWORD TYMED_NULL = 0;
constexpr DWORD TYMED_HGLOBAL = 1;
constexpr DWORD TYMED_FILE = 2;
constexpr DWORD TYMED_ISTREAM = 4;
constexpr DWORD TYMED_ISTORAGE = 8;
constexpr DWORD TYMED_GDI = 16;
constexpr DWORD TYMED_MFPICT = 32;
constexpr DWORD TYMED_ENHMF = 64;
constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD DVASPECT_THUMBNAIL = 2;
constexpr DWORD DVASPECT_ICON = 4;
constexpr DWORD DVASPECT_DOCPRINT = 8;
constexpr DWORD DATADIR_GET = 1;
constexpr DWORD DATADIR_SET = 2;

// The root of the reference-counted interfaces. Objects start with one reference held by their
// maker and free themselves when the last one goes.
class IUnknown {
public:
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

protected:
  virtual ~IUnknown() = default;
};

// Implements the counting for a class that implements one or more interfaces.
template <class... Interfaces>
class TUnknownImpl : public Interfaces... {
public:
  uint32_t AddRef() override { return ++FRefCount; }
  uint32_t Release() override {
    const uint32_t left = --FRefCount;
    if (left == 0) delete this;
    return left;
  }
  uint32_t RefCount() const { return FRefCount; }

protected:
  ~TUnknownImpl() override = default;

private:
  std::atomic<uint32_t> FRefCount{1};
};

// Holds one reference; adopts the maker's reference or adds its own.
template <class T>
class TComPtr {
public:
  TComPtr() = default;
  static TComPtr Adopt(T* p) {
    TComPtr r;
    r.FPtr = p;
    return r;
  }
  static TComPtr Share(T* p) {
    if (p) p->AddRef();
    return Adopt(p);
  }
  TComPtr(const TComPtr& o) : FPtr(o.FPtr) {
    if (FPtr) FPtr->AddRef();
  }
  TComPtr(TComPtr&& o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
  TComPtr& operator=(TComPtr o) noexcept {
    std::swap(FPtr, o.FPtr);
    return *this;
  }
  ~TComPtr() {
    if (FPtr) FPtr->Release();
  }
  T* Get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }

private:
  T* FPtr = nullptr;
};

struct FORMATETC {
  UINT cfFormat = 0;
  void* ptd = nullptr;
  DWORD dwAspect = DVASPECT_CONTENT;
  int32_t lindex = -1;
  DWORD tymed = TYMED_HGLOBAL;
};

struct STGMEDIUM {
  DWORD tymed = TYMED_NULL;
  union {
    HGLOBAL hGlobal;
    uintptr_t hBitmap;
    uintptr_t hMetaFilePict;
    uintptr_t hEnhMetaFile;
  };
  IUnknown* pUnkForRelease = nullptr;
  STGMEDIUM() : hGlobal(0) {}
};

// Frees what a medium holds (or releases the object that owns it) and empties it.
void ReleaseStgMedium(STGMEDIUM* medium);

class IEnumFORMATETC : public virtual IUnknown {
public:
  virtual HRESULT Next(uint32_t count, FORMATETC* formats, uint32_t* fetched) = 0;
  virtual HRESULT Skip(uint32_t count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumFORMATETC** result) = 0;
};

class IDataObject : public virtual IUnknown {
public:
  virtual HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT GetDataHere(const FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT QueryGetData(const FORMATETC* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(const FORMATETC* in, FORMATETC* out) = 0;
  virtual HRESULT SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** result) = 0;
  virtual HRESULT DAdvise(const FORMATETC* format, DWORD flags, IUnknown* sink, DWORD* connection) = 0;
  virtual HRESULT DUnadvise(DWORD connection) = 0;
  virtual HRESULT EnumDAdvise(IUnknown** result) = 0;
};

// Enumerates a fixed list of format descriptions.
class TEnumFormatEtc : public TUnknownImpl<IEnumFORMATETC> {
public:
  explicit TEnumFormatEtc(std::vector<FORMATETC> formats, size_t index = 0)
      : FFormats(std::move(formats)), FIndex(index) {}
  HRESULT Next(uint32_t count, FORMATETC* formats, uint32_t* fetched) override;
  HRESULT Skip(uint32_t count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumFORMATETC** result) override;

private:
  std::vector<FORMATETC> FFormats;
  size_t FIndex = 0;
};

// A data object holding a copy of bytes per format, all in global memory. GetData hands out a
// new block each time; SetData takes global memory (and keeps it when release is true).
class TDataObject : public TUnknownImpl<IDataObject> {
public:
  // Makes a delayed format's bytes (nullopt when it cannot).
  using TRender = std::function<std::optional<std::string>(UINT format)>;
  TDataObject() = default;
  // Formats listed now whose bytes render makes on first demand: another program's drop data,
  // fetched only when the drop happens.
  TDataObject(const std::vector<UINT>& delayed, TRender render);
  void SetBytes(UINT format, std::string_view bytes);
  void SetText(const AnsiString& text);          // CF_TEXT and CF_UNICODETEXT
  void SetFiles(const std::vector<AnsiString>& files);  // CF_HDROP
  bool Has(UINT format) const;

  HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT GetDataHere(const FORMATETC* format, STGMEDIUM* medium) override;
  HRESULT QueryGetData(const FORMATETC* format) override;
  HRESULT GetCanonicalFormatEtc(const FORMATETC* in, FORMATETC* out) override;
  HRESULT SetData(const FORMATETC* format, STGMEDIUM* medium, bool release) override;
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** result) override;
  HRESULT DAdvise(const FORMATETC*, DWORD, IUnknown*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IUnknown** result) override;

private:
  struct TItem {
    UINT Format = 0;
    std::optional<std::string> Bytes;  // nullopt: not rendered yet
  };
  TItem* Find(UINT format);
  const std::string* Bytes(UINT format);
  HRESULT Check(const FORMATETC* format);

  std::vector<TItem> FItems;
  TRender FRender;
};

// The CF_HDROP block: a 20-byte header (offset of the names, drop point, non-client flag, wide
// flag) followed by zero-terminated names and a final zero.
struct DROPFILES {
  DWORD pFiles = 20;
  TPoint pt;
  BOOL fNC = 0;
  BOOL fWide = 0;
};
std::string MakeDropFilesBlock(const std::vector<AnsiString>& files, bool wide);
// The names in a CF_HDROP block (ANSI or UTF-16 as its header says), in code page 1251. A block
// too short for its header gives none; names stop at the first empty one or the block's end.
std::vector<AnsiString> ReadDropFilesBlock(std::string_view block);
// The shell's call: index 0xFFFFFFFF gives the count; otherwise copies name `index` into buf
// (up to size - 1 bytes and a zero) and gives its length.
using HDROP = HGLOBAL;
UINT DragQueryFile(HDROP drop, UINT index, char* buf, UINT size);

}  // namespace platform
