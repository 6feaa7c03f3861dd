/*
 * Runs the editing side of the document view: each edit passes a permission gate, is recorded for
 * undo, changes the document data, and is then reported. Most commands first hand themselves to
 * the innermost in-place editor, so the code after that test works on this editor's own data.
 * Insertions call PrepareInsertion, which opens an undo group in group mode, and must end with
 * FinishInsertion, which closes it before Change notifies the handlers and restarts live spelling.
 * Undo and Redo skip the gate and check read-only themselves. The window procedure turns system
 * messages into these calls and keeps the system caret in step with focus.
 */
#include "richedit/editor/DocViewEdit.h"

#include <algorithm>

#include "platform/base/Path.h"
#include "platform/base/ScopeGuard.h"
#include "platform/base/Stream.h"
#include "platform/gfx/bitmaps/Graphic.h"
#include "platform/ui/windows/WinApi.h"
#include "richdoc/base/DocViewError.h"
#include "richdoc/dragdrop/DVDropTarget.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/rtf/RTFReaderProperties.h"
#include "richdoc/spell/DVWordEnumThread.h"
#include "richdoc/support/DrawLineInfo.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/text/ItemText.h"
#include "richdoc/text/TextEncoding.h"
#include "richdoc/util/StrUtils.h"
#include "richedit/editor/TypingEditor.h"
#include "richedit/import/TextStyleIndex.h"
#include "richedit/rtf/RTFReader.h"

