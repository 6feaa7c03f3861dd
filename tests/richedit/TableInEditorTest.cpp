// A table in an editor shows the cell borders it hides as dotted grid lines, so the cells can be
// found while editing; a plain view shows none (TablePaintTest).
#include <gtest/gtest.h>

#include "UndoFixture.h"
#include "richedit/table/DVTableItemInfo.h"

namespace richedit {
namespace {

TEST_F(EditDataTest, ATableInAnEditorShowsItsHiddenBordersAsGridLines) {
  TDVTableItemInfo::Register();
  Editor->ClearDocument();
  auto table = std::make_unique<TDVTableItemInfo>(1, 2);
  TDVTableItemInfo& added = *table;
  added.Color = platform::clWhite;
  platform::AnsiString text;
  table->NotifyInserting(&Ed(), text);
  Ed().AddItem(text, std::move(table));
  added.NotifyInserted(&Ed(), Ed().GetItemCount() - 1);
  Editor->FormatDocument();
  Driver.RunUntilIdle();
  const auto shot = Driver.WindowShot(Editor->Handle());
  const int face = Count(*shot, platform::TRect(0, 0, shot->Width(), shot->Height()),
                         platform::ColorToRGB(platform::clBtnFace));
  EXPECT_GT(face, 0);
}

}  // namespace
}  // namespace richedit
