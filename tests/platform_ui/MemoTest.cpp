#include "platform/ui/controls/Memo.h"

#include "ControlFixture.h"

namespace platform {

class MemoTest : public ControlTest {};

TEST_F(MemoTest, LinesAndTextStayInStep) {
  TMemo* memo = Make<TMemo>({10, 10, 200, 110});
  memo->Lines()->Add("one");
  memo->Lines()->Add("two");
  EXPECT_EQ(memo->Text(), "one\r\ntwo");
  memo->SetFocus();
  FDriver.Key(VK_END);  // end of the first line
  FDriver.Key(VK_RETURN);
  FDriver.TypeText("mid");
  EXPECT_EQ(memo->Lines()->Count(), 3);
  EXPECT_EQ(memo->Lines()->Strings(1), "mid");
  FDriver.Key(VK_DOWN);
  FDriver.Key(VK_BACK);
  EXPECT_EQ(memo->Text(), "one\r\nmid\r\ntw");
  FDriver.Key(VK_HOME);
  FDriver.Key(VK_BACK);  // joins the lines
  EXPECT_EQ(memo->Lines()->Strings(1), "midtw");
}

TEST_F(MemoTest, WordWrapBreaksAtSpacesAndScrollsWithItsBar) {
  // The text box is 100 - 6 = 94 pixels wide (eleven characters of 8) and 32 high (two rows).
  TMemo* memo = Make<TMemo>({0, 0, 100 + 16, 38});
  memo->SetScrollBars(ssVertical);
  memo->SetText("alpha beta gamma delta epsilon");
  memo->SetFocus();
  FDriver.KeyDown(VK_CONTROL);
  FDriver.Key(VK_END);
  FDriver.KeyUp(VK_CONTROL);
  TPoint caret;
  GetCaretPos(&caret);
  // Lines "alpha beta ", "gamma delta ", "epsilon": three rows, two visible.
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(memo->Handle(), SB_VERT, &si));
  EXPECT_EQ(si.nMax, 2);
  EXPECT_EQ(si.nPage, 2u);
  EXPECT_EQ(si.nPos, 1);
  EXPECT_EQ(caret, TPoint(3 + 7 * 8, 3 + 16));
  SendMessage(memo->Handle(), WM_VSCROLL, SB_TOP, 0);
  GetScrollInfo(memo->Handle(), SB_VERT, &si);
  EXPECT_EQ(si.nPos, 0);
}

TEST_F(MemoTest, WithoutWrapTheHorizontalBarScrollsByPixels) {
  // A 100-pixel text box (106 less the 6 of frame and margin) over a 20-character line; two
  // lines need no vertical bar, so it hides.
  TMemo* memo = Make<TMemo>({0, 0, 106, 60});
  memo->SetWordWrap(false);
  memo->SetScrollBars(ssBoth);
  memo->Lines()->Add(std::string(20, 'x'));
  memo->Lines()->Add("short");
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(memo->Handle(), SB_HORZ, &si));
  EXPECT_EQ(si.nMax, 160);
  EXPECT_EQ(si.nPage, 100u);
  SendMessage(memo->Handle(), WM_HSCROLL, SB_LINEDOWN, 0);
  SendMessage(memo->Handle(), WM_HSCROLL, SB_BOTTOM, 0);
  GetScrollInfo(memo->Handle(), SB_HORZ, &si);
  EXPECT_EQ(si.nPos, 61);
}

// Switching word wrap makes the window anew; the keyboard focus stays with the memo, and focusing
// it again works too.
TEST_F(MemoTest, AWindowMadeAnewKeepsTheFocus) {
  TMemo* memo = Make<TMemo>({10, 10, 200, 110});
  memo->SetFocus();
  FDriver.TypeText("a");
  memo->SetWordWrap(!memo->WordWrap());
  EXPECT_TRUE(memo->Focused());
  FDriver.TypeText("b");
  EXPECT_EQ(memo->Text(), "ab");
  SetFocus(0);
  memo->SetFocus();
  EXPECT_TRUE(memo->Focused());
}

}  // namespace platform
