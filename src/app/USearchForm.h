#pragma once
// The search dialog: a query of up to 50 characters, six toggles (current section only, case,
// titles only, every word or any word, keep the hits), the search over the content archives and
// the hits listed as numbered links. A click on one closes the dialog with SelectedResult set; the
// caller opens the page. Shown modally: the caller sets SearchSection, shows it, waits until it is
// hidden, frees it and reads SelectedResult.
#include "app/SearchHits.h"
#include "platform/ui/forms/Form.h"

namespace platform {
class TEdit;
class TLabel;
}  // namespace platform
namespace controlkit {
class TSkinBitmapList;
class TSkinPanelFill;
}  // namespace controlkit
namespace richdoc {
class TDocView;
class TDVStyle;
}  // namespace richdoc
namespace transitions {
class TFormTransitions;
}

namespace app {

class TDZScrollBar;
class TSkinButton;

class TSearchForm : public platform::TForm {
public:
  explicit TSearchForm(platform::TComponent* owner);
  std::string ClassName() const override { return "TSearchForm"; }
  void WndProc(platform::TMessage& message) override;

  platform::TEdit* SearchEdit = nullptr;
  // Toggles: picture 1 of SkinBitmapList1 off, 2 on.
  controlkit::TSkinBitmapList* SkinBitmapList1 = nullptr;
  controlkit::TSkinPanelFill *TekPanel = nullptr, *CasePanel = nullptr, *CapPanel = nullptr, *AllWPanel = nullptr,
                             *onluPanel = nullptr, *RezultPanel = nullptr;
  TSkinButton* SeaPanel = nullptr;  // "TSearchForm.SaBitmap.bml", six pictures
  TSkinButton* ExitButt = nullptr;  // "clos.bml"
  richdoc::TDVStyle* DVStyle1 = nullptr;
  richdoc::TDocView* DocView1 = nullptr;
  TDZScrollBar* DZScrollBar1 = nullptr;
  // Tells the reader when more hits were found than are kept.
  platform::TLabel* MoreLabel = nullptr;
  transitions::TFormTransitions* FormTransitions1 = nullptr;

  static constexpr int ToggleOff = 1;
  static constexpr int ToggleOn = 2;

  // The query as the toggles set it.
  TSearchQuery Query() const;
  // Searches and lists the hits; an empty query does nothing.
  void SeaPanelClick();
  // Lists the hits kept (1..ResultCount) and formats the view.
  void ListHits();
  // A link (counted from 0) chosen: SelectedResult := number + 1, and the dialog closes.
  void DocView1Jump(int number);

private:
  void FormCreate();
  void Flip(controlkit::TSkinPanelFill* panel);
};

// The caller's side: SearchSection := section, the dialog shown modally and freed; the hit chosen,
// or null when it closed without a choice.
const TSearchHit* RunSearchDialog(int section);

}  // namespace app
