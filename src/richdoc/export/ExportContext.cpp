/*
 * Small conversions that settle the code page, charset, twips and colour index for an export.
 */
#include "richdoc/export/ExportContext.h"

#include <algorithm>

#include "platform/base/CodePages.h"
#include "platform/base/Rounding.h"
#include "richdoc/text/TextEncoding.h"

namespace richdoc {

int ResolvedCodePage(int defCodePage) { return defCodePage != 0 ? defCodePage : platform::GetACP(); }

platform::TFontCharset ResolvedCharset(platform::TFontCharset charset, int codePage) {
  if (charset != platform::DEFAULT_CHARSET) return charset;
  // The lowest matching charset wins; without a match the default charset is returned unchanged.
  for (int c = 0; c < 256; ++c)
    if (c != platform::DEFAULT_CHARSET && CodePageOfCharset(static_cast<uint8_t>(c)) == codePage)
      return static_cast<platform::TFontCharset>(c);
  return charset;
}

int TDVRTFTables::Twips(int pixels) const { return static_cast<int>(platform::Round(pixels * TwipsPerPixel)); }

int TDVRTFTables::ColorIndex(platform::TColor color) const {
  // A negative result from the lookup becomes 0, the first entry.
  return std::max(Colors.IndexOf(static_cast<int32_t>(color)), 0);
}

}  // namespace richdoc
