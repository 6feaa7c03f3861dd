#pragma once
// TSectionList: the laid-out document. Its cell holds the sections; beside it the document keeps
// what the whole page shares: fonts and colours, the background, forms and their controls, image
// maps, animated pictures and their 50 ms tick, link runs, hover and the selection.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "htmlview/layout/Cell.h"
#include "htmlview/layout/FontObj.h"
#include "htmlview/layout/FormControls.h"
#include "htmlview/layout/HtmlForm.h"
#include "htmlview/images/HtmlImages.h"
#include "htmlview/layout/MapItem.h"
#include "platform/base/StringList.h"

namespace platform {
class TTimer;
class TBitmap;
class TWinControl;
}  // namespace platform

namespace htmlview {

class TGIFImage;
class ThlParser;

class TSectionList : public TCell {
public:
  // owner: the viewer (Sender of the handlers; may be null).
  explicit TSectionList(platform::TObject* owner = nullptr);
  ~TSectionList() override;

  // Drops the background, forms, maps and sections, the control, animation and link lists, the
  // animation timer, the selection and the hover state.
  void Clear();
  void ApplyFonts(const platform::AnsiString& fontName, const platform::AnsiString& preFontName,
                  platform::TFontCharset charset, platform::TColor fontColor, platform::TColor linkColor,
                  platform::TColor visitedColor, platform::TColor hotSpotColor, bool linksActive,
                  platform::TColor background, int fontSize);
  void SetBackground(platform::TColor value);

  // Lays the document out (down to `until` only, when given: see TCell::LayOut).
  int32_t DoLayout(platform::TCanvas* canvas, int32_t y, int32_t& curs, int32_t& maxWidth, int32_t width,
                   int32_t until = INT32_MAX);
  int32_t DoPaint(platform::TCanvas* canvas, const platform::TRect& clip, int32_t x);
  // The 50 ms animation step: every animated picture drawn in the last paint moves on.
  void AnimationTick();

  // Hit test with hover: shows the link run under the point in the hover colour and tells the
  // pictures the mouse moved onto or off.
  bool LinkAtHover(int32_t x, int32_t y, TLinkHit& hit);
  void ClearHover();

  // The characters a copy of the selection holds, and the copy itself (0-terminated).
  int SelectionLength();
  int CopySelection(char* buffer, int size);

  int32_t ScrollOffset() const { return FScrollOffset; }
  void SetScrollOffset(int32_t value);
  // Shows the painted controls; the others go off-screen while one of them has the focus,
  // else they are hidden.
  void HideControls();
  // The heights of sections 1..n-1 summed (the first n sections but the last of the document).
  int32_t GetHeightOf(int n) const;

  // The background picture (fetched once); null when there is none.
  platform::TBitmap* GetBackgroundBitmap();
  // The background picture's transparency mask (white where the page shows through), or null.
  platform::TBitmap* GetBackgroundMask();
  TImageRequestResult FetchImage(const platform::AnsiString& name, int& transp);

  void ReportLayoutError(const platform::AnsiString& message);

  // Document settings.
  const TFontDocument& FontDocument() const { return FFontDoc; }
  const platform::AnsiString& FontName() const { return FFontDoc.FontName; }
  const platform::AnsiString& PreFontName() const { return FFontDoc.PreFontName; }
  int FontSize() const { return FFontDoc.FontSize; }
  platform::TFontCharset Charset() const { return FFontDoc.Charset; }
  void SetCharset(platform::TFontCharset value) { FFontDoc.Charset = value; }
  platform::TColor FontColor() const { return FFontDoc.FontColor; }
  void SetFontColor(platform::TColor value) { FFontDoc.FontColor = value; }
  platform::TColor LinkColor() const { return FFontDoc.LinkColor; }
  void SetLinkColor(platform::TColor value) { FFontDoc.LinkColor = value; }
  platform::TColor VisitedColor() const { return FFontDoc.VisitedColor; }
  void SetVisitedColor(platform::TColor value) { FFontDoc.VisitedColor = value; }
  platform::TColor HotSpotColor() const { return FFontDoc.HotSpotColor; }
  void SetHotSpotColor(platform::TColor value) { FFontDoc.HotSpotColor = value; }
  bool LinksActive() const { return FLinksActive; }
  void SetLinksActive(bool value) { FLinksActive = value; }
  platform::TFontStyles UnLine() const { return FUnLine; }  // the style links get
  void SetUnLine(platform::TFontStyles value) { FUnLine = value; }
  // Off: pictures are drawn as their empty frames, in the same boxes.
  bool ShowImages() const { return FShowImages; }
  void SetShowImages(bool value) { FShowImages = value; }
  platform::TColor Background() const { return FBackground; }
  const platform::AnsiString& BackgroundName() const { return FBackgroundName; }
  void SetBackgroundName(const platform::AnsiString& name);
  bool ScrollOffsetChanged() const { return FScrollOffsetChanged; }

