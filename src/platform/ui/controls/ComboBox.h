#pragma once
// A drop-down list: a box showing the current item and a button that drops a list below it.
// Every style behaves as the drop-down list (no typing into the box).
#include <memory>

#include "platform/base/StringList.h"
#include "platform/ui/controls/StdCtrls.h"

namespace platform {

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboListPopup;
class TListBox;

class TComboBox : public TStdControl {
public:
  explicit TComboBox(TComponent* owner);
  ~TComboBox() override;
  std::string ClassName() const override { return "TComboBox"; }
  void WndProc(TMessage& message) override;

  TStringList* Items() { return FItems.get(); }
  void SetItems(const TStringList& value) { FItems->SetText(value.Text()); }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value);
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle value) { FStyle = value; }
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int value) { FDropDownCount = value < 1 ? 1 : value; }
  bool DroppedDown() const;
  void SetDroppedDown(bool value);
  void Clear() { FItems->Clear(); }
  // The list while it is dropped (null otherwise).
  TListBox* DropList() const;

  TNotifyEvent OnChange;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

protected:
  void Paint() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  virtual void Change();

private:
  friend class TComboListPopup;
  void ItemsChanged();
  // The user chose an item (from the list or by key).
  void Choose(int index);

  std::unique_ptr<TStringList> FItems;
  int FItemIndex = -1;
  TComboBoxStyle FStyle = csDropDown;
  int FDropDownCount = 8;
  TComboListPopup* FList = nullptr;
  // A closed list is kept hidden until the next drop: it may be closing from inside its own handler.
  std::unique_ptr<TComboListPopup> FClosedList;
};

}  // namespace platform
