#pragma once
// Document data tests: a document over the fixture's style sheet whose settings (options, state)
// live in the document itself, as the view's data keeps them for a real view. Text style 1 is a
// hyperlink style, as in the favourites list.
#include <memory>

#include "StyleSheetFixture.h"
#include "richdoc/data/CustomDVData.h"

namespace richdoc {

class TTestDVData : public TCustomDVData {
public:
  explicit TTestDVData(TDVStyle* style) : FStyle(style) {}
  TDVStyle* GetDVStyle() const override { return FStyle; }
  TDVOptions GetOptions() const override { return Options; }
  void SetOptions(TDVOptions value) override { Options = value; }
  uint32_t GetState() const override { return State; }
  void SetState(uint32_t value) override {
    State = value;
    if (OnSetState) OnSetState(value);
  }
  void ItemAction(TDVItemAction action, TCustomDVItemInfo* item, platform::AnsiString& text,
                  TCustomDVData* data) override {
    if (OnItemAction) OnItemAction(action, item, text, data);
  }
  void GetSaveRange(int& startItemNo, int& startOffs, int& endItemNo, int& endOffs) override {
    if (SaveRange)
      SaveRange(startItemNo, startOffs, endItemNo, endOffs);
    else
      TCustomDVData::GetSaveRange(startItemNo, startOffs, endItemNo, endOffs);
  }
  bool SaveItemToFile(const platform::AnsiString&, TCustomDVData*, int itemNo, TDVSaveFormat format, bool,
                      platform::AnsiString& text) override {
    return OnSaveItem && OnSaveItem(itemNo, format, text);
  }

  TDVOptions Options = 0;
  uint32_t State = 0;
  std::function<void(uint32_t)> OnSetState;
  std::function<void(TDVItemAction, TCustomDVItemInfo*, platform::AnsiString&, TCustomDVData*)> OnItemAction;
  std::function<bool(int, TDVSaveFormat, platform::AnsiString&)> OnSaveItem;
  std::function<void(int&, int&, int&, int&)> SaveRange;  // the selection

  using TCustomDVData::BorrowItemsOf;

private:
  TDVStyle* FStyle;
};

// Printable data: reads the items of another document.
class TBorrowingDVData : public TTestDVData {
public:
  TBorrowingDVData(TDVStyle* style, TCustomDVData& source) : TTestDVData(style) { BorrowItemsOf(source); }
  bool BorrowsItems() const override { return true; }
};

class DocumentTest : public StyleSheetTest {
protected:
  void SetUp() override {
    StyleSheetTest::SetUp();
    Sheet->TextStyles().Items(1)->SetJump(true);
    Doc = std::make_unique<TTestDVData>(Sheet.get());
  }
  void TearDown() override {
    Doc.reset();
    StyleSheetTest::TearDown();
  }

  std::unique_ptr<TTestDVData> Doc;
};

}  // namespace richdoc
