#include "platform/ui/forms/ControlCanvas.h"

#include <algorithm>
#include <vector>

#include "platform/ui/windows/WinApi.h"
#include "platform/ui/forms/WinControl.h"

namespace platform {
namespace {

// Canvases holding a fetched DC; each leaves the list when it gives the DC back.
std::vector<TControlCanvas*>& Fetching() {
  static auto* list = new std::vector<TControlCanvas*>;  // never destroyed, as the canvases may outlive it
  return *list;
}

}  // namespace

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* value) {
  if (value == FControl) return;
  FreeHandle();
  FControl = value;
}

void TControlCanvas::FreeHandle() {
  if (!FFetched) return;
  SetHandle(nullptr);
  ReleaseDC(FFetchedFrom, FFetched);
  FFetched = nullptr;
  FFetchedFrom = 0;
  std::erase(Fetching(), this);
}

void TControlCanvas::FreeDeviceContexts() {
  for (TControlCanvas* c : std::vector<TControlCanvas*>(Fetching())) c->FreeHandle();
}

void TControlCanvas::CreateHandle() {
  if (!FControl) {
    TCanvas::CreateHandle();
    return;
  }
  TWinControl* window = FControl->IsWindowed() ? static_cast<TWinControl*>(FControl) : FControl->Parent();
  if (!window) {
    TCanvas::CreateHandle();
    return;
  }
  // Asking for the handle may create the window, whose creation may already draw through this
  // canvas and fetch the DC: then that one is used, not fetched a second time and lost.
  const HWND hwnd = window->Handle();
  if (FFetched) return;
  FFetchedFrom = hwnd;
  FFetched = GetDC(FFetchedFrom);
  if (!FControl->IsWindowed()) {
    SetViewportOrgEx(FFetched, FControl->Left(), FControl->Top(), nullptr);
    IntersectClipRect(FFetched, 0, 0, FControl->Width(), FControl->Height());
  }
  Fetching().push_back(this);
  SetHandle(FFetched);
}

}  // namespace platform
