#pragma once
// Paragraph styles: indents, spacing, alignment, border, background and tab stops, and their
// collection, which answers a spare, visibly marked style for an index it does not have.
#include <cstdint>
#include <memory>
#include <string_view>

#include "richdoc/styles/CustomDVInfo.h"
#include "richdoc/styles/DVBackgroundRect.h"
#include "richdoc/styles/DVBorder.h"
#include "richdoc/styles/TabInfo.h"

namespace platform {
class TStream;
}

namespace richdoc {

// The properties IsEqualEx can be told to ignore, one bit each (five bytes).
using TDVParaInfoProperties = uint64_t;
enum : TDVParaInfoProperties {
  dvpiFirstIndent = 0x1,
  dvpiLeftIndent = 0x2,
  dvpiRightIndent = 0x4,
  dvpiSpaceBefore = 0x8,
  dvpiSpaceAfter = 0x10,
  dvpiAlignment = 0x20,
  dvpiNextParaNo = 0x40,
  dvpiDefStyleNo = 0x80,
  dvpiLineSpacing = 0x100,
  dvpiLineSpacingType = 0x200,
  dvpiBackground_Color = 0x400,
  dvpiBackground_BOLeft = 0x800,
  dvpiBackground_BOTop = 0x1000,
  dvpiBackground_BORight = 0x2000,
  dvpiBackground_BOBottom = 0x4000,
  dvpiBorder_Color = 0x8000,
  dvpiBorder_Style = 0x10000,
  dvpiBorder_Width = 0x20000,
  dvpiBorder_InternalWidth = 0x40000,
  dvpiBorder_BOLeft = 0x80000,
  dvpiBorder_BOTop = 0x100000,
  dvpiBorder_BORight = 0x200000,
  dvpiBorder_BOBottom = 0x400000,
  dvpiBorder_Vis_Left = 0x800000,
  dvpiBorder_Vis_Top = 0x1000000,
  dvpiBorder_Vis_Right = 0x2000000,
  dvpiBorder_Vis_Bottom = 0x4000000,
  dvpiNoWrap = 0x8000000,
  dvpiReadOnly = 0x10000000,
  dvpiStyleProtect = 0x20000000,
  dvpiDoNotWantReturns = 0x40000000,
  dvpiKeepLinesTogether = 0x80000000,
  dvpiKeepWithNext = 0x100000000,
  dvpiTabs = 0x200000000,
  dvpiBiDiMode = 0x400000000,
};
constexpr TDVParaInfoProperties DVAllParaInfoProperties = 0x7FFFFFFFF;

class TParaInfo : public TCustomDVInfo {
public:
  TParaInfo();
  std::string ClassName() const override { return "TParaInfo"; }
  void Assign(const platform::TPersistent* source) override;

