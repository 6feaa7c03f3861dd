/*
 * Runs a modal search over the content and hands back the hit the reader picks. RunSearchDialog
 * puts the section into the shared program state, shows the form and reads SelectedResult from
 * that state once the form is gone. In between, Query turns the edit and toggles into a
 * TSearchQuery, SeaPanelClick passes it to SearchArchives, and ListHits rebuilds the list from
 * SearchResults. The hits live in the program state, so they can outlast the form.
 */
#include "app/USearchForm.h"

#include "app/BackForm1.h"
#include "app/DZScrollBar.h"
#include "app/DocViewList.h"
#include "app/Navigation.h"
#include "app/Options.h"
#include "app/ProgramState.h"
#include "app/Quiz.h"
#include "app/SkinButton.h"
#include "app/funk.h"
#include "controlkit/controls/SkinPanelFill.h"
#include "controlkit/lists/SkinBitmapList.h"
#include "platform/base/CodePage.h"
#include "platform/base/Random.h"
#include "platform/base/ScopeGuard.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/controls/Edit.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/windows/WinApi.h"
#include "richdoc/view/CustomDocView.h"
#include "transitions/forms/FormTransitions.h"

namespace app {

using namespace platform;
using controlkit::TSkinPanelFill;

namespace {

bool On(const TSkinPanelFill* panel) { return panel->ListIndex() == TSearchForm::ToggleOn; }

}  // namespace

TSearchForm::TSearchForm(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  SetPosition(poMainFormCenter);
  SetBounds(0, 0, 400, 357);
  SetShowHint(true);
  FormTransitions1 = new transitions::TFormTransitions(this);
  std::unique_ptr<TBitmap> background = LoadPdataBitmap("TSearchForm.FormTransitions1.Picture.bmp");
  if (!background->Empty()) FormTransitions1->BackgroundOptions()->Picture()->SetGraphic(std::move(background));

  SearchEdit = new TEdit(this);
  SearchEdit->SetName("SearchEdit");
  SearchEdit->SetParent(this);
  SearchEdit->SetBounds(25, 111, 242, 21);
  SearchEdit->SetMaxLength(static_cast<int>(MaxQueryLength));
  SearchEdit->SetBorderStyle(bsNone);
  SearchEdit->Font()->SetName("MS Sans Serif");
  SearchEdit->Font()->SetHeight(-13);
  SearchEdit->Font()->SetStyle(fsBold);

  SkinBitmapList1 = new controlkit::TSkinBitmapList(this);
  SkinBitmapList1->LoadFromFile(PDataFileName("TSearchForm.SkinBitmapList1.bml"));
  auto toggle = [this](int left, int top, const char* hint, bool on) {
    TSkinPanelFill* panel = MakeToggle(this, SkinBitmapList1, left, top, hint ? Ru(hint) : AnsiString());
    panel->SetListIndex(on ? ToggleOn : ToggleOff);
    return panel;
  };
  TekPanel = toggle(25, 46, "Поиск только в текущей теме", false);
  CasePanel = toggle(215, 46, "С учётом строчных и заглавных букв", false);
  CapPanel = toggle(25, 72, nullptr, false);
  // One of this pair starts on, and the two handlers below keep it so. The pair stays out of the
  // Flip loop, because flipping could leave both on or both off.
  AllWPanel = toggle(190, 72, "Искать все слова", true);
  onluPanel = toggle(285, 72, "Искать любое слово", false);
  RezultPanel = toggle(25, 322, "Сохранить результаты \r\nдо следующего открытия ", false);
  for (TSkinPanelFill* panel : {TekPanel, CasePanel, CapPanel, RezultPanel})
    panel->OnClick = [this, panel](TObject*) { Flip(panel); };
  AllWPanel->OnClick = [this](TObject*) {
    AllWPanel->SetListIndex(ToggleOn);
    onluPanel->SetListIndex(ToggleOff);
  };
  onluPanel->OnClick = [this](TObject*) {
    onluPanel->SetListIndex(ToggleOn);
    AllWPanel->SetListIndex(ToggleOff);
  };
  TekPanel->OnMouseEnter = [this](TObject*) { TekPanel->SetEnabled(Program().SearchSection != 0); };

  SeaPanel = new TSkinButton(this, {"SeaPanel", "TSearchForm.SaBitmap.bml", 279, 108, 0, 0, {}});
  SeaPanel->OnClick = [this](TObject*) { SeaPanelClick(); };
  ExitButt = new TSkinButton(this, {"ExitButt", "clos.bml", 262, 13, 0, 0, {}});
  ExitButt->SetPlaysClickSound(false);
  ExitButt->OnClick = [this](TObject*) { Close(); };

  DVStyle1 = MakeListStyle(this);
  DocView1 = MakeListView(this, DVStyle1, Bounds(20, 146, 334, 152));
  DocView1->OnJump = [this](TObject*, int id) { DocView1Jump(id); };
  DZScrollBar1 = MakeListScrollBar(this, "TSearchForm.DZScrollBar1", Bounds(363, 149, 15, 152));
  LinkScrollBar(DocView1, DZScrollBar1);

  MoreLabel = new TLabel(this);
  MoreLabel->SetName("MoreLabel");
  MoreLabel->SetParent(this);
  MoreLabel->SetBounds(20, 301, 340, 16);
  MoreLabel->SetTransparent(true);
  MoreLabel->SetVisible(false);

  // The left button is added to the shift state by hand, so DragByStrip sees it held whatever the
  // event brought.
  OnMouseDown = [this](TObject*, TMouseButton button, TShiftState shift, int, int y) {
    if (button == mbLeft) DragByStrip(this, shift | ssLeft, y);
  };
  // Lets the form see keys ahead of the focused control; without it Enter or Escape typed in
  // SearchEdit would go to the edit first.
  SetKeyPreview(true);
  OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    if (key == VK_RETURN) SeaPanelClick();
    else if (key == VK_ESCAPE) Close();
    else return;
    // Marks the key as used. Other keys have returned above and reach the edit unchanged.
    key = 0;
  };
  OnClose = [this](TObject*, TCloseAction&) {
    // The hits are kept for the next opening only when so asked.
    if (!On(RezultPanel)) ClearSearchResults();
  };
  // Comes last because it fills the list, the label and the scroll bar built above.
  FormCreate();
}

