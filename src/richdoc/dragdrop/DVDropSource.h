#pragma once
// The view's part in drag and drop as a source: TDVDropSource steers a drag started in the view
// and offers the view's selection as DVF ("DocView Format"), RTF, text, Unicode text and, when
// one picture is selected, the picture; TDVEnumFormatEtc lists those formats.
#include "platform/ui/windows/DragDrop.h"

namespace platform {
class TGraphic;
}

namespace richdoc {

class TCustomDocView;

// The storage medium a format travels in: a GDI handle for CF_BITMAP, global memory for every
// other format (the metafile formats hold the metafile's bytes).
platform::DWORD DVFormatMedium(platform::UINT format);
// The description of a format as offered: no target device, content, index -1, its medium.
platform::FORMATETC DVFormatEtc(platform::UINT format);

// The format a selected picture is offered in: CF_BITMAP for a bitmap or a JPEG picture,
// CF_ENHMETAFILE or CF_METAFILEPICT for a metafile; 0 for none or any other graphic.
platform::UINT DVPictureFormat(const platform::TGraphic* graphic);

// A reference-counted companion of a view; OLE is initialised for its life.
class TDVScrollerInternalIfcObject {
public:
  explicit TDVScrollerInternalIfcObject(TCustomDocView* view);
  virtual ~TDVScrollerInternalIfcObject();
  TCustomDocView* View() const { return FView; }
  // The view is going or is done with the object: nothing reaches it any more.
  void Detach() { FView = nullptr; }

protected:
  TCustomDocView* FView;
};

class TDVEnumFormatEtc : public platform::TUnknownImpl<platform::IEnumFORMATETC> {
public:
  explicit TDVEnumFormatEtc(platform::TGraphic* graphic, int index = 0) : FGraphic(graphic), FIndex(index) {}
  platform::HRESULT Next(uint32_t count, platform::FORMATETC* formats, uint32_t* fetched) override;
  platform::HRESULT Skip(uint32_t count) override;
  platform::HRESULT Reset() override;
  platform::HRESULT Clone(platform::IEnumFORMATETC** result) override;
  // The format at an index: DVF, RTF, text, Unicode text, then the picture's own when there is
  // one; 0 past the end.
  platform::UINT FormatAt(int index) const;

private:
  platform::TGraphic* FGraphic;
  int FIndex;
};

class TDVDropSource : public platform::TUnknownImpl<platform::IDropSource, platform::IDataObject>,
                      public TDVScrollerInternalIfcObject {
public:
  explicit TDVDropSource(TCustomDocView* view) : TDVScrollerInternalIfcObject(view) {}

  platform::HRESULT QueryContinueDrag(bool escapePressed, platform::DWORD keyState) override;
  platform::HRESULT GiveFeedback(platform::DWORD effect) override;

  platform::HRESULT GetData(const platform::FORMATETC* format, platform::STGMEDIUM* medium) override;
  platform::HRESULT GetDataHere(const platform::FORMATETC* format, platform::STGMEDIUM* medium) override;
  platform::HRESULT QueryGetData(const platform::FORMATETC* format) override;
  platform::HRESULT GetCanonicalFormatEtc(const platform::FORMATETC* in, platform::FORMATETC* out) override;
  platform::HRESULT SetData(const platform::FORMATETC* format, platform::STGMEDIUM* medium, bool release) override;
  platform::HRESULT EnumFormatEtc(platform::DWORD direction, platform::IEnumFORMATETC** result) override;
  platform::HRESULT DAdvise(const platform::FORMATETC*, platform::DWORD, platform::IUnknown*, platform::DWORD*) override;
  platform::HRESULT DUnadvise(platform::DWORD) override;
  platform::HRESULT EnumDAdvise(platform::IUnknown** result) override;

  // Renders the data in a format into the cache (the editor's drop on its own view); the next
  // GetData of that same format hands the cached medium out, other formats are rendered as
  // usual. False when rendering failed.
  bool CacheData(platform::UINT format);
  bool HasCachedData() const { return FCached; }
  // The format the cache holds (0 when empty).
  platform::UINT CachedFormat() const { return FCachedFormat; }

protected:
  ~TDVDropSource() override;

private:
  platform::HRESULT Check(const platform::FORMATETC* format) const;
  bool Offers(platform::UINT format) const;
  // The selection's bytes in a format rendered into global memory; false for other formats.
  bool Render(platform::UINT format, std::string& bytes);

  platform::STGMEDIUM FCache;
  platform::UINT FCachedFormat = 0;
  bool FCached = false;
};

}  // namespace richdoc
