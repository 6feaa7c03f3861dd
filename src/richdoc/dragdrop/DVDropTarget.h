#pragma once
// The view's part in drag and drop as a target: TDVDropTarget, registered on the view's window,
// decides the drop effect from what the source offers and hands the data to the view, which
// decides what is inserted. Its readers take dropped data apart within the block's size.
#include <memory>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/base/Stream.h"
#include "platform/gfx/drawing/GdiObject.h"
#include "platform/gfx/metafile/Metafile.h"
#include "richdoc/dragdrop/DVDropSource.h"

namespace richdoc {

class TDVDropTarget : public platform::TUnknownImpl<platform::IDropTarget>, public TDVScrollerInternalIfcObject {
public:
  explicit TDVDropTarget(TCustomDocView* view) : TDVScrollerInternalIfcObject(view) {}

  platform::HRESULT DragEnter(platform::IDataObject* data, platform::DWORD keyState, platform::TPoint pt,
                              platform::DWORD* effect) override;
  platform::HRESULT DragOver(platform::DWORD keyState, platform::TPoint pt, platform::DWORD* effect) override;
  platform::HRESULT DragLeave() override;
  platform::HRESULT Drop(platform::IDataObject* data, platform::DWORD keyState, platform::TPoint pt,
                         platform::DWORD* effect) override;

  bool RegisterTarget();
  void RevokeTarget();
  // The effect for the offered ones: move without Ctrl when offered and the drag came from this
  // view, else copy, else link, else move without Ctrl (a source that allows nothing but a move,
  // as another program's Shift-drag does) - each only when offered; none when nothing fits.
  platform::DWORD ChooseEffect(platform::DWORD keyState, platform::DWORD offered) const;

  // Readers of a data object (the editor's and the tests').
  static bool HasFormat(platform::IDataObject* data, platform::UINT format);
  static bool GetMedium(platform::IDataObject* data, platform::UINT format, platform::STGMEDIUM& medium);
  // A copy of the format's global memory; for "DocView Format" only the DVF after the length.
  // None when the format is not there in global memory.
  static std::unique_ptr<platform::TMemoryStream> GetDataAsStream(platform::IDataObject* data, platform::UINT format);
  static platform::AnsiString GetDataAsString(platform::IDataObject* data);
  // CF_UNICODETEXT as UTF-16LE bytes.
  static platform::AnsiString GetDataAsUnicodeString(platform::IDataObject* data);
  // With allowDib a CF_DIB block first, else (or when that gives none) CF_BITMAP; a new bitmap
  // the caller owns, 0 when none.
  static platform::HBITMAP GetDataAsBitmap(platform::IDataObject* data, bool allowDib);
  // CF_ENHMETAFILE, else CF_METAFILEPICT: a new metafile, null when none.
  static std::unique_ptr<platform::TMetafile> GetDataAsMetafile(platform::IDataObject* data);
  static std::vector<platform::AnsiString> GetDroppedFiles(platform::IDataObject* data);

  bool Accepted() const { return FAccepted; }

protected:
  ~TDVDropTarget() override = default;

private:
  platform::TPoint ToClient(platform::TPoint screen) const;

  bool FAccepted = false;
};

}  // namespace richdoc