void TSearchForm::WndProc(TMessage& message) {
  // A turn of the wheel over the dialog (the query, the bar) reaches the list, all there is to
  // scroll; over the list itself the list takes it first.
  if (message.Msg == WM_MOUSEWHEEL && DocView1 && DocView1->HandleAllocated()) {
    message.Result = SendMessage(DocView1->Handle(), message.Msg, message.WParam, message.LParam);
    return;
  }
  TForm::WndProc(message);
}

void TSearchForm::FormCreate() {
  TProgramState& state = Program();
  if (state.SectionNo == QuizSectionNo) TekPanel->SetEnabled(false);
  // Drops the choice of an earlier opening; otherwise closing without a click would return that
  // old hit.
  state.SelectedResult = 0;
  if (BackForm) {
    SetAlphaBlend(BackForm->AlphaBlend());
    SetAlphaBlendValue(BackForm->AlphaBlendValue());
    SetFormStyle(BackForm->FormStyle());
  }
  Randomize();
  if (state.Options.AnimWin && BackForm) FormTransitions1->SetShowTransition(BackForm->RandomTransition());
  if (TGraphic* background = FormTransitions1->BackgroundOptions()->Picture()->Graphic())
    RegionFromBitmap(this, background);
  // Shows hits left in the program state by an earlier opening. RezultPanel starts off in each new
  // form, so it must be switched on again to keep them once more.
  ListHits();
}

void TSearchForm::Flip(TSkinPanelFill* panel) { panel->SetListIndex(On(panel) ? ToggleOff : ToggleOn); }

TSearchQuery TSearchForm::Query() const {
  TSearchQuery query;
  query.Text = SearchEdit->Text().substr(0, MaxQueryLength);
  query.CurrentSectionOnly = On(TekPanel);
  query.CaseSensitive = On(CasePanel);
  query.TitlesOnly = On(CapPanel);
  // AllWPanel is not read: it is kept opposite to onluPanel, so this one toggle settles the mode.
  query.AnyWord = On(onluPanel);
  return query;
}

void TSearchForm::SeaPanelClick() {
  // When SearchArchives returns false, the list on screen stays as it was.
  if (!SearchArchives(Query())) return;
  ListHits();
}

void TSearchForm::ListHits() {
  TProgramState& state = Program();
  DocView1->ClearDocument();
  for (int i = 1; i <= state.ResultCount; ++i)
    AddListEntry(DocView1, i, state.SearchResults[static_cast<size_t>(i)].Title);
  DocView1->FormatDocument();
  // With 120 found and 100 kept the label shows both numbers; with 100 and 100 it is hidden.
  const bool more = state.FoundCount > state.ResultCount;
  if (more)
    MoreLabel->SetCaption(Ru("Найдено ") + IntToStr(state.FoundCount) + Ru(", показаны первые ") +
                          IntToStr(state.ResultCount));
  MoreLabel->SetVisible(more);
  DZScrollBar1->SetValue(0);
  // The new list repaints the dialog round the bar: the bar draws itself again after that.
  DZScrollBar1->Invalidate();
}

void TSearchForm::DocView1Jump(int number) {
  // Links count from 0 and results from 1: with ResultCount 3, links 0 to 2 pass and link 2
  // selects result 3. Any other number leaves the dialog open.
  if (number < 0 || number >= Program().ResultCount) return;
  Program().SelectedResult = number + 1;
  Close();
}

const TSearchHit* RunSearchDialog(int section) {
  TProgramState& state = Program();
  state.SearchSection = section;
  auto* dialog = TForm::Create<TSearchForm>(&*Application);
  {
    // Frees the form even if ShowModal throws. The choice is read afterwards from the program
    // state, not from the freed form.
    TScopeGuard free([dialog] { dialog->Free(); });
    dialog->ShowModal();
  }
  // FormCreate set 0, which still stands here when no link was clicked.
  if (state.SelectedResult < 1 || state.SelectedResult > MaxSearchHits) return nullptr;
  // Points into the program state's own table: the caller must not free it, and a later search may
  // overwrite the entry.
  return &state.SearchResults[static_cast<size_t>(state.SelectedResult)];
}

}  // namespace app
