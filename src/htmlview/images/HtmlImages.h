#pragma once
// The picture request of a document: from the cache when the source is there, else from the
// application's OnImageRequest stream or from the file the source names; new pictures go into
// the cache.
#include <functional>
#include <memory>

#include "platform/base/AnsiString.h"
#include "platform/base/Object.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"

namespace htmlview {

class TViewerContext;

// The application answers with a stream of its own (it keeps and frees it), with the context's
// DelayedImageStream for "later", or with none.
using TGetImageEvent =
    std::function<void(platform::TObject* sender, const platform::AnsiString& src, platform::TMemoryStream*& stream)>;

struct TImageRequestResult {
  // A TBitmap or a TGIFImage (several frames); null for no picture. When Cached the cache owns
  // the picture and the mask and the document releases the source when done; otherwise the
  // caller owns them through OwnedImage and OwnedMask.
  platform::TObject* Image = nullptr;
  platform::TBitmap* Mask = nullptr;
  std::unique_ptr<platform::TObject> OwnedImage;
  std::unique_ptr<platform::TBitmap> OwnedMask;
  bool Cached = false;
  bool FromCache = false;  // it was in the cache already
  bool Delayed = false;    // the application sends it later
};

// transp: the transparency kind wanted in, the picture's out.
TImageRequestResult GetImageAndMask(TViewerContext& context, const platform::AnsiString& source, int& transp,
                                    const TGetImageEvent& onImageRequest, platform::TObject* sender = nullptr);

}  // namespace htmlview
