// The editor control applying styles: a paragraph style and the style conversions, each one undo
// group opened by the control, the conversion handler reached only for the call.
#include "DocViewEditFixture.h"
#include "richdoc/styles/DVStyle.h"

namespace richedit {
namespace {

class EditorStyleControlTest : public DocViewEditTest {
protected:
  void SetUp() override {
    DocViewEditTest::SetUp();
    while (Sheet->ParaStyles().Count() < 3) Sheet->ParaStyles().Add();
    while (Sheet->TextStyles().Count() < 3) Sheet->TextStyles().Add();
  }
  std::string Styles() const {
    std::string out;
    for (int i = 0; i < Ed().GetItemCount(); ++i)
      out += (i ? " " : "") + std::to_string(Ed().GetItemStyle(i)) + "/" + std::to_string(Ed().GetItemPara(i));
    return out;
  }
};

TEST_F(EditorStyleControlTest, StylesGoInAsOneUndoGroupEach) {
  Load(R"(0 "ab" | 0 "cd")", 0, 1);
  Ed().SetSelectionBounds(0, 2, 1, 2);
  Edit->ApplyParagraphStyle(2);
  EXPECT_EQ(Styles(), "0/2 0/2");
  EXPECT_EQ(UndoGroups(), 1);
  EXPECT_TRUE(Edit->Modified());

  int calls = 0;
  Edit->OnStyleConversion = [&](TCustomDocViewEdit* sender, int styleNo, int userData, bool, int& newStyleNo) {
    EXPECT_EQ(sender, Edit);
    ++calls;
    newStyleNo = styleNo + userData;
  };
  Edit->ApplyTextStyleConversion(1);
  EXPECT_EQ(Text(), "a + b | c + d");
  EXPECT_EQ(Styles(), "0/2 1/2 1/2 0/2");
  EXPECT_EQ(UndoGroups(), 2);
  // The handler is the data's only for the call.
  EXPECT_FALSE(static_cast<bool>(Ed().StyleConversion()));

  Edit->OnParaStyleConversion = [&](TCustomDocViewEdit*, int, int userData, bool, int& newStyleNo) {
    newStyleNo = userData;
  };
  Edit->ApplyParagraphStyleConversion(1);
  EXPECT_EQ(Styles(), "0/1 1/1 1/1 0/1");
  EXPECT_EQ(UndoGroups(), 3);
  for (int i = 0; i < 3; ++i) Edit->Undo();
  EXPECT_EQ(Styles(), "0/0 0/0");
  EXPECT_EQ(Text(), "ab | cd");

  // Refused by OnChanging: nothing changes, no handler runs.
  calls = 0;
  Edit->OnChanging = [](TCustomDocViewEdit*, bool& canEdit) { canEdit = false; };
  Ed().SetSelectionBounds(0, 1, 0, 3);
  Edit->ApplyParagraphStyle(1);
  Edit->ApplyTextStyleConversion(1);
  EXPECT_EQ(Styles(), "0/0 0/0");
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace richedit
