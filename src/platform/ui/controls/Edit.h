#pragma once
// Text editing controls. TCustomEdit holds the text (code page 1251), the caret and the selection
// and does the keyboard and mouse editing, clipboard keys included; TEdit is its single-line form.
// The multi-line form (TMemo) lays the text out in lines.
#include <vector>

#include "platform/ui/controls/StdCtrls.h"

namespace platform {

// Messages an edit control answers besides the clipboard ones.
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;

class TCustomEdit : public TStdControl {
public:
  explicit TCustomEdit(TComponent* owner);
  std::string ClassName() const override { return "TCustomEdit"; }
  void SetText(const AnsiString& value) override;
  void WndProc(TMessage& message) override;

  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value) { FMaxLength = value < 0 ? 0 : value; }
  char PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool value) { FAutoSelect = value; }

  int SelStart() const { return std::min(FAnchor, FCaret); }
  void SetSelStart(int value);
  int SelLength() const { return std::abs(FCaret - FAnchor); }
  void SetSelLength(int value);
  AnsiString SelText() const;
  // Replaces the selection (or inserts at the caret), within MaxLength.
  void SetSelText(const AnsiString& value);
  void SelectAll();
  void ClearSelection();
  void Clear() { SetText(""); }
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  // One level of undo: the text before the last edit (undoing again redoes it).
  bool CanUndo() const { return FCanUndo; }
  void Undo();
  void ClearUndo() { FCanUndo = false; }
  // Where the caret stands (a character index).
  int CaretIndex() const { return FCaret; }

  TNotifyEvent OnChange;

protected:
  struct TLine {
    int Start = 0;
    int Length = 0;
  };
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  virtual void Change();
  // The text laid out in lines; a single-line edit has one.
  virtual std::vector<TLine> Layout();
  virtual bool MultiLine() const { return false; }
  // Called after the text changed by editing (the memo keeps its lines in step).
  virtual void TextEdited() {}
  // Called after the caret scrolled the text (the memo moves its bar).
  virtual void Scrolled() {}
  // The inside of the box, where text goes.
  TRect TextRect() const;
  // First line shown; the memo scrolls it.
  int FTopLine = 0;
  int FScrollX = 0;
  TAlignment FAlignment = taLeftJustify;

private:
  AnsiString DisplayText(int start, int length) const;
  int LineOf(const std::vector<TLine>& lines, int index) const;
  int XOf(const TLine& line, int index);
  int IndexAt(int x, int y);
  void MoveCaret(int index, bool extend);
  void ReplaceRange(int start, int end, const AnsiString& with);
  void ScrollToCaret();
  void UpdateCaret();

  int FMaxLength = 0;
  char FPasswordChar = 0;
  bool FReadOnly = false;
  TBorderStyle FBorderStyle = bsSingle;
  bool FModified = false;
  bool FAutoSelect = true;
  int FAnchor = 0;
  int FCaret = 0;
  int FWantX = -1;  // the column up and down keep to
  bool FHasCaret = false;
  bool FCanUndo = false;
  AnsiString FUndoText;
  int FUndoCaret = 0;
};

class TEdit : public TCustomEdit {
public:
  explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
  std::string ClassName() const override { return "TEdit"; }
};

}  // namespace platform
