/*
 * Runs whole drag-and-drop gestures in one window and checks the data object and file-list blocks
 * that carry the data. A press in the window makes the recorder's handler call DoDragDrop, whose
 * loop reads the queued input, asks the source whether to go on and tells the target under the
 * pointer. The target picks an effect and keeps what it received, while the outcome lands in the
 * fixture's Result and Effect. Drops from the desktop reach the same registered target without a
 * source of the test's own.
 */
#include "platform/ui/windows/DragDrop.h"

#include "UiFixture.h"
#include "platform/base/CodePage.h"
#include "platform/ui/windows/Clipboard.h"

namespace platform {

namespace {

// Takes CF_TEXT; moves unless Ctrl is held, as a text view does.
class TTextTarget : public TUnknownImpl<IDropTarget> {
public:
  HRESULT DragEnter(IDataObject* data, DWORD keyState, TPoint, DWORD* effect) override {
    ++Enters;
    FORMATETC f;
    f.cfFormat = CF_TEXT;
    // The data is looked at once, on entry; DragOver gets no data object, so Choose relies on this
    // answer until the next entry.
    Acceptable = data->QueryGetData(&f) == S_OK;
    *effect = Choose(keyState, *effect);
    return S_OK;
  }
  HRESULT DragOver(DWORD keyState, TPoint, DWORD* effect) override {
    ++Overs;
    *effect = Choose(keyState, *effect);
    return S_OK;
  }
  HRESULT DragLeave() override {
    ++Leaves;
    return S_OK;
  }
  HRESULT Drop(IDataObject* data, DWORD keyState, TPoint pt, DWORD* effect) override {
    FORMATETC f;
    f.cfFormat = CF_TEXT;
    STGMEDIUM m;
    // Taking the block as a C string cuts it at its terminating zero, so padding after the text
    // does not count.
    if (data->GetData(&f, &m) == S_OK) Received = AnsiString(GlobalBytes(m.hGlobal).data());
    // The receiver owns the medium that GetData filled in and must release it after copying the
    // text out.
    ReleaseStgMedium(&m);
    DropPoint = pt;
    *effect = Choose(keyState, *effect);
    return S_OK;
  }
  // Offered copy and move, it gives move with Ctrl up and copy with Ctrl down. Offered copy alone,
  // it gives copy either way; offered move alone with Ctrl down, the mask leaves 0, which is no
  // drop.
  DWORD Choose(DWORD keyState, DWORD offered) const {
    if (!Acceptable) return DROPEFFECT_NONE;
    if (!(keyState & MK_CONTROL) && (offered & DROPEFFECT_MOVE)) return DROPEFFECT_MOVE;
    return offered & DROPEFFECT_COPY;
  }
  bool Acceptable = false;
  int Enters = 0, Overs = 0, Leaves = 0;
  AnsiString Received;
  TPoint DropPoint;
};

class TButtonSource : public TUnknownImpl<IDropSource> {
public:
  // Escape is tested first, so it cancels even while the button is still down. Otherwise the drag
  // lasts as long as the left button is held, and letting go means drop.
  HRESULT QueryContinueDrag(bool escape, DWORD keyState) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return (keyState & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD effect) override {
    LastFeedback = effect;
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
  DWORD LastFeedback = 0;
};

}  // namespace

class DragDropTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    Window = MakeWindow(Rec, WS_POPUP | WS_VISIBLE, {0, 0, 400, 300});
    Data = TComPtr<TDataObject>::Adopt(new TDataObject);
    Data->SetText(Ru("Перетащи меня"));
    Target = TComPtr<TTextTarget>::Adopt(new TTextTarget);
    Source = TComPtr<TButtonSource>::Adopt(new TButtonSource);
    ASSERT_EQ(RegisterDragDrop(Window, Target.Get()), S_OK);
    // A press in the window starts the drag, as a view does.
    Rec.Handler = [this](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
      // DoDragDrop runs its own message loop inside this handler, so Started is set before the
      // call to keep another press from starting a nested drag.
      if (m != WM_LBUTTONDOWN || Started) return false;
      Started = true;
      Result = DoDragDrop(Data.Get(), Source.Get(), DROPEFFECT_COPY | DROPEFFECT_MOVE, &Effect);
      return true;
    };
  }
  void TearDown() override {
    // Registrations outlive a single test, so they are dropped here, while the window and the
    // target still exist.
    RevokeAllDragDrop();
    UiTest::TearDown();
  }
  // The whole gesture is queued first: the drag loop reads it as it runs.
  void Gesture(std::vector<std::function<void()>> steps) {
    for (auto& step : steps) step();
    // Dispatching the queued press enters DoDragDrop, which eats the remaining steps before this
    // returns.
    FDriver.RunUntilIdle();
  }

  TRecorder Rec;
  HWND Window = 0;
  TComPtr<TDataObject> Data;
  TComPtr<TTextTarget> Target;
  TComPtr<TButtonSource> Source;
  bool Started = false;
  HRESULT Result = 0;
  DWORD Effect = 0;
};

