#pragma once
// The editor control: the document view made editable. It holds no editing logic of its own:
// the editable data (TDVEditDVData) changes the document, while the control decides whether a
// change may start (BeforeChange, the one gate of every edit), turns keys, characters,
// input-method text and window messages into data operations, opens undo groups and reports
// every change (Change). Every operation first goes to the innermost cell editor at work inside
// (GetInnermostEditor), so callers always address the outermost control. The keyboard half lives
// in DocViewEditKeys.cpp. TDocViewEdit is its published form.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/base/AnsiString.h"
#include "richdoc/view/CustomDocView.h"
#include "richedit/editor/EditDVData.h"
#include "richedit/editor/EditEvents.h"
#include "richedit/editor/EditorOptions.h"

namespace platform {
class IDataObject;
class TGraphic;
class TStream;
class TStringList;
}

namespace richdoc {
class TDVDropTarget;
}

namespace richedit {

enum : uint8_t {
  dvddDVF = 0x01,
  dvddRTF = 0x02,
  dvddText = 0x04,
  dvddUnicodeText = 0x08,
  dvddBitmap = 0x10,
  dvddMetafile = 0x20,
  dvddURL = 0x40,
  dvddFiles = 0x80,
};
using TDVDragDropFormats = uint8_t;

enum TDVDropFileAction : uint8_t { dvdfNone, dvdfInsert, dvdfLink };
enum TDVGetOutDirection : uint8_t { dvdLeft, dvdUp, dvdRight, dvdDown, dvdTop, dvdBottom };

class TCustomDocViewEdit;

using TDVChangingEvent = std::function<void(TCustomDocViewEdit* sender, bool& canEdit)>;
using TDVStyleConversionEvent = std::function<void(TCustomDocViewEdit* sender, int styleNo, int userData,
                                                   bool appliedToText, int& newStyleNo)>;
using TDVPasteEvent = std::function<void(TCustomDocViewEdit* sender, bool& doDefault)>;
using TDVOnCaretGetOutEvent = std::function<void(TCustomDocViewEdit* sender, TDVGetOutDirection direction)>;
using TDVDropFilesEvent = std::function<void(TCustomDocViewEdit* sender, platform::TStringList* files,
                                             TDVDropFileAction& fileAction, bool& doDefault)>;

// Messages the editor answers besides the system's edit messages.
constexpr platform::UINT EM_CANUNDO = 0x00C6;
constexpr platform::UINT EM_UNDO = 0x00C7;
constexpr platform::UINT EM_CANPASTE = platform::WM_USER + 50;
constexpr platform::UINT EM_REDO = platform::WM_USER + 84;
constexpr platform::UINT EM_CANREDO = platform::WM_USER + 85;
// Undo (redo) in this editor once its cell editor is closed: posted to itself.
constexpr platform::UINT DVM_UNDO = platform::WM_USER + 13;
constexpr platform::UINT DVM_REDO = platform::WM_USER + 14;

// Bits of the document state the editor sets and clears.
constexpr uint32_t dvstEditor = 0x80;
constexpr uint32_t dvstHyperlinksLive = 0x01;
// Data may be dropped on the editor while it is read-only.
constexpr uint32_t dvstDropOnReadOnly = 0x200;

class TCustomDocViewEdit : public richdoc::TCustomDocView, public TDVEditEvents {
public:
  explicit TCustomDocViewEdit(platform::TComponent* owner);
  ~TCustomDocViewEdit() override;
  std::string ClassName() const override { return "TCustomDocViewEdit"; }
  richdoc::TDocViewDVDataClass GetDataClass() const override { return &TDVEditDVData::Create; }
  TDVEditDVData& EditData() const { return static_cast<TDVEditDVData&>(*Data()); }

  // --- properties --------------------------------------------------------------------------------
  virtual void SetReadOnly(bool value);
  virtual bool GetReadOnly() const { return EditData().EditorSettings().ReadOnly; }
  // The table's undo restores the value alone.
  void StoreReadOnly(bool value) { EditData().EditorSettings().ReadOnly = value; }
  // Kept in the data, whose operations consult them.
  TDVEditorOptions EditorOptions() const { return EditData().EditorSettings().Options; }
  void SetEditorOptions(TDVEditorOptions value) { EditData().EditorSettings().Options = value; }
  TDVDragDropFormats AcceptDragDropFormats() const { return FAcceptDragDropFormats; }
  void SetAcceptDragDropFormats(TDVDragDropFormats value) { FAcceptDragDropFormats = value; }
  // -1 unlimited, 0 no undo.
  int32_t UndoLimit() const { return EditData().GetUndoLimit(); }
  void SetUndoLimit(int32_t value) { EditData().SetUndoLimit(value); }
  // Only dvtnNone: EDocViewError "Not supported in editor" for any other.
  void SetTabNavigation(richdoc::TDVTabNavigationType value);
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }

