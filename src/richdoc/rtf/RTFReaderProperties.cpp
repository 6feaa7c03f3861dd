/*
 * Copies the reader settings from one object to another and keeps the two style numbers from going
 * negative.
 */
#include "richdoc/rtf/RTFReaderProperties.h"

#include "richdoc/base/DocViewError.h"

namespace richdoc {

void TDVRTFReaderProperties::Assign(const platform::TPersistent* source) {
  const auto* props = dynamic_cast<const TDVRTFReaderProperties*>(source);
  if (!props) {
    // A null source or one of another class ends up here, and none of the copies below run.
    TPersistent::Assign(source);
    return;
  }
  // BasePath and ErrorCode are left out on purpose: they belong to a single read.
  FUnicodeMode = props->FUnicodeMode;
  FTextStyleMode = props->FTextStyleMode;
  FParaStyleMode = props->FParaStyleMode;
  FIgnorePictures = props->FIgnorePictures;
  FParaStyleNo = props->FParaStyleNo;
  FTextStyleNo = props->FTextStyleNo;
  FUseHypertextStyles = props->FUseHypertextStyles;
  FSkipHiddenText = props->FSkipHiddenText;
  FAutoHideTableGridLines = props->FAutoHideTableGridLines;
  FLineBreaksAsParagraphs = props->FLineBreaksAsParagraphs;
  FExtractMetafileBitmaps = props->FExtractMetafileBitmaps;
  FConvertHighlight = props->FConvertHighlight;
}

// Zero passes, and no upper limit is tested here.
void TDVRTFReaderProperties::SetTextStyleNo(int32_t value) {
  if (value < 0) throw EDocViewError(errDVNegativeValue);
  FTextStyleNo = value;
}

void TDVRTFReaderProperties::SetParaStyleNo(int32_t value) {
  if (value < 0) throw EDocViewError(errDVNegativeValue);
  FParaStyleNo = value;
}

}  // namespace richdoc
