// Changes of the table's and its cells' properties in an editor: each by name, undone and redone;
// a write of the value a property has records nothing; outside an editor a change is only made.
#include "TableItemFixture.h"
#include "TableUndoFixture.h"
#include "richedit/table/DVTableUndo.h"

namespace richedit {
namespace {

using platform::AnsiString;

// Drives a table's setters and compares what reads back before the edit, after Undo and after
// Redo. LoadTable puts the table into the editor as item 0. Single values are read with Prop or
// getters, while whole states are compared as State or DescribeGrid text. UndoGroups counts the
// recorded groups, so an unchanged count shows that a write recorded nothing. Checks that follow
// Undo or Redo mostly fetch the table again through Table(). The last two tests differ: one
// records against a text item, the other uses a table that belongs to no editor.
class TableUndoPropertiesTest : public TableUndoTest {};

// Every published ordinal property and a value it does not have by default.
const std::pair<const char*, int32_t> TableProperties[] = {
    {"BestWidth", -50},      {"BorderColor", 7},        {"BorderHSpacing", 9},     {"BorderLightColor", 7},
    {"BorderStyle", 3},      {"BorderVSpacing", 9},     {"BorderWidth", 4},        {"CellBorderColor", 7},
    {"CellBorderLightColor", 7}, {"CellBorderWidth", 2}, {"CellHSpacing", 9},      {"CellPadding", 5},
    {"CellVSpacing", 9},     {"Color", 7},              {"HeadingRowCount", 1},    {"HOutermostRule", 1},
    {"HRuleColor", 7},       {"HRuleWidth", 2},         {"VOutermostRule", 1},     {"VRuleColor", 7},
    {"VRuleWidth", 2},       {"CellBorderStyle", 4},    {"BackgroundStyle", 2},
};

// A name the object does not accept fails the running test and is printed, but the test goes on,
// since EXPECT_TRUE is not fatal.
int32_t Prop(const TDVOrdinalProperties& object, const char* name) {
  int32_t value = 0;
  EXPECT_TRUE(object.GetOrdProperty(name, value)) << name;
  return value;
}

TEST_F(TableUndoPropertiesTest, EveryTablePropertyIsUndoneAndRedoneByName) {
  TDVTableItemInfo& table = LoadTable("a b / c d");
  for (const auto& [name, value] : TableProperties) {
    SCOPED_TRACE(name);
    const int32_t old = Prop(table, name);
    // A listed value equal to the current one would record nothing, and the Undo below would then
    // take back something else or nothing.
    ASSERT_NE(old, value);
    // Each pass ends with a Redo, which leaves its group in the list, so the count is compared
    // with this pass's start and not with zero.
    const int groups = UndoGroups();
    ASSERT_TRUE(table.SetTableProperty(name, value));
    EXPECT_EQ(Prop(table, name), value);
    EXPECT_EQ(UndoGroups(), groups + 1);
    table.SetTableProperty(name, value);  // the value it has: nothing
    EXPECT_EQ(UndoGroups(), groups + 1);
    Ed().Undo();
    EXPECT_EQ(Prop(Table(), name), old);
    // No Format call comes between, so Undo itself must have left the draw lines as a full format
    // makes them.
    ExpectLinesOfFullFormat();
    Ed().Redo();
    EXPECT_EQ(Prop(Table(), name), value);
    ExpectLinesOfFullFormat();
  }
  // The last step of each pass was a Redo, so the table now holds all the listed values together.
  EXPECT_EQ(Table().BorderWidth, 4);
  EXPECT_EQ(Table().BackgroundStyle(), richdoc::dvbsTiled);
  EXPECT_FALSE(table.SetTableProperty("Options", 0));
}

TEST_F(TableUndoPropertiesTest, ALayoutPropertyReformatsTheTableWhenUndone) {
  TDVTableItemInfo& table = LoadTable("a b");
  const int height = table.GetHeight();
  table.SetTableProperty("CellPadding", 20);
  Ed().Format(false);
  EXPECT_GT(Table().GetHeight(), height);
  // The edit above was followed by Format, but Undo and Redo are not: the height must be right as
  // soon as they return.
  Ed().Undo();
  EXPECT_EQ(Table().GetHeight(), height);
  Ed().Redo();
  EXPECT_GT(Table().GetHeight(), height);
}

TEST_F(TableUndoPropertiesTest, ValuesAreKeptInTheirRange) {
  TDVTableItemInfo& table = LoadTable("a");
  table.SetTableProperty("BorderStyle", 99);
  EXPECT_EQ(table.BorderStyle, dvtbLoweredColor);
  table.SetTableProperty("BorderWidth", -3);
  EXPECT_EQ(table.BorderWidth, 0);
  const int groups = UndoGroups();
  // The comparison comes after clamping: -8 becomes 0, which the write of -3 already stored.
  table.SetTableProperty("BorderWidth", -8);  // clamped to the value it has
  EXPECT_EQ(UndoGroups(), groups);
  table.ChangeCellIntProperty("VAlign", false, false, 0, 0, 40);
  EXPECT_EQ(table.GetCell(0, 0)->VAlign(), dvcVDefault);
}

TEST_F(TableUndoPropertiesTest, EveryCellPropertyIsUndoneAndRedoneByName) {
  const std::pair<const char*, int32_t> cellProperties[] = {
      {"Color", 7}, {"BorderColor", 7}, {"BorderLightColor", 7}, {"VAlign", 2},
      {"BackgroundStyle", 3}, {"BestWidth", 44}, {"BestHeight", 30},
  };
  TDVTableItemInfo& table = LoadTable("a b / c d");
  for (const auto& [name, value] : cellProperties) {
    SCOPED_TRACE(name);
    const int32_t old = Prop(*table.GetCell(1, 0), name);
    const int groups = UndoGroups();
    // Column comes before row here, so 0, 1 is the cell that GetCell, which takes the row first,
    // returns for (1, 0).
    table.ChangeCellIntProperty(name, true, true, 0, 1, value);
    EXPECT_EQ(Prop(*table.GetCell(1, 0), name), value);
    table.ChangeCellIntProperty(name, true, true, 0, 1, value);
    EXPECT_EQ(UndoGroups(), groups + 1);
    Ed().Undo();
    EXPECT_EQ(Prop(*Table().GetCell(1, 0), name), old);
    Ed().Redo();
    EXPECT_EQ(Prop(*Table().GetCell(1, 0), name), value);
  }
  // Column 1, row 0 is cell b. Width and height are recorded as two groups, hence the two Undo
  // calls; c keeps the w44 and h30 redone last in the loop.
  table.SetCellBestWidth(-20, 1, 0);
  table.SetCellBestHeight(12, 1, 0);
  EXPECT_EQ(DescribeGrid(table.Rows()), "a b,w-20,h12 / c,w44,h30 d");
  Ed().Undo();
  Ed().Undo();
  EXPECT_EQ(DescribeGrid(Table().Rows()), "a b / c,w44,h30 d");
  // The grid has columns 0 and 1, so column 2 is out of range and throws.
  EXPECT_THROW(table.SetCellBestWidth(5, 2, 0), richdoc::EDocViewError);
}

TEST_F(TableUndoPropertiesTest, VisibleBordersAndBackgroundPicturesAreUndoneAndRedone) {
  TDVTableItemInfo& table = LoadTable("a b");
  const std::string before = State(table);
  table.SetCellVisibleBorders(1, 0, false, true, false, true);
  table.SetCellVisibleBorders(1, 0, false, true, false, true);  // the same: nothing
  const auto picture = Picture(6);
  table.SetCellBackgroundImage(picture.get(), 0, 0);
  ASSERT_NE(table.GetCell(0, 0)->BackgroundImage(), nullptr);
  EXPECT_NE(table.GetCell(0, 0)->BackgroundImage(), picture.get());  // a copy
  table.SetBackgroundImage(picture.get());
  const std::string after = State(table);
  // One group each for the borders, the cell picture and the table picture; Undo takes the table
  // picture back first.
  EXPECT_EQ(UndoGroups(), 3);
  Ed().Undo();
  EXPECT_EQ(Table().BackgroundImage(), nullptr);
  EXPECT_EQ(Table().Background(), nullptr);
  Ed().Undo();
  Ed().Undo();
  EXPECT_EQ(State(Table()), before);
  Ed().Redo();
  Ed().Redo();
  Ed().Redo();
  EXPECT_EQ(State(Table()), after);
  // State describes only the grid and its cells, so the table's own picture needs a separate
  // check.
  ASSERT_NE(Table().BackgroundImage(), nullptr);
  EXPECT_EQ(Table().BackgroundImage()->Width(), 6);
}

TEST_F(TableUndoPropertiesTest, BackgroundStyleColourOnATableWithoutPictureKeepsNoBackground) {
  TDVTableItemInfo& table = LoadTable("a");
  // Without a background the style already counts as dvbsColor, so nothing is created or recorded;
  // dvbsCentered below does create one, and its Undo removes it again.
  table.SetBackgroundStyle(richdoc::dvbsColor);
  EXPECT_EQ(table.Background(), nullptr);
  EXPECT_EQ(UndoGroups(), 0);
  table.SetBackgroundStyle(richdoc::dvbsCentered);
  ASSERT_NE(table.Background(), nullptr);
  Ed().Undo();
  EXPECT_EQ(Table().Background(), nullptr);
}

TEST_F(TableUndoPropertiesTest, AssignedCellPropertiesAreOneUndoGroup) {
  TDVTableItemInfo& table = LoadTable("a b,w60,h30");
  TDVTableCellData& source = *table.GetCell(0, 1);
  // Setters called on the cell itself record nothing, which is why the count below is 1. They run
  // before the state is taken, so Undo must leave them in place.
  source.SetColor(platform::clBlue);
  source.SetBorderColor(platform::clRed);
  source.SetVAlign(dvcBottom);
  richdoc::TDVBooleanRect sides(false);
  source.SetVisibleBorders(sides);
  const auto picture = Picture(4);
  source.SetBackgroundImage(picture.get());
  const std::string before = State(table);
  // The 3 divides the source's height and the 2 its width: h30 gives 10 and w60 gives 30.
  table.AssignCellProperties(0, 0, 3, 2, true, source);
  const TDVTableCellData& cell = *table.GetCell(0, 0);
  EXPECT_EQ(cell.Color(), platform::clBlue);
  EXPECT_EQ(cell.VAlign(), dvcBottom);
  EXPECT_EQ(cell.BestWidth(), 30);
  EXPECT_EQ(cell.BestHeight(), 10);
  EXPECT_TRUE(cell.VisibleBorders().IsEqualToValues(false, false, false, false));
  ASSERT_NE(cell.BackgroundImage(), nullptr);
  const std::string after = State(table);
  EXPECT_EQ(UndoGroups(), 1);
  Ed().Undo();
  EXPECT_EQ(State(Table()), before);
  Ed().Redo();
  EXPECT_EQ(State(Table()), after);
}

TEST_F(TableUndoPropertiesTest, ARecordNamingAnItemThatIsNoTableFailsAsUndo) {
  Load(R"(0 "text")");
  // A record needs an open group to go into. Creating it for text item 0 succeeds; the wrong item
  // type shows only when Undo runs.
  Ed().BeginUndoSequence(dvukItemProps, false);
  auto* record = CreateTableUndoRecord<TDVUndoInsertTableRows>(Rec(), 0, true, true);
  ASSERT_NE(record, nullptr);
  EXPECT_THROW(Ed().Undo(), platform::Exception);
}

// Outside an editor's document nothing records, and the properties are still set by name.
TEST_F(TableItemTest, PropertiesChangeByNameOutsideAnEditor) {
  TDVTableItemInfo& table = AddTable(1, 2);
  EXPECT_EQ(table.EditData(), nullptr);
  EXPECT_EQ(table.UndoItemNo(), -1);
  // The lower-case name reaches CellPadding, so letter case does not matter in the lookup.
  EXPECT_TRUE(table.SetTableProperty("cellpadding", 6));
  EXPECT_EQ(table.CellPadding, 6);
  table.SetCellBestWidth(40, 1, 0);
  EXPECT_EQ(table.GetCell(0, 1)->BestWidth(), 40);
  // The new third column carries the w40 set on column 1. Merging the first two cells then gives
  // one cell of 1 row by 2 columns, also w40, with the dot for the place it covers.
  table.InsertColumns(2, 1, 1);
  table.MergeCells(0, 0, 2, 1, true);
  EXPECT_EQ(DescribeGrid(table.Rows()), "_:1x2,w40 . _,w40");
}

}  // namespace
}  // namespace richedit