  // --- the gate and the report of every edit ------------------------------------------------------
  // False (with the refusal beep) when read-only, without a style sheet, while an item holds the
  // mouse (unless allowed) or when OnChanging says no.
  bool BeforeChange(bool allowWhileCaptured) override;
  void Change(bool clearRedo) override;
  virtual void DoCurParaStyleChanged();
  virtual void DoCurTextStyleChanged();

  // --- editing ---------------------------------------------------------------------------------
  // 8-bit text at the caret in an insertion group.
  // False when nothing went in (no text, or the change was refused).
  bool InsertTextAtCaret(const platform::AnsiString& text, bool caretBefore = false);
  // UTF-16LE bytes at the caret; the default Unicode style first when the current one is not.
  bool InsertUnicodeTextAtCaret(const platform::AnsiString& raw);
  bool InsertTextItemWithTag(const platform::AnsiString& text, const richdoc::TDVTag& tag);
  bool InsertTabItem();
  bool InsertPictureItem(const platform::AnsiString& name, std::unique_ptr<platform::TGraphic> graphic, uint8_t vAlign);
  // Changes an item's extra integer property as one undo group (kind 13); autoReformat also
  // reformats the item and reports the change.
  void SetItemExtraIntPropertyEd(int itemNo, int prop, int32_t value, bool autoReformat) override;
  virtual void DeleteSelection();
  void Cut();
  // A plain text file at the caret; true also when refused.
  bool InsertTextFile(const platform::AnsiString& fileName);
  // A DVF or RTF stream (the rest of it) at the caret in an insertion group: the data's answer,
  // true when refused. The files: false when they cannot be opened or read.
  bool InsertDVFStream(platform::TStream& stream);
  bool InsertRTFStream(platform::TStream& stream);
  bool InsertDVFFile(const platform::AnsiString& fileName);
  bool InsertRTFFile(const platform::AnsiString& fileName);

  // --- styles -----------------------------------------------------------------------------------
  // The paragraphs of the selection (or the caret's) get the style, one undo group.
  void ApplyParagraphStyle(int32_t paraNo);
  // OnStyleConversion (OnParaStyleConversion) gives the selected text (paragraphs) new styles.
  void ApplyTextStyleConversion(int32_t userData);
  void ApplyParagraphStyleConversion(int32_t userData);

  // --- the clipboard (DocViewEditPaste.cpp) --------------------------------------------------------
  // The clipboard offers text, Unicode text, a bitmap, a metafile, RTF or DVF.
  virtual bool CanPaste();
  // EM_CANPASTE: format 0 as CanPaste, else whether the clipboard offers that format the editor
  // reads; false for a read-only editor.
  bool CanPasteFormat(platform::UINT format);
  // The first the clipboard offers of DVF, RTF, then text (Unicode or 8-bit by the current style),
  // a bitmap or a metafile; OnPaste may do it instead.
  virtual void Paste();
  bool PasteDVF();
  // False when the clipboard holds no RTF.
  bool PasteRTF();
  void PasteText();
  void PasteUnicodeText();
  // A picture item; withName: the clipboard's text becomes its name.
  void PasteBitmap(bool withName);
  void PasteMetafile(bool withName);

  // --- dropping (DocViewEditDrop.cpp) --------------------------------------------------------------
  bool OleCanAcceptFormat(platform::UINT format) override;
  bool OleDragEnter(int x, int y) override;
  bool OleDragOver(int x, int y) override;
  void OleDragLeave() override;
  platform::DWORD OleDrop(platform::IDataObject* data, bool moveAllowed, int x, int y, platform::DWORD effect) override;
  // Move too while the selection may be erased.
  platform::DWORD OleDragEffects() const override;
  // The format a drag of this editor's selection onto itself travels in (0: none).
  platform::UINT GetPreferredDragFormat();
  // The dropped data in a format (0: the first that fits) at the caret; true when inserted.
  // byName, when given, tells whether what went in was files or a link rather than the data itself.
  bool InsertDropData(platform::IDataObject* data, platform::UINT format, bool* byName = nullptr);
  // The drag of the selection ended (moved: the data went elsewhere, and leaves here unless this
  // editor's own drop moved it already).
  void DragSourceForgotten(bool moved) override;

  // --- undo ---------------------------------------------------------------------------------------
  virtual void Undo();
  virtual void Redo();
  bool CanUndo();
  bool CanRedo();
  void ClearUndo();
  void BeginUndoGroup(uint8_t kind);
  void SetUndoGroupMode(bool on);

