// Records of item property changes, as the table makes them: properties set by name between the
// item's change hooks, bracketed by terminators, undone and redone with the opposite record handed
// to the record undone; and a control item resized.
#include <map>

#include "UndoFixture.h"
#include "platform/ui/controls/Button.h"
#include "richdoc/items/ControlItemInfo.h"
#include "richedit/undo/ItemProperties.h"
#include "richedit/undo/UndoRecords.h"

namespace richedit {
namespace {

using platform::AnsiString;

// A box whose size and colour are properties by name, like a table's.
class TPropBox : public richdoc::TDVRectItemInfo, public TDVOrdinalProperties {
public:
  TPropBox() { StyleNo = -62; }
  int GetWidth() const override { return Props.at("Width"); }
  int GetHeight() const override { return Props.at("Height"); }
  bool GetOrdProperty(const AnsiString& name, int32_t& value) const override {
    auto it = Props.find(name);
    if (it == Props.end()) return false;
    value = it->second;
    return true;
  }
  void SetOrdProperty(const AnsiString& name, int32_t value) override { Props[name] = value; }
  void BeforePropertyChange(TDVOrdinalProperties*) override { Log += "<"; }
  void AfterPropertyChange(TDVOrdinalProperties*) override { Log += ">"; }
  std::map<AnsiString, int32_t> Props{{"Width", 30}, {"Height", 20}, {"Color", 5}};
  std::string Log;
};

// A property record that keeps the opposite record it is handed.
class TKeepingRecord : public TDVUndoModifyItemIntProperty {
public:
  static std::unique_ptr<TDVUndoModifyItemProps> Make() { return std::make_unique<TKeepingRecord>(); }
  TDVModifyPropsClass GetRecordClass() const override { return &Make; }
  void ReceiveInverse(TDVUndoModifyItemProps* record) override { Inverse = record; }
  TDVUndoModifyItemProps* Inverse = nullptr;
};

class UndoPropertyTest : public EditDataTest {
protected:
  TPropBox* LoadBox() {
    Load(R"(0 "ab")");
    auto box = std::make_unique<TPropBox>();
    TPropBox* raw = box.get();
    Ed().AddItem("", std::move(box));
    Ed().Format(false);
    return raw;
  }
};

TEST_F(UndoPropertyTest, PropertiesSetByNameAreUndoneAndRedoneBetweenTheItemsHooks) {
  TPropBox* box = LoadBox();
  Ed().BeginUndoSequence(dvukItemProps, false);
  Rec().RecordTerminator(1, true);
  TDVUndoModifyItemProps* made =
      Rec().SetItemIntPropertyPrim(1, nullptr, &TKeepingRecord::Make, true, true, 60, "Width");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Rec().SetItemIntPropertyPrim(1, nullptr, &TKeepingRecord::Make, true, true, 60, "Width"), nullptr);
  EXPECT_EQ(Rec().SetItemIntPropertyPrim(1, nullptr, &TKeepingRecord::Make, true, true, 1, "Missing"), nullptr);
  EXPECT_NE(Rec().SetItemIntPropertiesPrim(1, nullptr, &TDVUndoModifyItemIntProperties::Make, true, true,
                                           {{"Height", 40}, {"Color", 5}}),
            nullptr);
  Rec().RecordTerminator(1, false);
  Ed().Format(false);
  EXPECT_EQ(box->Props, (std::map<AnsiString, int32_t>{{"Width", 60}, {"Height", 40}, {"Color", 5}}));
  EXPECT_EQ(box->Log, "<><>");
  ASSERT_EQ(Rec().UndoList().LastGroup()->Count(), 4);  // two terminators and two property records

  box->Log.clear();
  Ed().Undo();
  EXPECT_EQ(box->Props, (std::map<AnsiString, int32_t>{{"Width", 30}, {"Height", 20}, {"Color", 5}}));
  EXPECT_EQ(box->Log, "<><>");
  // The record undone was handed the opposite record, now in the redo list.
  TDVUndoInfos* redo = Rec().RedoList().LastGroup();
  ASSERT_NE(redo, nullptr);
  ASSERT_EQ(redo->Count(), 4);
  auto* opening = dynamic_cast<TDVUndoModifyItemTerminator*>(redo->Items(0));
  ASSERT_NE(opening, nullptr);
  EXPECT_TRUE(opening->Opening);  // the closing one undone records an opening one
  EXPECT_NE(dynamic_cast<TKeepingRecord*>(redo->Items(2)), nullptr);
  ExpectLinesOfFullFormat();

  Ed().Redo();
  EXPECT_EQ(box->Props, (std::map<AnsiString, int32_t>{{"Width", 60}, {"Height", 40}, {"Color", 5}}));
  ExpectLinesOfFullFormat();
}

TEST_F(UndoPropertyTest, TheRecordUndoneReceivesTheOppositeRecord) {
  LoadBox();
  Ed().BeginUndoSequence(dvukItemProps, false);
  Rec().SetItemIntPropertyPrim(1, nullptr, &TKeepingRecord::Make, false, true, 9, "Color");
  // Performed by hand, as a table's cell record performs its own: the inverse goes to the redo list.
  auto* record = static_cast<TKeepingRecord*>(Rec().UndoList().LastGroup()->Items(0));
  Ed().BeginRedoSequence(dvukItemProps, "");
  record->Perform(Rec());
  ASSERT_NE(record->Inverse, nullptr);
  EXPECT_EQ(record->Inverse, Rec().RedoList().LastGroup()->Items(0));
  EXPECT_EQ(static_cast<TKeepingRecord*>(record->Inverse)->Previous, 9);
}

TEST_F(UndoPropertyTest, AControlItemIsResizedAndBack) {
  Load(R"(0 "ab")");
  auto button = std::make_unique<platform::TButton>(nullptr);
  button->SetBounds(0, 0, 20, 10);
  platform::TControl* control = button.get();
  Ed().AddItem("", std::make_unique<richdoc::TDVControlItemInfo>(std::move(button), 0));
  Ed().Format(false);
  const std::string lines = Lines();
  Ed().BeginUndoSequence(dvukItemProps, false);
  Rec().ResizeControlItemPrim(1, 20, 10);  // the size it has: nothing
  EXPECT_EQ(Rec().UndoList().LastGroup()->Count(), 0);
  Rec().ResizeControlItemPrim(1, 150, 30);
  Ed().Format(false);
  EXPECT_EQ(control->Width(), 150);
  Ed().Undo();
  EXPECT_EQ(control->Width(), 20);
  EXPECT_EQ(control->Height(), 10);
  EXPECT_EQ(Lines(), lines);
  Ed().Redo();
  EXPECT_EQ(control->Height(), 30);
  ExpectLinesOfFullFormat();
}

}  // namespace
}  // namespace richedit
