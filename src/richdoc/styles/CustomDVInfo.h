#pragma once
// The base of every named style (text, paragraph, list) and of their collections, which the
// style sheet owns. A collection can take in another one's styles: merged (each style mapped to
// an equal one, missing ones added), mapped onto the closest existing ones, or all added.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/base/AnsiString.h"
#include "richdoc/styles/StyleTypes.h"
#include "richdoc/support/DVCollection.h"
#include "richdoc/support/DVIntegerList.h"

namespace platform {
class TIniFile;
class TStringList;
}  // namespace platform

namespace richdoc {

class TDVStyle;

class TCustomDVInfo : public TDVCollectionItem {
public:
  std::string ClassName() const override { return "TCustomDVInfo"; }
  // Copies StyleName, BaseStyleNo and Standard.
  void Assign(const platform::TPersistent* source) override;
  platform::AnsiString DisplayName() const override { return FStyleName; }

  const platform::AnsiString& StyleName() const { return FStyleName; }
  void SetStyleName(const platform::AnsiString& value) { FStyleName = value; }
  // The style this one is described as a difference from; -1 for none.
  int32_t BaseStyleNo() const { return FBaseStyleNo; }
  void SetBaseStyleNo(int32_t value) { FBaseStyleNo = value; }
  bool Standard() const { return FStandard; }
  void SetStandard(bool value) { FStandard = value; }

  // The style sheet that owns the collection; null for a style in no sheet.
  TDVStyle* StyleSheet() const;

  // Merging. Equal for merging: as IsEqual, references to other styles of the source compared
  // through the mapping built so far (and the text-style mapping, for paragraph styles).
  virtual bool IsEqualForMerge(const TCustomDVInfo& source, const TDVIntegerList& mapping,
                               const TDVIntegerList* textStyleMapping) const;
  // Closeness for mapping; higher is closer.
  virtual int64_t SimilarityTo(const TCustomDVInfo& other) const;
  // False for a style that one source style only may take (a numbered list).
  virtual bool MayBeChosenAgain() const { return true; }
  // References to styles of the source collection, made references to this one; an index the
  // mapping does not know becomes -1.
  virtual void TranslateReferences(const TDVIntegerList& mapping, const TDVIntegerList* textStyleMapping);

protected:
  static int32_t TranslateStyleNo(int32_t no, const TDVIntegerList* mapping);
  // "StyleName" (always), "BaseStyleNo" (-1), "Standard" (an integer, 1).
  void SaveCommonToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const;
  void LoadCommonFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt,
                         std::string_view defaultName);

  platform::AnsiString FStyleName;

private:
  int32_t FBaseStyleNo = -1;
  bool FStandard = true;
};

// Set, the styles MergeWith adds are no longer standard ones.
extern bool DVClearStandardOnMerge;

class TCustomDVInfos : public TDVCollection {
public:
  TCustomDVInfos(TItemFactory itemClass, TDVStyle* owner) : TDVCollection(std::move(itemClass)), FOwner(owner) {}
  std::string ClassName() const override { return "TCustomDVInfos"; }

  TDVStyle* Owner() const { return FOwner; }
  TCustomDVInfo* Styles(int index) const { return static_cast<TCustomDVInfo*>(GetItem(index)); }
  // The style names, one a line.
  void AssignToStrings(platform::TStringList& list) const;

  // Brings the source's styles in. mapping receives, for every source style, the index of the
  // style it became here (-1 when mapping finds nothing). textStyleMapping (paragraph styles
  // only, may be null) translates the default text styles of added paragraph styles.
  void MergeWith(const TCustomDVInfos& source, TDVStyleMergeMode mode, TDVIntegerList& mapping,
                 const TDVIntegerList* textStyleMapping);

protected:
  // The index of the style closest to source; -1 when there is none.
  virtual int FindClosest(const TCustomDVInfo& source) const;
  int FindClosestAmong(const TCustomDVInfo& source, const std::function<bool(const TCustomDVInfo&)>& accept) const;

private:
  TDVStyle* FOwner;
};

}  // namespace richdoc
