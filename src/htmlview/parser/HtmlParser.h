#pragma once
// ThlParser: the document builder. It reads the symbols of the HTML reader it derives from and
// fills a TSectionList with sections, keeping a font stack, the current alignment, the current
// link and form and the style bits: text and its inline formatting, paragraphs, headings, rules,
// lists, preformatted text, tables, pictures and image maps, form controls, scripts and the
// page-wide tags (TITLE, BODY, BASE, META, BGSOUND). Plain-text pages are built line by line.
// Unknown and stray tags are passed over; nothing in a page can make the builder fail.
#include <functional>
#include <memory>
#include <vector>

#include "htmlview/layout/HtmlTables.h"
#include "htmlview/parser/HtmlLexer.h"
#include "htmlview/layout/MyFont.h"
#include "htmlview/layout/UrlTarget.h"
#include "platform/base/StringList.h"

namespace htmlview {

class TSectionList;
class TSection;
class TCell;
class ThtmlForm;
class TListBoxFormControlObj;
class TTextAreaFormControlObj;

using TMetaType = std::function<void(platform::TObject* Sender, const platform::AnsiString& HttpEq,
                                     const platform::AnsiString& Name, const platform::AnsiString& Content)>;
using TSoundType = std::function<void(platform::TObject* Sender, const platform::AnsiString& SRC, int Loop,
                                      bool Terminate)>;

class ThlParser : public THtmlLexer {
public:
  static constexpr int MaxFontStack = 25;
  // Longest option text and option value a SELECT keeps.
  static constexpr int MaxOptionText = 255;

  ThlParser();
  ~ThlParser() override;

  // Builds the document from the page. Whatever goes wrong, what was built so far stays.
  void ParseHtml(platform::AnsiString doc, TSectionList* list, TMetaType onMeta, TSoundType onSound,
                 TIncludeType onInclude, platform::TStringList* anchorList);
  // Builds a plain-text page: one preformatted section a line in the fixed-pitch font. A page
  // that ends inside a comment keeps what was built; other errors reach the caller.
  void ParsePlainText(platform::AnsiString text, TSectionList* list, platform::TStringList* anchorList);

  const platform::AnsiString& Title() const { return FTitle; }
  const platform::AnsiString& Base() const { return FBase; }
  const platform::AnsiString& BaseTarget() const { return FBaseTarget; }
  const platform::AnsiString& HttpEq() const { return FHttpEq; }
  const platform::AnsiString& MetaName() const { return FMetaName; }
  const platform::AnsiString& MetaContent() const { return FMetaContent; }
  // BODY's MARGINWIDTH and MARGINHEIGHT (0..200), -1 when not given.
  int MarginWidth() const { return FMarginWidth; }
  int MarginHeight() const { return FMarginHeight; }
  // Bit 0 bold, 1 italic, 2 underline, 3 strike-out.
  uint8_t StyleBits() const { return FStyleBits; }
  int FontStackCount() const { return static_cast<int>(FFonts.size()); }
  // The size index (1..7) relative FONT sizes add to; BASEFONT sets it.
  int BaseFontSize() const { return FBaseFontSize; }

private:
  // Clears the outputs of the last document and sets up the state for a new one.
  void Initialise();
  // Frees what only the build needs; a pending section joins the current cell.
  void CleanUp();
  void DoBlock(int level, const SymbSet& stop, int depth);
  // An inline symbol (or TABLE) at list level: true when handled, the lexer then past it.
  bool DoInline(int level, int depth);
  void DoBody();
  // HR: a rule of its own between sections.
  void DoRule();
  void DoMeta();
  void DoBgSound();
  void DoCenterDiv(int level, const SymbSet& stop, int depth);
  void DoParagraph();
  void DoHeading();
  void DoHeadingEnd();
  void DoLineBreak();
  // TABLE up to its end: rows, cells and the caption; text outside the cells goes before it.
  void DoTable(int level, int depth);
  // A list (OL, UL, DIR, MENU, DL, or BLOCKQUOTE for an indented block) at level; returns on a
  // list end (left for the caller to take), end of input or a symbol of stop.
  void DoList(Symb kind, int level, const SymbSet& stop, int depth);
  // The end of OL, UL, DIR, MENU, DL or BLOCKQUOTE: each ends any open list.
  static bool IsListEnd(Symb sy);
  // An LI outside any list: one bulleted item, indented one block step.
  void DoStrayListItem();
  void DoPreFormated();
  void DoPlainText();

