// The stages of loading a table: read by the RTF import or from DVF it does not pass the insertion
// on to its cells' items; placed, it tells every item of every cell in order and puts the cells'
// list markers into the document's marker list.
#include "TableItemFixture.h"
#include "richdoc/lists/ListInfo.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/lists/MarkerList.h"

namespace richedit {
namespace {

// A box that notes what it is told.
class TStageSpyItem : public TTableBoxItem {
public:
  TStageSpyItem(std::vector<std::string>& log, std::string name) : TTableBoxItem(10), FLog(log), FName(std::move(name)) {}
  void NotifyInserted(richdoc::TCustomDVData* data, int itemNo) override {
    TTableBoxItem::NotifyInserted(data, itemNo);
    FLog.push_back(FName + " inserted");
  }
  void NotifyPlaced(int stage) override { FLog.push_back(FName + " placed " + std::to_string(stage)); }

private:
  std::vector<std::string>& FLog;
  std::string FName;
};

std::unique_ptr<TDVTableItemInfo> SpyTable(std::vector<std::string>& log) {
  auto table = std::make_unique<TDVTableItemInfo>(1, 2);
  for (int c = 0; c < 2; ++c) {
    TDVTableCellData& cell = *table->GetCell(0, c);
    cell.Clear();
    for (const char* name : {"a", "b"}) {
      auto spy = std::make_unique<TStageSpyItem>(log, std::to_string(c) + name);
      spy->ParaNo = 0;
      cell.AddItemAsIs("", std::move(spy));
    }
  }
  return table;
}

TEST_F(TableItemTest, ReadStagesDecideWhetherCellsHearOfTheInsertion) {
  for (int stage : {0, 1, 2, 3, 5}) {
    std::vector<std::string> log;
    auto table = SpyTable(log);
    log.clear();  // what filling the cells told them
    table->NotifyReadStage(stage);
    Insert(std::move(table));
    const bool told = stage == 0 || stage == 1;
    EXPECT_EQ(log.size(), told ? 4u : 0u) << stage;
  }
}

TEST_F(TableItemTest, PlacedTableTellsEveryCellItemInOrder) {
  std::vector<std::string> log;
  TDVTableItemInfo& t = Insert(SpyTable(log));
  log.clear();
  t.NotifyPlaced(2);
  EXPECT_EQ(log, (std::vector<std::string>{"0a placed 2", "0b placed 2", "1a placed 2", "1b placed 2"}));
}

TEST_F(TableItemTest, PlacedTablePutsCellMarkersIntoTheirLists) {
  Sheet->ListStyles().Add()->Levels().Add();
  TDVTableItemInfo& t = AddTable(1, 1);
  TDVTableCellData& cell = *t.GetCell(0, 0);
  cell.Clear();
  cell.AddItemAsIs("", richdoc::TDVMarkerItemInfo::CreateForList(0, 0, 1, false));
  cell.GetItem(0)->ParaNo = 0;
  cell.AddText("item", 0, -1);
  // The document's list (cells share the outermost document's) without it, as after reading.
  Doc->DestroyMarkers();
  t.NotifyPlaced(3);
  ASSERT_NE(cell.GetMarkers(false), nullptr);
  EXPECT_EQ(cell.GetMarkers(false), Doc->GetMarkers(false));
  ASSERT_EQ(Doc->GetMarkers(false)->Count(), 1);
  EXPECT_EQ(Doc->GetMarkers(false)->Items(0), cell.GetItem(0));
}

}  // namespace
}  // namespace richedit