  int32_t SelB() const { return FSelB; }
  int32_t SelE() const { return FSelE; }
  void SetSelection(int32_t selB, int32_t selE) {
    FSelB = selB;
    FSelE = selE;
  }

  std::vector<std::unique_ptr<ThtmlForm>>& HtmlFormList() { return FHtmlFormList; }
  std::vector<TFormControlObj*>& FormControlList() { return FFormControlList; }
  std::vector<TGIFImage*>& AGifList() { return FAGifList; }
  std::vector<std::unique_ptr<TMapItem>>& MapList() { return FMapList; }
  std::vector<TFontObj*>& LinkList() { return FLinkList; }
  platform::TStringList& MissingImages() { return FMissingImages; }
  platform::TTimer* Timer() const { return FTimer.get(); }
  TFontObj* ActiveLink() const { return FActiveLink; }
  THoverObject* ActiveImage() const { return FActiveImage; }
  platform::TObject* TheOwner() const { return FTheOwner; }

  // Handlers the viewer sets.
  TGetImageEvent OnImageRequest;
  std::function<platform::AnsiString(const platform::AnsiString&)> OnExpandName;
  std::function<void(platform::TObject* sender)> OnBackgroundChange;
  // An area of the panel to repaint (document coordinates less the scroll offset).
  std::function<void(const platform::TRect&)> OnInvalidate;
  // A section could not be laid out; the viewer shows the message in an error box.
  std::function<void(const platform::AnsiString& message)> OnLayoutError;
  std::function<void(platform::TObject* Sender, const platform::AnsiString& Name, const platform::AnsiString& Language, const platform::AnsiString& Script)> OnScript;  // TScriptEvent

  // Forms: the window the controls sit on (the viewer's paint panel), and what they report.
  platform::TWinControl* ControlParent() const { return FControlParent; }
  void SetControlParent(platform::TWinControl* value) { FControlParent = value; }
  // A form was submitted; the handler takes the list over.
  std::function<void(const platform::AnsiString& action, const platform::AnsiString& target,
                     const platform::AnsiString& encType, const platform::AnsiString& method,
                     std::unique_ptr<platform::TStringList> results)>
      OnFormSubmit;
  // A control got the focus (the viewer scrolls it into view).
  std::function<void(TFormControlObj* control)> OnFormControlEnter;
  // A control was clicked: the control and its ONCLICK text.
  std::function<void(platform::TObject* obj, const platform::AnsiString& onClick)> OnObjectClick;

  // Set by the builder while it fills the document (for its current style bits).
  ThlParser* Parser = nullptr;
  // The cell that answered the last CursorAt.
  TCell* CellFound = nullptr;
  // How deep layout or painting is inside nested cells right now.
  int NestingDepth = 0;
  // While a table placed in the document itself is laid out, which of such layouts it is (counted
  // from 1 in OuterTableLayouts), else 0: the tables inside keep what they measured of their cells
  // for the rest of it.
  uint64_t OuterTableLayout = 0;
  uint64_t OuterTableLayouts = 0;
  // Above 0 while a table lays its cells out only to learn their heights.
  int SizingCells = 0;

private:
  void StartTimer();
  void Invalidate(const platform::TRect& r);

  platform::TObject* FTheOwner = nullptr;
  TFontDocument FFontDoc;
  bool FLinksActive = false;
  platform::TFontStyles FUnLine = platform::fsUnderline;
  bool FShowImages = true;
  platform::TColor FBackground = platform::clWhite;
  platform::AnsiString FBackgroundName;
  bool FBackgroundFetched = false;
  platform::AnsiString FBackgroundKey;  // the name the picture was fetched under
  TImageRequestResult FBackgroundImage;
  int32_t FScrollOffset = 0;
  bool FScrollOffsetChanged = false;
  int32_t FSelB = 0;
  int32_t FSelE = 0;
  int32_t FPaintBottom = 0;

  std::vector<std::unique_ptr<ThtmlForm>> FHtmlFormList;
  std::vector<TFormControlObj*> FFormControlList;
  std::vector<TGIFImage*> FAGifList;
  std::vector<std::unique_ptr<TMapItem>> FMapList;
  std::vector<TFontObj*> FLinkList;
  platform::TStringList FMissingImages;
  TFontObj* FActiveLink = nullptr;
  THoverObject* FActiveImage = nullptr;
  std::unique_ptr<platform::TTimer> FTimer;
  platform::TWinControl* FControlParent = nullptr;
};

}  // namespace htmlview
