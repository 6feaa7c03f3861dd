#pragma once
// The events of a document view, in one place so that a view can take all of another's (a cell
// editor takes its host's). The view's document data fires them, each only when assigned, with the
// view as Sender.
#include <functional>
#include <memory>

#include "platform/base/AnsiString.h"
#include "platform/ui/forms/ControlTypes.h"
#include "richdoc/base/DVOptions.h"
#include "richdoc/util/ItemTag.h"

namespace platform {
class TCanvas;
class TControl;
class TGraphic;
}  // namespace platform

namespace richdoc {

class TCustomDVData;
class TCustomDVItemInfo;
class TCustomImageList;
class TDVCPInfo;

struct TDocViewEvents {
  using TJumpEvent = std::function<void(platform::TObject* sender, int id)>;
  using TDVMouseMoveEvent = std::function<void(platform::TObject* sender, int id)>;
  using TDVMouseEvent = std::function<void(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                                           int itemNo, int x, int y)>;
  using TDVRightClickEvent =
      std::function<void(platform::TObject* sender, const platform::AnsiString& clickedWord, int styleNo, int x, int y)>;
  using TDVDblClickEvent = std::function<void(platform::TObject* sender, const platform::AnsiString& clickedWord, int styleNo)>;
  using TDVCheckpointVisibleEvent = std::function<void(platform::TObject* sender, TDVCPInfo* checkpoint)>;
  using TDVPaintEvent = std::function<void(platform::TObject* sender, platform::TCanvas* canvas, bool prepaint)>;
  // Called on the live-spelling thread, not synchronised: the handler must not touch the view.
  // The word comes in the code page of its text style.
  using TDVSpellingCheckEvent =
      std::function<void(platform::TObject* sender, const platform::AnsiString& word, bool& misspelled, int styleNo)>;
  using TDVDragDropEvent = std::function<void(platform::TObject* sender, platform::TObject* source, int x, int y)>;
  using TDVEndDragEvent = std::function<void(platform::TObject* sender, platform::TObject* target, int x, int y)>;

  // The address of hyperlink id (FirstJumpNo counted in).
  using TDVURLNeededEvent = std::function<void(platform::TObject* sender, int id, platform::AnsiString& url)>;
  // A hyperlink read from RTF, or a link dropped on an editor (format): the handler may set
  // the item's kind or text style, its tag and its name.
  using TDVReadHyperlinkEvent = std::function<void(platform::TObject* sender, const platform::AnsiString& target, const platform::AnsiString& extras,
                                                   TDVLoadFormat format, int& styleNo, TDVTag& tag,
                                                   platform::AnsiString& itemName)>;
  // A hyperlink being written: its target and extra attributes (HTML) or field text (RTF).
  using TDVWriteHyperlinkEvent = std::function<void(platform::TObject* sender, int id, TCustomDVData* data, int itemNo,
                                                    TDVSaveFormat format, platform::AnsiString& target, platform::AnsiString& extras)>;
  using TDVImportPictureEvent =
      std::function<void(platform::TObject* sender, const platform::AnsiString& location, std::unique_ptr<platform::TGraphic>& graphic)>;
  using TDVProgressEvent =
      std::function<void(platform::TObject* sender, TDVLongOperation operation, TDVProgressStage stage, int percentDone)>;
  using TDVItemActionEvent = std::function<void(platform::TObject* sender, TDVItemAction action, TCustomDVItemInfo* item,
                                                platform::AnsiString& text, TCustomDVData* data)>;
  using TDVControlActionEvent =
      std::function<void(platform::TObject* sender, TDVControlAction action, int itemNo, platform::TControl* control)>;
  using TDVItemHintEvent = std::function<void(platform::TObject* sender, TCustomDVData* data, int itemNo, platform::AnsiString& hint)>;
  using TDVDVFPictureNeededEvent = std::function<void(platform::TObject* sender, const platform::AnsiString& name, const TDVTag& tag,
                                                      std::unique_ptr<platform::TGraphic>& graphic)>;
  using TDVDVFControlNeededEvent = std::function<void(platform::TObject* sender, const platform::AnsiString& name, const TDVTag& tag,
                                                      std::unique_ptr<platform::TControl>& control)>;
  using TDVDVFImageListNeededEvent =
      std::function<void(platform::TObject* sender, int imageListTag, TCustomImageList*& imageList)>;
  // The application writes a control (an item) itself: doDefault false, and the text.
  using TDVSaveComponentToFileEvent = std::function<void(platform::TObject* sender, platform::TControl* control,
                                                         TDVSaveFormat format, platform::AnsiString& text, bool& doDefault)>;
  using TDVSaveItemToFileEvent =
      std::function<void(platform::TObject* sender, const platform::AnsiString& path, TCustomDVData* data, int itemNo,
                         TDVSaveFormat format, bool unicode, platform::AnsiString& text, bool& doDefault)>;
  using TDVSaveRTFExtraEvent = std::function<void(platform::TObject* sender, TDVRTFSaveArea area, const platform::TObject* object,
                                                  int index1, int index2, bool inStyleSheet, platform::AnsiString& code)>;
  using TDVSaveHTMLExtraEvent =
      std::function<void(platform::TObject* sender, TDVHTMLSaveArea area, bool css, platform::AnsiString& code)>;
  // Where the application put the picture of an item (-1: the background).
  using TDVHTMLSaveImageEvent = std::function<void(platform::TObject* sender, TCustomDVData* data, const platform::AnsiString& path,
                                                   int itemNo, platform::AnsiString& location)>;
  using TDVSaveImage2Event =
      std::function<void(platform::TObject* sender, platform::TGraphic* graphic, TDVSaveFormat format, const platform::AnsiString& path,
                         const platform::AnsiString& imagesPrefix, platform::AnsiString& location, bool& doDefault)>;

  TJumpEvent OnJump;
  TDVMouseMoveEvent OnDVMouseMove;
  TDVMouseEvent OnDVMouseDown;
  TDVMouseEvent OnDVMouseUp;
  TDVRightClickEvent OnDVRightClick;
  TDVDblClickEvent OnDVDblClick;
  platform::TNotifyEvent OnSelect;
  platform::TNotifyEvent OnCopy;
  TDVPaintEvent OnPaint;
  TDVCheckpointVisibleEvent OnCheckpointVisible;
  TDVSpellingCheckEvent OnSpellingCheck;
  TDVDragDropEvent OnDragDrop;
  TDVEndDragEvent OnEndDrag;
  TDVURLNeededEvent OnURLNeeded;
  TDVReadHyperlinkEvent OnReadHyperlink;
  TDVWriteHyperlinkEvent OnWriteHyperlink;
  TDVImportPictureEvent OnImportPicture;
  TDVProgressEvent OnProgress;
  TDVItemActionEvent OnItemAction;
  TDVControlActionEvent OnControlAction;
  TDVItemHintEvent OnItemHint;
  TDVDVFPictureNeededEvent OnDVFPictureNeeded;
  TDVDVFControlNeededEvent OnDVFControlNeeded;
  TDVDVFImageListNeededEvent OnDVFImageListNeeded;
  TDVSaveComponentToFileEvent OnSaveComponentToFile;
  TDVSaveItemToFileEvent OnSaveItemToFile;
  TDVSaveRTFExtraEvent OnSaveRTFExtra;
  TDVSaveHTMLExtraEvent OnSaveHTMLExtra;
  TDVHTMLSaveImageEvent OnHTMLSaveImage;
  TDVSaveImage2Event OnSaveImage2;
};

}  // namespace richdoc
