/*
 * Small free functions for paths, the display, the user name, rectangles and integer lists. Apart
 * from the operating system flags, which are built once and shared, they keep no state and need no
 * order of calls. The path helpers build on one another: the blank test guards both backslash
 * functions, and the base directory passes through one of these two. An empty list, an unreadable
 * name or an unavailable display gives a plain fallback value.
 */
#include "controlkit/base/SkinSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/base/Path.h"
#include "platform/base/Rounding.h"
#include "platform/base/UserName.h"
#include "platform/ui/windows/WinApi.h"

namespace controlkit {

bool IsBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

platform::AnsiString AddBackSlash(std::string_view s) {
  // Tested first because back() must not be called on an empty string.
  if (IsBlank(s)) return "\\";
  platform::AnsiString r(s);
  if (r.back() != '\\') r += '\\';
  return r;
}

platform::AnsiString RemoveBackSlash(std::string_view s) {
  platform::AnsiString r(s);
  if (!IsBlank(r) && r.back() == '\\') r.pop_back();
  return r;
}

platform::AnsiString GetBaseDirectory(TSkinPathPrefix prefix, bool withBackSlash) {
  if (prefix == ppFixed) return {};
  platform::AnsiString dir = platform::ExcludeTrailingPathDelimiter(platform::ExtractFilePath(ProgramFileName()));
  // The directory has lost its delimiter by now, so a blank one becomes "\" with the flag set and
  // stays blank without it.
  return withBackSlash ? AddBackSlash(dir) : RemoveBackSlash(dir);
}

int ColorDepth() {
  platform::HDC dc = platform::GetDC(0);
  if (!dc) return 0;
  const int depth = platform::GetDeviceCaps(dc, platform::PLANES) * platform::GetDeviceCaps(dc, platform::BITSPIXEL);
  platform::ReleaseDC(0, dc);
  return depth;
}

const TSkinOSFlags& SkinOSFlags() {
  static const TSkinOSFlags flags;
  return flags;
}

platform::AnsiString SkinUserName() {
  const platform::AnsiString name = platform::GetUserName();
  if (name.empty()) return "(Unknown)";
  return name.substr(0, 63);
}

bool RectInRect(const platform::TRect& inner, const platform::TRect& outer) {
  auto inside = [&](int x, int y) { return x >= outer.Left && x <= outer.Right && y >= outer.Top && y <= outer.Bottom; };
  return inside(inner.Left, inner.Top) && inside(inner.Right, inner.Bottom);
}

// Turns the four corners about the centre and measures their spread. For 0, 0, 10, 4 at 90 degrees
// the corners fall on x 3 to 7 and y -3 to 7, which gives 0, 0, 4, 10.
platform::TRect RotatedBounds(const platform::TRect& r, double angle) {
  if (angle == 0) return r;
  const double rad = angle * std::numbers::pi / 180.0;
  const double c = std::cos(rad), s = std::sin(rad);
  const double cx = (r.Left + r.Right) / 2.0, cy = (r.Top + r.Bottom) / 2.0;
  int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  for (auto [x, y] : {std::pair{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}}) {
    const double dx = x - cx, dy = y - cy;
    const int64_t px = platform::Round(cx + dx * c - dy * s);
    const int64_t py = platform::Round(cy + dx * s + dy * c);
    minX = std::min(minX, px);
    maxX = std::max(maxX, px);
    minY = std::min(minY, py);
    maxY = std::max(maxY, py);
  }
  return {0, 0, static_cast<int>(maxX - minX), static_cast<int>(maxY - minY)};
}

int MinOfArray(const std::vector<int>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

int MaxOfArray(const std::vector<int>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The sum is taken in 64 bits, so two large values cannot overflow; -3 and 0 give -1.
int AverageOf(int a, int b) { return static_cast<int>((static_cast<int64_t>(a) + b) / 2); }

}  // namespace controlkit
