#pragma once
// TImageObj: a picture in a text section, inline (aligned top, middle or bottom on its line) or
// floating left or right, sized from its attributes and the picture, or an ALT box when there is
// no picture.
#include <memory>

#include "htmlview/images/HtmlImages.h"
#include "htmlview/parser/HtmlLexerAttributes.h"
#include "htmlview/layout/SectionBase.h"
#include "htmlview/layout/UrlTarget.h"

namespace htmlview {

class TGIFImage;
class TImageFormControlObj;

enum : int { iaTop = 0, iaMiddle = 1, iaBottom = 2, iaLeft = 3, iaRight = 4 };

class TImageObj : public THoverObject {
public:
  // pos: the character the picture stands for in its section.
  TImageObj(TSectionList* owner, int pos, const TAttributeList& attrs);
  ~TImageObj() override;

  bool Floating() const { return ObjAlign == iaLeft || ObjAlign == iaRight; }
  // Fetches the picture once and sizes the box for a line room (-1: percent widths use the
  // picture's own width).
  void DrawLogic(platform::TCanvas* canvas, int32_t room);
  // The box with its border (HSPACE and VSPACE not included).
  int32_t ImageWidth() const { return FImageWidth; }
  int32_t ImageHeight() const { return FImageHeight; }
  // Room taken on the line: floating pictures take none.
  int32_t LineWidth() const { return Floating() ? 0 : FImageWidth + 2 * HSpace; }
  bool HasPicture() const { return FImage.Image != nullptr; }
  // The animated picture, a copy of its own (null for still pictures).
  TGIFImage* Gif() const { return FGif.get(); }
  // An ACTIVE picture animates only while the mouse is over it.
  void SetHover(bool value) override;
  // Paints the box with its top-left corner at x, y.
  void Draw(platform::TCanvas* canvas, int32_t x, int32_t y, platform::TColor border);

  int Pos = 0;
  platform::AnsiString Source, Alt;
  int ObjAlign = iaBottom;
  int32_t SpecWidth = -1, SpecHeight = -1;  // -1: not given
  bool PercentWidth = false;
  int32_t HSpace = 0, VSpace = 0;
  bool NoBorder = false;
  bool InLink = false;  // a picture inside a link gets a border unless BORDER=0
  int Transparent = 0;
  bool IsMap = false, UseMap = false, Active = false;
  platform::AnsiString MapName;
  // The link a click at x, y inside the box (box coordinates) follows: an image map's area, or
  // for ISMAP the link's address with "?x,y"; null when there is none. linkTarget: the link
  // the picture is in (may be null). The answer stays valid until the next call.
  TUrlTarget* LinkAt(int32_t x, int32_t y, const TUrlTarget* linkTarget);
  // The image input this picture shows (null for IMG).
  TImageFormControlObj* FormControl = nullptr;
  // The text section that holds the picture, at whatever depth of table cells.
  const TSectionBase* Section = nullptr;
  // Where the last layout put the box: X in layout coordinates, Y from the section's top.
  int32_t DrawX = 0, DrawY = 0;

private:
  TSectionList* FOwner = nullptr;
  bool FFetched = false;
  TImageRequestResult FImage;
  std::unique_ptr<TGIFImage> FGif;
  std::unique_ptr<TUrlTarget> FHitTarget;
  int32_t FImageWidth = 0, FImageHeight = 0;
};

}  // namespace htmlview
