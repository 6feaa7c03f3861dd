// The stream services the editor and the table build on: record lines, length-framed pictures and
// controls, paragraph fields of headers, property lines, documents stored as stream properties,
// the graphic hooks and the search for the item holding another.
#include <gtest/gtest.h>

#include <string>

#include "DocumentFixture.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Dib.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Edit.h"
#include "richdoc/dvf/DVFObjectStream.h"
#include "richdoc/dvf/DVFText.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/styles/ParaInfo.h"
#include "richdoc/util/StreamText.h"

using namespace richdoc;
using namespace platform;

namespace {

std::string Bytes(TMemoryStream& s) { return std::string(reinterpret_cast<const char*>(s.Memory()), size_t(s.Size())); }

TMemoryStream StreamOf(std::string_view bytes) {
  TMemoryStream s;
  s.WriteString(bytes);
  s.SetPosition(0);
  return s;
}

std::unique_ptr<TBitmap> SmallPicture() {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(3, 2);
  bitmap->Canvas().Brush()->SetColor(clBlue);
  bitmap->Canvas().FillRect(TRect(0, 0, 3, 2));
  bitmap->Canvas().SetPixels(2, 1, clRed);
  return bitmap;
}

TEST(StreamServicesTest, LinesEndInCrLfAndTextStandsAlone) {
  TMemoryStream s;
  WriteStreamLine(s, "hint=a");
  WriteStreamText(s, "x");
  WriteStreamLine(s, "");
  EXPECT_EQ(Bytes(s), "hint=a\r\nx\r\n");
}

TEST(StreamServicesTest, PicturesAreFramedByTheirLength) {
  std::unique_ptr<TBitmap> picture = SmallPicture();
  TMemoryStream s;
  s.WriteString("head");
  WriteGraphicBinary(s, *picture);
  s.WriteString("tail");
  const std::string bytes = Bytes(s);
  const auto length = static_cast<size_t>(DVFGetInt32(bytes, 4));
  EXPECT_EQ(bytes.size(), 4 + 4 + length + 4);
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "tail");

  s.SetPosition(4);
  TBitmap back;
  ReadGraphicBinary(s, back);
  EXPECT_EQ(s.Position(), s.Size() - 4);
  ASSERT_EQ(back.Width(), 3);
  ASSERT_EQ(back.Height(), 2);
  EXPECT_EQ(back.Dib()->PixelColor(2, 1), clRed);
  EXPECT_EQ(back.Dib()->PixelColor(0, 0), clBlue);

  // A length past the bytes left, a negative one, a cut header, or bytes that are no picture: the
  // error carries the bad-data mark, and nothing is read past the stream.
  const std::string block = bytes.substr(4, 4 + length);
  struct Row {
    const char* Name;
    std::string Data;
  };
  const Row rows[] = {
      {"too long", block.substr(0, block.size() - 1)},
      {"negative", std::string("\xF0\xFF\xFF\xFF", 4) + "BM"},
      {"cut header", std::string("\x02\x00", 2)},
      {"no picture", std::string("\x04\x00\x00\x00", 4) + "junk"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    TMemoryStream damaged = StreamOf(row.Data);
    TBitmap target;
    EXPECT_THROW(ReadGraphicBinary(damaged, target), EDataError);
  }
}

TEST(StreamServicesTest, ControlsGoThroughBinaryAndHex) {
  TEdit edit(nullptr);
  edit.SetBounds(3, 4, 120, 21);
  edit.SetText("typed");
  edit.SetHint("tip");
  TMemoryStream s;
  WriteControlBinary(s, edit);
  const std::string framed = Bytes(s);
  ASSERT_GT(framed.size(), 4u);
  EXPECT_EQ(static_cast<size_t>(DVFGetInt32(framed, 0)), framed.size() - 4);
  const std::string bytes = framed.substr(4);
  AnsiString hex;
  WriteControlToHex(edit, hex);
  EXPECT_EQ(hex.size(), 2 * bytes.size());

  TWinControl parent(nullptr);
  for (bool fromHex : {false, true}) {
    SCOPED_TRACE(fromHex);
    // No control given: one of the class the stream names is made.
    std::unique_ptr<TControl> control;
    ASSERT_TRUE(fromHex ? ReadControlFromHex(hex, control, &parent) : ReadControlFromBinary(bytes, control, &parent));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->ClassName(), "TEdit");
    EXPECT_EQ(control->Text(), "typed");
    EXPECT_EQ(control->Hint(), "tip");
    EXPECT_EQ(control->Width(), 120);
    EXPECT_EQ(control->Parent(), &parent);
    control->SetParent(nullptr);
  }
  // A given control is read into.
  std::unique_ptr<TControl> given = std::make_unique<TEdit>(nullptr);
  TControl* same = given.get();
  ASSERT_TRUE(ReadControlFromBinary(bytes, given, nullptr));
  EXPECT_EQ(given.get(), same);
  EXPECT_EQ(given->Text(), "typed");

