// What docedit keeps of RTF that other programs write, opened and saved again as RTF, DVF, HTML and
// text: a link's target, a PNG picture, Western letters in a Cyrillic save.
#include <string>

#include <gtest/gtest.h>

#include "DocFiles.h"
#include "TempDir.h"
#include "platform/base/Clock.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Png.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WindowSystem.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richedit/editor/DocViewEdit.h"
#include "richedit/table/DVTableItemInfo.h"

namespace docedit {
namespace {

class DocFilesForeignRtfTest : public ::testing::Test {
protected:
  void SetUp() override {
    platform::ResetUi();
    richedit::TDVTableItemInfo::Register();
    auto* form = platform::TForm::Create<platform::TForm>(&*platform::Application);
    form->SetBounds(0, 0, 640, 480);
    Editor = MakeEditor(form);
    form->Show();
    Driver.RunUntilIdle();
  }
  void TearDown() override { platform::ResetUi(); }

  // Opens the file named in the folder (written first when rtf is given).
  void Open(const std::string& name, const std::string& rtf = {}) {
    if (!rtf.empty()) Dir.Write(name, rtf);
    LoadDocument(*Editor, Dir.Program(name));
  }
  void Save(const std::string& name) { SaveDocument(*Editor, Dir.Program(name)); }
  // The first item whose text is text, or -1.
  int ItemWithText(const std::string& text) const {
    richdoc::TDocViewDVData& data = *Editor->Data();
    for (int i = 0; i < data.GetItemCount(); ++i)
      if (data.GetItem(i)->StyleNo >= 0 && data.GetItemTextRaw(i) == text) return i;
    return -1;
  }
  const richdoc::TDVGraphicItemInfo* FirstPicture() const {
    richdoc::TDocViewDVData& data = *Editor->Data();
    for (int i = 0; i < data.GetItemCount(); ++i)
      if (auto* picture = dynamic_cast<const richdoc::TDVGraphicItemInfo*>(data.GetItem(i))) return picture;
    return nullptr;
  }

  platform::TVirtualClockScope Clock;
  platform::TUiDriver Driver;
  TempDir Dir;
  richedit::TDocViewEdit* Editor = nullptr;
};

TEST_F(DocFilesForeignRtfTest, ALinkKeepsItsTargetThroughOpenAndSave) {
  const std::string target = "http://example.org/page?c=1";
  Open("link.rtf", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 see {\field{\*\fldinst HYPERLINK "http://example.org/page?c=1"})"
                   R"({\fldrslt {\ul\cf1 the site}}} now\par})");
  const auto expectLink = [&](const char* when) {
    const int itemNo = ItemWithText("the site");
    ASSERT_GE(itemNo, 0) << when;
    const richdoc::TCustomDVItemInfo& item = *Editor->Data()->GetItem(itemNo);
    ASSERT_TRUE(item.Tag.Text.has_value()) << when;
    EXPECT_EQ(*item.Tag.Text, target) << when;
    EXPECT_TRUE(Editor->Style()->TextStyles().Items(item.StyleNo)->Jump()) << when;
  };
  expectLink("opened");
  for (const char* name : {"saved.rtf", "saved.dvf"}) {
    Save(name);
    EXPECT_NE(Dir.Read(name).find(target), std::string::npos) << name;
    Open(name);
    expectLink(name);
  }
  Save("saved.htm");
  EXPECT_NE(Dir.Read("saved.htm").find("href=\"" + target + "\""), std::string::npos) << Dir.Read("saved.htm");
}

TEST_F(DocFilesForeignRtfTest, APngPictureOpensAndSavesAsItself) {
  platform::TBitmap source;
  source.SetPixelFormat(platform::pf24bit);
  source.SetSize(3, 2);
  source.Canvas().Brush()->SetColor(platform::clRed);
  source.Canvas().FillRect(platform::TRect(0, 0, 3, 2));
  std::string hex;
  for (const uint8_t b : platform::EncodePng(*source.Dib())) {
    static const char digits[] = "0123456789abcdef";
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  // A word processor's picture: PNG, with a metafile-less alternative for older readers.
  Open("picture.rtf", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 a{\*\shppict{\pict\pngblip\picw3\pich2 )" + hex +
                          R"(}}{\nonshppict instead}b\par})");
  EXPECT_EQ(ItemWithText("instead"), -1);
  for (const char* name : {"opened", "saved.rtf", "saved.dvf"}) {
    if (name[0] == 's') {
      Save(name);
      Open(name);
    }
    const richdoc::TDVGraphicItemInfo* picture = FirstPicture();
    ASSERT_NE(picture, nullptr) << name;
    ASSERT_NE(picture->Image(), nullptr) << name;
    EXPECT_EQ(picture->Image()->Width(), 3) << name;
    EXPECT_EQ(picture->Image()->Height(), 2) << name;
    auto* bitmap = dynamic_cast<platform::TBitmap*>(picture->Image());
    ASSERT_NE(bitmap, nullptr) << name;
    EXPECT_EQ(bitmap->Canvas().Pixels(1, 1), platform::clRed) << name;
  }
}

// "café €" in a Western font: the saves in code page 1251 write what 1251 has (the euro sign is
// 0x88 there), the HTML save a character reference for the rest; the bytes as they stand would
// read as "cafй".
TEST_F(DocFilesForeignRtfTest, WesternLettersAreNotSavedAsCyrillicOnes) {
  Open("western.rtf", R"({\rtf1\ansi{\fonttbl{\f0\fcharset0 Arial;}}\f0 caf\'e9 \'80\par})");
  Save("western.htm");
  EXPECT_NE(Dir.Read("western.htm").find("caf&#233; \x88"), std::string::npos) << Dir.Read("western.htm");
  Save("western.txt");
  const std::string text = Dir.Read("western.txt");
  ASSERT_GE(text.size(), 6u) << text;
  EXPECT_EQ(text.substr(0, 3), "caf");
  EXPECT_NE(text[3], '\xE9');
  EXPECT_EQ(text.substr(4, 2), " \x88");
}

}  // namespace
}  // namespace docedit
