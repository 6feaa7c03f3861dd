/*
 * Keeps tab stops in position order while they are edited, copied and loaded. Each position change
 * goes through TDVTabInfo::SetPosition, which has the owning TDVTabInfos sort itself, so a tab's
 * index may change whenever its position is set. Saving writes the count and then each tab under a
 * numbered key format, and loading rebuilds the list from these.
 */
#include "richdoc/styles/TabInfo.h"

#include "platform/base/IniFile.h"
#include "richdoc/styles/StyleIni.h"
#include "richdoc/support/SimilarityWeights.h"

namespace richdoc {

using namespace platform;

void TDVTabInfo::Assign(const TPersistent* source) {
  const auto* tab = dynamic_cast<const TDVTabInfo*>(source);
  if (!tab) {
    TPersistent::Assign(source);
    return;
  }
  FAlign = tab->FAlign;
  FLeader = tab->FLeader;
  // Set last, through the setter, so that the owning collection is sorted once the other fields
  // are in place.
  SetPosition(tab->FPosition);
}

bool TDVTabInfo::IsEqual(const TDVTabInfo& other) const {
  return FPosition == other.FPosition && FAlign == other.FAlign && FLeader == other.FLeader;
}

int TDVTabInfo::SimilarityValue(const TDVTabInfo& other) const {
  return IntSimilarityWeight(FPosition, other.FPosition, 200) + (FAlign == other.FAlign ? 100 : 0) +
         (FLeader == other.FLeader ? 50 : 0);
}

AnsiString TDVTabInfo::DisplayName() const {
  // Indexed by FAlign, so the order must follow TDVTabAlign.
  static constexpr const char* kAlign[] = {"left", "right", "center"};
  AnsiString name = AnsiString(kAlign[FAlign]) + " at " + IntToStr(FPosition);
  if (!FLeader.empty()) {
    name += " (";
    for (int i = 0; i < 6; ++i) name += FLeader;
    name += ")";
  }
  return name;
}

void TDVTabInfo::SetPosition(int32_t value) {
  FPosition = value;
  // A tab that belongs to no TDVTabInfos just takes the value.
  if (auto* tabs = dynamic_cast<TDVTabInfos*>(Collection())) tabs->SortTabs();
}

void TDVTabInfo::SaveToINI(TIniFile& ini, std::string_view section, std::string_view fmt) const {
  WriteDVIniInt(ini, section, DVIniKey(fmt, "Pos"), FPosition, 0);
  WriteDVIniInt(ini, section, DVIniKey(fmt, "Align"), FAlign, dvtaLeft);
  if (!FLeader.empty()) WriteDVIniString(ini, section, DVIniKey(fmt, "Leader"), FLeader);
}

void TDVTabInfo::LoadFromINI(const TIniFile& ini, std::string_view section, std::string_view fmt) {
  FAlign = static_cast<TDVTabAlign>(ReadDVIniEnum(ini, section, DVIniKey(fmt, "Align"), dvtaLeft, 3));
  FLeader = ini.ReadString(section, DVIniKey(fmt, "Leader"), "");
  SetPosition(ReadDVIniInt(ini, section, DVIniKey(fmt, "Pos"), 0, -DVIniMaxPixels, DVIniMaxPixels));
}

TDVTabInfos::TDVTabInfos() : TDVTypedCollection([] { return std::make_unique<TDVTabInfo>(); }) {}

void TDVTabInfos::SortTabs() {
  BeginUpdate();
  SortItems([](const TDVCollectionItem& a, const TDVCollectionItem& b) {
    return static_cast<const TDVTabInfo&>(a).Position() < static_cast<const TDVTabInfo&>(b).Position();
  });
  EndUpdate();
}

bool TDVTabInfos::IsEqual(const TDVTabInfos& other) const {
  if (Count() != other.Count()) return false;
  // Comparing index by index is enough because both lists are in position order.
  for (int i = 0; i < Count(); ++i)
    if (!Items(i)->IsEqual(*other.Items(i))) return false;
  return true;
}

namespace {

// The tab number goes after the property name: "P%s" and 3 give "PTab%s3", which "Pos" turns into
// "PTabPos3".
AnsiString TabFormat(std::string_view fmt, int n) { return DVIniKey(fmt, "") + "Tab%s" + IntToStr(n); }

}  // namespace

void TDVTabInfos::SaveToINI(TIniFile& ini, std::string_view section, std::string_view fmt) const {
  WriteDVIniInt(ini, section, DVIniKey(fmt, "TabCount"), Count(), 0);
  for (int i = 0; i < Count(); ++i) Items(i)->SaveToINI(ini, section, TabFormat(fmt, i));
}

void TDVTabInfos::LoadFromINI(const TIniFile& ini, std::string_view section, std::string_view fmt) {
  Clear();
  // A missing count gives 0 and leaves the list empty; 300 is cut to 256.
  const int count = ReadDVIniInt(ini, section, DVIniKey(fmt, "TabCount"), 0, 0, DVIniMaxTabs);
  // Here i numbers the keys, not places in the list, since loading a position may move the tab:
  // positions 96 and 48 end up as 48, 96.
  for (int i = 0; i < count; ++i) Add()->LoadFromINI(ini, section, TabFormat(fmt, i));
}

}  // namespace richdoc