  // Failures answer false: another class than the given control's, damage, an unknown class,
  // text that is no hex.
  std::unique_ptr<TControl> button = std::make_unique<TButton>(nullptr);
  button->SetText("keep");
  EXPECT_FALSE(ReadControlFromBinary(bytes, button, nullptr));
  EXPECT_EQ(button->Text(), "keep");
  std::unique_ptr<TControl> none;
  EXPECT_FALSE(ReadControlFromBinary(bytes.substr(0, bytes.size() - 3), none, nullptr));
  EXPECT_FALSE(ReadControlFromBinary(std::string("TPF0\x07TNoSuch\x00\x00\x00", 15), none, nullptr));
  EXPECT_FALSE(ReadControlFromBinary("", none, nullptr));
  EXPECT_FALSE(ReadControlFromHex("5450463", none, nullptr));
  EXPECT_FALSE(ReadControlFromHex("zz", none, nullptr));
  EXPECT_EQ(none, nullptr);
}

class StreamServicesDocTest : public DocumentTest {};

TEST_F(StreamServicesDocTest, ParagraphFieldsAreNamesOrNumbers) {
  Sheet->ParaStyles().Items(1)->SetStyleName("Quote \"x\"");
  struct Row {
    bool Names;
    int ParaNo;
    const char* Text;
  };
  for (const Row& row : {Row{true, 1, "\"Quote \"\"x\"\"\""}, Row{false, 1, "1"}, Row{true, -1, "-1"},
                         Row{true, 99, "99"}}) {
    SCOPED_TRACE(row.ParaNo);
    EXPECT_EQ(ParaNoToDVFText(Sheet.get(), row.Names, row.ParaNo), row.Text);
  }
  EXPECT_EQ(ParaNoToDVFText(nullptr, true, 1), "1");
}

TEST_F(StreamServicesDocTest, StringPropertiesAreWrittenAsLines) {
  TMemoryStream s;
  WriteExtraStringProperty(s, dvspAlt, "a picture");
  WriteExtraStringProperty(s, dvspFileName, "c:\\p.bmp");
  WriteExtraStringProperty(s, 0, "ignored");
  WriteExtraStringProperty(s, 4, "ignored");
  EXPECT_EQ(Bytes(s), "alt=a picture\r\nfilename=c:\\p.bmp\r\n");
  // They read back through the item's property lines.
  TDVGraphicItemInfo item;
  item.ReadPropertyLine("alt=a picture");
  EXPECT_EQ(item.Alt, "a picture");
}

