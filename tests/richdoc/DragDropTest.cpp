// Dragging a view's selection: the drag source and its formats, the drop target's effects, the
// readers of dropped blocks, and a drag from one view into another.
#include <algorithm>
#include <cstring>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "DocViewFixture.h"
#include "MetafileFixture.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Jpeg.h"
#include "platform/gfx/bitmaps/Png.h"
#include "platform/ui/windows/ExchangeFormats.h"
#include "richdoc/items/GraphicItemInfo.h"
#include "platform/ui/windows/DragDrop.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"
#include "richdoc/dragdrop/DVDropSource.h"
#include "richdoc/dragdrop/DVDropTarget.h"
#include "richdoc/dragdrop/DropReaders.h"
#include "richdoc/dvf/DVFFormat.h"
#include "richdoc/support/ClipboardFormats.h"

namespace richdoc {

using namespace platform;

namespace {

// A view that takes the four text formats and records what a drop brings in each of them.
class TDropView : public TDocView {
public:
  using TDocView::TDocView;
  // Records each format before judging it, so Seen holds the formats in the order the drop target
  // asked about them, refused ones included. CF_HDROP is accepted beside the text formats because
  // the file drops in the effects test need it.
  bool OleCanAcceptFormat(UINT format) override {
    Seen.push_back(format);
    return format == CF_DVF() || format == CF_RTF() || format == CF_TEXT || format == CF_UNICODETEXT ||
           format == CF_HDROP;
  }
  // Reads the dropped object through the target's static readers while the drop call is still
  // running. Text, Unicode and Files are replaced by each drop, whereas Dvf and Rtf change only
  // when the object yields a stream, so after a drop without them they keep their former bytes.
  DWORD OleDrop(IDataObject* data, bool, int x, int y, DWORD effect) override {
    Text = TDVDropTarget::GetDataAsString(data);
    Unicode = TDVDropTarget::GetDataAsUnicodeString(data);
    // The bytes are taken by the stream's size and not as a C string, since binary data may hold
    // zeros.
    if (auto s = TDVDropTarget::GetDataAsStream(data, CF_DVF())) Dvf.assign(reinterpret_cast<const char*>(s->Memory()), static_cast<size_t>(s->Size()));
    if (auto s = TDVDropTarget::GetDataAsStream(data, CF_RTF())) Rtf.assign(reinterpret_cast<const char*>(s->Memory()), static_cast<size_t>(s->Size()));
    Files = TDVDropTarget::GetDroppedFiles(data);
    DropPoint = {x, y};
    // Zero is the value of DROPEFFECT_NONE, so a test cannot use Answer to make the view refuse a
    // drop; it means "agree with the target".
    return Answer ? Answer : effect;
  }
  std::vector<UINT> Seen;
  AnsiString Text, Unicode, Dvf, Rtf;
  std::vector<AnsiString> Files;
  TPoint DropPoint;
  DWORD Answer = 0;  // 0: the effect the target chose
};

// Widens ASCII to the bytes of UTF-16LE without a terminator: "Ti" becomes 'T', 0, 'i', 0. A
// character above 0x7F would not convert this way.
AnsiString Utf16(const std::string& ascii) {
  AnsiString r;
  for (char c : ascii) {
    r.push_back(c);
    r.push_back('\0');
  }
  return r;
}

}  // namespace

// Puts a recording view to the right of the base fixture's view on the same form and registers a
// drop target for it. Each test starts with three filled entries and the text of item 1 selected
// in the source view, so that NewSource and DragTo have something to drag.
class DragDropTest : public DocViewTest {
protected:
  void SetUp() override {
    DocViewTest::SetUp();
    Target = new TDropView(Form);
    Target->SetParent(Form);
    Target->SetBorderStyle(bsNone);
    Target->SetVScrollVisible(false);
    Target->SetHScrollVisible(false);
    Target->SetStyle(Sheet);
    // The left edge at 200 matters to the tests: a release at x 300 lands in this view and is
    // reported as x 100 in its own coordinates.
    Target->SetBounds(200, 0, 200, 100);
    Driver.RunUntilIdle();
    DropTarget = TComPtr<TDVDropTarget>::Adopt(new TDVDropTarget(Target));
    ASSERT_TRUE(DropTarget->RegisterTarget());
    Fill(3);
    // Text offsets count from 1 and the end lies after the last character, so the seven characters
    // run from 1 to 8.
    View->SelectRange(1, 1, 1, 8);  // "Title 1"
  }
  void TearDown() override {
    // The registration goes first, while the target and its window still exist, then the reference
    // to the target, and the base fixture's teardown comes last.
    RevokeAllDragDrop();
    DropTarget = {};
    DocViewTest::TearDown();
  }
  // Presses at from, and once the view asks to start the drag queues the moves to `to` and the
  // release, so that the drag loop reads them as it runs.
  void DragTo(TPoint from, TPoint to) {
    auto& ws = WindowSystem();
    ws.InjectMouseMove(from);
    ws.InjectMouseButton(0, true, from);
    MSG msg;
    bool dragged = false;
    // The queue is pumped by hand because the moves must be queued between seeing DVM_STARTDRAG
    // and dispatching it. Queued earlier, they would be handed to the view as ordinary mouse
    // moves; queued after DispatchMessage, they would come too late for the drag loop that runs
    // inside it.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      if (msg.message == DVM_STARTDRAG) {
        dragged = true;
        // A stop halfway makes the drag travel before it arrives, so the loop sees more than one
        // position.
        ws.InjectMouseMove({(from.X + to.X) / 2, to.Y});
        ws.InjectMouseMove(to);
        ws.InjectMouseButton(0, false, to);
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (!dragged) ws.InjectMouseButton(0, false, to);  // the release ends the click
    Driver.RunUntilIdle();
  }
  // Returns a bare pointer to a new source over the view's current selection; the callers hand it
  // to TComPtr::Adopt at once, which then keeps the reference.
  TDVDropSource* NewSource() { return new TDVDropSource(View); }
  // Lies 12 pixels into the title and 8 below the top of its line, so inside the text that SetUp
  // selects. A press there is a candidate for a drag and not for a new selection.
  TPoint InSelection() const { return At(TitleLeft(1) + 12, LineTop(1) + 8); }

