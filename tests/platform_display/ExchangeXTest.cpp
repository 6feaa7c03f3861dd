// Exchange with other programs under an X server: xclip reads what we copied (every target, large
// data in INCR pieces) and puts RTF, PNG and large text on the clipboard for us to paste; a small
// XDND peer (tests/desktop/XPeer.cpp) drops a file list on a window of ours and takes a drag of
// ours, also through a proxy; a change of the XKB group reaches the focused window as the
// input-language message.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "XSmoke.h"
#include "platform/base/CodePage.h"
#include "platform/base/CodePages.h"
#include "platform/gfx/bitmaps/Bitmap.h"
#include "platform/gfx/bitmaps/Png.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/windows/DragDrop.h"
#include "platform/ui/windows/KeyboardLayout.h"
#include "platform/ui/windows/Messages.h"
#include "platform/ui/windows/WindowSystem.h"

extern char** environ;

namespace platform {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs a shell command while the program keeps answering the X server (the command may be asking
// us for the clipboard); its exit code, or -1 when it is still running after ten seconds.
int RunServing(TUiDriver& driver, const std::string& command) {
  char shell[] = "/bin/sh", dashC[] = "-c";
  std::string script = command;
  char* argv[] = {shell, dashC, script.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, shell, nullptr, nullptr, argv, environ) != 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    WindowSystem().Backend().WaitEvents(5);
    driver.RunUntilIdle();
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// xclip leaves for the background before it takes the clipboard: waits until another program
// offers the format, and no longer the one the xclip before it offered (a slow machine may take
// seconds).
bool OfferedByAnother(TUiDriver& driver, UINT format, UINT before = 0) {
  auto offered = [&] { return IsClipboardFormatAvailable(format) && !(before && IsClipboardFormatAvailable(before)); };
  for (int i = 0; i < 500 && !offered(); ++i) SettleUnderX(driver, 1);
  return offered();
}

// Takes any drop, noting the files and the point.
class TFileTarget : public TUnknownImpl<IDropTarget> {
public:
  HRESULT DragEnter(IDataObject*, DWORD, TPoint, DWORD* effect) override {
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragOver(DWORD, TPoint, DWORD* effect) override {
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject* data, DWORD, TPoint pt, DWORD* effect) override {
    FORMATETC f;
    f.cfFormat = CF_HDROP;
    STGMEDIUM m;
    if (data->GetData(&f, &m) == S_OK) Files = ReadDropFilesBlock(GlobalBytes(m.hGlobal));
    ReleaseStgMedium(&m);
    Point = pt;
    *effect &= DROPEFFECT_COPY;
    return S_OK;
  }
  std::vector<AnsiString> Files;
  TPoint Point;
};

// Drops on release. Once the drag runs (and holds the mouse), the rest of the gesture comes in,
// a step each time the drag asks, as the pointer would move.
class TReleaseSource : public TUnknownImpl<IDropSource> {
public:
  HRESULT QueryContinueDrag(bool escape, DWORD keyState) override {
    if (!Gesture.empty()) {
      Gesture.front()();
      Gesture.erase(Gesture.begin());
    }
    if (escape) return DRAGDROP_S_CANCEL;
    return (keyState & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  std::vector<std::function<void()>> Gesture;
  HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ExchangeXSmoke, ClipboardDragAndLayoutInsideX) {
  const char* verdictPath = std::getenv("LUDRA_SMOKE_VERDICT");
  if (!verdictPath) GTEST_SKIP() << "runs only under the smoke test's X server";
  std::ofstream verdict(verdictPath);
  if (!StartSdlInsideX(verdict, true)) return;
  TUiDriver driver;
  auto* form = TForm::Create<TForm>(&*Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 300, 200);
  form->Show();
  SettleUnderX(driver);
  const std::string dir = std::string(LUDRA_BINARY_DIR) + "/exchange_x";
  std::filesystem::create_directories(dir);
  std::string failures;
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) failures += what + "; ";
  };

  // Copy: every format is offered and each target read back.
  const UINT rtf = RegisterClipboardFormat("Rich Text Format");
  TBitmap dot;
  dot.SetPixelFormat(pf24bit);
  dot.SetSize(4, 3);
  dot.Canvas().SetPixels(3, 2, clRed);
  OpenClipboard(form->Handle());
  EmptyClipboard();
  SetClipboardData(CF_TEXT, GlobalFromBytes(Ru("Привет") + '\0'));
  SetClipboardData(rtf, GlobalFromBytes(std::string("{\\rtf1 Hi}") + '\0'));
  SetClipboardData(CF_BITMAP, dot.ReleaseHandle());
  CloseClipboard();
  const std::string xclipOut = "xclip -o -selection clipboard ";
  check(RunServing(driver, xclipOut + "-t TARGETS > " + dir + "/targets") == 0, "xclip read no targets");
  const std::string targets = Slurp(dir + "/targets");
  for (const char* t : {"text/rtf", "UTF8_STRING", "image/png", "TIMESTAMP", "MULTIPLE"})
    check(Contains(targets, t), std::string("no ") + t + " among the targets");
  check(RunServing(driver, xclipOut + "-t text/rtf > " + dir + "/rtf") == 0 && Slurp(dir + "/rtf") == "{\\rtf1 Hi}",
        "RTF read back as \"" + Slurp(dir + "/rtf") + "\"");
  check(RunServing(driver, xclipOut + "-t UTF8_STRING > " + dir + "/text") == 0 && Slurp(dir + "/text") == "Привет",
        "text read back as \"" + Slurp(dir + "/text") + "\"");
  check(RunServing(driver, xclipOut + "-t image/png > " + dir + "/dot.png") == 0, "no PNG read back");
  const std::string png = Slurp(dir + "/dot.png");
  try {
    const auto dib = DecodePng(reinterpret_cast<const uint8_t*>(png.data()), png.size());
    check(dib->Width() == 4 && dib->PixelColor(3, 2) == clRed, "the PNG read back is another picture");
  } catch (const EPNG&) {
    check(false, "the PNG read back does not decode");
  }
  // Several targets in one request, one of them not offered; the time the clipboard was taken.
  const std::string peer = LUDRA_XPEER;
  check(RunServing(driver, peer + " multiple text/rtf image/x-emf UTF8_STRING > " + dir + "/multiple") == 0 &&
            Slurp(dir + "/multiple") == "{\\rtf1 Hi}\n(refused)\nПривет\n",
        "MULTIPLE answered \"" + Slurp(dir + "/multiple") + "\"");
  check(RunServing(driver, xclipOut + "-t TIMESTAMP > " + dir + "/time") == 0 && !Slurp(dir + "/time").empty(),
        "no TIMESTAMP");
  // TEXT leaves the encoding to the owner: ours answers in UTF-8 and says so.
  check(RunServing(driver, peer + " convert TEXT > " + dir + "/text-type") == 0 &&
            Slurp(dir + "/text-type") == "UTF8_STRING Привет",
        "TEXT answered \"" + Slurp(dir + "/text-type") + "\"");
  // Large data goes in INCR pieces; the last one is short here, and the empty piece after it
  // ends the transfer (xclip waits for it).
  const std::string big((3 << 20) + 1000, 'x');
  Clipboard()->SetAsText(big);
  check(RunServing(driver, xclipOut + "-t UTF8_STRING > " + dir + "/big") == 0 && Slurp(dir + "/big") == big,
        "large text read back with " + std::to_string(Slurp(dir + "/big").size()) + " bytes");

  // Paste: RTF, a PNG picture and large text put on the clipboard by xclip.
  Spit(dir + "/in.rtf", "{\\rtf1 From xclip}");
  check(std::system(("xclip -i -selection clipboard -t text/rtf " + dir + "/in.rtf").c_str()) == 0, "xclip took no RTF");
  check(OfferedByAnother(driver, rtf), "no RTF to paste");
  OpenClipboard(form->Handle());
  check(std::string(AnsiBlockText(GlobalBytes(GetClipboardData(rtf)))) == "{\\rtf1 From xclip}", "the RTF pasted differs");
  CloseClipboard();
  Spit(dir + "/in.png", png);
  check(std::system(("xclip -i -selection clipboard -t image/png " + dir + "/in.png").c_str()) == 0, "xclip took no PNG");
  check(OfferedByAnother(driver, CF_DIB, rtf), "no picture to paste");
  TBitmap pasted;
  check(Clipboard()->AssignTo(pasted) && pasted.Width() == 4 && pasted.Canvas().Pixels(3, 2) == clRed,
        "the PNG did not paste as its picture");
  Spit(dir + "/big.txt", big);
  check(std::system(("xclip -i -selection clipboard -t UTF8_STRING " + dir + "/big.txt").c_str()) == 0, "xclip took no text");
  check(OfferedByAnother(driver, CF_TEXT, CF_DIB), "no text to paste");
  const size_t pastedBytes = Clipboard()->AsText().size();
  check(pastedBytes == big.size(), "large text pasted with " + std::to_string(pastedBytes) + " bytes");

  // A drop from another program: a file list at a point of our window.
  auto target = TComPtr<TFileTarget>::Adopt(new TFileTarget);
  RegisterDragDrop(form->Handle(), target.Get());
  Spit(dir + "/uris", "file:///tmp/%D0%B0%20b.txt\r\n");
  const int dropped = RunServing(driver, peer + " source 150 160 text/uri-list " + dir + "/uris > " + dir + "/source.out");
  check(dropped == 0, "the peer's drop was not taken (" + std::to_string(dropped) + "): " + Slurp(dir + "/source.out"));
  check(target->Files == std::vector<AnsiString>{Ru("/tmp/а b.txt")} && target->Point == TPoint(150, 160),
        "the dropped file or point differ");

  // Drags of ours onto another program's window: a plain one; one whose messages go to a proxy
  // that answers for the window each names (as another program of ours does); one that accepts a
  // move, then neither asks for the data nor says it finished, and so took nothing (the source must
  // not delete what it moved).
  const struct {
    std::string How;  // the peer's way of taking drops
    DWORD Ok;         // the effects the drag allows
    DWORD Effect;     // the one it must end with
    std::string Got;  // what the peer must get (UTF-8)
  } drags[] = {{"", DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY, "Тащу"},
               {"proxy", DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY, "Тащу"},
               {"silent", DROPEFFECT_MOVE, DROPEFFECT_NONE, ""}};
  auto data = TComPtr<TDataObject>::Adopt(new TDataObject);
  data->SetText(Ru("Тащу"));
  auto source = TComPtr<TReleaseSource>::Adopt(new TReleaseSource);
  auto& ws = WindowSystem();
  for (const auto& d : drags) {
    std::remove((dir + "/dropped").c_str());
    std::remove((dir + "/target.out").c_str());
    std::system((peer + " target 600 100 200 200 'text/plain;charset=utf-8' " + dir + "/dropped " + d.How + " > " + dir +
                 "/target.out 2>&1 & echo $! > " + dir + "/target.pid")
                    .c_str());
    for (int i = 0; i < 200 && !Contains(Slurp(dir + "/target.out"), "ready"); ++i) SettleUnderX(driver, 1);
    ws.InjectMouseButton(0, true, {150, 150});
    source->Gesture = {[&ws] { ws.InjectMouseMove({650, 150}); }, [&ws] { ws.InjectMouseMove({700, 200}); },
                       [&ws] { ws.InjectMouseButton(0, false, {700, 200}); }};
    DWORD effect = 0;
    const HRESULT result = DoDragDrop(data.Get(), source.Get(), d.Ok, &effect);
    check((result == DRAGDROP_S_DROP) == (d.Effect != DROPEFFECT_NONE) && effect == d.Effect,
          "the drag to the peer (" + d.How + ") ended with effect " + std::to_string(effect));
    check(Slurp(dir + "/dropped") == d.Got, "the peer (" + d.How + ") got \"" + Slurp(dir + "/dropped") + "\"");
    check(d.How != "silent" || Contains(Slurp(dir + "/target.out"), "dropped"), "the silent peer saw no drop");
    std::system(("kill $(cat " + dir + "/target.pid) 2> /dev/null").c_str());
  }

  // The keyboard layout: the second XKB group is Russian, and the focused window hears of it.
  if (std::system("command -v setxkbmap > /dev/null 2>&1") == 0) {
    static std::vector<std::pair<WPARAM, LPARAM>> heard;
    WNDCLASS cls;
    cls.lpszClassName = "ExchangeXProbe";
    cls.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_INPUTLANGCHANGE) heard.emplace_back(w, l);
      return DefWindowProc(h, m, w, l);
    };
    RegisterClass(cls);
    const HWND probe = CreateWindowEx(0, cls.lpszClassName, "", WS_POPUP | WS_VISIBLE, 100, 400, 50, 50, 0, 0, nullptr);
    SetFocus(probe);
    check(RunServing(driver, "setxkbmap -layout us,ru && " + peer + " group 1") == 0, "the group could not be switched");
    SettleUnderX(driver, 5);
    check(heard.size() == 1 && heard[0].first == RUSSIAN_CHARSET && KeyboardLayoutLanguage(heard[0].second) == 0x0419 &&
              KeyboardLayoutCodePage(GetKeyboardLayout(0)) == 1251,
          "the switch to the Russian layout was not heard");
    RunServing(driver, peer + " group 0");
    SettleUnderX(driver, 5);
    check(heard.size() == 2 && KeyboardLayoutCodePage(GetKeyboardLayout(0)) == 1252, "the switch back was not heard");
  }

  ResetUi();
  verdict << (failures.empty() ? "pass" : "fail: " + failures);
}

TEST(ExchangeXSmoke, ClipboardDragAndLayout) {
  ExpectPassUnderX("ExchangeXSmoke.ClipboardDragAndLayoutInsideX", std::string(LUDRA_BINARY_DIR) + "/exchange_x_verdict.txt");
}

}  // namespace
}  // namespace platform
