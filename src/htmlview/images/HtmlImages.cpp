/*
 * Resolves a picture source to an image and an optional mask. A servable cache item answers at
 * once; otherwise the bytes come from the request handler's stream or, when no handler is set,
 * from the file. GIF data is tried with the GIF reader first, and whatever yields no image there
 * goes to the general picture loader. The decoded picture is wrapped in a cache item, and the
 * result's plain pointers stay good whether the list or the result ends up owning it.
 */
#include "htmlview/images/HtmlImages.h"

#include "htmlview/images/GifImage.h"
#include "htmlview/images/ImageCache.h"
#include "htmlview/images/PictureLoader.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/base/Exception.h"
#include "platform/base/Path.h"

namespace htmlview {

using platform::AnsiString;
using platform::TBitmap;

namespace {

// Counts one more use of the item, which the receiver gives back with one Release. A mask made
// here is stored in the shared item, so later requests for the same picture find it ready.
TImageRequestResult FromCacheItem(TStringBitmapList& list, TBitmapItem& item, int& transp) {
  TImageRequestResult result;
  result.Image = list.Use(item);
  result.Cached = result.FromCache = true;
  if (auto* bitmap = dynamic_cast<TBitmap*>(item.CachedImage.get())) {
    if (item.Transp == trGifColor || item.Transp == trPngColor) {
      transp = item.Transp;
    } else if (transp == trLowerLeft && !item.Mask) {
      item.Mask = LowerLeftMask(*bitmap);
      item.Transp = trLowerLeft;
    }
  }
  result.Mask = item.Mask.get();
  return result;
}

// A single-frame GIF becomes a plain picture with the GIF's own mask (or a lower-left one when
// asked for); an animated one stays as it is.
void TakeGif(std::unique_ptr<TGIFImage> gif, int& transp, std::unique_ptr<platform::TObject>& image,
             std::unique_ptr<TBitmap>& mask) {
  if (gif->Animated()) {
    image = std::move(gif);
    return;
  }
  // Returning without an image makes the caller fall back to the general loader. The pixels are
  // cloned because gif is destroyed when this function returns.
  TBitmap* first = gif->MaskedBitmap();
  if (!first) return;
  auto picture = BitmapOverDib(first->Dib()->Clone());
  if (gif->IsTransparent() && gif->Mask()) {
    mask = BitmapOverDib(gif->Mask()->Dib()->Clone());
    transp = trGifColor;
  } else if (transp == trLowerLeft) {
    mask = LowerLeftMask(*picture);
  }
  image = std::move(picture);
}

}  // namespace

TImageRequestResult GetImageAndMask(TViewerContext& context, const AnsiString& source, int& transp,
                                    const TGetImageEvent& onImageRequest, platform::TObject* sender) {
  TImageRequestResult result;
  if (source.empty()) return result;
  TStringBitmapList& list = context.BitmapList();
  const AnsiString key = TStringBitmapList::KeyOf(source);
  if (TBitmapItem* cached = list.FindServable(key)) return FromCacheItem(list, *cached, transp);

  std::unique_ptr<platform::TObject> image;
  std::unique_ptr<TBitmap> mask;
  try {
    if (onImageRequest) {
      platform::TMemoryStream* stream = nullptr;
      onImageRequest(sender, source, stream);
      // The delayed stream is recognised by its address alone, before its contents are looked at.
      // Nothing is cached for it, so a later request asks the application again.
      if (stream == context.DelayedImageStream()) {
        result.Delayed = true;
        return result;
      }
      if (stream && stream->Memory() && stream->Size() > 0) {
        const TImageType type = ImageTypeOf(stream->Memory(), static_cast<size_t>(stream->Size()));
        if (type == itGif87 || type == itGif89) {
          bool nonAnimated = false;
          // Reading starts at the first byte, wherever the application left the stream's position.
          stream->SetPosition(0);
          if (auto gif = CreateAGifFromStream(nonAnimated, *stream)) TakeGif(std::move(gif), transp, image, mask);
        }
        if (!image) {
          TLoadedPicture loaded = LoadPictureFromStream(context, stream, transp);
          image = std::move(loaded.Picture);
          mask = std::move(loaded.Mask);
        }
      }
    } else {
      if (platform::LowerCase(platform::ExtractFileExt(source)) == ".gif") {
        bool nonAnimated = false;
        if (auto gif = CreateAGif(source, nonAnimated)) TakeGif(std::move(gif), transp, image, mask);
      }
      if (!image) {
        TLoadedPicture loaded = LoadPictureFromFile(context, source, transp);
        image = std::move(loaded.Picture);
        mask = std::move(loaded.Mask);
      }
    }
  } catch (const platform::EDataError&) {
    // Data that can't be decoded gives the same empty result as a missing picture, with Delayed
    // still false.
    return result;
  }
  if (!image) return result;

  auto item = std::make_unique<TBitmapItem>(std::move(image), std::move(mask), trNone);
  if (item->Mask) item->Transp = transp;
  // The pointers are taken before AddItem, which empties item on success. Moving a unique_ptr
  // leaves the object at its address, so they hold in both branches below.
  result.Image = item->CachedImage.get();
  result.Mask = item->Mask.get();
  if (list.AddItem(key, item)) {
    result.Cached = true;
  } else {
    // The name is still held by a picture of another scope: this one stays with the caller.
    result.OwnedImage = std::move(item->CachedImage);
    result.OwnedMask = std::move(item->Mask);
  }
  return result;
}

}  // namespace htmlview