  TDropView* Target = nullptr;
  TComPtr<TDVDropTarget> DropTarget;
};

TEST_F(DragDropTest, SelectionDraggedIntoASecondViewArrivesInEachFormat) {
  DragTo(InSelection(), {300, 40});
  EXPECT_EQ(Target->Text, "Title 1");
  EXPECT_EQ(Target->Unicode, Utf16("Title 1"));
  // With a start position of 0, rfind can match at the very beginning only, so this tests for a
  // prefix without searching the rest.
  EXPECT_EQ(Target->Rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(Target->Rtf.find("Title 1"), std::string::npos);
  // The DVF reads back as the selected text in the target.
  TMemoryStream dvf;
  // The recording view inserts nothing by itself, so its document is filled here from the recorded
  // bytes. Writing leaves the stream at its end, hence the return to position 0 before loading.
  dvf.WriteString(Target->Dvf);
  dvf.SetPosition(0);
  TColor color = clNone;
  ASSERT_TRUE(LoadDVFFromStream(*Target->Data(), dvf, color));
  ASSERT_EQ(Target->GetItemCount(), 1);
  EXPECT_EQ(Target->GetItemText(0), "Title 1");
  // The release at screen x 300 minus the view's left edge of 200 gives 100; the view is at the
  // top of the form, so y stays 40.
  EXPECT_EQ(Target->DropPoint, TPoint(100, 40));
  // Every format the source lists was shown to the view.
  EXPECT_EQ(Target->Seen, (std::vector<UINT>{CF_DVF(), CF_RTF(), CF_TEXT, CF_UNICODETEXT}));
  // The drag is over: no source is left and the selection stays.
  EXPECT_FALSE(View->Data()->IsDragging());
  EXPECT_FALSE(View->Data()->IsDragMarked());
  EXPECT_TRUE(View->HasSelection());
  EXPECT_FALSE(View->MouseCapture());
}

// Pressing and releasing at one point must act as a click even though the press fell on draggable
// text. The second half needs the selection made again because the click has just collapsed it.
TEST_F(DragDropTest, PressWithoutDragCollapsesTheSelectionAndDisallowDragSelects) {
  DragTo(InSelection(), InSelection());
  EXPECT_FALSE(View->HasSelection());
  EXPECT_FALSE(View->Data()->IsDragging());
  EXPECT_TRUE(Target->Text.empty());

  // With dragging disallowed a press inside the selection starts a new one and nothing drops.
  View->SelectRange(1, 1, 1, 8);
  // The flag is added to the options in force, so that the rest of the view's behaviour stays the
  // same between the two halves.
  View->SetOptions(View->Options() | dvoDisallowDrag);
  DragTo(InSelection(), {300, 40});
  EXPECT_TRUE(Target->Text.empty());
  EXPECT_FALSE(View->Data()->IsDragging());
}

// Each refused row shows which check wins: format, then aspect, then medium. The CF_BITMAP row
// also has a wrong aspect and still answers DV_E_FORMATETC. The medium is a mask, so asking for
// HGLOBAL and GDI together succeeds when one of them fits.
TEST_F(DragDropTest, DataObjectChecksComeInOrder) {
  auto source = TComPtr<TDVDropSource>::Adopt(NewSource());
  struct Row {
    UINT format;
    DWORD aspect;
    DWORD tymed;
    HRESULT expected;
  };
  const Row rows[] = {
      {CF_BITMAP, DVASPECT_THUMBNAIL, TYMED_GDI, DV_E_FORMATETC},  // no picture selected
      {CF_HDROP, DVASPECT_CONTENT, TYMED_HGLOBAL, DV_E_FORMATETC},
      {CF_TEXT, DVASPECT_THUMBNAIL, TYMED_NULL, DV_E_DVASPECT},    // aspect before medium
      {CF_TEXT, DVASPECT_CONTENT, TYMED_GDI, DV_E_TYMED},
      {CF_DVF(), DVASPECT_CONTENT, TYMED_HGLOBAL | TYMED_GDI, S_OK},
      {CF_RTF(), DVASPECT_CONTENT, TYMED_HGLOBAL, S_OK},
      {CF_UNICODETEXT, DVASPECT_CONTENT, TYMED_HGLOBAL, S_OK},
  };
  for (const Row& r : rows) {
    // DVFormatEtc fills in the fields that the row does not vary; aspect and medium are then
    // overwritten.
    FORMATETC f = DVFormatEtc(r.format);
    f.dwAspect = r.aspect;
    f.tymed = r.tymed;
    EXPECT_EQ(source->QueryGetData(&f), r.expected) << r.format;
    STGMEDIUM m;
    // GetData has to give the same answer as QueryGetData for the same request, because callers
    // use the query to decide whether to ask.
    EXPECT_EQ(source->GetData(&f, &m), r.expected) << r.format;
    // Runs for the refused rows too, so a failing GetData has to leave the medium in a state that
    // can be released.
    ReleaseStgMedium(&m);
  }
  FORMATETC out;
  // The pointer starts out non-null so that the check below proves the call cleared it. The same
  // structure serves as input and output.
  out.ptd = &out;
  EXPECT_EQ(source->GetCanonicalFormatEtc(&out, &out), E_NOTIMPL);
  EXPECT_EQ(out.ptd, nullptr);
  EXPECT_EQ(source->SetData(&out, nullptr, false), E_NOTIMPL);
  EXPECT_EQ(source->DAdvise(&out, 0, nullptr, nullptr), OLE_E_ADVISENOTSUPPORTED);
  // Again a non-null start value, never dereferenced, to show that the out pointer is cleared
  // although the call fails.
  IUnknown* advise = reinterpret_cast<IUnknown*>(&out);
  EXPECT_EQ(source->EnumDAdvise(&advise), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(advise, nullptr);
  // Escape cancels even with the button still down; without it, a held button goes on with the
  // drag and a released one drops.
  EXPECT_EQ(source->QueryContinueDrag(true, MK_LBUTTON), DRAGDROP_S_CANCEL);
  EXPECT_EQ(source->QueryContinueDrag(false, MK_LBUTTON), S_OK);
  EXPECT_EQ(source->QueryContinueDrag(false, 0), DRAGDROP_S_DROP);
  EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
}

// With GetDataHere the caller supplies the block and the source may only fill it, so success
// depends on the block's size. "Title 1" with its zero takes 8 bytes: it fits in 64 and not in 4.
TEST_F(DragDropTest, GetDataHereFitsTheCallersBlock) {
  auto source = TComPtr<TDVDropSource>::Adopt(NewSource());
  FORMATETC f = DVFormatEtc(CF_UNICODETEXT);
  STGMEDIUM m;
  m.tymed = TYMED_HGLOBAL;
  m.hGlobal = GlobalAlloc(GHND, 64);
  EXPECT_EQ(source->GetDataHere(&f, &m), DV_E_FORMATETC);  // while GetData renders it
  f = DVFormatEtc(CF_TEXT);
  EXPECT_EQ(source->GetDataHere(&f, &m), S_OK);
  // The block is larger than the text; TextBlockString stops at the first zero, so the rest of the
  // 64 bytes does not show.
  EXPECT_EQ(TextBlockString(GlobalBytes(m.hGlobal)), "Title 1");
  STGMEDIUM small;
  small.tymed = TYMED_HGLOBAL;
  small.hGlobal = GlobalAlloc(GHND, 4);
  EXPECT_EQ(source->GetDataHere(&f, &small), STG_E_MEDIUMFULL);
  // Both blocks were allocated here and stay the caller's, after the failed call as well, so the
  // test releases them.
  ReleaseStgMedium(&m);
  ReleaseStgMedium(&small);
}

// The cache holds one rendered medium and gives it away once. A request for another format must
// neither receive it nor use it up.
TEST_F(DragDropTest, CachedMediumIsServedOnlyForItsOwnFormat) {
  auto source = TComPtr<TDVDropSource>::Adopt(NewSource());
  ASSERT_TRUE(source->CacheData(CF_TEXT));
  const FORMATETC rtf = DVFormatEtc(CF_RTF()), text = DVFormatEtc(CF_TEXT);
  STGMEDIUM m;
  ASSERT_EQ(source->GetData(&rtf, &m), S_OK);
  EXPECT_EQ(std::string(GlobalBytes(m.hGlobal)).rfind("{\\rtf1", 0), 0u);  // rendered, not the cache
  ReleaseStgMedium(&m);
  EXPECT_TRUE(source->HasCachedData());
  // Counting blocks tells handing over from copying. With N blocks, the cached one included,
  // serving it leaves N; releasing it gives N - 1, and the fresh rendering of the next request
  // brings the count back to N.
  const size_t blocks = GlobalBlockCount();
  ASSERT_EQ(source->GetData(&text, &m), S_OK);  // the cached block itself
  EXPECT_EQ(GlobalBlockCount(), blocks);
  EXPECT_FALSE(source->HasCachedData());
  EXPECT_EQ(TextBlockString(GlobalBytes(m.hGlobal)), "Title 1");
  ReleaseStgMedium(&m);
  ASSERT_EQ(source->GetData(&text, &m), S_OK);  // rendered again
  EXPECT_EQ(GlobalBlockCount(), blocks);
  ReleaseStgMedium(&m);
  // The source does not offer files, so there is nothing to render and cache.
  EXPECT_FALSE(source->CacheData(CF_HDROP));
}

TEST_F(DragDropTest, FormatEnumeratorRowByRow) {
  auto source = TComPtr<TDVDropSource>::Adopt(NewSource());
  IEnumFORMATETC* raw = nullptr;
  ASSERT_EQ(source->EnumFormatEtc(DATADIR_GET, &raw), S_OK);
  auto formats = TComPtr<IEnumFORMATETC>::Adopt(raw);
  FORMATETC got[6];
  uint32_t fetched = 0;
  // Asking for six when four exist returns S_FALSE but still delivers the four, so a caller has to
  // look at the fetched count and not just at the result.
  EXPECT_EQ(formats->Next(6, got, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 4u);
  const UINT expected[] = {CF_DVF(), CF_RTF(), CF_TEXT, CF_UNICODETEXT};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(got[i].cfFormat, expected[i]);
    EXPECT_EQ(got[i].tymed, TYMED_HGLOBAL);
    EXPECT_EQ(got[i].dwAspect, DVASPECT_CONTENT);
    EXPECT_EQ(got[i].lindex, -1);
  }
  EXPECT_EQ(formats->Reset(), S_OK);
  // Moves to index 2. The clone made next takes over that position, which is why its first format
  // is CF_TEXT and not the DVF format at index 0.
  EXPECT_EQ(formats->Skip(2), S_OK);
  IEnumFORMATETC* clone = nullptr;
  ASSERT_EQ(formats->Clone(&clone), S_OK);
  auto cloned = TComPtr<IEnumFORMATETC>::Adopt(clone);
  EXPECT_EQ(cloned->Next(1, got, nullptr), S_OK);
  EXPECT_EQ(got[0].cfFormat, CF_TEXT);
  // Two formats remain after index 2, so skipping three runs past the end and says so with
  // S_FALSE.
  EXPECT_EQ(formats->Skip(3), S_FALSE);
  EXPECT_EQ(source->EnumFormatEtc(DATADIR_SET, &raw), E_NOTIMPL);
  EXPECT_EQ(source->EnumFormatEtc(7, &raw), E_INVALIDARG);

  // A selected bitmap adds CF_BITMAP at index 4 as a GDI medium.
  TBitmap bitmap;
  bitmap.SetSize(4, 3);
  TDVEnumFormatEtc withPicture(&bitmap);
  EXPECT_EQ(withPicture.FormatAt(4), static_cast<UINT>(CF_BITMAP));
  // An index past the last format yields 0 instead of failing.
  EXPECT_EQ(withPicture.FormatAt(5), 0u);
  // A metafile adds its own format there instead.
  const std::unique_ptr<TGraphic> metafile = dvtest::MetafileGraphic(dvtest::EmfBytes());
  EXPECT_EQ(TDVEnumFormatEtc(metafile.get()).FormatAt(4), static_cast<UINT>(CF_ENHMETAFILE));
  EXPECT_EQ(DVFormatEtc(CF_BITMAP).tymed, TYMED_GDI);
  EXPECT_EQ(DVFormatEtc(CF_ENHMETAFILE).tymed, TYMED_HGLOBAL);  // a metafile travels as its bytes
  EXPECT_EQ(DVFormatEtc(CF_METAFILEPICT).tymed, TYMED_HGLOBAL);
}

// A picture selected alone and dragged out goes in its own form too (a JPEG as a bitmap, a
// metafile as its bytes), and a program that reads only pictures gets it as image/png.
TEST_F(DragDropTest, DraggedPictureIsOfferedAsAPicture) {
  // Make is a function and not a finished graphic, so each picture is built when its turn comes
  // and ownership passes straight to the document.
  const struct {
    const char* Kind;
    std::function<std::unique_ptr<TGraphic>()> Make;
    UINT Format;
    const char* Target;
  } kinds[] = {
      {"JPEG",
       [] {
         TBitmap red;
         red.SetSize(96, 48);
         red.Canvas().Brush()->SetColor(clRed);
         red.Canvas().FillRect(TRect(0, 0, 96, 48));
         auto jpeg = std::make_unique<TJPEGImage>();
         jpeg->Assign(red);
         return std::unique_ptr<TGraphic>(std::move(jpeg));
       },
       CF_BITMAP, "image/bmp"},
      {"EMF", [] { return dvtest::MetafileGraphic(dvtest::EmfFilledBytes(0x0000FF)); }, CF_ENHMETAFILE, "image/x-emf"},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.Kind);
    LoadTextAndPicture(kind.Make());
    // A picture has just two positions, 0 before it and 1 after it, so this selects the picture
    // alone.
    View->SelectRange(1, 0, 1, 1);
    bool created = false;
    // The source belongs to the view's data, which is told to forget it at the end of each round
    // so that the next picture gets a source of its own.
    TDVDropSource* source = View->Data()->GetDragSource(created);
    ASSERT_NE(source, nullptr);
    const std::vector<UINT> formats = DataObjectFormats(source);
    ASSERT_FALSE(formats.empty());
    // The picture's format comes after the text formats in the source's list.
    EXPECT_EQ(formats.back(), kind.Format);
    const std::vector<std::string> targets = ExportTargets(formats, DataObjectBlocks(source));
    for (const char* wanted : {kind.Target, "image/png"})
      EXPECT_NE(std::find(targets.begin(), targets.end(), std::string(wanted)), targets.end()) << wanted;
    const std::optional<std::string> png = RenderExportTarget("image/png", DataObjectBlocks(source));
    ASSERT_TRUE(png.has_value());
    const std::shared_ptr<TDib> read = DecodePng(reinterpret_cast<const uint8_t*>(png->data()), png->size());
    ASSERT_EQ(read->Width(), 96);
    // The centre of the 96 x 48 picture, well away from edges that scaling or compression could
    // blur.
    const TColor middle = read->PixelColor(48, 24);
    // The limits are loose because JPEG is lossy: the red that went in need not come back as
    // exactly 255, 0, 0.
    EXPECT_GT(GetRValue(middle), 200);
    EXPECT_LT(GetGValue(middle) + GetBValue(middle), 60);
    View->Data()->ForgetDragSource(false);
  }
}

TEST_F(DragDropTest, TargetNeverAnswersAnEffectThatWasNotOffered) {
  struct Row {
    DWORD keyState;
    DWORD offered;
    DWORD expected;
  };
  // The drag does not come from the target's view: a move only when nothing else is offered, and
  // not with Ctrl.
  const Row rows[] = {
      {0, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
      {0, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
      {MK_CONTROL, DROPEFFECT_MOVE, DROPEFFECT_NONE},
      {0, DROPEFFECT_LINK, DROPEFFECT_LINK},
      {MK_CONTROL, DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_LINK},
      {0, DROPEFFECT_NONE, DROPEFFECT_NONE},
  };
  // With Ctrl held and only a move offered the answer is none, though a link is still taken when
  // it is offered beside the move.
  for (const Row& r : rows) EXPECT_EQ(DropTarget->ChooseEffect(r.keyState, r.offered), r.expected) << r.offered;

  // A drag from the target's own view moves unless Ctrl is held.
  auto own = TComPtr<TDVDropTarget>::Adopt(new TDVDropTarget(View));
  bool created = false;
  // Creating the drag source is what marks the drag as the view's own. Without it, the target
  // built on the same view would prefer to copy, as in the table above.
  ASSERT_NE(View->Data()->GetDragSource(created), nullptr);
  EXPECT_TRUE(created);
  EXPECT_EQ(own->ChooseEffect(0, DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_MOVE);
  EXPECT_EQ(own->ChooseEffect(MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_COPY);
  View->Data()->ForgetDragSource(false);

  // Files over a view that takes them: copy when offered, link otherwise, never an unoffered one.
  auto files = TComPtr<TDataObject>::Adopt(new TDataObject);
  files->SetFiles({"C:\\a.txt"});
  const TPoint over = At(300, 40);
  // Answer is still 0 here, so the result is the target's own choice.
  EXPECT_EQ(DropFromDesktop(files.Get(), over, DROPEFFECT_COPY | DROPEFFECT_LINK), DROPEFFECT_COPY);
  EXPECT_EQ(Target->Files, std::vector<AnsiString>{"C:\\a.txt"});
  EXPECT_EQ(DropFromDesktop(files.Get(), over, DROPEFFECT_LINK), DROPEFFECT_LINK);
  // The view answers copy: reported as a link when only a link was offered, and as nothing when
  // only a move was.
  Target->Answer = DROPEFFECT_COPY;
  // The variable is both input and output: the offered effects go in and the effect performed
  // comes back, so it is set anew before each call.
  DWORD effect = DROPEFFECT_LINK;
  EXPECT_EQ(DropTarget->Drop(files.Get(), 0, over, &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_LINK);
  effect = DROPEFFECT_MOVE;
  EXPECT_EQ(DropTarget->Drop(files.Get(), 0, over, &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  // Data the view does not take: no effect on enter.
  auto other = TComPtr<TDataObject>::Adopt(new TDataObject);
  // CF_DIB is not among the formats that TDropView accepts.
  other->SetBytes(CF_DIB, "x");
  effect = DROPEFFECT_COPY;
  EXPECT_EQ(DropTarget->DragEnter(other.Get(), 0, over, &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  effect = DROPEFFECT_COPY;
  // DragOver receives no data object, so the target has to remember the refusal from DragEnter.
  EXPECT_EQ(DropTarget->DragOver(0, over, &effect), S_OK);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
}

TEST_F(DragDropTest, DeferredDropAndEndDragRecordsFireTheirEvents) {
  std::vector<std::string> fired;
  View->OnDragDrop = [&](TObject*, TObject* source, int x, int y) {
    fired.push_back("drop " + std::to_string(source == Target) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  View->OnEndDrag = [&](TObject*, TObject* target, int x, int y) {
    fired.push_back("end " + std::to_string(target == Target) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  for (bool end : {false, true}) {
    // The flag picks the event: false for the drop, true for the end of the drag. The record
    // travels as a bare pointer in the message parameter and the test does not free it.
    auto* record = new TDVDNDMessageData(end);
    record->X = 7;
    record->Y = 9;
    record->Object = Target;
    PostMessage(View->Handle(), DVM_DEFERREDEVENT, 0, reinterpret_cast<LPARAM>(record));
  }
  // The records were posted and not sent, so neither event fires before the queue is pumped, and
  // they then fire in posting order.
  Driver.RunUntilIdle();
  EXPECT_EQ(fired, (std::vector<std::string>{"drop 1 7,9", "end 1 7,9"}));
}

TEST(DropReadersTest, BlocksAreReadWithinTheirSize) {
  // Builds a 32-bit number as little-endian bytes: 3 gives 03 00 00 00.
  const auto le = [](uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  struct DvfRow {
    std::string block;
    std::string payload;
  };
  // A block is a four-byte length followed by the data. The smaller of the stated and the present
  // length wins, so 2 before "abc" gives "ab" and 1000 gives "abc". A block too short for its
  // length gives nothing, and neither does a length with the top bit set.
  const DvfRow dvf[] = {
      {"", ""}, {"\x03\x00\x00", ""}, {le(3) + "abc", "abc"}, {le(2) + "abc", "ab"},
      {le(1000) + "abc", "abc"}, {le(0x80000000u) + "abc", ""}, {le(0xFFFFFFFFu) + "abc", ""},
  };
  for (const DvfRow& r : dvf) EXPECT_EQ(std::string(DVFBlockPayload(r.block)), r.payload);

  EXPECT_EQ(TextBlockString(std::string("ab\0cd", 5)), "ab");
  EXPECT_EQ(TextBlockString("no zero"), "no zero");
  // The text is read in byte pairs and ends at a pair of zeros: 'a', 'b', then the zero pair, so
  // four bytes remain and "c" is not reached. An odd last byte belongs to no pair and is dropped,
  // as the next check shows.
  EXPECT_EQ(UnicodeTextBlockString(std::string("a\0b\0\0\0c\0", 8)), std::string("a\0b\0", 4));
  EXPECT_EQ(UnicodeTextBlockString(std::string("a\0b", 3)), std::string("a\0", 2));
  EXPECT_EQ(UnicodeTextBlockString(std::string("a\0\0b\0", 5)), std::string("a\0\0b", 4));  // zero on a pair only

  // A DIB with a 124-byte header and bit-field masks, one 32-bit pixel.
  std::string dib = le(124) + le(1) + le(1) + std::string("\x01\x00\x20\x00", 4) + le(3) + le(4);
  // Fills the header up to its stated 124 bytes. The three colour masks then go in at byte 40,
  // inside the header, and the pixel follows at byte 124.
  dib.resize(124, '\0');
  dib.replace(40, 12, le(0xFF0000) + le(0xFF00) + le(0xFF));
  dib += le(0x00336699);
  HBITMAP bitmap = DibBlockBitmap(dib);
  EXPECT_NE(bitmap, 0u);
  DeleteObject(bitmap);
  // Too short for its header, or a colour table past the block's end.
  EXPECT_EQ(DibBlockBitmap(dib.substr(0, 100)), 0u);
  std::string paletted = le(40) + le(1) + le(1) + std::string("\x01\x00\x08\x00", 4) + le(0) + le(4);
  // Eight bits per pixel with a colour count of 0 means a full table of 256 entries, or 1024
  // bytes, while only four bytes follow the header.
  paletted.resize(40, '\0');
  EXPECT_EQ(DibBlockBitmap(paletted + "abcd"), 0u);

  const std::string files = MakeDropFilesBlock({"C:\\a.txt", "D:\\b.bmp"}, false);
  EXPECT_EQ(DroppedFilesBlockNames(files), (std::vector<AnsiString>{"C:\\a.txt", "D:\\b.bmp"}));
  // Cutting six bytes removes the end of the second name with its terminator. A name that is not
  // terminated inside the block is left out, and the first one is still returned.
  EXPECT_EQ(DroppedFilesBlockNames(files.substr(0, files.size() - 6)), std::vector<AnsiString>{"C:\\a.txt"});
  EXPECT_TRUE(DroppedFilesBlockNames(files.substr(0, 12)).empty());
  std::string farNames = files;
  // The first field is the offset of the names. A value near the 32-bit limit must be compared
  // with the block's size in a way that cannot wrap round.
  farNames.replace(0, 4, le(0xFFFFFF00u));
  EXPECT_TRUE(DroppedFilesBlockNames(farNames).empty());
  const std::string wide = MakeDropFilesBlock({"C:\\w.txt"}, true);
  EXPECT_EQ(DroppedFilesBlockNames(wide), std::vector<AnsiString>{"C:\\w.txt"});
  // Five bytes are more than the two closing UTF-16 zeros, so the cut reaches into the only name
  // and nothing is returned.
  EXPECT_TRUE(DroppedFilesBlockNames(wide.substr(0, wide.size() - 5)).empty());
}

TEST(DropReadersTest, FileGroupNamesNeedTheirWholeRecordAndStopAt260) {
  // A four-byte count and one record of 332 bytes. The name starts at byte 76 and has room for 260
  // characters, so it ends at 336, exactly where the record does. A block of 335 bytes is
  // therefore one short and gives no name.
  std::string block(4 + 332, '\0');
  block[0] = 1;
  block.replace(76, 8, "link.url");
  EXPECT_EQ(FileGroupFirstName(block), "link.url");
  // No zero in the name field: 260 characters, not a byte more.
  std::string full = block;
  full.replace(76, 260, std::string(260, 'n'));
  // The extra bytes would show up in the result if reading ran on past the name field.
  full += "tail";
  EXPECT_EQ(FileGroupFirstName(full), std::string(260, 'n'));
  EXPECT_EQ(FileGroupFirstName(block.substr(0, 335)), "");
  EXPECT_EQ(FileGroupFirstName(""), "");
}

TEST(DropReadersTest, HTMLSourceURLGivesThePicturesFolder) {
  struct Row {
    std::string Block;
    std::string Path;
  };
  const Row rows[] = {
      {"Version:0.9\r\nSourceURL:file:///C:/docs/page.htm\r\n<html>", "C:\\docs\\"},
      {"SourceURL:FILE:///d:/a/b/c.htm", "d:\\a\\b\\"},
      {"SourceURL:file://server/share/p.htm\n", "server\\share\\"},
      {"SourceURL:http://host/dir/page.htm\r\n", "http://host/dir/"},
      {std::string("SourceURL:http://host/x/y.htm\0more", 35), "http://host/x/"},
      // UTF-8 in the URL comes out in the ANSI code page.
      {"SourceURL:file:///C:/\xD0\x94/p.htm", "C:\\\xC4\\"},
      {"Version:0.9\r\n<html>", ""},
      {"SourceURL:page.htm", ""},
  };
  // The page's own name is cut off and the folder keeps its last separator. File addresses come
  // out with backslashes and web addresses keep their slashes; the scheme is matched without
  // regard to case. A line end or a zero byte ends the address, and an address without a folder
  // gives an empty path.
  for (const Row& r : rows) EXPECT_EQ(HTMLBlockBasePath(r.Block), r.Path) << r.Block;
}

}  // namespace richdoc