TEST_F(DragDropTest, DragInsideOneWindowMovesTheData) {
  auto& ws = WindowSystem();
  Gesture({[&] { ws.InjectMouseMove({20, 20}); }, [&] { ws.InjectMouseButton(0, true, {20, 20}); },
           [&] { ws.InjectMouseMove({100, 80}); }, [&] { ws.InjectMouseMove({200, 150}); },
           [&] { ws.InjectMouseButton(0, false, {200, 150}); }});
  EXPECT_EQ(Result, DRAGDROP_S_DROP);
  EXPECT_EQ(Effect, DROPEFFECT_MOVE);
  EXPECT_EQ(Target->Received, Ru("Перетащи меня"));
  EXPECT_EQ(Target->DropPoint, TPoint(200, 150));
  EXPECT_EQ(Target->Enters, 1);
  // The move before the press is not part of the drag. Of the two after it, the one to (100, 80)
  // enters and the one to (200, 150) is the single DragOver.
  EXPECT_EQ(Target->Overs, 1);
  EXPECT_EQ(Source->LastFeedback, DROPEFFECT_MOVE);
}

TEST_F(DragDropTest, CtrlHeldCopiesAndEscapeCancels) {
  auto& ws = WindowSystem();
  // Ctrl goes down after the drag has begun and comes up after the drop, so the effect must follow
  // the key state of the moment.
  Gesture({[&] { ws.InjectMouseMove({20, 20}); }, [&] { ws.InjectMouseButton(0, true, {20, 20}); },
           [&] { ws.InjectKey(VK_CONTROL, true); }, [&] { ws.InjectMouseMove({50, 50}); },
           [&] { ws.InjectMouseButton(0, false, {50, 50}); }, [&] { ws.InjectKey(VK_CONTROL, false); }});
  EXPECT_EQ(Effect, DROPEFFECT_COPY);

  // Without this the handler would ignore the second press, and the results of the first drag
  // would be checked again.
  Started = false;
  Target->Received.clear();
  Gesture({[&] { ws.InjectMouseButton(0, true, {50, 50}); }, [&] { ws.InjectMouseMove({60, 60}); },
           [&] { ws.InjectKey(VK_ESCAPE, true); }, [&] { ws.InjectMouseMove({70, 70}); },
           [&] { ws.InjectMouseButton(0, false, {70, 70}); }});
  EXPECT_EQ(Result, DRAGDROP_S_CANCEL);
  EXPECT_EQ(Effect, DROPEFFECT_NONE);
  EXPECT_TRUE(Target->Received.empty());
  // The first gesture ended in Drop, which sends no DragLeave, so the one counted here comes from
  // the cancel.
  EXPECT_EQ(Target->Leaves, 1);
}

TEST_F(DragDropTest, RefusedDataDropsNothingAndDesktopFilesArrive) {
  auto files = TComPtr<TDataObject>::Adopt(new TDataObject);
  files->SetFiles({"C:\\a.txt", Ru("D:\\папка\\б.bmp")});
  EXPECT_EQ(DropFromDesktop(files.Get(), {30, 30}), DROPEFFECT_NONE);  // the target wants text
  // A refused drop ends with DragLeave instead of Drop, so the target can still tidy up.
  EXPECT_EQ(Target->Leaves, 1);

  FORMATETC f;
  f.cfFormat = CF_HDROP;
  STGMEDIUM m;
  ASSERT_EQ(files->GetData(&f, &m), S_OK);
  EXPECT_EQ(ReadDropFilesBlock(GlobalBytes(m.hGlobal)), (std::vector<AnsiString>{"C:\\a.txt", Ru("D:\\папка\\б.bmp")}));
  EXPECT_EQ(DragQueryFile(m.hGlobal, 0xFFFFFFFF, nullptr, 0), 2u);
  char name[5];
  // The result is the full length of "C:\a.txt", 8, although the 5-byte buffer has room for just
  // four characters and the zero.
  EXPECT_EQ(DragQueryFile(m.hGlobal, 0, name, sizeof name), 8u);
  EXPECT_STREQ(name, "C:\\a");
  ReleaseStgMedium(&m);
  EXPECT_EQ(m.hGlobal, 0u);

  // Choose prefers move while Ctrl is up, so getting copy shows that move was not on offer.
  EXPECT_EQ(DropTextFromDesktop(Ru("С рабочего стола"), {30, 30}), DROPEFFECT_COPY);
  EXPECT_EQ(Target->Received, Ru("С рабочего стола"));
  EXPECT_EQ(DropFilesFromDesktop({"C:\\a.txt"}, {30, 30}), DROPEFFECT_NONE);
  EXPECT_EQ(DropFromDesktop(Data.Get(), {900, 700}), DROPEFFECT_NONE);  // nobody there
}