  int32_t FirstIndent() const { return FFirstIndent; }
  void SetFirstIndent(int32_t value) { FFirstIndent = value; }
  int32_t LeftIndent() const { return FLeftIndent; }
  void SetLeftIndent(int32_t value) { FLeftIndent = value; }
  int32_t RightIndent() const { return FRightIndent; }
  void SetRightIndent(int32_t value) { FRightIndent = value; }
  int32_t SpaceBefore() const { return FSpaceBefore; }
  void SetSpaceBefore(int32_t value) { FSpaceBefore = value; }
  int32_t SpaceAfter() const { return FSpaceAfter; }
  void SetSpaceAfter(int32_t value) { FSpaceAfter = value; }
  int32_t LineSpacing() const { return FLineSpacing; }
  void SetLineSpacing(int32_t value) { FLineSpacing = value; }
  TDVLineSpacingType LineSpacingType() const { return FLineSpacingType; }
  void SetLineSpacingType(TDVLineSpacingType value) { FLineSpacingType = value; }
  TDVAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TDVAlignment value) { FAlignment = value; }
  TDVBorder& Border() { return FBorder; }
  const TDVBorder& Border() const { return FBorder; }
  void SetBorder(const TDVBorder& value) { FBorder.Assign(&value); }
  int32_t NextParaNo() const { return FNextParaNo; }
  void SetNextParaNo(int32_t value) { FNextParaNo = value; }
  TDVBackgroundRect& Background() { return FBackground; }
  const TDVBackgroundRect& Background() const { return FBackground; }
  void SetBackground(const TDVBackgroundRect& value) { FBackground.Assign(&value); }
  TDVParaOptions Options() const { return FOptions; }
  void SetOptions(TDVParaOptions value) { FOptions = value; }
  TDVBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TDVBiDiMode value) { FBiDiMode = value; }
  // Text style of new text in the paragraph; -1 for none.
  int32_t DefStyleNo() const { return FDefStyleNo; }
  void SetDefStyleNo(int32_t value) { FDefStyleNo = value; }
  TDVTabInfos& Tabs() { return FTabs; }
  const TDVTabInfos& Tabs() const { return FTabs; }
  void SetTabs(const TDVTabInfos& value) { FTabs.Assign(&value); }

  // Percent spacing other than 100, or a positive space between lines.
  bool LineSpacingInEffect() const;

  // ignoreNextAndDef leaves NextParaNo and DefStyleNo out.
  bool IsEqual(const TParaInfo& other, bool ignoreNextAndDef) const;
  bool IsEqualEx(const TParaInfo& other, TDVParaInfoProperties ignore) const;
  int64_t SimilarityValue(const TParaInfo& other) const;
  bool IsEqualForMerge(const TCustomDVInfo& source, const TDVIntegerList& mapping,
                       const TDVIntegerList* textStyleMapping) const override;
  int64_t SimilarityTo(const TCustomDVInfo& other) const override;
  void TranslateReferences(const TDVIntegerList& mapping, const TDVIntegerList* textStyleMapping) override;

  // The border under "Border%s", the background under "Background%s", the tabs under "Tab%s".
  void SaveToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const;
  void LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt);

  // The CSS declarations, only those differing from base when one is given, one a line.
  // skipLeftAlignment leaves out a plain left alignment of a style without base; noLeftAndIndent
  // writes the top, right and bottom margins alone and no text-indent (list paragraphs).
  void SaveCSSToStream(platform::TStream& stream, const TParaInfo* base, bool skipLeftAlignment,
                       bool noLeftAndIndent) const;

private:
  int32_t FFirstIndent = 0;
  int32_t FLeftIndent = 0;
  int32_t FRightIndent = 0;
  int32_t FSpaceBefore = 0;
  int32_t FSpaceAfter = 0;
  int32_t FLineSpacing = 100;
  TDVLineSpacingType FLineSpacingType = dvlsPercent;
  TDVAlignment FAlignment = dvaLeft;
  TDVBorder FBorder;
  int32_t FNextParaNo = -1;
  TDVBackgroundRect FBackground;
  TDVParaOptions FOptions = 0;
  TDVBiDiMode FBiDiMode = dvbdUnspecified;
  int32_t FDefStyleNo = -1;
  TDVTabInfos FTabs;
};

class TParaInfos : public TCustomDVInfos {
public:
  using TParaInfoClass = std::function<std::unique_ptr<TParaInfo>()>;
  TParaInfos(TParaInfoClass itemClass, TDVStyle* owner);
  std::string ClassName() const override { return "TParaInfos"; }

  // For an index outside the collection, the spare invalid style.
  TParaInfo* Items(int index) const;
  TParaInfo* Add() { return static_cast<TParaInfo*>(AddItem()); }
  // Made on first use as a copy of style 0 (when there is one), then marked with a red frame.
  TParaInfo* GetInvalidItem() const;

  // The suggested index when that style equals style in the properties given, else the first
  // other such style, else -1.
  int FindEqualStyle(int suggested, const TParaInfo& style, TDVParaInfoProperties properties) const;

private:
  TParaInfoClass FItemClass;
  mutable std::unique_ptr<TParaInfo> FInvalidItem;
};

}  // namespace richdoc
