// The readers and the document builder degrade on bad data and let every other error through, so a
// fault of their own shows instead of becoming a missing picture or a short page.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "GifTestWriter.h"
#include "HtmlViewFixture.h"
#include "htmlview/images/Gif.h"
#include "htmlview/images/GifImage.h"
#include "htmlview/images/PictureLoader.h"
#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionList.h"
#include "htmlview/parser/HtmlParser.h"
#include "platform/base/Exception.h"
#include "platform/gfx/bitmaps/Graphic.h"

using namespace htmlview;

namespace {

// Sixteen bytes whose reading fails with the error given.
class TFailingStream : public platform::TStream {
public:
  explicit TFailingStream(std::function<void()> fail) : FFail(std::move(fail)) {}
  // The error is raised on the first read, whatever size is asked for. The return is there for a
  // function that raises nothing.
  int64_t Read(void*, int64_t) override {
    FFail();
    return 0;
  }
  int64_t Write(const void*, int64_t) override { return 0; }
  // Asking for the end gives 16, so a reader that checks the size first finds data to read. No
  // position is kept, so a second reader on the same stream meets the same failure.
  int64_t Seek(int64_t, platform::TSeekOrigin origin) override { return origin == platform::soEnd ? 16 : 0; }

private:
  std::function<void()> FFail;
};

// One error to raise, and whether a reader must let it through or turn it into a missing result.
struct TFailure {
  const char* Name;
  std::function<void()> Raise;
  bool PassesOn;
};

// The first two stand for damaged input and must be absorbed. The last two are faults in the
// program, one of them a plain standard exception, and must reach the caller.
const TFailure Failures[] = {
    {"short read", [] { throw platform::EReadError("Stream read error"); }, false},
    {"bad picture", [] { throw platform::EBadData<platform::EInvalidGraphic>("Bitmap image is not valid"); }, false},
    {"bounds check", [] { throw platform::ERangeError("Scan line 9 outside a bitmap of 4 rows"); }, true},
    {"logic error", [] { throw std::out_of_range("vector::at"); }, true},
};

}  // namespace

TEST(LoaderErrors, GifDecoderMarksBadDataButNotMisuse) {
  gif_test::TPicture picture;
  picture.Width = picture.Height = 2;
  picture.GlobalPalette = {0x000000, 0xFFFFFF};
  picture.Frames.push_back(gif_test::Frame(0, 0, 2, 2, {0, 1, 1, 0}));
  const std::vector<uint8_t> data = gif_test::Encode(picture);

  TGif gif;
  // Half the file is damaged input. The full decode on the same object then shows that a failed
  // one leaves it usable.
  EXPECT_THROW(gif.Decode(data.data(), data.size() / 2), platform::EDataError);
  gif.Decode(data.data(), data.size());
  try {
    gif.Image(1);
    // Without this, an Image call that raised nothing would skip the handler and the test would
    // pass.
    FAIL() << "no exception";
  } catch (const platform::EInvalidGraphicOperation& e) {
    // The picture has one frame, so index 1 is the caller's mistake. Were the error also an
    // EDataError, handlers that absorb bad data would hide it.
    EXPECT_EQ(dynamic_cast<const platform::EDataError*>(&e), nullptr);
    EXPECT_EQ(GifLastError(), gifValueOutOfRange);
  }
}

TEST(LoaderErrors, StreamReadersGiveNothingForBadDataAndPassOtherErrorsOn) {
  for (const TFailure& f : Failures) {
    TFailingStream stream(f.Raise);
    bool single = false;
    if (f.PassesOn) {
      EXPECT_ANY_THROW(CreateAGifFromStream(single, stream)) << f.Name;
      EXPECT_ANY_THROW(PngTransparentColor(stream)) << f.Name;
    } else {
      EXPECT_EQ(CreateAGifFromStream(single, stream), nullptr) << f.Name;
      EXPECT_EQ(PngTransparentColor(stream), std::nullopt) << f.Name;
    }
  }
}

TEST(LoaderErrors, BuilderKeepsThePageOnBadDataAndPassesOtherErrorsOn) {
  for (const TFailure& f : Failures) {
    TSectionList list;
    ThlParser parser;
    // Raises from inside the parse, when the builder is halfway through the page and has fonts on
    // its stack to clean up.
    auto include = [&](platform::TObject*, const platform::AnsiString&, platform::TStringList*,
                       platform::AnsiString&) { f.Raise(); };
    auto parse = [&] {
      parser.ParseHtml("<p>before<br>then<!--#include file=x -->after", &list, nullptr, nullptr, include, nullptr);
    };
    if (f.PassesOn) EXPECT_ANY_THROW(parse()) << f.Name;
    else EXPECT_NO_THROW(parse()) << f.Name;
    // Either way the builder is cleaned up and what was read stays.
    EXPECT_EQ(list.Parser, nullptr) << f.Name;
    EXPECT_EQ(parser.FontStackCount(), 0) << f.Name;
    bool before = false;
    // The text ahead of the break has a section of its own by the time the include fails, so one
    // section must hold exactly "before".
    for (int i = 0; i < list.Count(); ++i)
      if (auto* s = dynamic_cast<TSection*>(&list.Items(i))) before = before || s->Buff() == "before";
    EXPECT_TRUE(before) << f.Name;
  }
}

TEST_F(HtmlViewTest, AFaultWhileLoadingPassesOnWithProcessingOff) {
  View->OnInclude = [](platform::TObject*, const platform::AnsiString&, platform::TStringList*,
                       platform::AnsiString&) { throw std::logic_error("fault"); };
  // Load must pass the error on and still clear the processing state on its way out. The second
  // load, with the handler removed, shows that the view still works afterwards.
  EXPECT_THROW(Load("a<!--#include file=x -->b"), std::logic_error);
  EXPECT_FALSE(View->Processing());
  View->OnInclude = nullptr;
  Load("again");
  EXPECT_EQ(View->SectionList().Count(), 1);
}
