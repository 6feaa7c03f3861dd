#pragma once
// A document standing on its own: it keeps its options, state, storage options and warnings
// itself, over a style sheet it is given (or none). Tools and loaders that hold a document
// outside any view use it.
#include "platform/base/StringList.h"
#include "richdoc/data/CustomDVData.h"

namespace richdoc {

class TPlainDVData : public TCustomDVData {
public:
  explicit TPlainDVData(TDVStyle* style) : FStyle(style) {}
  std::string ClassName() const override { return "TPlainDVData"; }
  TDVStyle* GetDVStyle() const override { return FStyle; }
  TDVOptions GetOptions() const override { return FOptions; }
  void SetOptions(TDVOptions value) override { FOptions = value; }
  TDVFOptions GetDVFOptions() const override { return FDVFOptions; }
  void SetDVFOptions(TDVFOptions value) override { FDVFOptions = value; }
  uint32_t GetDVFWarnings() const override { return FDVFWarnings; }
  void SetDVFWarnings(uint32_t value) override { FDVFWarnings = value; }
  TDVRTFOptions GetRTFOptions() const override { return FRTFOptions; }
  void SetRTFOptions(TDVRTFOptions value) override { FRTFOptions = value; }
  uint32_t GetState() const override { return FState; }
  void SetState(uint32_t value) override { FState = value; }
  TDVFReaderStyleMode GetDVFTextStylesReadMode() override { return DVFTextStylesReadMode; }
  TDVFReaderStyleMode GetDVFParaStylesReadMode() override { return DVFParaStylesReadMode; }
  platform::TStringList* GetDocProperties() override { return &FDocProperties; }

  TDVFReaderStyleMode DVFTextStylesReadMode = dvf_sInsertMerge;
  TDVFReaderStyleMode DVFParaStylesReadMode = dvf_sInsertMerge;

private:
  TDVStyle* FStyle;
  TDVOptions FOptions = 0;
  TDVFOptions FDVFOptions = 0;
  uint32_t FDVFWarnings = 0;
  TDVRTFOptions FRTFOptions = DVDefaultRTFOptions;
  uint32_t FState = 0;
  platform::TStringList FDocProperties;
};

}  // namespace richdoc
