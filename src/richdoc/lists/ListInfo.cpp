#include "richdoc/lists/ListInfo.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/base/IniFile.h"
#include "platform/base/Random.h"
#include "richdoc/styles/StyleIni.h"
#include "richdoc/support/CustomImageList.h"

namespace richdoc {

using namespace platform;

TDVListInfo::TDVListInfo() {
  FStyleName = "List Style";
  FLevels.SetOwner(this);
}

void TDVListInfo::Assign(const TPersistent* source) {
  TCustomDVInfo::Assign(source);
  const auto* list = dynamic_cast<const TDVListInfo*>(source);
  if (!list) return;
  FLevels.Assign(&list->FLevels);
  FOneLevelPreview = list->FOneLevelPreview;
  FListID = list->ListID();
}

int32_t TDVListInfo::ListID() const {
  while (FListID == 0) FListID = Random(0x7FFFFFFF);
  return FListID;
}

bool TDVListInfo::HasNumbering() const {
  for (int i = 0; i < FLevels.Count(); ++i)
    if (IsNumberedListType(FLevels.Items(i)->ListType())) return true;
  return false;
}

bool TDVListInfo::HasTextNumbering() const {
  for (int i = 0; i < FLevels.Count(); ++i)
    if (HasCounterText(FLevels.Items(i)->ListType())) return true;
  return false;
}

TDVListLevel* TDVListInfo::LevelFor(int level) const {
  if (level < 0 || FLevels.Count() == 0) return nullptr;
  return FLevels.Items(std::min(level, FLevels.Count() - 1));
}

bool TDVListInfo::IsEqualTo(const TDVListInfo& other, bool ignoreID) const {
  if (FOneLevelPreview != other.FOneLevelPreview || FLevels.Count() != other.FLevels.Count()) return false;
  if (!ignoreID && ListID() != other.ListID()) return false;
  for (int i = 0; i < FLevels.Count(); ++i)
    if (!FLevels.Items(i)->IsEqual(*other.FLevels.Items(i))) return false;
  return true;
}

int64_t TDVListInfo::SimilarityValue(const TDVListInfo& other) const {
  int64_t value = 0;
  if (ListID() == other.ListID()) value += 50;
  if (FOneLevelPreview == other.FOneLevelPreview) value += 100;
  const int common = std::min(FLevels.Count(), other.FLevels.Count());
  for (int i = 0; i < common; ++i) value += FLevels.Items(i)->SimilarityValue(*other.FLevels.Items(i));
  value -= 100 * (std::max(FLevels.Count(), other.FLevels.Count()) - common);
  return value;
}

bool TDVListInfo::IsEqualForMerge(const TCustomDVInfo& source, const TDVIntegerList&, const TDVIntegerList*) const {
  const auto* list = dynamic_cast<const TDVListInfo*>(&source);
  return list && IsEqualTo(*list, true);
}

int64_t TDVListInfo::SimilarityTo(const TCustomDVInfo& other) const {
  const auto* list = dynamic_cast<const TDVListInfo*>(&other);
  return list ? SimilarityValue(*list) : INT64_MIN;
}

namespace {

// From this many levels on, the levels are read through an index of the section's keys: a level
// looks up some fourteen keys, so eight levels already cost more lookups than the section of one
// list style (as stored documents keep them) has keys.
constexpr int DVIniIndexedLevels = 8;

// The part of every level's keys before the property's name.
AnsiString LevelHead(std::string_view fmt) { return DVIniKey(fmt, "") + "Lvl"; }

AnsiString LevelFormat(std::string_view head, int n) {
  AnsiString result(head);
  result += "%s";
  result += IntToStr(n);
  return result;
}

}  // namespace

void TDVListInfo::SaveToINI(TIniFile& ini, std::string_view section, std::string_view fmt) const {
  SaveCommonToINI(ini, section, fmt);
  WriteDVIniInt(ini, section, DVIniKey(fmt, "LevelsCount"), FLevels.Count(), 0);
  // Per style, as it is read (a plain key would be shared by every list style of the file).
  WriteDVIniBool(ini, section, DVIniKey(fmt, "OneLevelPreview"), FOneLevelPreview, false);
  const AnsiString head = LevelHead(fmt);
  for (int i = 0; i < FLevels.Count(); ++i) FLevels.Items(i)->SaveToINI(ini, section, LevelFormat(head, i));
}

void TDVListInfo::LoadFromINI(const TIniFile& ini, std::string_view section, std::string_view fmt,
                              const TDVImageListByTag& imageLists) {
  LoadCommonFromINI(ini, section, fmt, "List Style");
  FOneLevelPreview = ReadDVIniBool(ini, section, DVIniKey(fmt, "OneLevelPreview"), false);
  FLevels.Clear();
  const int count = ReadDVIniInt(ini, section, DVIniKey(fmt, "LevelsCount"), 0, 0, DVMaxListLevels);
  // A level's key is the head, the property's name and the level's number (and "_" and a piece
  // number for long texts). Many levels, most of them usually plain: one pass over the section's
  // keys finds which levels hold which properties, and only those are looked up. (A head that
  // holds a "%s" of its own would take the name in its place: every key is looked up then.)
  const AnsiString head = LevelHead(fmt);
  std::vector<TDVListLevel::THeldKeys> held(static_cast<size_t>(count), TDVListLevel::AllKeys);
  if (count >= DVIniIndexedLevels && head.find("%s") == AnsiString::npos) {
    std::fill(held.begin(), held.end(), 0);
    const TDVIniKeyIndex keys(ini, section);
    const auto names = TDVListLevel::PropertyKeys();
    for (size_t k = 0; k < names.size(); ++k)
      for (const AnsiString& key : keys.StartingWith(head + AnsiString(names[k]))) {
        // The level number follows the name; another name that starts with this one leaves none.
        const char* rest = key.data() + head.size() + names[k].size();
        int level = 0;
        const auto [end, error] = std::from_chars(rest, key.data() + key.size(), level);
        if (error == std::errc() && end != rest && level >= 0 && level < count)
          held[static_cast<size_t>(level)] |= TDVListLevel::THeldKeys{1} << k;
      }
  }
  for (int i = 0; i < count; ++i) {
    const TDVListLevel::THeldKeys levelKeys = held[static_cast<size_t>(i)];
    // A level that holds no key reads none: no format to make.
    FLevels.Add()->LoadFromINI(ini, section, levelKeys ? LevelFormat(head, i) : AnsiString(), levelKeys,
                                  imageLists);
  }
}

TDVListInfos::TDVListInfos(TListInfoClass itemClass, TDVStyle* owner)
    : TCustomDVInfos([itemClass] { return std::unique_ptr<TDVCollectionItem>(itemClass()); }, owner) {}

void TDVListInfos::RemoveImageList(const TComponent* imageList) {
  for (int i = 0; i < Count(); ++i) {
    TDVListLevelCollection& levels = Items(i)->Levels();
    for (int j = 0; j < levels.Count(); ++j)
      if (const TComponent* images = levels.Items(j)->ImageList(); images && images == imageList)
        levels.Items(j)->SetImageList(nullptr);
  }
}

}  // namespace richdoc