TEST_F(DragDropTest, DataObjectChecksAndEnumerates) {
  FORMATETC f;
  f.cfFormat = CF_TEXT;
  f.dwAspect = DVASPECT_THUMBNAIL;
  // One field is spoiled at a time, so each error code can be tied to its cause: the aspect, the
  // medium, then the format itself.
  EXPECT_EQ(Data->QueryGetData(&f), DV_E_DVASPECT);
  f.dwAspect = DVASPECT_CONTENT;
  f.tymed = TYMED_GDI;
  EXPECT_EQ(Data->QueryGetData(&f), DV_E_TYMED);
  f.cfFormat = CF_BITMAP;
  EXPECT_EQ(Data->QueryGetData(&f), DV_E_FORMATETC);
  f.cfFormat = CF_TEXT;
  f.tymed = TYMED_HGLOBAL;
  STGMEDIUM small;
  small.tymed = TYMED_HGLOBAL;
  // Three bytes cannot hold the 13 characters and their zero, and GetDataHere may not replace the
  // caller's block with a larger one.
  small.hGlobal = GlobalAlloc(GHND, 3);
  EXPECT_EQ(Data->GetDataHere(&f, &small), STG_E_MEDIUMFULL);
  ReleaseStgMedium(&small);

  IEnumFORMATETC* e = nullptr;
  ASSERT_EQ(Data->EnumFormatEtc(DATADIR_GET, &e), S_OK);
  FORMATETC got[3];
  uint32_t fetched = 0;
  // S_FALSE means fewer than the three asked for; the count tells how many entries of got are
  // filled.
  EXPECT_EQ(e->Next(3, got, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(got[0].cfFormat, CF_TEXT);
  EXPECT_EQ(got[1].cfFormat, CF_UNICODETEXT);
  IEnumFORMATETC* clone = nullptr;
  e->Reset();
  e->Skip(1);
  // A clone starts at the position of its origin, here past CF_TEXT, so its first item is the
  // Unicode format.
  ASSERT_EQ(e->Clone(&clone), S_OK);
  EXPECT_EQ(clone->Next(1, got, nullptr), S_OK);
  EXPECT_EQ(got[0].cfFormat, CF_UNICODETEXT);
  clone->Release();
  e->Release();
  EXPECT_EQ(Data->EnumFormatEtc(DATADIR_SET, &e), E_NOTIMPL);
  EXPECT_EQ(RegisterDragDrop(Window, Target.Get()), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(RevokeDragDrop(Window), S_OK);
  EXPECT_EQ(RevokeDragDrop(Window), DRAGDROP_E_NOTREGISTERED);
}

// The shell's call reads a file list the same way the block reader does, whatever its header
// says and however it ends.
TEST(DropFilesBlock, DragQueryFileAgreesWithTheReader) {
  // Builds the 20-byte header with just the offset of the names and the wide flag set. The offset
  // goes into its lowest byte, so it must stay below 256.
  const auto header = [](uint32_t offset, bool wide) {
    std::string h(20, '\0');
    h[0] = static_cast<char>(offset);
    h[16] = wide ? 1 : 0;
    return h;
  };
  // A name counts only when its terminator is found. In the wide case of 7 bytes, "a" and its zero
  // take four, "b" takes two, and the single byte left cannot be a terminator, so "b" is dropped.
  struct Case {
    std::string block;
    std::vector<AnsiString> names;
  } cases[] = {
      {MakeDropFilesBlock({"C:\\a.txt", "D:\\a very long name.bmp"}, false), {"C:\\a.txt", "D:\\a very long name.bmp"}},
      {MakeDropFilesBlock({Ru("C:\\папка"), "x"}, true), {Ru("C:\\папка"), "x"}},
      {header(20, false) + std::string("a\0\0b\0", 5), {"a"}},         // an empty name ends the list
      {header(20, false) + std::string("a\0bc", 4), {"a"}},              // an unterminated name is none
      {header(20, true) + std::string("a\0\0\0b\0c", 7), {"a"}},      // likewise wide, odd byte and all
      {header(21, false) + std::string("xa\0\0", 4), {"a"}},            // the offset is the header's
      {header(200, false) + std::string("a\0\0", 3), {}},               // an offset past the block
      {std::string("a\0\0", 3), {}},                                     // no room for the header
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadDropFilesBlock(c.block), c.names);
    const HGLOBAL h = GlobalFromBytes(c.block);
    ASSERT_EQ(DragQueryFile(h, 0xFFFFFFFF, nullptr, 0), c.names.size());
    // The loop goes one index past the last name on purpose: there the call must return 0 and
    // leave the "-" in the buffer.
    for (UINT i = 0; i <= c.names.size(); ++i) {
      char name[8] = "-";
      const AnsiString expected = i < c.names.size() ? c.names[i] : AnsiString();
      EXPECT_EQ(DragQueryFile(h, i, name, sizeof name), expected.size());
      // Eight bytes hold seven characters and the zero, so the 23-character name is cut to "D:\a
      // ve" while the returned length stays 23.
      EXPECT_EQ(AnsiString(name), i < c.names.size() ? expected.substr(0, 7) : "-");
    }
    GlobalFree(h);
  }
}

}  // namespace platform
