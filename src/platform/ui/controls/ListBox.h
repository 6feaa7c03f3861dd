#pragma once
// A list of strings to pick from: one item, or several with MultiSelect (Ctrl and Shift clicks
// with ExtendedSelect, plain clicks toggling without it); scrolls with its vertical bar.
#include <memory>
#include <vector>

#include "platform/base/StringList.h"
#include "platform/ui/controls/StdCtrls.h"

namespace platform {

class TListBox : public TStdControl {
public:
  explicit TListBox(TComponent* owner);
  ~TListBox() override;
  std::string ClassName() const override { return "TListBox"; }
  void WndProc(TMessage& message) override;

  TStringList* Items() { return FItems.get(); }
  void SetItems(const TStringList& value) { FItems->SetText(value.Text()); }
  int Count() const { return FItems->Count(); }
  void Clear() { FItems->Clear(); }
  // The current item: the selected one, or with MultiSelect the one with the focus frame.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value);
  int TopIndex() const { return FTopIndex; }
  void SetTopIndex(int value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool value);
  bool ExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool value) { FExtendedSelect = value; }
  bool Selected(int index) const;
  void SetSelected(int index, bool value);
  int SelCount() const;
  void ClearSelection();
  void SelectAll();
  int ItemHeight();
  void SetItemHeight(int value) { FItemHeight = value; }
  // The item under a client point; -1 (or the count when !existing) past the last.
  int ItemAtPos(TPoint p, bool existing);
  TRect ItemRect(int index);

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Paint() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  // The user picked, ticked or moved to an item.
  virtual void UserSelected() { Click(); }
  int VisibleCount();
  void ScrollIntoView(int index);

private:
  void ItemsChanged();
  void UpdateScrollBar();
  // Moves the current item as a click or key does, with the shift state deciding the selection.
  void MoveTo(int index, TShiftState shift, bool toggle);

  std::unique_ptr<TStringList> FItems;
  std::vector<bool> FSelected;
  int FItemIndex = -1;
  int FTopIndex = 0;
  int FAnchor = -1;
  int FItemHeight = 0;
  bool FMultiSelect = false;
  bool FExtendedSelect = true;
};

}  // namespace platform
