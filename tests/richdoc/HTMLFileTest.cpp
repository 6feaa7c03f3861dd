// An HTML page saved to a file with its pictures: each save leaves one set of pictures, the page's
// own, and a save that fails leaves none of its own behind.
#include <algorithm>
#include <filesystem>

#include "ExportFixture.h"
#include "TempDir.h"
#include "WatchedPipe.h"
#include "platform/base/Exception.h"
#include "platform/base/Stream.h"
#include "richdoc/export/HTMLFile.h"

namespace richdoc {
namespace {

using platform::AnsiString;

// A picture writer that fails on the picture numbered FailAt as a full disc would.
class TFullDiscDVData : public TExportDVData {
public:
  using TExportDVData::TExportDVData;
  bool DoSaveImage2(platform::TGraphic*, TDVSaveFormat, const AnsiString&, const AnsiString&, AnsiString&) override {
    if (++Asked == FailAt) throw platform::EWriteError("Cannot write file. No space left on device");
    return false;
  }
  int FailAt = 0;
  int Asked = 0;
};

class HTMLFileTest : public ExportTest {
protected:
  void SetUp() override {
    ExportTest::SetUp();
    Doc = std::make_unique<TFullDiscDVData>(Sheet.get());
  }
  TFullDiscDVData& Data() { return static_cast<TFullDiscDVData&>(*Doc); }
  void AddPictures(int count) {
    for (int i = 0; i < count; ++i) AddPicture(Picture(static_cast<platform::TColor>(0x102030 * (i + 1))));
  }
  // Saved as docedit does: fresh settings each time, pictures named after the page.
  bool Save() {
    TDVHTMLSaveParams params;
    params.Path = Dir.Program("");
    params.ImagesPrefix = "doc_";
    return SaveHTMLFile(*Doc, Dir.Program("doc.htm"), params, false);
  }
  std::vector<std::string> Pictures() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Dir.Path()))
      if (entry.path().extension() == ".jpg") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The pictures the page shows, in the order it shows them.
  std::vector<std::string> Shown() const {
    const std::string page = Dir.Read("doc.htm");
    std::vector<std::string> names;
    for (size_t at = page.find("src=\""); at != std::string::npos; at = page.find("src=\"", at + 1))
      names.push_back(page.substr(at + 5, page.find('"', at + 5) - at - 5));
    return names;
  }
  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir Dir;
};

TEST_F(HTMLFileTest, EachSaveLeavesOneSetOfPicturesThePagesOwn) {
  AddPictures(3);
  Dir.Write("doc_9.jpg", "not the page's");
  Dir.Write("other_1.jpg", "another page's");
  ASSERT_TRUE(Save());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"doc_1.jpg", "doc_2.jpg", "doc_3.jpg"}));
  // The next save writes its set beside the old one, then the old one goes.
  ASSERT_TRUE(Save());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"doc_4.jpg", "doc_5.jpg", "doc_6.jpg"}));
  EXPECT_EQ(Pictures(), (std::vector<std::string>{"doc_4.jpg", "doc_5.jpg", "doc_6.jpg", "doc_9.jpg", "other_1.jpg"}));
  // Fewer pictures: still one set.
  Doc->DeleteItems(2, 1);
  ASSERT_TRUE(Save());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"doc_1.jpg", "doc_2.jpg"}));
  EXPECT_EQ(Pictures(), (std::vector<std::string>{"doc_1.jpg", "doc_2.jpg", "doc_9.jpg", "other_1.jpg"}));
  EXPECT_EQ(Dir.Read("doc_9.jpg"), "not the page's");
}

// Overwriting keeps the names; what the page still shows stays.
TEST_F(HTMLFileTest, OverwrittenPicturesStay) {
  AddPictures(2);
  TDVHTMLSaveParams params;
  params.Path = Dir.Program("");
  params.ImagesPrefix = "doc_";
  params.Options = dvsoOverrideImages;
  ASSERT_TRUE(SaveHTMLFile(*Doc, Dir.Program("doc.htm"), params, true));
  TDVHTMLSaveParams again = params;
  again.ImageSaveNo = 0;
  again.CreatedPictures.clear();
  ASSERT_TRUE(SaveHTMLFile(*Doc, Dir.Program("doc.htm"), again, true));
  EXPECT_TRUE(again.CreatedPictures.empty());
  EXPECT_EQ(Pictures(), (std::vector<std::string>{"doc_1.jpg", "doc_2.jpg"}));
}