  // --- the caret and the current styles -----------------------------------------------------------
  int GetCaretItemNo();
  int GetCaretOffset();
  richdoc::TCustomDVItemInfo* GetCaretItem();
  int32_t GetCurrentTextStyle();
  void SetCurrentTextStyle(int32_t value);
  int32_t GetCurrentParaStyle();
  void SetCurrentParaStyle(int32_t value);
  // Makes the style sheet's default Unicode style current when the current one is not Unicode.
  void SelectDefaultUnicodeStyle();
  // Before UTF-16 text (raw bytes) goes in at the caret: the default Unicode style as above; when
  // the sheet names none and the current style's code page cannot hold the text, the current
  // style's Unicode counterpart, added to the sheet when it has none.
  void SelectUnicodeStyleFor(const platform::AnsiString& raw);

  // --- editors inside and around ------------------------------------------------------------------
  TCustomDocViewEdit* GetInnermostEditor();
  TCustomDocViewEdit* GetOwnerEditor();
  void CopyEditorEvents(const TCustomDocView& source);
  void DoCaretMove();
  void CaretMoved() override { DoCaretMove(); }
  void RefreshEditors();
  // A context menu opened at the caret on a misspelled word opens below the word's line.
  void AdjustPopupMenuPos(platform::TPoint& point) override;

  // Hyperlinks live while Ctrl is held (with dvoCtrlJumps) and for good while read-only.
  void EnterHyperlinkMode(bool force);
  void LeaveHyperlinkMode();
  bool HyperlinkMode() const { return (DocumentState() & dvstHyperlinksLive) != 0; }

  TDVChangingEvent OnChanging;
  platform::TNotifyEvent OnChange;
  platform::TNotifyEvent OnCurParaStyleChanged;
  platform::TNotifyEvent OnCurTextStyleChanged;
  platform::TNotifyEvent OnCaretMove;
  TDVStyleConversionEvent OnStyleConversion;
  TDVStyleConversionEvent OnParaStyleConversion;
  TDVPasteEvent OnPaste;
  TDVOnCaretGetOutEvent OnCaretGetOut;
  TDVDropFilesEvent OnDropFiles;

protected:
  void WndProc(platform::TMessage& message) override;
  void KeyDown(platform::WORD& key, platform::TShiftState shift) override;
  void KeyUp(platform::WORD& key, platform::TShiftState shift) override;
  void KeyPress(char& key) override;
  void DoVScrolled() override;
  void DoHScrolled() override;
  bool DoChanging();
  // The data reports to this control.
  void DataMade(richdoc::TDocViewDVData& data) override;

private:
  // The insertion template: erase the selection in an insertion group; false (with the beep) when
  // refused. FinishInsertion closes it and reports the change.
  bool PrepareInsertion();
  void FinishInsertion(bool refresh);
  bool EraseSelection();
  bool CanEraseSelection();
  // A selection left goes; the caret stays where it is.
  void CollapseSelection();
  // Keys (DocViewEditKeys.cpp).
  bool UnicodeKeyDown(platform::WORD key);
  void CharMessage(platform::TMessage& message);
  void UnicharMessage(char32_t ch);
  void TypeCharacter(char ch);
  void TypeUnicodeCharacter(char16_t ch);
  void StartComposition();
  bool CompositionMessage(platform::TMessage& message);
  void InputLanguageChanged(platform::TMessage& message);
  platform::LRESULT DialogCode() const;
  bool CaretGetOut(TDVGetOutDirection direction);

  // Paste and drop helpers (DocViewEditPaste.cpp, DocViewEditDrop.cpp).
  bool InsertStream(platform::TStream& stream, bool rtf);
  bool InsertDroppedFile(const platform::AnsiString& fileName);
  bool InsertDroppedURL(platform::IDataObject* data);
  bool InsertDroppedPicture(platform::IDataObject* data, platform::UINT format);
  bool InsertDroppedFiles(platform::IDataObject* data);
  // Runs the conversion with handler as the data's style conversion.
  template <class F>
  void WithStyleConversion(const TDVStyleConversionEvent& handler, F run);

  bool FModified = false;
  // An internal move is under way: the drop deleted the source, the drag's end must not again.
  bool FInternalMove = false;
  // The owner editor's drop (from outside) has opened its undo group.
  bool FDropGroupOpen = false;
  // Registered on the window while it exists.
  richdoc::TDVDropTarget* FDropTarget = nullptr;
  TDVDragDropFormats FAcceptDragDropFormats = 0xBF;
  // KeyPress's own call of BeforeChange: typing pauses live spelling without a reset.
  bool FTyping = false;
  // The key was typed by the Unicode path: the character message that follows is dropped.
  bool FCharHandled = false;
  bool FDestroying = false;
};

// The published editor.
class TDocViewEdit : public TCustomDocViewEdit {
public:
  using TCustomDocViewEdit::TCustomDocViewEdit;
  std::string ClassName() const override { return "TDocViewEdit"; }
};

}  // namespace richedit
