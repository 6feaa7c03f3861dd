/*
 * Builds a one-line text from the font runs of a section, appending the marks in a fixed order so
 * that equal runs give equal text.
 */
#include "htmlview/layout/SectionDump.h"

#include "htmlview/layout/FontObj.h"
#include "htmlview/layout/MyFont.h"
#include "htmlview/layout/Section.h"

namespace htmlview {

std::string DescribeFontRuns(const TSection& section) {
  std::string out;
  for (int i = 0; i < section.Fonts().Count(); ++i) {
    const TFontObj& run = section.Fonts().Items(i);
    const TMyFont& f = run.TheFont();
    out += (i ? " " : "") + std::to_string(run.Pos()) + ":" + std::to_string(f.NormalSize());
    if (f.Style() & platform::fsBold) out += "b";
    if (f.Style() & platform::fsItalic) out += "i";
    if (f.Style() & platform::fsUnderline) out += "u";
    if (f.Style() & platform::fsStrikeOut) out += "s";
    if (f.Fixed()) out += "f";
    if (run.SScript() == scriptSuper) out += "^";
    if (run.SScript() == scriptSub) out += "_";
    if (!run.UrlTarget().Url.empty()) out += "@" + run.UrlTarget().Url;
  }
  return out;
}

}  // namespace htmlview