TEST_F(HTMLFileTest, AFailedSaveLeavesTheOldPageAndItsPicturesAndNoneOfItsOwn) {
  AddPictures(3);
  ASSERT_TRUE(Save());
  const std::string page = Dir.Read("doc.htm");
  const std::vector<std::string> pictures = Pictures();
  // The disc fills up at the third picture.
  Data().Asked = 0;
  Data().FailAt = 3;
  EXPECT_FALSE(Save());
  EXPECT_EQ(Dir.Read("doc.htm"), page);
  EXPECT_EQ(Pictures(), pictures);
  // The page cannot be written.
  Data().FailAt = 0;
  std::filesystem::permissions(Dir.Path() / "doc.htm", std::filesystem::perms(0444));
  EXPECT_THROW(Save(), platform::EWriteError);
  EXPECT_EQ(Dir.Read("doc.htm"), page);
  EXPECT_EQ(Pictures(), pictures);
  EXPECT_EQ(Sorted(Shown()), pictures);
}

// A link at a picture's name is passed over, never written through.
TEST_F(HTMLFileTest, APictureNameWithALinkIsPassedOver) {
  AddPictures(1);
  Dir.Write("victim", "precious");
  std::filesystem::create_symlink(Dir.Path() / "victim", Dir.Path() / "doc_1.jpg");
  std::filesystem::create_symlink(Dir.Path() / "nowhere", Dir.Path() / "doc_2.jpg");
  ASSERT_TRUE(Save());
  EXPECT_EQ(Shown(), std::vector<std::string>{"doc_3.jpg"});
  EXPECT_EQ(Dir.Read("victim"), "precious");
  EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "nowhere"));
}

// Pictures beside a page that no save wrote are the user's: a save never removes them, even when
// the old page showed them under the names the save gives its own; nor one made read-only.
TEST_F(HTMLFileTest, OnlyPicturesASaveWroteAreRemoved) {
  Dir.Write("doc.htm", "<html><body><img src=\"doc_1.jpg\"><img src=\"doc_2.jpg\"></body></html>");
  Dir.Write("doc_1.jpg", "the user's");
  Dir.Write("doc_2.jpg", "the user's, read-only");
  std::filesystem::permissions(Dir.Path() / "doc_2.jpg", std::filesystem::perms(0444));
  AddPictures(2);
  ASSERT_TRUE(Save());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"doc_3.jpg", "doc_4.jpg"}));
  EXPECT_EQ(Pictures(), (std::vector<std::string>{"doc_1.jpg", "doc_2.jpg", "doc_3.jpg", "doc_4.jpg"}));
  // Of the save's own pictures, the one made read-only stays too.
  std::filesystem::permissions(Dir.Path() / "doc_3.jpg", std::filesystem::perms(0444));
  Doc->DeleteItems(0, Doc->GetItemCount());
  Doc->AddText("text", 0, 0);
  ASSERT_TRUE(Save());
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Pictures(), (std::vector<std::string>{"doc_1.jpg", "doc_2.jpg", "doc_3.jpg"}));
  EXPECT_EQ(Dir.Read("doc_1.jpg"), "the user's");
  EXPECT_EQ(Dir.Read("doc_2.jpg"), "the user's, read-only");
}

// A pipe at the page's name is refused at once, as a save of any other format refuses it: no
// picture is made, and the pipe is never opened (an open would wait for a writer for ever; the
// test holds the pipe's other end so that it cannot, and asks the system what was opened).
TEST_F(HTMLFileTest, APipeAtThePageIsRefusedBeforeAnythingIsWritten) {
  AddPictures(1);
  const WatchedPipe pipe(Dir.Native("doc.htm"));
  ASSERT_TRUE(pipe.Ready());
  std::vector<std::string> made;
  platform::SetDurableStepHook([&made](platform::TDurableStep step, const std::string& path) {
    if (step == platform::TDurableStep::Create) made.push_back(path);
  });
  EXPECT_THROW(Save(), platform::EWriteError);
  platform::SetDurableStepHook(nullptr);
  EXPECT_TRUE(made.empty());
  EXPECT_TRUE(Pictures().empty());
  EXPECT_FALSE(pipe.Opened()) << "the save opened the pipe";
  EXPECT_TRUE(std::filesystem::is_fifo(Dir.Path() / "doc.htm"));
}

}  // namespace
}  // namespace richdoc
