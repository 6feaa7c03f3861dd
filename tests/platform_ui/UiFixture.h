#pragma once
// Every window test starts from a fresh window system, application and screen, on a virtual clock.
#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Exception.h"
#include "platform/ui/forms/Application.h"
#include "platform/ui/windows/Clipboard.h"
#include "platform/ui/windows/DisplayBackend.h"
#include "platform/ui/windows/UiDriver.h"
#include "platform/ui/windows/WinApi.h"
#include "platform/ui/windows/WindowSystem.h"

namespace platform {

// A display that notes which parts of which windows reach it.
class TPresentLog : public TDisplayBackend {
public:
  const char* Name() const override { return "log"; }
  void Present(HWND hwnd, const TRect& r) override { Presents.push_back({hwnd, r}); }
  std::vector<std::pair<HWND, TRect>> Presents;
};

class UiTest : public ::testing::Test {
protected:
  void SetUp() override { ResetUi(); }
  void TearDown() override { ResetUi(); }

  // A plain window class whose procedure records every message and can be given handlers.
  struct TRecorder {
    std::vector<MSG> Log;
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> Handler;
    int Count(UINT msg) const {
      int n = 0;
      for (const MSG& m : Log) n += m.message == msg;
      return n;
    }
  };
  HWND MakeWindow(TRecorder& rec, DWORD style, TRect r, HWND parent = 0, DWORD exStyle = 0, TColor background = clNone) {
    WNDCLASS cls;
    cls.lpszClassName = "TestWindow" + std::to_string(reinterpret_cast<uintptr_t>(&rec));
    cls.style = CS_DBLCLKS;
    cls.Background = background;
    cls.lpfnWndProc = [&rec](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      MSG msg;
      msg.hwnd = h;
      msg.message = m;
      msg.wParam = w;
      msg.lParam = l;
      rec.Log.push_back(msg);
      LRESULT result = 0;
      if (rec.Handler && rec.Handler(h, m, w, l, result)) return result;
      return DefWindowProc(h, m, w, l);
    };
    RegisterClass(cls);
    return CreateWindowEx(exStyle, cls.lpszClassName, "", style, r.Left, r.Top, r.Width(), r.Height(), parent, 0, nullptr);
  }

  TVirtualClockScope FClock;
  TUiDriver FDriver;
};

// A window test that starts and ends with an empty clipboard.
class ClipboardUiTest : public UiTest {
protected:
  void SetUp() override {
    UiTest::SetUp();
    ResetClipboard();
  }
  void TearDown() override {
    ResetClipboard();
    UiTest::TearDown();
  }
};

}  // namespace platform
