#pragma once
// The draw lines of a formatted document. Reformatting part of a document frees the lines of that
// part and keeps their slots as a reusable range: new lines fill the slots in order, lines
// deleted just before the range join it, and whatever is left is removed in one move at the end,
// so the lines after the part are never shifted one by one.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/AnsiString.h"
#include "richdoc/support/DVList.h"
#include "richdoc/support/DrawLineInfo.h"

namespace platform {
class TStringList;
}

namespace richdoc {

class TDVDrawLines : public TDVList<TDVDrawLineInfo> {
public:
  TDVDrawLineInfo* GetItem(int index) const { return Items(index); }

  // Frees lines first..last and makes their slots the reusable range.
  void MarkForReuse(int first, int last);
  // MarkForReuse handing the lines over, in order, instead of freeing them.
  std::vector<std::unique_ptr<TDVDrawLineInfo>> TakeForReuse(int first, int last);
  // Puts lines[from..] at index, the reusable range's start: they fill its slots and the rest is
  // inserted in one move.
  void PutBack(int index, std::vector<std::unique_ptr<TDVDrawLineInfo>>& lines, size_t from);
  // At the range's start while a reusable slot is left the line takes that slot; anywhere else
  // it is inserted.
  void InsertLine(int index, std::unique_ptr<TDVDrawLineInfo> line);
  // Frees the line; just before a reusable range its slot joins the range, anywhere else the slot
  // is removed.
  void DeleteLine(int index);
  // Removes the slots still unused and ends the reuse.
  void FinishReuse();
  void Clear() override;

  // The last line whose Top is at or above y, found by bisection (0 when y is above them all;
  // -1 for no lines).
  int FindLineAtY(int y) const;

  int ReuseStart() const { return FReuseStart; }
  int ReuseCount() const { return FReuseCount; }

  // The piece of its item's text a line shows (characters; UTF-16 ones for Unicode items), and
  // at most count characters of it from the piece's character from (1-based), never past the
  // piece. items holds the document's item strings with their item objects.
  platform::AnsiString GetDrawLineText(int index, const platform::TStringList& items) const;
  platform::AnsiString GetDrawLineTextPart(int index, const platform::TStringList& items, int count, int from) const;

private:
  int FReuseStart = -1;
  int FReuseCount = 0;
};

}  // namespace richdoc
