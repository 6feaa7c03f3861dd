/*
 * Turns AREA attributes into hit regions and finds the link under a point. AddArea collects the
 * attributes, ParseCoords reads the numbers and RegionFor builds the shape; the result joins a
 * list that GetURL searches in the order of adding, so where areas overlap the earlier one wins.
 */
#include "htmlview/layout/MapItem.h"

#include <algorithm>
#include <optional>

#include "htmlview/parser/HtmlLexerAttributes.h"

namespace htmlview {

using platform::AnsiString;
using platform::TPoint;
using platform::TRect;
using platform::TRegion;

namespace {

constexpr size_t kMaxCoords = 301;
constexpr size_t kMaxNumberLength = 20;

bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::optional<TRegion> RegionFor(const AnsiString& shape, const std::vector<int>& n) {
  // Four letters cover both "circ" and "circle", "poly" and "polygon"; an empty or other shape
  // falls through to the rectangle.
  const AnsiString kind = platform::UpperCase(shape.substr(0, 4));
  if (kind == "CIRC") {
    if (n.size() < 3) return std::nullopt;
    // The numbers are centre and radius. The 1 is added because right and bottom are excluded:
    // 50,50,10 gives 40,40 to 61,61.
    return TRegion::Ellipse({n[0] - n[2], n[1] - n[2], n[0] + n[2] + 1, n[1] + n[2] + 1});
  }
  if (kind == "POLY") {
    if (n.size() < 6) return std::nullopt;
    std::vector<TPoint> points;
    // An odd last number has no partner and is dropped, so 301 numbers make 150 points.
    for (size_t i = 0; i + 1 < n.size(); i += 2) points.push_back({n[i], n[i + 1]});
    return TRegion::Polygon(points.data(), static_cast<int>(points.size()), platform::WINDING);
  }
  if (n.size() < 4) return std::nullopt;
  return TRegion(TRect{n[0], n[1], n[2] + 1, n[3] + 1});
}

}  // namespace

std::vector<int> TMapItem::ParseCoords(std::string_view coords) {
  const AnsiString s = platform::Trim(coords);
  std::vector<int> numbers;
  size_t i = 0;
  while (i < s.size() && numbers.size() < kMaxCoords) {
    while (i < s.size() && IsSeparator(s[i])) ++i;
    const size_t start = i;
    while (i < s.size() && !IsSeparator(s[i])) ++i;
    // Only separators were left, as after "10,20,". A run of separators counts as one, so "10,,20"
    // gives two numbers.
    if (i == start) break;
    // Only the token is cut; i already stands past the whole of it, so the rest isn't read as
    // another number.
    const std::string_view token = std::string_view(s).substr(start, std::min(i - start, kMaxNumberLength));
    // Held like every other number of a page, so a shape never spans millions of rows.
    numbers.push_back(static_cast<int>(
        std::clamp<int64_t>(platform::StrToIntDef(token, 0), -MaxAttributeValue, MaxAttributeValue)));
  }
  return numbers;
}

void TMapItem::AddArea(const TAttributeList& attributes) {
  AnsiString url, target, shape;
  std::vector<int> numbers;
  // Later attributes override earlier ones, so NOHREF clears only an HREF that came before it.
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute& a = attributes.Items(i);
    switch (a.Symbol) {
      case HrefAttr: url = a.Text; break;
      case NoHrefAttr: url.clear(); break;
      case TargetAttr: target = a.Text; break;
      case ShapeAttr: shape = a.Text; break;
      case CoordsAttr: numbers = ParseCoords(a.Text); break;
      default: break;
    }
  }
  // Built after the loop because SHAPE and COORDS may come in either order.
  std::optional<TRegion> region = RegionFor(shape, numbers);
  if (!region) return;
  FAreas.push_back({url, target, std::move(*region)});
}

std::unique_ptr<TUrlTarget> TMapItem::GetURL(int x, int y) const {
  for (const TArea& area : FAreas)
    if (area.Region.Contains({x, y}))
      return area.Url.empty() ? nullptr : std::make_unique<TUrlTarget>(area.Url, area.Target);
  return nullptr;
}

}  // namespace htmlview
