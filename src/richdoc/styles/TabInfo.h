#pragma once
// Tab stops of a paragraph style, always kept in position order.
#include <cstdint>
#include <string_view>

#include "platform/base/AnsiString.h"
#include "richdoc/styles/StyleTypes.h"
#include "richdoc/support/DVCollection.h"

namespace platform {
class TIniFile;
}

namespace richdoc {

class TDVTabInfo : public TDVCollectionItem {
public:
  std::string ClassName() const override { return "TDVTabInfo"; }
  void Assign(const platform::TPersistent* source) override;
  bool IsEqual(const TDVTabInfo& other) const;
  // IntSimilarityWeight(Position, 200) + 100 for the same alignment + 50 for the same leader.
  int SimilarityValue(const TDVTabInfo& other) const;
  // "left at 48", "right at 96 (......)": the alignment, the position and the leader six times.
  platform::AnsiString DisplayName() const override;

  int32_t Position() const { return FPosition; }
  // Re-sorts the whole collection by position.
  void SetPosition(int32_t value);
  const platform::AnsiString& Leader() const { return FLeader; }
  void SetLeader(const platform::AnsiString& value) { FLeader = value; }
  TDVTabAlign Align() const { return FAlign; }
  void SetAlign(TDVTabAlign value) { FAlign = value; }

  // Keys through fmt: "Pos", "Align", and "Leader" when there is one.
  void SaveToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const;
  void LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt);

private:
  int32_t FPosition = 0;
  platform::AnsiString FLeader;
  TDVTabAlign FAlign = dvtaLeft;
};

class TDVTabInfos : public TDVTypedCollection<TDVTabInfo> {
public:
  TDVTabInfos();
  std::string ClassName() const override { return "TDVTabInfos"; }
  void SortTabs();
  // Same count, and each tab's position, alignment and leader equal.
  bool IsEqual(const TDVTabInfos& other) const;

  // "TabCount" through fmt, then tab n through the format made of fmt applied to an empty
  // string, "Tab%s" and n. Loading clears the tabs first.
  void SaveToINI(platform::TIniFile& ini, std::string_view section, std::string_view fmt) const;
  void LoadFromINI(const platform::TIniFile& ini, std::string_view section, std::string_view fmt);
};

// Tab stops read from a file are held to this many.
constexpr int32_t DVIniMaxTabs = 256;

}  // namespace richdoc