namespace richedit {

using namespace platform;
using richdoc::TCustomDVItemInfo;

TCustomDocViewEdit::TCustomDocViewEdit(TComponent* owner) : TCustomDocView(owner) {
  // Navigation keys move the caret, not the view.
  SetKeyboardScroll(false);
  SetCursor(crIBeam);
  // Only these bits change and the rest of the state stays. Links start inactive because the view
  // starts editable; SetReadOnly turns them on through EnterHyperlinkMode.
  SetDocumentState((DocumentState() | dvstEditor) & ~(dvstHyperlinksLive | richdoc::dvstExternalLeading));
  // Tab is a character here; the editor never walks the document's controls with it.
  TCustomDocView::SetTabNavigation(richdoc::dvtnNone);
  // Change starts a spelling thread by itself only in this mode; in another mode it merely resumes
  // a thread that already exists.
  SetLiveSpellingMode(richdoc::dvlspOnChange);
}

TCustomDocViewEdit::~TCustomDocViewEdit() {
  // Set before anything is torn down: the style and caret notifications and the focus-loss handler
  // test this flag, so no user handler runs on a half-destroyed editor.
  FDestroying = true;
  // The data outlives this part of the view: from now on it reports to no one.
  if (richdoc::TDocViewDVData* data = MadeData()) static_cast<TDVEditDVData&>(*data).SetEvents(nullptr);
  // The target is reference counted, so Release gives up only this object's share. Detach has to
  // come first because the pointer must not be used after Release.
  if (FDropTarget) {
    FDropTarget->Detach();
    FDropTarget->Release();
  }
}

// The counterpart of the destructor's SetEvents(nullptr). The cast is unchecked, so the data made
// for this view has to be a TDVEditDVData.
void TCustomDocViewEdit::DataMade(richdoc::TDocViewDVData& data) { static_cast<TDVEditDVData&>(data).SetEvents(this); }

// --- properties -----------------------------------------------------------------------------------

void TCustomDocViewEdit::SetReadOnly(bool value) {
  StoreReadOnly(value);
  // Links can be followed only while the text cannot be edited, so the hyperlink mode follows the
  // read-only flag.
  if (value)
    EnterHyperlinkMode(true);
  else
    LeaveHyperlinkMode();
  EditData().UpdateResizer();
  // Whether a read-only editor shows a caret depends on its options, so the caret is applied
  // again, in the editor that has the focus, without scrolling and without changing the current
  // styles.
  TCustomDocViewEdit* inner = GetInnermostEditor();
  if (inner->Focused() && Style()) inner->EditData().ApplyCaret(false, false, true);
  Invalidate();
}

void TCustomDocViewEdit::SetTabNavigation(richdoc::TDVTabNavigationType value) {
  // Any value but dvtnNone raises, so Tab cannot be taken away from typing.
  if (value != richdoc::dvtnNone) throw richdoc::EDocViewError("Not supported in editor");
  TCustomDocView::SetTabNavigation(value);
}

// The data's hyperlink mode: the document state's live-links bit with the link areas collected.
void TCustomDocViewEdit::EnterHyperlinkMode(bool force) { EditData().EnterHyperlinkMode(force); }

void TCustomDocViewEdit::LeaveHyperlinkMode() { EditData().LeaveHyperlinkMode(); }

// --- the gate and the report ------------------------------------------------------------------------

bool TCustomDocViewEdit::DoChanging() {
  // Without a handler the edit is allowed. The handler receives the outermost editor, even when
  // the change happens in a nested one.
  bool canEdit = true;
  if (OnChanging) OnChanging(GetOwnerEditor(), canEdit);
  return canEdit;
}

// The gate before an edit; call it before opening an undo group. On refusal it beeps and returns
// false. OnChanging is asked last, so the handler is not bothered with an edit that read-only,
// missing styles or a capturing item already rules out. The steps that touch the thread, the caret
// item and the page breaks come after the checks, so a refused edit leaves them alone.
bool TCustomDocViewEdit::BeforeChange(bool allowWhileCaptured) {
  TDVEditDVData& data = EditData();
  if (GetReadOnly() || !Style() || (!allowWhileCaptured && data.CapturingItem()) || !DoChanging()) {
    data.Beep();
    return false;
  }
  if (richdoc::TDVWordEnumThread* thread = WordEnumThread()) {
    // The spelling thread walks the items that are about to change, so it is paused first. Outside
    // typing it is also told to start again at the caret's item; with no caret the item number
    // stays -1 and the restart is skipped.
    thread->Pause(!FTyping);
    if (!FTyping) {
      int itemNo = -1, offs = 0;
      data.GetCaretPos(itemNo, offs);
      if (itemNo >= 0) thread->RestartAtItem(data.GetSourceData(), itemNo);
    }
  }
  data.EnsureCaretItem();
  ClearSoftPageBreaks();
  return true;
}

// The report after an edit. New edits pass true for clearRedo because the redo steps no longer fit
// the document; Undo and Redo pass false, so that steps still waiting to be redone survive. For
// example, after three undos and one redo, two redo steps remain.
void TCustomDocViewEdit::Change(bool clearRedo) {
  TDVEditDVData& data = EditData();
  data.UpdateResizer();
  FModified = true;
  ClearSoftPageBreaks();
  LeaveHyperlinkMode();
  if (clearRedo) data.Recorder().RedoList().Clear();
  if (OnChange) OnChange(this);
  // While a group is open here or in the innermost editor, more changes are coming, so spelling
  // waits. This is why FinishInsertion leaves group mode before it calls Change.
  if (data.Recorder().UndoList().GroupModeCount() > 0 ||
      GetInnermostEditor()->EditData().Recorder().UndoList().GroupModeCount() > 0)
    return;
  if (WordEnumThread())
    ResumeLiveSpelling();
  else if (LiveSpellingMode() == richdoc::dvlspOnChange)
    StartLiveSpelling();
}

void TCustomDocViewEdit::DoCurParaStyleChanged() {
  if (OnCurParaStyleChanged && Style() && !FDestroying) OnCurParaStyleChanged(GetOwnerEditor());
}

void TCustomDocViewEdit::DoCurTextStyleChanged() {
  if (OnCurTextStyleChanged && Style() && !FDestroying) OnCurTextStyleChanged(GetOwnerEditor());
}

// --- erasing the selection ------------------------------------------------------------------------------

bool TCustomDocViewEdit::EraseSelection() { return EditData().EraseSelection(); }

bool TCustomDocViewEdit::CanEraseSelection() { return EditData().CanEraseSelection(); }

// The selection shrinks to the caret, which is its end. Without a caret it is left as it is.
void TCustomDocViewEdit::CollapseSelection() {
  TDVEditDVData& data = EditData();
  if (!data.HasSelection()) return;
  const int itemNo = data.GetCaretItemNo(), offs = data.GetCaretOffset();
  if (itemNo >= 0) data.SetSelectionBounds(itemNo, offs, itemNo, offs);
}

void TCustomDocViewEdit::DeleteSelection() {
  if (TCustomDocViewEdit* inner = GetInnermostEditor(); inner != this) return inner->DeleteSelection();
  // The selection is tested before the gate, so Delete with nothing selected neither beeps nor
  // raises OnChanging.
  if (!EditData().HasSelection(false, true) || !BeforeChange(false)) return;
  EraseSelection();
  Invalidate();
}

void TCustomDocViewEdit::Cut() {
  if (TCustomDocViewEdit* inner = GetInnermostEditor(); inner != this) return inner->Cut();
  // The order protects the content: a refused edit leaves the clipboard untouched, and the
  // selection is deleted only after it was copied.
  if (BeforeChange(false) && CopySelectionToClipboard()) DeleteSelection();
}

// --- insertion --------------------------------------------------------------------------------------

bool TCustomDocViewEdit::PrepareInsertion() {
  // The common start of insertions at the caret. After true the caller must call FinishInsertion,
  // or the undo list stays in group mode and later edits join the same step. After false nothing
  // was opened, the user has heard a beep, and FinishInsertion must not be called.
  TDVEditDVData& data = EditData();
  if (data.GetChosenItem() || !CanEraseSelection()) {
    data.Beep();
    return false;
  }
  if (!BeforeChange(false)) return false;
  data.BeginUndoSequence(dvukInsert, true);
  // Group mode joins the erased selection and the inserted content, so that one Undo reverses
  // both.
  data.SetUndoGroupMode(true);
  // Erasing moves the caret, and the current style may follow it. The style is saved here and put
  // back afterwards, so new content takes the style that was current before the erase, including
  // one just chosen by SelectUnicodeStyleFor.
  const int32_t textStyle = data.CurrentStyles().TextStyleNo;
  data.UpdateTypingTag();
  EraseSelection();
  data.CurrentStyles().TextStyleNo = textStyle;
  return true;
}

void TCustomDocViewEdit::FinishInsertion(bool refresh) {
  // Closed first, because Change does not restart live spelling while group mode is on.
  EditData().SetUndoGroupMode(false);
  // An insertion that changed nothing leaves no group behind.
  EditData().Recorder().UndoList().DropEmptyLastGroup();
  if (refresh) Invalidate();
  Change(true);
}

// The one place where 8-bit text goes in at the caret.
bool TCustomDocViewEdit::InsertTextAtCaret(const AnsiString& text, bool caretBefore) {
  if (TCustomDocViewEdit* inner = GetInnermostEditor(); inner != this) return inner->InsertTextAtCaret(text, caretBefore);
  // Empty text is turned away before PrepareInsertion, which would otherwise erase the selection.
  if (text.empty() || !PrepareInsertion()) return false;
  // The guard closes the undo group on every way out, an exception from the data included.
  const TScopeGuard finish([this] { FinishInsertion(false); });
  EditData().InsertTextAtCaret(text, true, caretBefore);
  return true;
}

void TCustomDocViewEdit::SelectDefaultUnicodeStyle() {
  const richdoc::TDVStyle* sheet = Style();
  if (!sheet) return;
  const int32_t current = GetCurrentTextStyle();
  const int32_t def = sheet->DefUnicodeStyle();
  // A current style that is already Unicode is kept. The default is taken only if it is a valid
  // index, so a default of -1 leaves the current style alone.
  if (current >= 0 && current < sheet->TextStyles().Count() && sheet->TextStyles().Items(current)->Unicode()) return;
  if (def >= 0 && def < sheet->TextStyles().Count()) SetCurrentTextStyle(def);
}

// Picks a current style that can hold the text, changing as little as possible: the current or
// default Unicode style first, then the current 8-bit style if its code page covers the text, and
// last a Unicode twin of the current style.
void TCustomDocViewEdit::SelectUnicodeStyleFor(const AnsiString& raw) {
  SelectDefaultUnicodeStyle();
  richdoc::TDVStyle* sheet = Style();
  const int32_t current = GetCurrentTextStyle();
  if (!sheet || current < 0 || current >= sheet->TextStyles().Count()) return;
  richdoc::TFontInfos& styles = sheet->TextStyles();
  if (styles.Items(current)->Unicode()) return;
  // Text the style's code page holds goes in as its 8-bit text.
  if (richdoc::CanConvertToCodePage(EditData().GetStyleCodePage(current), raw)) return;
  // The twin copies the current style with Unicode switched on, and an equal style in the sheet is
  // reused before a new one is added. Jump is compared separately, so that plain text does not get
  // a hyperlink style or the reverse.
  richdoc::TFontInfo wanted;
  wanted.Assign(styles.Items(current));
  wanted.SetUnicode(true);
  const auto sameJump = [&](int i) { return styles.Items(i)->Jump() == wanted.Jump(); };
  SetCurrentTextStyle(TDVTextStyleIndex().FindOrAdd(styles, wanted, sameJump));
}

// The one place where UTF-16 text goes in at the caret.
bool TCustomDocViewEdit::InsertUnicodeTextAtCaret(const AnsiString& raw) {
  if (TCustomDocViewEdit* inner = GetInnermostEditor(); inner != this) return inner->InsertUnicodeTextAtCaret(raw);
  SelectUnicodeStyleFor(raw);
  // An odd length raises before anything changes.
  richdoc::CheckUnicodeLength(raw.size());
  if (raw.empty() || !PrepareInsertion()) return false;
  const TScopeGuard finish([this] { FinishInsertion(false); });
  EditData().InsertUnicodeTextAtCaret(raw, true, false);
  return true;
}

bool TCustomDocViewEdit::InsertTextFile(const AnsiString& fileName) {
  if (TCustomDocViewEdit* inner = GetInnermostEditor(); inner != this) return inner->InsertTextFile(fileName);
  // A refused edit counts as true here, unlike in InsertTextAtCaret; false comes only from the
  // data's own insertion.
  if (!PrepareInsertion()) return true;
  const TScopeGuard finish([this] { FinishInsertion(false); });
  return EditData().InsertTextFromFile(fileName, false, true);
}

// The stream insertions' own template: no typing tag, the data opens its group.
bool TCustomDocViewEdit::InsertStream(TStream& stream, bool rtf) {
  if (TCustomDocViewEdit* inner = GetInnermostEditor(); inner != this) return inner->InsertStream(stream, rtf);
  // The gate comes before the selection test here, the reverse of PrepareInsertion. As in
  // InsertTextFile, a refusal returns true.
  if (!BeforeChange(false)) return true;
  TDVEditDVData& data = EditData();
  if (data.GetChosenItem() || !CanEraseSelection()) {
    data.Beep();
    return true;
  }
  data.BeginUndoSequence(dvukInsert, true);
  data.SetUndoGroupMode(true);
  const TScopeGuard finish([this] { FinishInsertion(false); });
  EraseSelection();
  if (!rtf) return data.InsertDVFAtCaret(stream);
  GetRTFReadProperties();  // made sure to exist
  return data.InsertRTFAtCaret(stream);
}

bool TCustomDocViewEdit::InsertDVFStream(TStream& stream) { return InsertStream(stream, false); }

bool TCustomDocViewEdit::InsertRTFStream(TStream& stream) { return InsertStream(stream, true); }

// An exception from opening or reading the file becomes false. By then the guard in InsertStream
// has already closed the undo group.
bool TCustomDocViewEdit::InsertDVFFile(const AnsiString& fileName) {
  try {
    TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    return InsertDVFStream(file);
  } catch (const Exception&) {
    return false;
  }
}

bool TCustomDocViewEdit::InsertRTFFile(const AnsiString& fileName) {
  richdoc::TDVRTFReaderProperties& settings = *GetRTFReadProperties();
  // The reader settings outlive this call, so the folder is set for this file only and cleared on
  // every exit; a later InsertRTFStream then does not inherit it.
  settings.BasePath = ExtractFilePath(fileName);
  const TScopeGuard clearPath([&settings] { settings.BasePath.clear(); });
  try {
    TFileStream file(fileName, fmOpenRead | fmShareDenyNone);
    return InsertRTFStream(file);
  } catch (const Exception&) {
    settings.ErrorCode = rtf_ec_FileNotOpened;
    return false;
  }
}

bool TCustomDocViewEdit::InsertTextItemWithTag(const AnsiString& text, const richdoc::TDVTag& tag) {
  if (TCustomDocViewEdit* inner = GetInnermostEditor(); inner != this) return inner->InsertTextItemWithTag(text, tag);
  const richdoc::TDVStyle* sheet = Style();
  if (!sheet || !PrepareInsertion()) return false;
  TDVEditDVData& data = EditData();
  // Forces the style into the sheet's range: with five styles, -1 becomes 0 and 9 becomes 4.
  const int32_t styleNo = std::clamp(data.CurrentStyles().TextStyleNo, 0, sheet->TextStyles().Count() - 1);
  // Tabs are expanded while the text is still 8-bit; after the conversion below each character
  // takes two bytes.
  AnsiString s = richdoc::ExpandTabs(text, sheet->SpacesInTab());
  auto item = TDVTypingEditor(data).CreateTextItem(styleNo, data.CurrentStyles().ParaStyleNo, false, false);
  if (sheet->TextStyles().Items(styleNo)->Unicode())
    s = richdoc::AnsiToRawUnicode(data.GetStyleCodePage(styleNo), s);
  // The tag has to be set before the item is moved into the document.
  item->Tag = tag;
  const bool done = data.InsertItemAtCaret(std::move(item), s, false, false);
  FinishInsertion(true);
  return done;
}

bool TCustomDocViewEdit::InsertTabItem() {
  if (TCustomDocViewEdit* inner = GetInnermostEditor(); inner != this) return inner->InsertTabItem();
  if (!PrepareInsertion()) return false;
  TDVEditDVData& data = EditData();
  auto item = richdoc::CreateItemByStyleNo(richdoc::dvsTab);
  // The associated style needs a real index, so a current style of -1 becomes 0.
  item->SetAssociatedTextStyleNo(std::max(data.CurrentStyles().TextStyleNo, 0));
  const bool done = data.InsertItemAtCaret(std::move(item), "", false, false);
  FinishInsertion(true);
  return done;
}

// The editor takes ownership of the graphic at once: if the insertion is refused, the graphic is
// destroyed with the parameter.
bool TCustomDocViewEdit::InsertPictureItem(const AnsiString& name, std::unique_ptr<TGraphic> graphic, uint8_t vAlign) {
  if (TCustomDocViewEdit* inner = GetInnermostEditor(); inner != this)
    return inner->InsertPictureItem(name, std::move(graphic), vAlign);
  if (!PrepareInsertion()) return false;
  auto item = std::make_unique<richdoc::TDVGraphicItemInfo>(std::move(graphic), vAlign);
  const bool done = EditData().InsertItemAtCaret(std::move(item), name, false, false);
  FinishInsertion(true);
  return done;
}

// Works on this editor, not the innermost one, because itemNo counts this document's items. An
// item number out of range, a property the item lacks or an unchanged value ends quietly, before
// the gate, with no beep and no undo step. Without autoReformat the property is set and recorded,
// but nothing is laid out again.
void TCustomDocViewEdit::SetItemExtraIntPropertyEd(int itemNo, int prop, int32_t value, bool autoReformat) {
  TDVEditDVData& data = EditData();
  int32_t old = 0;
  if (itemNo < 0 || itemNo >= data.GetItemCount() || !ReadItemIntProperty(itemNo, prop, old) || old == value ||
      !BeforeChange(false))
    return;
  TDVTypingEditor typing(data);
  int firstLine = 0, lastLine = 0, oldWidth = 0;
  if (autoReformat) {
    // The lines and the paragraph's width are measured before the property changes; afterwards the
    // old width could not be had, and WidthChanged compares the two.
    typing.LinesOfItems(itemNo, itemNo, firstLine, lastLine);
    oldWidth = data.Recorder().ParaMinWidth(itemNo);
  }
  data.BeginUndoSequence(dvukItemProps, true);
  data.Recorder().SetExtraIntPropertyPrim(itemNo, prop, value);
  if (!autoReformat) return;
  typing.ReformatAfterEdit(data.Recorder().WidthChanged(oldWidth, data.Recorder().ParaMinWidth(itemNo)), firstLine,
                           0, lastLine);
  Change(true);
}

// --- styles ---------------------------------------------------------------------------------------------

template <class F>
void TCustomDocViewEdit::WithStyleConversion(const TDVStyleConversionEvent& handler, F run) {
  TDVEditDVData& data = EditData();
  // Installs the event as the data's conversion callback for the length of run. The result starts
  // as the proposed style, so a handler that sets nothing keeps it. The handler is copied, so
  // assigning the event anew during the run does no harm.
  data.StyleConversion() = [this, handler](int32_t styleNo, int32_t userData, bool appliedToText, int32_t& newStyleNo) {
    int result = newStyleNo;
    handler(this, styleNo, userData, appliedToText, result);
    newStyleNo = result;
  };
  // Removes the callback even when the handler throws, so a later style change does not call it by
  // accident.
  const TScopeGuard uninstall([&data] { data.StyleConversion() = nullptr; });
  run(data);
}

void TCustomDocViewEdit::ApplyParagraphStyle(int32_t paraNo) {
  if (TCustomDocViewEdit* inner = GetInnermostEditor(); inner != this) return inner->ApplyParagraphStyle(paraNo);
  if (!BeforeChange(false)) return;
  EditData().BeginUndoSequence(dvukParaStyle, true);
  // False means that paraNo is a style index. ApplyParagraphStyleConversion passes true, and the
  // number is then user data for its handler.
  EditData().ApplyParaStyle(paraNo, false);
}

void TCustomDocViewEdit::ApplyTextStyleConversion(int32_t userData) {
  if (TCustomDocViewEdit* inner = GetInnermostEditor(); inner != this)
    return inner->ApplyTextStyleConversion(userData);
  // Without a selection only the current text style changes (and an empty item at the caret).
  if (!OnStyleConversion || (EditData().HasSelection() && !BeforeChange(false))) return;
  WithStyleConversion(OnStyleConversion, [userData](TDVEditDVData& data) { data.ApplyTextStyleConversion(userData); });
}

void TCustomDocViewEdit::ApplyParagraphStyleConversion(int32_t userData) {
  if (TCustomDocViewEdit* inner = GetInnermostEditor(); inner != this)
    return inner->ApplyParagraphStyleConversion(userData);
  if (!OnParaStyleConversion || !BeforeChange(false)) return;
  EditData().BeginUndoSequence(dvukParaStyle, true);
  WithStyleConversion(OnParaStyleConversion, [userData](TDVEditDVData& data) { data.ApplyParaStyle(userData, true); });
}

// --- undo ---------------------------------------------------------------------------------------------

void TCustomDocViewEdit::Undo() {
  if (GetReadOnly()) {
    MessageBeep(0);
    return;
  }
  TDVEditDVData& data = EditData();
  // An in-place editor has its own undo list, which is used up first. When it is empty and this
  // editor still has steps, the command is posted rather than run, because handling it destroys
  // the in-place editor, whose code may still be on the call stack.
  if (auto* inner = dynamic_cast<TCustomDocViewEdit*>(GetInplaceEditor())) {
    if (inner->CanUndo())
      inner->Undo();
    else if (data.Recorder().UndoList().Count() > 0 && HandleAllocated())
      PostMessage(Handle(), DVM_UNDO, 0, 0);
  } else if (data.Recorder().UndoList().Count() > 0) {
    // The spelling thread of the outermost editor must not read items while the undo replaces
    // them. Change resumes it afterwards.
    if (richdoc::TDVWordEnumThread* thread = GetOwnerEditor()->WordEnumThread()) thread->Pause(true);
    data.Recorder().UndoList().UndoLastGroup(data.Recorder());
    Change(false);
  } else {
    data.Beep();
  }
  if (Visible()) richdoc::MakeActiveControl(this);
}

// Mirrors Undo, with the redo lists and DVM_REDO.
void TCustomDocViewEdit::Redo() {
  if (GetReadOnly()) {
    MessageBeep(0);
    return;
  }
  TDVEditDVData& data = EditData();
  if (auto* inner = dynamic_cast<TCustomDocViewEdit*>(GetInplaceEditor())) {
    if (inner->CanRedo())
      inner->Redo();
    else if (data.Recorder().RedoList().Count() > 0 && HandleAllocated())
      PostMessage(Handle(), DVM_REDO, 0, 0);
  } else if (data.Recorder().RedoList().Count() > 0) {
    if (richdoc::TDVWordEnumThread* thread = GetOwnerEditor()->WordEnumThread()) thread->Pause(true);
    data.Recorder().RedoList().RedoLastGroup(data.Recorder());
    Change(false);
  } else {
    data.Beep();
  }
  if (Visible()) richdoc::MakeActiveControl(this);
}

// True if either this editor or one nested in it has a step, matching the order in which Undo
// looks for one.
bool TCustomDocViewEdit::CanUndo() {
  if (auto* inner = dynamic_cast<TCustomDocViewEdit*>(GetInplaceEditor()); inner && inner->CanUndo()) return true;
  return EditData().Recorder().UndoList().LastGroupKind() != 0;
}

bool TCustomDocViewEdit::CanRedo() {
  if (auto* inner = dynamic_cast<TCustomDocViewEdit*>(GetInplaceEditor()); inner && inner->CanRedo()) return true;
  return EditData().Recorder().RedoList().LastGroupKind() != 0;
}

// Clears this editor and then, through the recursive call, each editor nested in it.
void TCustomDocViewEdit::ClearUndo() {
  EditData().Recorder().Clear();
  if (auto* inner = dynamic_cast<TCustomDocViewEdit*>(GetInplaceEditor())) inner->ClearUndo();
}

// Both group calls go to whichever editor is innermost at that moment, so a pair that switches
// group mode on and off must run while the same editor stays innermost.
void TCustomDocViewEdit::BeginUndoGroup(uint8_t kind) { GetInnermostEditor()->EditData().BeginUndoSequence(kind, true); }

void TCustomDocViewEdit::SetUndoGroupMode(bool on) { GetInnermostEditor()->EditData().SetUndoGroupMode(on); }

// --- the caret and the current styles -------------------------------------------------------------------

int TCustomDocViewEdit::GetCaretItemNo() { return GetInnermostEditor()->EditData().GetCaretItemNo(); }

int TCustomDocViewEdit::GetCaretOffset() { return GetInnermostEditor()->EditData().GetCaretOffset(); }

TCustomDVItemInfo* TCustomDocViewEdit::GetCaretItem() {
  TDVEditDVData& data = GetInnermostEditor()->EditData();
  const int itemNo = data.GetCaretItemNo();
  return itemNo >= 0 ? data.GetItem(itemNo) : nullptr;
}

int32_t TCustomDocViewEdit::GetCurrentTextStyle() { return GetInnermostEditor()->EditData().GetActualCurTextStyle(); }

int32_t TCustomDocViewEdit::GetCurrentParaStyle() { return GetInnermostEditor()->EditData().CurrentStyles().ParaStyleNo; }

void TCustomDocViewEdit::SetCurrentTextStyle(int32_t value) {
  if (TCustomDocViewEdit* inner = GetInnermostEditor(); inner != this) return inner->SetCurrentTextStyle(value);
  TDVEditDVData& data = EditData();
  // Setting the style that is already current raises no event.
  if (data.CurrentStyles().TextStyleNo == value) return;
  data.SetCurTextStyle(value);
  DoCurTextStyleChanged();
}

void TCustomDocViewEdit::SetCurrentParaStyle(int32_t value) {
  if (TCustomDocViewEdit* inner = GetInnermostEditor(); inner != this) return inner->SetCurrentParaStyle(value);
  TDVEditDVData& data = EditData();
  if (data.CurrentStyles().ParaStyleNo == value) return;
  data.SetCurParaStyle(value);
  DoCurParaStyleChanged();
}

// --- editors inside and around ---------------------------------------------------------------------------

TCustomDocViewEdit* TCustomDocViewEdit::GetInnermostEditor() {
  TCustomDocViewEdit* editor = this;
  while (auto* inner = dynamic_cast<TCustomDocViewEdit*>(editor->GetInplaceEditor())) editor = inner;
  return editor;
}

TCustomDocViewEdit* TCustomDocViewEdit::GetOwnerEditor() {
  // The outermost document's control is the owner; if there is none, or it is not an editor, this
  // editor stands in for it.
  richdoc::TCustomDVData* root = EditData().GetOuterRootData();
  auto* owner = root ? dynamic_cast<TCustomDocViewEdit*>(root->GetParentControl()) : nullptr;
  return owner ? owner : this;
}

// A plain view as the source supplies only the common handlers. OnChanging and OnChange are not
// among those copied below.
void TCustomDocViewEdit::CopyEditorEvents(const TCustomDocView& source) {
  CopyEventHandlers(source);
  const auto* editor = dynamic_cast<const TCustomDocViewEdit*>(&source);
  if (!editor) return;
  OnStyleConversion = editor->OnStyleConversion;
  OnParaStyleConversion = editor->OnParaStyleConversion;
  OnPaste = editor->OnPaste;
  OnCurParaStyleChanged = editor->OnCurParaStyleChanged;
  OnCurTextStyleChanged = editor->OnCurTextStyleChanged;
  OnCaretMove = editor->OnCaretMove;
  OnDropFiles = editor->OnDropFiles;
}

void TCustomDocViewEdit::DoCaretMove() {
  if (OnCaretMove && !FDestroying) OnCaretMove(this);
}

void TCustomDocViewEdit::RefreshEditors() {
  TCustomDocViewEdit* editor = GetOwnerEditor();
  editor->Invalidate();
  while (auto* inner = dynamic_cast<TCustomDocViewEdit*>(editor->GetInplaceEditor())) {
    inner->Invalidate();
    editor = inner;
  }
}

// --- scrolling -------------------------------------------------------------------------------------------

void TCustomDocViewEdit::DoVScrolled() {
  TCustomDocView::DoVScrolled();
  // The system caret sits at client coordinates, so it must be placed again once the text has
  // moved. Scrolling into view is off, since it would pull the view back to the caret.
  if (Focused() && Style()) EditData().ApplyCaret(false, false, true);
  GenerateMouseMove();
}

void TCustomDocViewEdit::DoHScrolled() {
  TCustomDocView::DoHScrolled();
  if (Focused() && Style()) EditData().ApplyCaret(false, false, true);
  GenerateMouseMove();
}

// Moves the menu below the line of the marked word at the caret and keeps its horizontal position.
// Without a caret or such a word the point stays as it was.
void TCustomDocViewEdit::AdjustPopupMenuPos(TPoint& point) {
  TDVEditDVData& data = EditData();
  int itemNo = data.GetCaretItemNo(), offs = data.GetCaretOffset();
  if (itemNo < 0) return;
  // After a picture the word may start the text that continues the paragraph.
  if (data.GetItemStyle(itemNo) < 0) {
    if (offs < data.GetItemEndOffset(itemNo) || itemNo + 1 >= data.GetItemCount() || data.IsParaStart(itemNo + 1) ||
        data.GetItemStyle(itemNo + 1) < 0)
      return;
    offs = data.GetItemStartOffset(++itemNo);
  }
  int start = 0, length = 0, line = -1, lineOffs = 0;
  if (!data.GetItem(itemNo)->FindWordPainterAt(offs, start, length) ||
      !data.ItemPosToDrawLinePos(itemNo, start, line, lineOffs))
    return;
  const richdoc::TDVDrawLineInfo& d = *data.DrawLines().GetItem(line);
  // Line positions count from the top of the document, so the scroll position is taken off: a line
  // at 300 with height 20, scrolled by 250, puts the menu at client height 70.
  point.Y = ClientToScreen({0, d.Top + d.Height - data.GetVScrollPos()}).Y;
}

// --- messages --------------------------------------------------------------------------------------------

void TCustomDocViewEdit::WndProc(TMessage& message) {
  // A case that returns has dealt with the message completely; one that breaks passes it on to the
  // base class at the end.
  switch (message.Msg) {
    case WM_CUT:
      Cut();
      return;
    case WM_PASTE:
      Paste();
      return;
    case EM_CANPASTE:
      message.Result = CanPasteFormat(static_cast<UINT>(message.WParam));
      return;
    case WM_CREATE:
      // The base class runs first so that the window is set up before it is registered for drops.
      // A recreated window registers the same target object again, and WM_DESTROY revokes it while
      // the handle is still valid.
      TCustomDocView::WndProc(message);
      if (!(ComponentState() & csDesigning)) {
        if (!FDropTarget) FDropTarget = new richdoc::TDVDropTarget(this);
        FDropTarget->RegisterTarget();
      }
      return;
    case WM_DESTROY:
      if (FDropTarget) FDropTarget->RevokeTarget();
      break;
    case WM_CLEAR:
      DeleteSelection();
      return;
    case WM_UNDO:
    case EM_UNDO:
      // The answer is taken before the call, because undoing the last step would change it.
      message.Result = CanUndo();
      Undo();
      return;
    case EM_REDO:
      message.Result = CanRedo();
      if (message.Result) Redo();
      return;
    case EM_CANUNDO:
      message.Result = CanUndo();
      return;
    case EM_CANREDO:
      message.Result = CanRedo();
      return;
    case DVM_UNDO:
    case DVM_REDO:
      // With the in-place editor gone, Undo and Redo reach this editor's own list instead of
      // posting the message again.
      DestroyInplaceEditor();
      if (message.Msg == DVM_UNDO)
        Undo();
      else
        Redo();
      return;
    case WM_GETDLGCODE:
      message.Result = DialogCode();
      return;
    case WM_KEYDOWN:
      if (UnicodeKeyDown(static_cast<WORD>(message.WParam))) return;
      break;
    case WM_CHAR:
      CharMessage(message);
      return;
    case WM_UNICHAR:
      UnicharMessage(static_cast<char32_t>(message.WParam));
      return;
    case WM_SYSCHAR:
      // Alt+Backspace undoes (at key-down): the system's beep for an unknown Alt key stays silent.
      if (message.WParam == VK_BACK && UndoLimit() != 0) {
        message.Result = 0;
        return;
      }
      break;
    case WM_IME_STARTCOMPOSITION:
      if (Style()) StartComposition();
      break;
    case WM_IME_COMPOSITION:
      if (CompositionMessage(message)) return;
      break;
    case WM_INPUTLANGCHANGE:
      InputLanguageChanged(message);
      // A nonzero result means the change was handled, so the base class does not see it.
      if (message.Result) return;
      break;
    case WM_SETFOCUS:
      TCustomDocView::WndProc(message);
      // The caret needs an item to stand on, and a document not yet formatted has no lines to
      // place it in, hence the test that follows.
      EditData().EnsureCaretItem();
      if (Style() && EditData().DrawLines().Count() > 0) {
        EditData().ApplyCaret(false, false, true);
        Invalidate();
      }
      return;
    case WM_KILLFOCUS:
      TCustomDocView::WndProc(message);
      // During destruction the data and styles are left alone.
      if (FDestroying || (ComponentState() & csDestroying)) return;
      // A read-only editor keeps its links active without the focus.
      if (!GetReadOnly()) LeaveHyperlinkMode();
      GenerateMouseMove();
      if (Style() && EditData().DrawLines().Count() > 0) {
        // Windows has one caret for each message queue, so a window that loses the focus gives it
        // up; WM_SETFOCUS applies it again.
        HideCaret(Handle());
        DestroyCaret();
      }
      return;
    default:
      break;
  }
  TCustomDocView::WndProc(message);
}

}  // namespace richedit
