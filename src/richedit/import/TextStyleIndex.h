#pragma once
// Text styles found for text of given looks, or added to the sheet when none has them: what the
// RTF import chooses for a run of text, and the editor's Unicode counterpart of a style.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace richdoc {
class TFontInfo;
class TFontInfos;
}  // namespace richdoc

namespace richedit {

class TDVTextStyleIndex {
public:
  // The first style of styles equal to wanted (Equal) that accept takes by its number; else a
  // copy of wanted appended, not standard, and its number. The styles added to the sheet since
  // the last call are indexed first; a sheet that shrank is indexed anew.
  int FindOrAdd(richdoc::TFontInfos& styles, const richdoc::TFontInfo& wanted, const std::function<bool(int)>& accept);
  void Clear();

  // What text of wanted's looks must find exactly: the font's name (without case), size, colours,
  // font styles and all-caps, character width and spacing, the side of a vertical shift and
  // Unicode; the charset unless the style's is the default one. Jumps and protection are the
  // caller's to judge.
  static bool Equal(const richdoc::TFontInfo& style, const richdoc::TFontInfo& wanted);
  // -1 below the line, 1 above it, 0 on it.
  static int VShiftSign(int32_t vshift) { return vshift < 0 ? -1 : vshift > 0 ? 1 : 0; }

private:
  // The styles that may equal each other share a key (Equal's values mixed, the charset left out).
  static uint64_t Key(const richdoc::TFontInfo& style);

  // The first FIndexed styles of the sheet by key, each list in the sheet's order.
  std::unordered_map<uint64_t, std::vector<int>> FIndex;
  int FIndexed = 0;
};

}  // namespace richedit
