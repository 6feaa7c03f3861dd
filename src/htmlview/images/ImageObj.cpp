/*
 * Takes a picture from its attributes through fetching and sizing to painting and hit testing. The
 * constructor reads the attributes, DrawLogic fetches the picture and sets the box size, and Draw
 * paints into that size, so DrawLogic has to run first. Both apply the same rule for the link
 * border and the same font and margins for the ALT text, and must be changed together. An animated
 * picture is copied per object and listed with the owner until the destructor takes it out.
 */
#include "htmlview/images/ImageObj.h"

#include <algorithm>

#include "htmlview/images/GifImage.h"
#include "htmlview/images/HtmlImagesDraw.h"
#include "htmlview/layout/SectionList.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/base/Rounding.h"
#include "platform/gfx/drawing/Canvas.h"

namespace htmlview {

namespace {

// Used for measuring as well as painting, so the box fits the text drawn in it. The canvas keeps
// this font afterwards.
void AltFont(platform::TCanvas* canvas) {
  canvas->Font()->SetName("Arial");
  canvas->Font()->SetSize(8);
  canvas->Font()->SetStyle(0);
  canvas->Font()->SetColor(platform::clBlack);
}

}  // namespace

// Attributes are taken in their given order, so a later duplicate overrides an earlier one. An
// unknown ALIGN value leaves the alignment as it was, bottom by default.
TImageObj::TImageObj(TSectionList* owner, int pos, const TAttributeList& attrs) : Pos(pos), FOwner(owner) {
  bool hspaceGiven = false;
  for (int i = 0; i < attrs.Count(); ++i) {
    const TAttribute& a = attrs.Items(i);
    switch (a.Symbol) {
      case SrcAttr: Source = platform::Trim(a.Text); break;
      case AltAttr: Alt = a.Text; break;
      case AlignAttr: {
        const platform::AnsiString s = platform::AnsiUpperCase(a.Text);
        if (s == "TOP") ObjAlign = iaTop;
        else if (s == "MIDDLE" || s == "ABSMIDDLE") ObjAlign = iaMiddle;
        else if (s == "LEFT") ObjAlign = iaLeft;
        else if (s == "RIGHT") ObjAlign = iaRight;
        break;
      }
      case WidthAttr:
        // "50%" stores 50 and sets PercentWidth. Percentages outside 1 to 100 and plain widths of
        // 0 or less are ignored, so the width counts as not given.
        if (a.Text.find('%') != platform::AnsiString::npos) {
          if (a.Value >= 1 && a.Value <= 100) {
            SpecWidth = a.Value;
            PercentWidth = true;
          }
        } else if (a.Value > 0) {
          SpecWidth = a.Value;
        }
        break;
      case HeightAttr: SpecHeight = std::max<int32_t>(1, a.Value); break;
      case HSpaceAttr:
        // The sign is dropped and the gap capped: -60 gives 40.
        HSpace = std::min(40, std::abs(a.Value));
        hspaceGiven = true;
        break;
      case VSpaceAttr: VSpace = std::min(40, std::abs(a.Value)); break;
      case BorderAttr: NoBorder = a.Value == 0; break;
      case TranspAttr: Transparent = 1; break;
      case IsMapAttr: IsMap = true; break;
      case UseMapAttr: {
        platform::AnsiString name = platform::AnsiUpperCase(platform::Trim(a.Text));
        // "#nav" becomes "NAV". LinkAt compares this name exactly with the names of the maps.
        if (!name.empty() && name[0] == '#') name.erase(0, 1);
        MapName = name;
        UseMap = true;
        break;
      }
      case ActiveAttr: Active = true; break;
      default: break;
    }
  }
  // Decided after the loop because ALIGN may follow HSPACE. An explicit HSPACE=0 is kept.
  if (!hspaceGiven && Floating()) HSpace = 5;
}

TImageObj::~TImageObj() {
  // A picture dropped on its own (a section removed after a layout error) must not stay in the
  // document's animation list.
  if (FGif && FOwner) {
    auto& list = FOwner->AGifList();
    list.erase(std::remove(list.begin(), list.end(), FGif.get()), list.end());
  }
  // The cache keeps a picture while a document uses it; one nobody uses ages out.
  if (FImage.Cached) ViewerContext().BitmapList().Release(TStringBitmapList::KeyOf(Source));
}

void TImageObj::SetHover(bool value) {
  if (Active && FGif) FGif->SetAnimate(value);
}

void TImageObj::DrawLogic(platform::TCanvas* canvas, int32_t room) {
  // The flag is set before the fetch, so a failed or delayed picture is not asked for again by
  // this object. Later layouts only work out the size anew.
  if (!FFetched) {
    FFetched = true;
    if (FOwner && !Source.empty()) {
      int transp = Transparent;
      FImage = FOwner->FetchImage(Source, transp);
      Transparent = transp;
      if (FImage.Delayed) FOwner->MissingImages().Add(Source);
      // Each occurrence of an animated picture runs through its frames on its own.
      if (auto* gif = dynamic_cast<TGIFImage*>(FImage.Image); gif && gif->Animated()) {
        // The cached GIF is shared, so frames and animation state belong to this copy. An ACTIVE
        // picture starts at rest and waits for SetHover.
        FGif = std::make_unique<TGIFImage>(*gif);
        FGif->SetAnimate(!Active);
        FOwner->AGifList().push_back(FGif.get());
      }
    }
  }
  // The natural size stays 0 by 0 without a picture, which leads to the branches for an empty box.
  int32_t natW = 0, natH = 0;
  if (auto* bitmap = dynamic_cast<platform::TBitmap*>(FImage.Image)) {
    natW = bitmap->Width();
    natH = bitmap->Height();
  } else if (auto* gif = dynamic_cast<TGIFImage*>(FImage.Image)) {
    natW = gif->Width();
    natH = gif->Height();
  }
  int32_t w = 0, h = 0;
  if (natW > 0 && natH > 0) {
    if (PercentWidth) {
      // With a room of 600, 50% gives a width of 300. The height does not follow the width: it is
      // the given one or the picture's own.
      w = room >= 0 ? platform::MulDiv(room, SpecWidth, 100) : natW;
      h = SpecHeight > 0 ? SpecHeight : natH;
    } else if (SpecWidth > 0 && SpecHeight > 0) {
      w = SpecWidth;
      h = SpecHeight;
    } else if (SpecHeight > 0) {
      h = SpecHeight;
      // One given side scales the other: a 200 by 100 picture with HEIGHT=50 becomes 100 wide.
      w = platform::MulDiv(natW, SpecHeight, natH);
    } else if (SpecWidth > 0) {
      w = SpecWidth;
      h = platform::MulDiv(natH, SpecWidth, natW);
    } else {
      w = natW;
      h = natH;
    }
  } else if (SpecWidth > 0 && SpecHeight > 0 && !PercentWidth) {
    // With both sides given, the box is as large as it would be with the picture.
    w = SpecWidth;
    h = SpecHeight;
  } else {
    // A box the ALT text fits in.
    AltFont(canvas);
    const int32_t textW = Alt.empty() ? 0 : canvas->TextWidth(Alt);
    const int32_t textH = canvas->TextHeight("A");
    // Draw starts the text 24 pixels in and stops 2 before the right edge, hence the 26 extra:
    // text 60 wide needs a box of 86. The minimum height of 24 also passes Draw's test for more
    // than 23.
    w = std::max<int32_t>(PercentWidth || SpecWidth <= 0 ? 0 : SpecWidth, textW + 2 + 24);
    h = std::max<int32_t>(std::max<int32_t>(SpecHeight, 0), std::max<int32_t>(24, textH));
  }
  // One pixel on each side for the border, which Draw takes off again, so the picture keeps its
  // size.
  if (InLink && !NoBorder) {
    w += 2;
    h += 2;
  }
  FImageWidth = std::max<int32_t>(w, 0);
  FImageHeight = std::max<int32_t>(h, 0);
}

// An image map takes precedence over the surrounding link: when no map has the name, the result is
// null even inside a link. The first map with the name decides. For ISMAP, a click at 12, 7
// appends "?12,7".
TUrlTarget* TImageObj::LinkAt(int32_t x, int32_t y, const TUrlTarget* linkTarget) {
  FHitTarget.reset();
  if (UseMap && FOwner) {
    for (const auto& map : FOwner->MapList())
      if (map->MapName == MapName) {
        FHitTarget = map->GetURL(x, y);
        break;
      }
  } else if (linkTarget && !linkTarget->Url.empty()) {
    FHitTarget = std::make_unique<TUrlTarget>(linkTarget->Url, linkTarget->Target);
    if (IsMap) FHitTarget->Url += "?" + platform::IntToStr(x) + "," + platform::IntToStr(y);
  }
  return FHitTarget.get();
}

void TImageObj::Draw(platform::TCanvas* canvas, int32_t x, int32_t y, platform::TColor border) {
  platform::TRect box{x, y, x + FImageWidth, y + FImageHeight};
  if (InLink && !NoBorder) {
    // A clear brush keeps Rectangle from filling the inside of the box.
    canvas->Brush()->SetStyle(platform::bsClear);
    canvas->Pen()->SetStyle(platform::psSolid);
    canvas->Pen()->SetColor(border);
    canvas->Rectangle(box);
    box = {box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
  }
  // With pictures switched off, even a loaded one is drawn as a frame with its ALT text, and no
  // stock picture appears.
  const bool show = !FOwner || FOwner->ShowImages();
  if (auto* bitmap = show ? dynamic_cast<platform::TBitmap*>(FImage.Image) : nullptr) {
    DrawMaskedPicture(*canvas, box, *bitmap, FImage.Mask);
  } else if (auto* gif = !show ? nullptr : FGif ? FGif.get() : dynamic_cast<TGIFImage*>(FImage.Image)) {
    gif->SetVisible(true);  // the animation steps only pictures that were drawn
    gif->Draw(*canvas, box.Left, box.Top, box.Width(), box.Height());
  } else {
    DrawFrame3D(*canvas, box.Left, box.Top, box.Right - 1, box.Bottom - 1, false,
                FOwner ? FOwner->Background() : platform::clWhite);
    // A picture on its way shows the waiting picture, one that failed the error picture, unscaled
    // 4 pixels inside the box, beside the ALT text.
    if (show && box.Width() > 23 && box.Height() > 23) {
      TViewerContext& context = ViewerContext();
      platform::TBitmap* stock = context.StockPicture(FImage.Delayed ? spWaiting : spError);
      if (stock)
        DrawMaskedPicture(*canvas, platform::Bounds(box.Left + 4, box.Top + 4, stock->Width(), stock->Height()), *stock,
                          FImage.Delayed ? nullptr : context.ErrorMask());
    }
    if (!Alt.empty() && box.Width() > 23 && box.Height() > 23) {
      // The font is set again because the canvas may have been used for other text since the
      // layout.
      AltFont(canvas);
      canvas->Brush()->SetStyle(platform::bsClear);
      DrawWrappedText(*canvas, {box.Left + 24, box.Top + 4, box.Right - 2, box.Bottom - 2}, Alt);
    }
  }
}

}  // namespace htmlview
