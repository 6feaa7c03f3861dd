#pragma once
// The screens on a fresh window system and virtual clock, over a program folder of their own: small
// section archives 1 to 3 (section 4's is missing), a quiz file, button lists of a few solid
// pictures each and a main window holding a form container.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/BackForm1.h"
#include "app/ProgramState.h"
#include "app/archive/DZPack.h"
#include "app/Navigation.h"
#include "app/Options.h"
#include "app/Quiz.h"
#include "app/Ulevel2.h"
#include "controlkit/lists/SkinBitmapList.h"
#include "htmlview/viewer/HtmlView.h"
#include "htmlview/images/ViewerContext.h"
#include "platform/base/Clock.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/ui/dialogs/Dialogs.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/UiDriver.h"
#include "transitions/forms/FormContainer.h"

namespace apptest {

using namespace app;
using namespace platform;

inline std::unique_ptr<TBitmap> SolidPicture(int width, int height, TColor color) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(width, height);
  b->Canvas().Brush()->SetColor(color);
  b->Canvas().FillRect({0, 0, width, height});
  return b;
}

inline std::string BmpBytes(int width, int height, TColor color) {
  TMemoryStream stream;
  SolidPicture(width, height, color)->SaveToStream(stream);
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// A page titled title whose body is paragraphs lines of text.
inline std::string Page(const std::string& title, int paragraphs = 1) {
  std::string page = "<html><head><title>" + title + "</title></head><body>";
  for (int i = 0; i < paragraphs; ++i) page += "<p>Paragraph " + std::to_string(i) + " of " + title + ".</p>";
  return page + "</body></html>";
}

// The main window at (100, 50) with its container and its twelve effects, but without its start-up
// (no video, sound or speech); shown, it puts the top menu in its container.
inline void MakeMainWindow() {
  new TBackForm(&*Application);
  BackForm->SetPosition(poDesigned);
  BackForm->SetBounds(100, 50, 780, 570);
  BackForm->Show();
}

class ScreenTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetUi();
    htmlview::ResetViewerContext(32);
    DialogScript().Reset();
    ResetProgramState();

    for (const char* name : {"clos", "mini", "Copy", "Fav", "Back", "Up", "Speeh", "Full", "Min", "ser", "cnf", "ab",
                             "hlp", "Scr"})
      WriteList(std::string(name) + ".bml", 5, 40, 20);
    // Menu entries: picture 0 sets the size, 1 rests, 5 is lit.
    for (int n = 1; n <= 5; ++n) WriteList("r" + std::to_string(n) + ".bml", 6, 120, 22);

    FDir.Write("pdata/TimageForm.DZControl1.Picture1.bmp", BmpBytes(8, 18, RGB(202, 182, 157)));
    WriteSection(1, {{"index.htm", Page("index")}, {"a.htm", Page("A")}});
    WriteSection(2, {{"index.htm", Page("index")},
                     {"b.htm", Page("B", 200)},
                     {"sub\\d.htm", Page("D")},
                     {"bigpic.bmp", BmpBytes(300, 200, RGB(10, 120, 30))},
                     {"bignone.bmp", "not a picture"}});
    WriteSection(3, {{"index.htm", Page("index")}, {"c.htm", Page("C")}});
    std::string quiz;
    for (int k = 0; k < 100; ++k) quiz += "Q" + std::to_string(k) + "\r\nA\r\nB\r\nC\r\n1\r\n\r\n";
    FDir.Write("data/5.dbi", quiz);

    MakeMainWindow();
    FDriver.RunUntilIdle();
  }
  // The program's state as at start-up in the fixture's folder; pages change without animation.
  void ResetProgramState() {
    Program().Reset();
    Program().ProgramDir = FDir.Program("");
    if (!Program().ProgramDir.empty() && Program().ProgramDir.back() == '\\') Program().ProgramDir.pop_back();
    Program().ContentRoot = Program().ProgramDir;
    Program().Options.AnimWin = false;
  }
  void TearDown() override {
    ResetUi();
    CloseArchive();
    htmlview::ResetViewerContext(32);
    DialogScript().Reset();
    Program().Reset();
  }

  void WriteList(const std::string& file, int pictures, int width, int height) {
    controlkit::TSkinBitmapList list;
    for (int i = 0; i < pictures; ++i)
      static_cast<controlkit::TSkinBitmapListItem*>(list.Add())
          ->SetBitmap(SolidPicture(width, height, RGB(30 * i, 90, 200 - 30 * i)).get());
    FDir.Write("pdata/x", "");
    list.SaveToFile(FDir.Program("pdata/" + file));
  }
  void WriteSection(int n, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<TDZPackEntry> pack;
    for (const auto& [name, text] : entries) pack.push_back({name, std::vector<uint8_t>(text.begin(), text.end())});
    FDir.Write("data/x", "");
    WriteDZArchive(FDir.Program("data/" + std::to_string(n) + ".dbi"), pack);
  }

  transitions::TFormContainer* Container() { return BackForm->MainFormContainer; }
  // An article screen as a menu entry opens it.
  TLevel2* OpenArticle(int section, const AnsiString& page = "index.htm") {
    Program().SectionNo = section;
    Program().PageName = page;
    auto* screen = Container()->CreateForm<TLevel2>();
    Container()->ShowForm(screen, true);
    FDriver.RunUntilIdle();
    return screen;
  }
  // Clicks a link the way the viewer reports it.
  bool Follow(TLevel2* screen, const AnsiString& url) {
    bool handled = false;
    screen->htmlView1->OnHotSpotClick(screen->htmlView1, url, handled);
    FDriver.RunUntilIdle();
    return handled;
  }
  std::vector<std::pair<std::string, std::string>> HistoryEntries() const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= Program().HistoryCount; ++i)
      entries.emplace_back(Program().History[i].Section, Program().History[i].Page);
    return entries;
  }

  TempDir FDir;
  TVirtualClockScope FClock;
  TUiDriver FDriver;
};

}  // namespace apptest