  // Tag actions shared by the inline handler and the preformatted parser; none of them reads on.
  void SetStyleBit(int bit, bool on);
  void DoImage();
  void DoAnchor();
  void EndLink();
  // FONT, or BASEFONT with isBaseFont; fixedSizes picks the fixed-pitch size table.
  void DoFont(bool isBaseFont, bool fixedSizes);
  // TT, CODE, KBD, SAMP and PRE: the fixed-pitch font at size 10.
  bool PushFixedFont();
  void DoSubSup(int sscript);
  // The form tags: INPUT, SELECT (with its options) and TEXTAREA (with its text), FORM and its
  // end. The readers stop right after the element's end tag.
  void DoFormTag();
  void ReadOptions(TListBoxFormControlObj* control);
  void ReadTextArea(TTextAreaFormControlObj* control);
  // MAP: false when the map was abandoned on a symbol that the caller still has to handle.
  bool DoMap();
  void DoScript();

  // How many links and anchors the page had at a point of the build: what a stretch of the page
  // added lies between two marks.
  struct TMark {
    size_t Links = 0;
    size_t Anchors = 0;
  };
  using TStretch = std::pair<TMark, TMark>;
  TMark Mark() const;
  // Adds the stretch from mark from to now to added, joined to the last one where they meet.
  void KeepAdded(std::vector<TStretch>& added, TMark from) const;
  // Takes back the links and anchors that the stretches (in page order, not overlapping) added:
  // their sections are about to be freed.
  void DropAdded(const std::vector<TStretch>& stretches);
  // The anchors read join the anchor list, all at once.
  void PublishAnchors();

  void FinishSection();
  void NewSection(TJustify justify);
  void EnsureSection() {
    if (!FSection) NewSection(FJustify);
  }
  // A new line of preformatted text.
  void NewPreSection();
  // A fixed-pitch font, a first line and an empty token: what PRE and plain text start with.
  void StartPreformatted();
  // The preformatted characters gathered so far go into the current line.
  void FlushPreToken();
  // The current section takes the current font, style bits, script state and link.
  void FontChange();
  // The current font with the style bits added.
  void StyledFont(TMyFont& out) const;
  // Whether the page has shown nothing yet (BODY and BASEFONT apply only then).
  bool NothingShown() const;
  TMyFont& CurrentFont() { return *FFonts.back(); }
  // A copy of the current font on top of the stack; false when the stack is full.
  bool PushFont();
  void PopFont();
  void PopFontsTo(int count) {
    while (FontStackCount() > count) PopFont();
  }
  TJustify AttributeAlign(TJustify fallback) const;

  TSectionList* FList = nullptr;
  TCell* FCell = nullptr;
  std::unique_ptr<TSection> FSection;
  std::vector<std::unique_ptr<TMyFont>> FFonts;
  int FBaseFontSize = 3;
  TJustify FJustify = jsLeft;
  uint8_t FStyleBits = 0;
  int FSScript = 0;
  int FListLevel = 0;
  TUrlTarget FLinkTarget;
  bool FInLink = false;
  int FLinkFontDepth = 0;  // fonts on the stack below the link's font
  bool FBodySeen = false;
  ThtmlForm* FCurrentForm = nullptr;  // the form new controls join (owned by the document)
  TokenObj FPreToken;  // preformatted characters not yet in their section
  TMetaType FOnMeta;
  TSoundType FOnSound;
  platform::TStringList* FAnchorList = nullptr;
  // The anchors read so far, in page order; they join FAnchorList when the build ends (one by one,
  // each would move the sorted list's tail).
  struct TAnchor {
    platform::AnsiString Name;
    TSection* Section = nullptr;
  };
  std::vector<TAnchor> FAnchors;

  platform::AnsiString FTitle;
  platform::AnsiString FBase;
  platform::AnsiString FBaseTarget;
  platform::AnsiString FHttpEq;
  platform::AnsiString FMetaName;
  platform::AnsiString FMetaContent;
  int FMarginWidth = -1;
  int FMarginHeight = -1;
};

}  // namespace htmlview
