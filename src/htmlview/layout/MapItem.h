#pragma once
// A client-side image map: the areas of one MAP element as hit regions with their links.
#include <memory>
#include <vector>

#include "htmlview/parser/HtmlLexerAttributes.h"
#include "htmlview/layout/UrlTarget.h"
#include "platform/base/AnsiString.h"
#include "platform/base/Object.h"
#include "platform/gfx/drawing/Region.h"

namespace htmlview {

class TMapItem : public platform::TObject {
public:
  // The parser sets the name (upper-cased).
  platform::AnsiString MapName;

  // An AREA: HREF, NOHREF, TARGET, SHAPE ("circ", "poly", else a rectangle) and COORDS. Too
  // few numbers for the shape add nothing.
  void AddArea(const TAttributeList& attributes);
  // The first area that contains the point decides: its link, or none for an area without one.
  std::unique_ptr<TUrlTarget> GetURL(int x, int y) const;

  int AreaCount() const { return static_cast<int>(FAreas.size()); }
  const platform::AnsiString& AreaUrl(int index) const { return FAreas.at(static_cast<size_t>(index)).Url; }
  const platform::AnsiString& AreaTarget(int index) const { return FAreas.at(static_cast<size_t>(index)).Target; }
  const platform::TRegion& AreaRegion(int index) const { return FAreas.at(static_cast<size_t>(index)).Region; }

  // The numbers of a COORDS value: separated by commas or blanks, at most 301, each read from
  // at most 20 characters, anything not a number counting 0.
  static std::vector<int> ParseCoords(std::string_view coords);

private:
  struct TArea {
    platform::AnsiString Url;
    platform::AnsiString Target;
    platform::TRegion Region;
  };
  std::vector<TArea> FAreas;
};

}  // namespace htmlview
