#pragma once
// List styles: the levels of a bulleted or numbered list, and their collection in the style
// sheet.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/ui/forms/Component.h"
#include "richdoc/lists/ListLevel.h"
#include "richdoc/styles/CustomDVInfo.h"

namespace richdoc {

class TDVListInfo : public TCustomDVInfo {
public:
  TDVListInfo();
  std::string ClassName() const override { return "TDVListInfo"; }
  // Copies the levels, OneLevelPreview and the list id too.
  void Assign(const platform::TPersistent* source) override;

  TDVListLevelCollection& Levels() { return FLevels; }
  const TDVListLevelCollection& Levels() const { return FLevels; }
  void SetLevels(const TDVListLevelCollection& value) { FLevels.Assign(&value); }
  bool OneLevelPreview() const { return FOneLevelPreview; }
  void SetOneLevelPreview(bool value) { FOneLevelPreview = value; }
  // 0 until first asked, then a random number in 1 .. 0x7FFFFFFE.
  int32_t ListID() const;
  void SetListID(int32_t value) { FListID = value; }

  // Some level counts / some level shows its count as text.
  bool HasNumbering() const;
  bool HasTextNumbering() const;
  // The level markers of a given level use: the last one for a level too deep; null for a
  // negative level or a style without levels.
  TDVListLevel* LevelFor(int level) const;

  // Same OneLevelPreview, number of levels, list ids (unless ignored) and equal levels.
  bool IsEqualTo(const TDVListInfo& other, bool ignoreID) const;
  int64_t SimilarityValue(const TDVListInfo& other) const;
  bool IsEqualForMerge(const TCustomDVInfo& source, const TDVIntegerList& mapping,
                       const TDVIntegerList* textStyleMapping) const override;
  int64_t SimilarityTo(const TCustomDVInfo& other) const override;
  bool MayBeChosenAgain() const override { return !HasNumbering(); }

  // The common keys, "LevelsCount" and "OneLevelPreview" through fmt, then level n through the
  // format made of fmt applied to an empty string, "Lvl%s" and n.
  void SaveToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const;
  // The levels' image lists are found through imageLists.
  void LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt,
                   const TDVImageListByTag& imageLists = {});

private:
  TDVListLevelCollection FLevels;
  bool FOneLevelPreview = false;
  mutable int32_t FListID = 0;
};

class TDVListInfos : public TCustomDVInfos {
public:
  using TListInfoClass = std::function<std::unique_ptr<TDVListInfo>()>;
  TDVListInfos(TListInfoClass itemClass, TDVStyle* owner);
  std::string ClassName() const override { return "TDVListInfos"; }

  // EListError outside 0..Count-1.
  TDVListInfo* Items(int index) const { return static_cast<TDVListInfo*>(GetItem(index)); }
  TDVListInfo* Add() { return static_cast<TDVListInfo*>(AddItem()); }
  // Every level that shows images of the image list (a component going away) forgets it.
  void RemoveImageList(const platform::TComponent* imageList);
};

}  // namespace richdoc
