#pragma once
// The settings of reading RTF into a document (the reading itself belongs to the editor).
#include <cstdint>

#include "platform/base/AnsiString.h"
#include "platform/ui/forms/Persistent.h"

namespace richdoc {

enum TDVReaderUnicode { dvruMixed, dvruNoUnicode, dvruOnlyUnicode };
enum TDVReaderStyleMode { dvrsUseSpecified, dvrsUseClosest, dvrsAddIfNeeded };
enum TDVRTFHighlight { rtfhlIgnore, rtfhlFixedColors, rtfhlColorTable };

constexpr const char* errDVNegativeValue = "Value must not be negative";

class TDVRTFReaderProperties : public platform::TPersistent {
public:
  std::string ClassName() const override { return "TDVRTFReaderProperties"; }
  // From another reader settings object: every published setting.
  void Assign(const platform::TPersistent* source) override;

  TDVReaderUnicode UnicodeMode() const { return FUnicodeMode; }
  void SetUnicodeMode(TDVReaderUnicode value) { FUnicodeMode = value; }
  TDVReaderStyleMode TextStyleMode() const { return FTextStyleMode; }
  void SetTextStyleMode(TDVReaderStyleMode value) { FTextStyleMode = value; }
  TDVReaderStyleMode ParaStyleMode() const { return FParaStyleMode; }
  void SetParaStyleMode(TDVReaderStyleMode value) { FParaStyleMode = value; }
  bool IgnorePictures() const { return FIgnorePictures; }
  void SetIgnorePictures(bool value) { FIgnorePictures = value; }
  bool UseHypertextStyles() const { return FUseHypertextStyles; }
  void SetUseHypertextStyles(bool value) { FUseHypertextStyles = value; }
  // EDocViewError "Value must not be negative" for a negative number; the old one stays.
  int32_t TextStyleNo() const { return FTextStyleNo; }
  void SetTextStyleNo(int32_t value);
  int32_t ParaStyleNo() const { return FParaStyleNo; }
  void SetParaStyleNo(int32_t value);
  bool SkipHiddenText() const { return FSkipHiddenText; }
  void SetSkipHiddenText(bool value) { FSkipHiddenText = value; }
  bool AutoHideTableGridLines() const { return FAutoHideTableGridLines; }
  void SetAutoHideTableGridLines(bool value) { FAutoHideTableGridLines = value; }
  bool LineBreaksAsParagraphs() const { return FLineBreaksAsParagraphs; }
  void SetLineBreaksAsParagraphs(bool value) { FLineBreaksAsParagraphs = value; }
  bool ExtractMetafileBitmaps() const { return FExtractMetafileBitmaps; }
  void SetExtractMetafileBitmaps(bool value) { FExtractMetafileBitmaps = value; }
  TDVRTFHighlight ConvertHighlight() const { return FConvertHighlight; }
  void SetConvertHighlight(TDVRTFHighlight value) { FConvertHighlight = value; }

  // Not settings: where linked pictures and relative hyperlinks are looked for (the folder of an
  // RTF file being loaded), and the result of the last read (0 success; the reader's codes).
  platform::AnsiString BasePath;
  uint8_t ErrorCode = 0;

private:
  TDVReaderUnicode FUnicodeMode = dvruNoUnicode;
  TDVReaderStyleMode FTextStyleMode = dvrsUseClosest;
  TDVReaderStyleMode FParaStyleMode = dvrsUseClosest;
  bool FIgnorePictures = false;
  bool FUseHypertextStyles = false;
  int32_t FTextStyleNo = 0;
  int32_t FParaStyleNo = 0;
  bool FSkipHiddenText = true;
  bool FAutoHideTableGridLines = false;
  bool FLineBreaksAsParagraphs = false;
  bool FExtractMetafileBitmaps = true;
  TDVRTFHighlight FConvertHighlight = rtfhlColorTable;
};

}  // namespace richdoc
