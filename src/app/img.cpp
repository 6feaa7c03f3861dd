/*
 * A borderless picture viewer: four coloured strips frame an image that fills the remaining space,
 * and the top strip serves as the drag handle. SizeToPicture measures the picture held by Image1,
 * so the picture has to be set before it is called. A click, a key release and the loss of
 * activation all lead to CloseViewer.
 */
#include "app/img.h"

#include <algorithm>
#include <cstdint>

#include "app/BackForm1.h"
#include "app/DZControl.h"
#include "app/funk.h"
#include "app/PictureTiling.h"
#include "app/SkinButton.h"
#include "platform/base/CodePage.h"
#include "platform/ui/forms/Screen.h"

namespace app {

using namespace platform;

namespace {

constexpr TColor ViewerFrameColor = RGB(202, 182, 157);
constexpr int StripHeight = 18, EdgeWidth = 3;

// The size is the strip's thickness, so it sets the height of a top or bottom strip and the width
// of a side one; the alignment settles the other dimension.
TDZControl* MakeFrame(TForm* form, TAlign align, int size) {
  auto* panel = new TDZControl(form);
  panel->SetParent(form);
  panel->SetColor(ViewerFrameColor);
  if (align == alTop || align == alBottom) panel->SetHeight(size);
  else panel->SetWidth(size);
  panel->SetAlign(align);
  return panel;
}

}  // namespace

TimageForm::TimageForm(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  SetPosition(poDesktopCenter);
  SetBounds(0, 0, 722, 433);
  SetCaption(Ru("Просмотр картинки"));
  SetKeyPreview(true);
  SetShowHint(true);
  DZControl1 = MakeFrame(this, alTop, StripHeight);
  DZControl3 = MakeFrame(this, alBottom, EdgeWidth);
  DZControl2 = MakeFrame(this, alLeft, EdgeWidth);
  DZControl4 = MakeFrame(this, alRight, EdgeWidth);
  DZControl1->SetPicture1(LoadPdataBitmap("TimageForm.DZControl1.Picture1.bmp").get());
  DZControl1->OnPaint = [this](TObject* s) { DZControl1Paint(s); };
  DZControl1->OnMouseMove = [this](TObject*, TShiftState shift, int, int) {
    if (shift & ssLeft) DragWindow(this);
  };
  Image1 = new TImage(this);
  Image1->SetParent(this);
  Image1->SetAlign(alClient);
  Image1->SetHint(Ru("Щёлкните мышью, чтобы закрыть"));
  Image1->OnClick = [this](TObject*) { CloseViewer(); };
  OnKeyUp = [this](TObject*, WORD&, TShiftState) { CloseViewer(); };
  OnDeactivate = [this](TObject*) { CloseViewer(); };
  // The form frees itself once closed, so a pointer to the viewer must not be used afterwards.
  OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  FormCreate();
}

// Without a BackForm the viewer keeps its default opacity and form style.
void TimageForm::FormCreate() {
  if (!BackForm) return;
  SetAlphaBlend(BackForm->AlphaBlend());
  SetAlphaBlendValue(BackForm->AlphaBlendValue());
  SetFormStyle(BackForm->FormStyle());
}

void TimageForm::CloseViewer() {
  // A click closes it, and the loss of activation that follows must not close it again; nor may
  // the deactivation of a viewer its owner is freeing.
  if (FClosing || (ComponentState() & csDestroying)) return;
  // Set before Close, because the deactivation can arrive while Close is still running and would
  // enter this method again.
  FClosing = true;
  Close();
}

void TimageForm::SizeToPicture() {
  const int width = Image1->Picture()->Width(), height = Image1->Picture()->Height();
  const TRect work = Screen->WorkAreaRect();
  const bool fits = width + 2 * EdgeWidth <= work.Width() && height + StripHeight <= work.Height();
  Image1->SetStretch(!fits);
  if (fits) {
    SetBounds(Left(), Top(), width + 2 * EdgeWidth, height + StripHeight);
    return;
  }
  // The shrunk picture fills the frame's inside exactly, the bottom edge included, so all of it shows.
  const int64_t roomW = std::max(1, work.Width() - 2 * EdgeWidth);
  const int64_t roomH = std::max(1, work.Height() - StripHeight - EdgeWidth);
  // The cross products compare the two scale factors without dividing, and the tighter side
  // decides. A 1024 by 768 work area leaves room for 1018 by 747; a 2000 by 1000 picture gives
  // 1018000 against 1494000, so the width is filled, the height becomes 1000 * 1018 / 2000 = 509,
  // and the window is 1024 by 530. The minimum of 1 keeps a very thin picture from vanishing.
  int64_t shownW = roomW, shownH = roomH;
  if (roomW * height <= roomH * width) shownH = std::max<int64_t>(1, height * roomW / width);
  else shownW = std::max<int64_t>(1, width * roomH / height);
  SetBounds(Left(), Top(), static_cast<int>(shownW) + 2 * EdgeWidth, static_cast<int>(shownH) + StripHeight + EdgeWidth);
}

// Tiles over the current width, so the strip stays covered after SizeToPicture has changed the
// form.
void TimageForm::DZControl1Paint(TObject*) {
  TileAcross(*DZControl1->Canvas(), DZControl1->Picture1(), 0, 0, DZControl1->Width());
}

}  // namespace app
