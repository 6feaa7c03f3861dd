#pragma once
// The editor the editing benchmarks type and paste in: a view of 344 x 600 whose document data is
// the editor's, on a form, with text style 0 in the fixed-metric test font of 12 points.
#include "platform/gfx/text/TestFont.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "richdoc/styles/DVStyle.h"
#include "richdoc/styles/FontInfo.h"
#include "richdoc/view/CustomDocView.h"
#include "richedit/editor/EditDVData.h"

class TBenchEditView : public richdoc::TCustomDocView {
public:
  using richdoc::TCustomDocView::TCustomDocView;
  richdoc::TDocViewDVDataClass GetDataClass() const override { return &richedit::TDVEditDVData::Create; }
  richedit::TDVEditDVData& Ed() const { return static_cast<richedit::TDVEditDVData&>(*Data()); }
};

struct TBenchEditor {
  platform::TForm* Form = nullptr;
  richdoc::TDVStyle* Sheet = nullptr;
  TBenchEditView* View = nullptr;

  TBenchEditor() {
    platform::ResetUi();
    Form = platform::TForm::Create<platform::TForm>(&*platform::Application);
    Form->SetBoundsRect({0, 0, 400, 700});
    Sheet = new richdoc::TDVStyle(Form);
    richdoc::TFontInfo& f = *Sheet->TextStyles().Items(0);
    f.SetFontName(platform::AnsiString(platform::TestFontName));
    f.SetSize(12);
    View = new TBenchEditView(Form);
    View->SetParent(Form);
    View->SetStyle(Sheet);
    View->SetBounds(0, 0, 344, 600);
  }
  richedit::TDVEditDVData& Ed() const { return View->Ed(); }
};
