// The editor as a drop target: what is dragged over it shows a drop caret, and a drop inserts the
// data at that place, selected afterwards, as one undo group. A drag of the editor's own selection
// onto itself moves it (or copies it with Ctrl) in the format it renders best.
#include <memory>
#include <string>
#include <utility>

#include "platform/base/Exception.h"
#include "platform/base/Path.h"
#include "platform/base/ScopeGuard.h"
#include "platform/base/StringList.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Picture.h"
#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/windows/DragDrop.h"
#include "richdoc/dragdrop/DVDropSource.h"
#include "richdoc/dragdrop/DVDropTarget.h"
#include "richdoc/dragdrop/DropReaders.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/support/ClipboardFormats.h"
#include "richedit/editor/DocViewEdit.h"

namespace richedit {

using namespace platform;
using richdoc::TDVDropTarget;

namespace {

// The auto-scroll band at the top and bottom of the editor while data is dragged over it.
constexpr int DropScrollBand = 20;

}  // namespace

bool TCustomDocViewEdit::OleCanAcceptFormat(UINT format) {
  const TDVDragDropFormats accepted = FAcceptDragDropFormats;
  switch (format) {
    case CF_TEXT:
      return (accepted & dvddText) != 0;
    case CF_BITMAP:
    case CF_DIB:
      return (accepted & dvddBitmap) != 0;
    case CF_UNICODETEXT:
      return (accepted & dvddUnicodeText) != 0;
    case CF_ENHMETAFILE:
    case CF_METAFILEPICT:
      return (accepted & dvddMetafile) != 0;
    case CF_HDROP:
      return (accepted & dvddFiles) != 0;
    default:
      break;
  }
  if (format == richdoc::CF_RTF()) return (accepted & dvddRTF) != 0;
  if (format == richdoc::CF_DVF()) return (accepted & dvddDVF) != 0;
  if (format == richdoc::CF_URL()) return (accepted & dvddURL) != 0;
  return false;
}

DWORD TCustomDocViewEdit::OleDragEffects() const {
  auto& data = const_cast<TCustomDocViewEdit*>(this)->EditData();
  DWORD effects = TCustomDocView::OleDragEffects();
  if (!GetReadOnly() && data.CanEraseSelection()) effects |= DROPEFFECT_MOVE;
  return effects;
}

bool TCustomDocViewEdit::OleDragEnter(int x, int y) {
  if ((ComponentState() & csDesigning) || !Style() ||
      (GetReadOnly() && (DocumentState() & dvstDropOnReadOnly) == 0))
    return false;
  EditData().AddDropCaretRef();
  StartScrollTimer();
  const bool canDrop = OleDragOver(x, y);
  GetInnermostEditor()->EditData().ApplyCaret(false, false, true);
  return canDrop;
}

bool TCustomDocViewEdit::OleDragOver(int x, int y) {
  SetScrollDirection(y < DropScrollBand ? -1 : y > ClientHeight() - DropScrollBand ? 1 : 0);
  TDVEditDVData& data = EditData();
  data.MoveDragDropCaret(x, y);
  const richdoc::TDVDragDropCaretInfo* caret = data.GetDragDropCaretInfo();
  return caret && caret->Data && caret->Data->CanInsertAt(caret->ItemNo, caret->ItemOffs);
}

void TCustomDocViewEdit::OleDragLeave() {
  StopScrollTimer();
  TDVEditDVData& data = EditData();
  if (const richdoc::TDVDragDropCaretInfo* caret = data.GetDragDropCaretInfo(); caret && caret->Shown)
    data.ToggleDragDropCaret();
  data.ReleaseDropCaretRef();
  if (!data.GetDragDropCaretInfo()) GetInnermostEditor()->EditData().ApplyCaret(false, false, true);
}

UINT TCustomDocViewEdit::GetPreferredDragFormat() {
  const TDVDragDropFormats accepted = FAcceptDragDropFormats;
  if (accepted & dvddDVF) return richdoc::CF_DVF();
  if (accepted & dvddRTF) return richdoc::CF_RTF();
  if (dynamic_cast<const TBitmap*>(EditData().GetSelectedPicture())) return (accepted & dvddBitmap) ? CF_BITMAP : 0;
  if (accepted & dvddUnicodeText) return CF_UNICODETEXT;
  if (accepted & dvddText) return CF_TEXT;
  return 0;
}

DWORD TCustomDocViewEdit::OleDrop(IDataObject* dataObject, bool /*moveAllowed*/, int /*x*/, int /*y*/, DWORD effect) {
  TDVEditDVData& data = EditData();
  StopScrollTimer();
  richdoc::TDVDragDropCaretInfo* caret = data.GetDragDropCaretInfo();
  if (caret && caret->Shown) data.ToggleDragDropCaret();
  bool released = false;
  const auto release = [&] {
    if (!std::exchange(released, true)) data.ReleaseDropCaretRef();
  };
  const TScopeGuard finally([&] {
    release();
    GetInnermostEditor()->EditData().ApplyCaret(false, false, true);
  });
  if (!caret || !caret->Data || caret->ItemNo < 0) return DROPEFFECT_NONE;
  richdoc::TCustomDVFormattedData* target = caret->Data;
  if (target->IsPositionSelected(caret->ItemNo, caret->ItemOffs) || !target->CanInsertAt(caret->ItemNo, caret->ItemOffs))
    return DROPEFFECT_NONE;
  // Only this editor's own document takes drops (a cell's document would need its cell editor).
  if (target != &data) {
    data.Beep();
    return DROPEFFECT_NONE;
  }

  UINT format = 0;
  const bool internal = data.IsDragging();
  // Only a move of the editor's own selection deletes here; a move from elsewhere inserts as a copy
  // would and is answered as a move, so that its source deletes, unless what came in was files or
  // a link: their source keeps what they name.
  const bool moved = (effect & DROPEFFECT_MOVE) != 0, move = internal && moved;
  bool byName = false;
  if (internal) {
    bool created = false;
    richdoc::TDVDropSource* source = data.GetDragSource(created);
    format = GetPreferredDragFormat();
    if (format && !(source && source->CacheData(format))) format = 0;
  }
  if (move) {
    if (!BeforeChange(false)) return DROPEFFECT_NONE;
    // The source goes first, as part of the drop's group: the drop caret follows the text it
    // stands in. The drag's end must not delete again (the selection is the dropped text then).
    data.BeginUndoSequence(dvukInsert, true);
    data.SetUndoGroupMode(true);
    FDropGroupOpen = true;
    FInternalMove = true;
    DeleteSelection();
  }
  // The move's group closes once, on the failure path below or on the way out.
  auto closeMoveGroup = [&] {
    if (!FDropGroupOpen) return;
    FDropGroupOpen = false;
    data.SetUndoGroupMode(false);
  };
  const TScopeGuard closeMove([&] {
    if (!move) return;
    closeMoveGroup();
    RefreshEditors();
  });
  const int dropItem = caret->ItemNo, dropOffs = caret->ItemOffs;
  release();
  data.SetSelectionBounds(dropItem, dropOffs, dropItem, dropOffs);
  if (InsertDropData(dataObject, format, &byName)) return moved && !byName ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
  if (move) {
    // Nothing came in: the source text is put back, so a failed move loses nothing.
    closeMoveGroup();
    if (data.Recorder().UndoList().Count() > 0) data.Recorder().UndoList().UndoLastGroup(data.Recorder());
    data.Recorder().RedoList().Clear();
    FInternalMove = false;
    Change(false);
  }
  return DROPEFFECT_NONE;
}

void TCustomDocViewEdit::DragSourceForgotten(bool moved) {
  const bool ownMove = std::exchange(FInternalMove, false);
  if (moved && !ownMove) DeleteSelection();
}

bool TCustomDocViewEdit::InsertDropData(IDataObject* dataObject, UINT format, bool* byName) {
  TCustomDocViewEdit* inner = GetInnermostEditor();
  TDVEditDVData& data = inner->EditData();
  TDVEditDVData& own = EditData();
  // A drop from outside gets its own group; an internal move's was opened with the deletion.
  const bool opened = !FDropGroupOpen;
  // Asked here also for a move, whose source already went: a refusal must come back as nothing
  // inserted (the stream insertions answer true when refused), so that the source is put back.
  if (!BeforeChange(false)) return false;
  if (opened) {
    own.BeginUndoSequence(dvukInsert, true);
    own.SetUndoGroupMode(true);
  }
  const int fromItem = data.GetCaretItemNo();
  int fromOffs = data.GetCaretOffset();
  const bool atStart = fromItem >= 0 && fromOffs <= data.GetItemStartOffset(fromItem);
  const bool wasText = fromItem >= 0 && data.GetItemStyle(fromItem) >= 0;

  const TDVDragDropFormats accepted = FAcceptDragDropFormats;
  const auto offered = [&](UINT f, TDVDragDropFormats flag) {
    return (accepted & flag) != 0 && (format == 0 || format == f) && TDVDropTarget::HasFormat(dataObject, f);
  };
  const auto stream = [&](UINT f, bool rtf) {
    std::unique_ptr<TMemoryStream> s = TDVDropTarget::GetDataAsStream(dataObject, f);
    return s && (rtf ? InsertRTFStream(*s) : InsertDVFStream(*s));
  };
  const auto text = [&]() {
    const AnsiString s = TDVDropTarget::GetDataAsString(dataObject);
    return !s.empty() && InsertTextAtCaret(s);
  };
  const auto unicodeText = [&]() {
    const AnsiString s = TDVDropTarget::GetDataAsUnicodeString(dataObject);
    return !s.empty() && InsertUnicodeTextAtCaret(s);
  };
  const int32_t styleNo = GetCurrentTextStyle();
  const richdoc::TDVStyle* sheet = Style();
  const bool unicodeStyle =
      sheet && styleNo >= 0 && styleNo < sheet->TextStyles().Count() && sheet->TextStyles().Items(styleNo)->Unicode();

  bool done = false;
  if (offered(richdoc::CF_DVF(), dvddDVF)) done = stream(richdoc::CF_DVF(), false);
  if (!done && offered(richdoc::CF_RTF(), dvddRTF)) done = stream(richdoc::CF_RTF(), true);
  bool named = false;
  if (!done && format == 0 && offered(richdoc::CF_URL(), dvddURL)) done = named = InsertDroppedURL(dataObject);
  if (!done && unicodeStyle && offered(CF_UNICODETEXT, dvddUnicodeText)) done = unicodeText();
  if (!done && offered(CF_TEXT, dvddText)) done = text();
  if (!done && !unicodeStyle && offered(CF_UNICODETEXT, dvddUnicodeText)) done = unicodeText();
  if (!done && (format == 0 || format == CF_BITMAP || format == CF_DIB) && (accepted & dvddBitmap) &&
      (TDVDropTarget::HasFormat(dataObject, CF_DIB) || TDVDropTarget::HasFormat(dataObject, CF_BITMAP)))
    done = InsertDroppedPicture(dataObject, format);
  if (!done && (format == 0 || format == CF_ENHMETAFILE || format == CF_METAFILEPICT) && (accepted & dvddMetafile))
    if (std::unique_ptr<TMetafile> metafile = TDVDropTarget::GetDataAsMetafile(dataObject))
      done = InsertPictureItem(AnsiString(), std::move(metafile), 0);
  if (!done && format == 0 && offered(CF_HDROP, dvddFiles)) done = named = InsertDroppedFiles(dataObject);
  if (byName) *byName = named;

  if (opened) {
    own.SetUndoGroupMode(false);
    if (!done) own.Recorder().UndoList().DropEmptyLastGroup();
  }
  if (!done) return false;
  Change(true);
  // The dropped content ends up selected: from where the caret stood to where it stands now.
  int startOffs = fromOffs;
  if (atStart && fromItem < data.GetItemCount()) {
    const bool nowText = data.GetItemStyle(fromItem) >= 0;
    if (wasText && !nowText) startOffs = 0;
    else if (!wasText && nowText && fromOffs == 0) startOffs = 1;
  }
  const int toItem = data.GetCaretItemNo(), toOffs = data.GetCaretOffset();
  if (fromItem >= 0 && fromItem < data.GetItemCount() && toItem >= 0)
    data.SetSelectionBounds(fromItem, startOffs, toItem, toOffs);
  RefreshEditors();
  return true;
}

bool TCustomDocViewEdit::InsertDroppedURL(IDataObject* dataObject) {
  STGMEDIUM medium;
  AnsiString url;
  if (TDVDropTarget::GetMedium(dataObject, richdoc::CF_URL(), medium)) {
    if (medium.tymed == TYMED_HGLOBAL) url = richdoc::TextBlockString(GlobalBytes(medium.hGlobal));
    ReleaseStgMedium(&medium);
  }
  if (url.empty()) return false;
  AnsiString title = url;
  if (TDVDropTarget::GetMedium(dataObject, richdoc::CF_FILEGROUPDESCRIPTOR(), medium)) {
    if (medium.tymed == TYMED_HGLOBAL) {
      const AnsiString name = richdoc::FileGroupFirstName(GlobalBytes(medium.hGlobal));
      // The name of a link file: without its extension.
      if (name.size() >= 5) title = name.substr(0, name.size() - 4);
    }
    ReleaseStgMedium(&medium);
  }
  if (!OnReadHyperlink) {
    InsertTextAtCaret(url);
    return true;
  }
  int styleNo = GetCurrentTextStyle();
  richdoc::TDVTag tag;
  AnsiString itemName = title;
  OnReadHyperlink(this, url, AnsiString(), richdoc::dvlfURL, styleNo, tag, itemName);
  SetCurrentTextStyle(styleNo);
  return InsertTextItemWithTag(itemName, tag);
}

bool TCustomDocViewEdit::InsertDroppedPicture(IDataObject* dataObject, UINT format) {
  const HBITMAP handle = TDVDropTarget::GetDataAsBitmap(dataObject, format != CF_BITMAP);
  if (!handle) return false;
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetHandle(handle);
  if (bitmap->Empty()) return false;
  return InsertPictureItem(AnsiString(), std::move(bitmap), 0);
}

bool TCustomDocViewEdit::InsertDroppedFiles(IDataObject* dataObject) {
  const std::vector<AnsiString> names = TDVDropTarget::GetDroppedFiles(dataObject);
  if (names.empty()) return false;
  TStringList files;
  for (const AnsiString& name : names) files.Add(name);
  TDVDropFileAction action = dvdfNone;
  bool doDefault = true;
  if (OnDropFiles) OnDropFiles(GetOwnerEditor(), &files, action, doDefault);
  if (!doDefault) return action != dvdfNone;
  bool any = false;
  for (const AnsiString& name : names) any = InsertDroppedFile(name) || any;
  return any;
}

// A picture file becomes a picture; RTF, DVF and text files their content; anything else nothing.
bool TCustomDocViewEdit::InsertDroppedFile(const AnsiString& fileName) {
  try {
    TPicture picture;
    picture.LoadFromFile(fileName);
    if (std::unique_ptr<TGraphic> copy = richdoc::CopyGraphic(picture.Graphic()))
      return InsertPictureItem(AnsiString(), std::move(copy), 0);
  } catch (const Exception&) {
    // Not a picture: the extension says what else it may be.
  }
  const AnsiString ext = LowerCase(ExtractFileExt(fileName));
  if (ext == ".rtf") return InsertRTFFile(fileName);
  if (ext == ".dvf") return InsertDVFFile(fileName);
  if (ext == ".txt") return FileExists(fileName) && InsertTextFile(fileName);
  return false;
}

}  // namespace richedit
