#pragma once
// Font runs: a text section keeps an ordered list of runs, each starting at a character position
// with its font, the font's metrics as the screen measures them and, for links, the target and
// the visited and hover state that choose the link's colour.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "htmlview/layout/MyFont.h"
#include "htmlview/layout/UrlTarget.h"
#include "platform/base/AnsiString.h"
#include "platform/base/Object.h"

namespace htmlview {

class TSection;
class TFontObj;

// The metrics a run keeps of its font.
struct TRunMetrics {
  int TmHeight = 0;
  int FontHeight = 0;  // character height + external leading
  int Overhang = 0;
  int Descent = 0;
  // The font object measured, kept for measuring the runs' text: a run selects it instead of
  // making a font object of its own.
  std::shared_ptr<platform::TFont> Font;
  platform::HFONT Handle = 0;
};

// The metrics of the fonts a document's runs use, by what makes the font object (name, height,
// style, charset, pitch; not the colour): the runs of a page mostly share a few fonts, so each is
// measured once instead of every run making a font object and a device context of its own.
class TFontMetricsCache {
public:
  TFontMetricsCache() = default;
  // A copy has its own entries: the one found last is looked up afresh.
  TFontMetricsCache(const TFontMetricsCache& other) : FItems(other.FItems) {}
  TFontMetricsCache& operator=(const TFontMetricsCache& other) {
    FItems = other.FItems;
    FLast = nullptr;
    return *this;
  }
  const TRunMetrics& Get(const platform::TFont& font);
  size_t Count() const { return FItems.size(); }

private:
  using TKey = std::tuple<platform::AnsiString, int, platform::TFontStyles, platform::TFontCharset, int>;
  std::map<TKey, TRunMetrics> FItems;
  // The entry found last: a run mostly follows a run of the same font.
  const std::pair<const TKey, TRunMetrics>* FLast = nullptr;
};

// What a run takes from its document when the document's fonts or colours change.
struct TFontDocument {
  platform::AnsiString FontName = "Times New Roman";
  platform::AnsiString PreFontName = "Courier New";
  platform::TFontCharset Charset = platform::DEFAULT_CHARSET;
  int FontSize = 12;  // the base size S a normal size of 12 is drawn at
  platform::TColor FontColor = platform::clBlack;
  platform::TColor LinkColor = platform::clBlue;
  platform::TColor VisitedColor = platform::clPurple;
  platform::TColor HotSpotColor = platform::clBlue;
  // Filled as runs are made; what it holds follows from the fonts alone.
  mutable TFontMetricsCache Metrics;

  // A section's first run when it is plain (no link, no sub- or superscript): the run the last
  // section started with when that is plain and in this font, else a new one. A page of many short
  // sections (a line break each) so keeps one run for them all rather than a copy per section.
  std::shared_ptr<TFontObj> PlainStartRun(TSection* section, const TMyFont& font) const;
  // The font as a section keeps it (its section font): the one the last section was given when
  // that is the same, else a copy.
  std::shared_ptr<const TMyFont> ShareFont(const TMyFont& font) const;

private:
  mutable std::weak_ptr<TFontObj> FStartRun;
  mutable std::weak_ptr<const TMyFont> FSectionFont;
};

enum : int { scriptNone = 0, scriptSub = 1, scriptSuper = 2 };

class TFontObj : public platform::TObject {
public:
  // A run at character position pos with a copy of the font; document must outlive the run.
  TFontObj(TSection* section, const TMyFont& font, int32_t pos, const TFontDocument* document);
  TFontObj(const TFontObj&) = delete;
  TFontObj& operator=(const TFontObj&) = delete;

  TSection* Section() const { return FSection; }
  int32_t Pos() const { return FPos; }
  void SetPos(int32_t value) { FPos = value; }
  // Changing the font re-reads the metrics.
  TMyFont& TheFont() { return FFont; }
  const TMyFont& TheFont() const { return FFont; }

  int FontHeight() const { return FFontHeight; }  // character height + external leading
  int TmHeight() const { return FTmHeight; }
  int Overhang() const { return FOverhang; }
  int Descent() const { return FDescent; }
  // The document's font object for this run's font (colour aside), for measuring its text.
  platform::HFONT MeasureFont() const { return FMeasureFont; }

  TUrlTarget& UrlTarget() { return FUrlTarget; }
  const TUrlTarget& UrlTarget() const { return FUrlTarget; }
  int SScript() const { return FSScript; }
  void SetSScript(int value) { FSScript = value; }

  // A link run with a colour of its own (a FONT COLOR inside the link) keeps it when visited or
  // hovered.
  bool OwnColor() const { return FOwnColor; }
  void SetOwnColor(bool value) { FOwnColor = value; }
  bool Visited() const { return FVisited; }
  void SetVisited(bool value);
  bool Hover() const { return FHover; }
  void SetHover(bool value);
  // Name, charset, size and colour from the document again (explicit colours are not kept).
  void UpdateFont();
  // No link, no sub- or superscript, at the start of its section: such a run may serve several
  // sections (TFontDocument::PlainStartRun).
  bool Plain() const;
  const TFontDocument* Document() const { return FDocument; }

private:
  void FontChanged();
  void SetLinkColor();

  TSection* FSection = nullptr;
  const TFontDocument* FDocument = nullptr;
  int32_t FPos = 0;
  TMyFont FFont;
  int FFontHeight = 0;
  int FTmHeight = 0;
  int FOverhang = 0;
  int FDescent = 0;
  platform::HFONT FMeasureFont = 0;
  bool FOwnColor = false;
  TUrlTarget FUrlTarget;
  int FSScript = scriptNone;
  bool FVisited = false;
  bool FHover = false;
};

// The runs of a section, ordered by start position; the first starts at 0. A plain first run may
// be shared with other sections.
class TFontList {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TFontObj& Items(int index) const { return *FItems.at(static_cast<size_t>(index)); }
  TFontObj& Add(std::shared_ptr<TFontObj> run);
  // Whether another section's list holds the run too (then it must not change).
  bool Shared(int index) const { return FItems.at(static_cast<size_t>(index)).use_count() > 1; }
  // Puts run in the place of the run at index.
  TFontObj& Replace(int index, std::shared_ptr<TFontObj> run);
  void Clear() { FItems.clear(); }

  // The last run that starts at or before pos (null when none), and its overhang.
  TFontObj* GetFontAt(int32_t pos, int& overhang) const;
  // Characters from pos to the start of the next run, or to textLength after the last run.
  int GetFontCountAt(int32_t pos, int textLength) const;

private:
  std::vector<std::shared_ptr<TFontObj>> FItems;
};

}  // namespace htmlview