TEST_F(StreamServicesDocTest, DocumentsAreStreamPropertiesOneAfterAnother) {
  Doc->AddText("first cell", 0, 0);
  TTestDVData second(Sheet.get());
  second.AddText("second", 2, 0);
  second.AddText("cell", 0, 0);
  TMemoryStream s;
  ASSERT_TRUE(Doc->WriteDVFProperty(s));
  ASSERT_TRUE(second.WriteDVFProperty(s));
  s.SetPosition(0);
  TTestDVData a(Sheet.get()), b(Sheet.get());
  ASSERT_TRUE(a.ReadDVFProperty(s));
  ASSERT_TRUE(b.ReadDVFProperty(s));
  EXPECT_EQ(s.Position(), s.Size());
  ASSERT_EQ(a.GetItemCount(), 1);
  EXPECT_EQ(a.GetItemText(0), "first cell");
  ASSERT_EQ(b.GetItemCount(), 2);
  EXPECT_EQ(b.GetItemText(1), "cell");
  EXPECT_EQ(b.GetItemStyle(0), 2);

  // A length that promises more than the stream holds reads nothing.
  TMemoryStream cut = StreamOf(std::string("\x40\x00\x00\x00-8 1 3\r\n", 12));
  TTestDVData c(Sheet.get());
  EXPECT_FALSE(c.ReadDVFProperty(cut));
  EXPECT_EQ(c.GetItemCount(), 0);
}

// An item holding one nested document, as a table holds its cells.
class TNestItem : public TDVRectItemInfo {
public:
  explicit TNestItem(TDVStyle* sheet) : Sub(std::make_unique<TTestDVData>(sheet)) { StyleNo = -62; }
  TCustomDVData* GetSubDocuments(std::unique_ptr<TDVStoreSubDVData>&, TDVSubDocKind kind) const override {
    return kind == dvsdFirst ? Sub.get() : nullptr;
  }
  std::unique_ptr<TTestDVData> Sub;
};

TEST_F(StreamServicesDocTest, TheItemHoldingAnotherIsFoundFromAStart) {
  Doc->AddText("a", 0, 0);
  auto nest = std::make_unique<TNestItem>(Sheet.get());
  TTestDVData& cell = *nest->Sub;
  cell.AddText("x", 0, 0);
  cell.AddText("y", 0, 0);
  Doc->AddItem("", std::move(nest));
  Doc->AddText("b", 0, 0);
  TCustomDVItemInfo* inner = cell.GetItem(1);
  TCustomDVItemInfo* last = Doc->GetItem(2);
  EXPECT_EQ(Doc->FindItemContaining(0, inner), 1);
  EXPECT_EQ(Doc->FindItemContaining(1, inner), 1);
  EXPECT_EQ(Doc->FindItemContaining(2, inner), -1);  // the search starts where it is told
  EXPECT_EQ(Doc->FindItemContaining(-5, last), 2);
  EXPECT_EQ(Doc->FindItemContaining(0, Doc->GetItem(1)), 1);
  EXPECT_EQ(cell.FindItemContaining(0, last), -1);
  EXPECT_EQ(Doc->FindItemContaining(0, nullptr), -1);
}

// Pictures are copied through the creation hook an application may replace.
int HookCalls = 0;
std::unique_ptr<TGraphic> CountingCreate(const AnsiString& className) {
  ++HookCalls;
  return className == "TBitmap" ? std::make_unique<TBitmap>() : nullptr;
}

TEST_F(StreamServicesDocTest, PictureCopiesAreMadeThroughTheCreationHook) {
  const TDVCreateGraphicFunction saved = DVCreateGraphicHook;
  DVCreateGraphicHook = CountingCreate;
  HookCalls = 0;
  TDVGraphicItemInfo source(SmallPicture(), 0);
  TDVGraphicItemInfo copy;
  copy.Assign(&source);
  DVCreateGraphicHook = saved;
  EXPECT_EQ(HookCalls, 1);
  ASSERT_NE(copy.Image(), nullptr);
  EXPECT_NE(copy.Image(), source.Image());
  EXPECT_EQ(copy.Image()->Width(), 3);

  // The import hook leaves a picture as it is unless an application replaces it.
  TBitmap& picture = static_cast<TBitmap&>(*copy.Image());
  DVGraphicAfterImportHook(picture);
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.Dib()->PixelColor(2, 1), clRed);
}

}  // namespace
