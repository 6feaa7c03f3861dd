/*
 * Holds what named styles have in common and lets one collection take in the styles of another.
 * MergeWith goes through the source in order, settles an index here for each style and records it
 * in mapping, which the equality tests for later styles then consult. Styles it had to add are
 * plain copies at first, so their references still count in the source's numbers until a last pass
 * translates them through the finished mapping. The INI methods keep the common fields under keys
 * built from the caller's pattern.
 */
#include "richdoc/styles/CustomDVInfo.h"

#include <vector>

#include "platform/base/IniFile.h"
#include "platform/base/StringList.h"
#include "richdoc/styles/StyleIni.h"

namespace richdoc {

using namespace platform;

bool DVClearStandardOnMerge = false;

void TCustomDVInfo::Assign(const TPersistent* source) {
  const auto* info = dynamic_cast<const TCustomDVInfo*>(source);
  if (!info) {
    TPersistent::Assign(source);
    return;
  }
  FStyleName = info->FStyleName;
  FBaseStyleNo = info->FBaseStyleNo;
  FStandard = info->FStandard;
}

TDVStyle* TCustomDVInfo::StyleSheet() const {
  const auto* infos = dynamic_cast<const TCustomDVInfos*>(Collection());
  return infos ? infos->Owner() : nullptr;
}

// Never equal here: a style class that does not override this has its styles added, not matched,
// by a dvsmmMerge.
bool TCustomDVInfo::IsEqualForMerge(const TCustomDVInfo&, const TDVIntegerList&, const TDVIntegerList*) const {
  return false;
}

int64_t TCustomDVInfo::SimilarityTo(const TCustomDVInfo&) const { return 0; }

// Negative numbers mean no style and pass unchanged, as does any number when there is no mapping.
// With a mapping of {4, 0}, 1 becomes 0 and 2, being past the end, becomes -1.
int32_t TCustomDVInfo::TranslateStyleNo(int32_t no, const TDVIntegerList* mapping) {
  if (no < 0 || !mapping) return no;
  return no < mapping->Count() ? mapping->GetValue(no) : -1;
}

void TCustomDVInfo::TranslateReferences(const TDVIntegerList& mapping, const TDVIntegerList*) {
  FBaseStyleNo = TranslateStyleNo(FBaseStyleNo, &mapping);
}

void TCustomDVInfo::SaveCommonToINI(TIniFile& ini, std::string_view section, std::string_view fmt) const {
  WriteDVIniString(ini, section, DVIniKey(fmt, "StyleName"), FStyleName);
  WriteDVIniInt(ini, section, DVIniKey(fmt, "BaseStyleNo"), FBaseStyleNo, -1);
  WriteDVIniInt(ini, section, DVIniKey(fmt, "Standard"), FStandard ? 1 : 0, 1);
}

void TCustomDVInfo::LoadCommonFromINI(const TIniFile& ini, std::string_view section, std::string_view fmt,
                                      std::string_view defaultName) {
  FStyleName = ini.ReadString(section, DVIniKey(fmt, "StyleName"), AnsiString(defaultName));
  // The number is not checked against the size of the collection, which may not be loaded yet, so
  // whoever follows it must check the range.
  FBaseStyleNo = ReadDVIniInt(ini, section, DVIniKey(fmt, "BaseStyleNo"), -1, -1, INT32_MAX);
  FStandard = ini.ReadInteger(section, DVIniKey(fmt, "Standard"), 1) != 0;
}

void TCustomDVInfos::AssignToStrings(TStringList& list) const {
  list.Clear();
  for (int i = 0; i < Count(); ++i) list.Add(Styles(i)->StyleName());
}

int TCustomDVInfos::FindClosestAmong(const TCustomDVInfo& source,
                                     const std::function<bool(const TCustomDVInfo&)>& accept) const {
  int best = -1;
  int64_t bestValue = 0;
  for (int i = 0; i < Count(); ++i) {
    const TCustomDVInfo& style = *Styles(i);
    if (!accept(style)) continue;
    const int64_t value = style.SimilarityTo(source);
    // The first accepted style is taken whatever its value, even a negative one. After that only a
    // higher value wins, so a tie stays with the lowest index.
    if (best < 0 || value > bestValue) {
      best = i;
      bestValue = value;
    }
  }
  return best;
}

int TCustomDVInfos::FindClosest(const TCustomDVInfo& source) const {
  return FindClosestAmong(source, [](const TCustomDVInfo&) { return true; });
}

void TCustomDVInfos::MergeWith(const TCustomDVInfos& source, TDVStyleMergeMode mode, TDVIntegerList& mapping,
                               const TDVIntegerList* textStyleMapping) {
  mapping.Clear();
  const int oldCount = Count();
  // Covers just the styles present before the merge. Added ones are not candidates: two equal
  // source styles that match nothing old are both added.
  std::vector<bool> chosen(static_cast<size_t>(oldCount), false);
  auto append = [&](const TCustomDVInfo& style) {
    AddItem()->Assign(&style);
    return Count() - 1;
  };
  auto mayChoose = [&](int i) { return !chosen[static_cast<size_t>(i)] || Styles(i)->MayBeChosenAgain(); };
  for (int i = 0; i < source.Count(); ++i) {
    const TCustomDVInfo& style = *source.Styles(i);
    int index = -1;
    switch (mode) {
      case dvsmmAppend: index = append(style); break;
      case dvsmmMap: index = FindClosest(style); break;
      case dvsmmMerge:
        // The same index is tried first, so that like collections keep their numbering: a source
        // style 2 equal to both 0 and 2 here becomes 2.
        if (i < oldCount && mayChoose(i) && Styles(i)->IsEqualForMerge(style, mapping, textStyleMapping)) index = i;
        for (int j = 0; index < 0 && j < oldCount; ++j)
          if (mayChoose(j) && Styles(j)->IsEqualForMerge(style, mapping, textStyleMapping)) index = j;
        if (index < 0) index = append(style);
        break;
    }
    if (index >= 0 && index < oldCount) chosen[static_cast<size_t>(index)] = true;
    mapping.AddValue(index);
  }
  // Has to wait for the complete mapping, since a style may be based on a later one. If source
  // style 0, based on 1, was added as 3 and source style 1 became 2, the base of 3 is set to 2
  // here.
  for (int i = oldCount; i < Count(); ++i) {
    TCustomDVInfo& added = *Styles(i);
    added.TranslateReferences(mapping, textStyleMapping);
    if (DVClearStandardOnMerge) added.SetStandard(false);
  }
}

}  // namespace richdoc
