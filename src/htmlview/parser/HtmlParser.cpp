/*
 * Builds a page's layout from the symbols of the lexer it derives from, filling a section list
 * with sections, rules, spaces and tables. ParseHtml and ParsePlainText set up the shared state,
 * and CleanUp hands over what was built however the reading ends. DoBlock is the main loop: it
 * takes block symbols itself, passes the others to DoInline, and is entered again for the contents
 * of divisions and table cells. Text collects in FSection, which FinishSection moves into FCell,
 * the cell being filled. The font stack, style bits, link state and justification decide how the
 * next section starts. Handlers must use a tag's attributes before they call NextSymbol, which may
 * replace them.
 */
#include "htmlview/parser/HtmlParser.h"

#include <algorithm>

#include "htmlview/layout/HorzLine.h"
#include "htmlview/layout/HtmlTable.h"
#include "htmlview/layout/HtmlTables.h"
#include "htmlview/layout/PreFormated.h"
#include "htmlview/parser/ParseColour.h"
#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/CodePages.h"
#include "platform/base/Exception.h"
#include "platform/base/ScopeGuard.h"

namespace htmlview {

using platform::AnsiString;

ThlParser::ThlParser() = default;
ThlParser::~ThlParser() = default;

// Needs FList and must follow BeginDocument, which resets the reader's flags. The base font goes
// on the stack before NewSection, which copies the font on top.
void ThlParser::Initialise() {
  FTitle.clear();
  FBase.clear();
  FBaseTarget.clear();
  FHttpEq.clear();
  FMetaName.clear();
  FMetaContent.clear();
  // -1 stands for a margin the page has not given; DoBody stores only 0 to 200.
  FMarginWidth = FMarginHeight = -1;
  FCell = FList;
  FFonts.clear();
  auto base = std::make_unique<TMyFont>();
  base->SetName(FList->FontName());
  base->SetColor(FList->FontColor());
  base->SetCharset(FList->Charset());
  SetEntityCodePage(platform::CharsetCodePage(FList->Charset()));
  base->SetNormalSize(FList->FontSize(), 12);
  FFonts.push_back(std::move(base));
  FLinkTarget.Clear();
  FInLink = false;
  FLinkFontDepth = 0;
  FBaseFontSize = 3;
  FJustify = jsLeft;
  FStyleBits = 0;
  FSScript = scriptNone;
  FListLevel = 0;
  FBodySeen = false;
  FCurrentForm = nullptr;
  FPreToken.Clear();
  // A leftover section is dropped here, since NewSection would otherwise pass it to the new list
  // through FinishSection.
  FSection.reset();
  NewSection(jsLeft);
  Attributes().Clear();
  SetCommentSuppression(false);
  SetParagraphJustOpened(false);
  SetNoBreak(false);
}

// Called from a scope guard, so it runs at a normal end as well as when an exception leaves the
// parser. The pending preformatted text has to go in before the section is moved to its cell.
void ThlParser::CleanUp() {
  Attributes().Clear();
  // Preformatted text read when the page broke off still shows.
  if (FSection && !FPreToken.Empty()) FSection->AddText(FPreToken, false);
  FPreToken.Clear();
  if (FSection) FCell->Add(std::move(FSection));
  FFonts.clear();
  PublishAnchors();
  FList->Parser = nullptr;
}

// The anchors are held back until the page is finished because DropAdded may still remove some of
// them by index. FAnchors ends up empty even when the caller gave no list.
void ThlParser::PublishAnchors() {
  std::vector<TAnchor> anchors = std::move(FAnchors);
  FAnchors.clear();
  if (!FAnchorList) return;
  if (FAnchorList->Sorted()) {
    // In the list's order each goes to its end instead of moving its tail; of one name the first
    // on the page comes first (a stable sort), so the list's rule for duplicates applies as before.
    const bool caseSensitive = FAnchorList->CaseSensitive();
    std::stable_sort(anchors.begin(), anchors.end(), [caseSensitive](const TAnchor& a, const TAnchor& b) {
      return (caseSensitive ? platform::AnsiCompareStr(a.Name, b.Name) : platform::AnsiCompareText(a.Name, b.Name)) < 0;
    });
  }
  // The object stored with each name is a plain pointer to the section, which the cell holding it
  // owns.
  for (TAnchor& a : anchors) FAnchorList->AddObject(std::move(a.Name), a.Section);
}

// A mark is the current length of the link list and of the anchor list. Two marks therefore bound
// the entries added between them, as long as nothing before them is erased.
ThlParser::TMark ThlParser::Mark() const { return {FList->LinkList().size(), FAnchors.size()}; }

namespace {

// Removes the entries [stretch.first.*field, stretch.second.*field) of every stretch from items.
template <class T, class TMark, class TStretch>
void EraseStretches(std::vector<T>& items, const std::vector<TStretch>& stretches, size_t TMark::*field) {
  if (stretches.empty()) return;
  auto at = [&](size_t i) { return items.begin() + static_cast<std::ptrdiff_t>(std::min(i, items.size())); };
  auto out = at(stretches.front().first.*field);
  for (size_t s = 0; s < stretches.size(); ++s) {
    const size_t keepTo = s + 1 < stretches.size() ? stretches[s + 1].first.*field : items.size();
    out = std::move(at(stretches[s].second.*field), at(keepTo), out);
  }
  items.erase(out, items.end());
}

}  // namespace

// A stretch that starts where the last one ended extends it, so neighbouring cells share one
// entry: link marks 0 to 3 and 3 to 5 become 0 to 5. If text outside the cells added a link in
// between, a new stretch starts and that link survives DropAdded.
void ThlParser::KeepAdded(std::vector<TStretch>& added, TMark from) const {
  const TMark end = Mark();
  if (!added.empty() && added.back().second.Links == from.Links && added.back().second.Anchors == from.Anchors)
    added.back().second = end;
  else
    added.emplace_back(from, end);
}

// Erasing shifts all later entries, so marks taken beyond the first stretch no longer fit
// afterwards. That is why dropAll empties its own list of stretches after this call.
void ThlParser::DropAdded(const std::vector<TStretch>& stretches) {
  EraseStretches(FList->LinkList(), stretches, &TMark::Links);
  EraseStretches(FAnchors, stretches, &TMark::Anchors);
}

void ThlParser::ParseHtml(AnsiString doc, TSectionList* list, TMetaType onMeta, TSoundType onSound,
                          TIncludeType onInclude, platform::TStringList* anchorList) {
  FList = list;
  FOnMeta = std::move(onMeta);
  FOnSound = std::move(onSound);
  OnInclude = std::move(onInclude);
  FAnchorList = anchorList;
  SetSender(list->TheOwner());
  list->Parser = this;
  BeginDocument(std::move(doc));
  Initialise();
  // The guard is declared outside the try block, so CleanUp runs after a caught error and also
  // when some other exception passes through to the caller.
  platform::TScopeGuard cleanUp([this] { CleanUp(); });
  try {
    NextChar();
    NextSymbol();
    // With an empty stop set and level and depth 0, the outermost block ends only at the end of
    // input.
    DoBlock(0, SymbSet{}, 0);
  } catch (const platform::EDataError&) {
    // A page that breaks the builder shows as far as it was built.
  }
}

// Uses the same state and clean-up as ParseHtml, but reads no first symbol: DoPlainText starts
// from the first character. The handlers are cleared so that none from an earlier page is called.
void ThlParser::ParsePlainText(AnsiString text, TSectionList* list, platform::TStringList* anchorList) {
  FList = list;
  FOnMeta = nullptr;
  FOnSound = nullptr;
  OnInclude = nullptr;
  FAnchorList = anchorList;
  SetSender(list->TheOwner());
  list->Parser = this;
  BeginDocument(std::move(text));
  Initialise();
  platform::TScopeGuard cleanUp([this] { CleanUp(); });
  try {
    NextChar();
    DoPlainText();
  } catch (const EParseError&) {
    // Ended inside a comment: what was read stays.
  }
}

// Opens no section in return, so code that adds text or images afterwards calls EnsureSection
// first. FCell must already be the cell that the text belongs to.
void ThlParser::FinishSection() {
  if (FSection) FCell->Add(std::move(FSection));
}

// The style bits are kept apart from the font stack and merged only here. A bold that begins
// inside a FONT can thus outlast it, and popping a font does not end the bold.
void ThlParser::StyledFont(TMyFont& out) const {
  const TMyFont& font = *FFonts.back();
  out.Assign(font);
  out.SetStyle(static_cast<platform::TFontStyles>(font.Style() | FStyleBits));
}

// The new section takes the font, style bits, link and list level as they are now, so callers
// change these first. Subscript and superscript do not carry over into it.
void ThlParser::NewSection(TJustify justify) {
  FinishSection();
  TMyFont font;
  StyledFont(font);
  FSScript = scriptNone;
  FSection = std::make_unique<TSection>(FList, FListLevel, font, FInLink ? &FLinkTarget : nullptr, justify);
}

void ThlParser::NewPreSection() {
  FinishSection();
  TMyFont font;
  StyledFont(font);
  FSScript = scriptNone;
  FSection = std::make_unique<TPreFormated>(FList, FListLevel, font, FInLink ? &FLinkTarget : nullptr, FJustify);
}

// Applies the current font, script and link to the text that follows in the open section. Without
// a section there is nothing to do, as NewSection reads the same state later.
void ThlParser::FontChange() {
  if (!FSection) return;
  TMyFont font;
  StyledFont(font);
  FSection->ChangeFont(font, FSScript, FInLink ? &FLinkTarget : nullptr);
}

// True only at the page's top level, with nothing in the list and no text in the open section.
// BODY and BASEFONT act only while this holds.
bool ThlParser::NothingShown() const {
  return FCell == FList && FList->Count() == 0 && (!FSection || FSection->Buff().empty());
}

// Copies the font on top, so a tag changes only what it names. On false the top font still belongs
// to the enclosing element, so callers must not alter it as if it were their own.
bool ThlParser::PushFont() {
  if (FontStackCount() >= MaxFontStack) return false;
  auto font = std::make_unique<TMyFont>();
  font->Assign(CurrentFont());
  FFonts.push_back(std::move(font));
  return true;
}

// The base font stays on the stack whatever end tags arrive, because StyledFont reads the top
// entry without a check.
void ThlParser::PopFont() {
  if (FontStackCount() > 1) FFonts.pop_back();
}

// Reads the attributes last kept by the lexer, so it has to be called before NextSymbol. A missing
// or unknown word gives the fallback.
TJustify ThlParser::AttributeAlign(TJustify fallback) const {
  const TAttribute* a = nullptr;
  if (!Attributes().Find(AlignAttr, a)) return fallback;
  const TJustify align = AlignmentFromWord(a->Text);
  return align != jsNone ? align : fallback;
}


// Returns without consuming the stop symbol, so the caller can tell its own end tag from one that
// closes an outer block. Every pass has to read at least one symbol or the loop would not end. The
// level tells list items from stray ones, and depth bounds the recursion.
void ThlParser::DoBlock(int level, const SymbSet& stop, int depth) {
  while (Sy() != EofSy && !stop.Contains(Sy())) {
    switch (Sy()) {
      case TitleSy:
        NextSymbol();
        // The lexer hands out text in runs of at most 100 characters, so a long title arrives in
        // several pieces.
        while (Sy() == TextSy) {
          FTitle += Token().Text();
          NextSymbol();
        }
        break;
      case BodySy:
        DoBody();
        NextSymbol();
        break;
      case HRSy:
        DoRule();
        break;
      case BaseSy: {
        const TAttribute* a = nullptr;
        if (Attributes().Find(HrefAttr, a)) FBase = a->Text;
        if (Attributes().Find(TargetAttr, a)) FBaseTarget = a->Text;
        NextSymbol();
        break;
      }
      case MetaSy:
        DoMeta();
        NextSymbol();
        break;
      case BgSoundSy:
        DoBgSound();
        NextSymbol();
        break;
      case OLSy:
      case ULSy:
      case DirSy:
      case MenuSy:
      case DLSy:
      case BlockQuoteSy:
        FinishSection();
        DoList(Sy(), 1, stop, depth + 1);
        if (IsListEnd(Sy())) NextSymbol();  // a stop symbol stays for the caller
        break;
      case LISy:
        if (level == 0) DoStrayListItem();
        else NextSymbol();
        break;
      case CenterSy:
      case DivSy:
        DoCenterDiv(level, stop, depth);
        break;
      default:
        if (!DoInline(level, depth)) NextSymbol();
        break;
    }
  }
}

void ThlParser::DoRule() {
  // A rule counts as content: a P that follows it adds its space again.
  SetParagraphJustOpened(false);
  FinishSection();
  FCell->Add(std::make_unique<THorzLine>(FList, Attributes()));
  NextSymbol();
}

void ThlParser::DoBody() {
  // Only the first BODY, and only before anything is shown, sets the page's colours.
  if (FBodySeen || !NothingShown()) return;
  FBodySeen = true;
  FSection.reset();
  for (int i = 0; i < Attributes().Count(); ++i) {
    const TAttribute& a = Attributes().Items(i);
    uint32_t colour = 0;
    switch (a.Symbol) {
      case TextAttr:
        if (ParseColour(a.Text, colour)) {
          CurrentFont().SetColor(colour);
          FList->SetFontColor(colour);
        }
        break;
      case LinkAttr:
        if (ParseColour(a.Text, colour)) FList->SetLinkColor(colour);
        break;
      case VLinkAttr:
        if (ParseColour(a.Text, colour)) FList->SetVisitedColor(colour);
        break;
      case OLinkAttr:
        if (ParseColour(a.Text, colour)) {
          FList->SetHotSpotColor(colour);
          FList->SetLinksActive(true);
        }
        break;
      case BgColorAttr:
        if (ParseColour(a.Text, colour)) FList->SetBackground(colour);
        break;
      case BackgroundAttr: FList->SetBackgroundName(a.Text); break;
      // Out-of-range margins are held to the limits: 500 becomes 200 and -5 becomes 0.
      case MarginWidthAttr: FMarginWidth = std::clamp<int32_t>(a.Value, 0, 200); break;
      case MarginHeightAttr: FMarginHeight = std::clamp<int32_t>(a.Value, 0, 200); break;
      default: break;
    }
  }
  NewSection(FJustify);
}

void ThlParser::DoMeta() {
  const TAttribute* a = nullptr;
  // Each field is set or emptied for every META, so no value from an earlier tag reaches the
  // handler.
  FHttpEq = Attributes().Find(HttpEquivAttr, a) ? a->Text : AnsiString();
  FMetaName = Attributes().Find(NameAttr, a) ? a->Text : AnsiString();
  FMetaContent = Attributes().Find(ContentAttr, a) ? a->Text : AnsiString();
  uint8_t charset = 0;
  // The character set changes both the current font and the code page used for entities. The font
  // part shows from the next NewSection or FontChange on.
  if (FList->TheOwner() && platform::SameText(FHttpEq, "content-type") && CharsetFromContent(FMetaContent, charset)) {
    CurrentFont().SetCharset(charset);
    SetEntityCodePage(platform::CharsetCodePage(charset));
  }
  if (FOnMeta) FOnMeta(FList->TheOwner(), FHttpEq, FMetaName, FMetaContent);
}

void ThlParser::DoBgSound() {
  const TAttribute* src = nullptr;
  if (!FOnSound || !Attributes().Find(SrcAttr, src)) return;
  const TAttribute* loop = nullptr;
  // The loop count is 1 when the tag does not give one.
  FOnSound(FList->TheOwner(), src->Text, Attributes().Find(LoopAttr, loop) ? loop->Value : 1, false);
}

void ThlParser::DoCenterDiv(int level, const SymbSet& stop, int depth) {
  if (depth >= MaxNestingDepth) {
    // Too deep to nest further: the block's content goes on in the current block.
    NextSymbol();
    return;
  }
  // The text before the block is closed with the old justification, and after the block the saved
  // one returns. A DIV without ALIGN inside CENTER stays centred; with ALIGN=right it is
  // right-aligned, and its end brings centring back.
  FinishSection();
  const TJustify saved = FJustify;
  FJustify = Sy() == CenterSy ? jsCenter : AttributeAlign(FJustify);
  NewSection(FJustify);
  NextSymbol();
  // The enclosing stop symbols are added to the block's own, so the end of a table cell also ends
  // a division left open in it. Such a symbol is not consumed below but left for the caller.
  DoBlock(level, stop + SymbSet{CenterEndSy, DivEndSy}, depth + 1);
  FinishSection();
  FJustify = saved;
  NewSection(FJustify);
  if (Sy() == CenterEndSy || Sy() == DivEndSy) NextSymbol();
}

void ThlParser::SetStyleBit(int bit, bool on) {
  const uint8_t old = FStyleBits;
  if (on) FStyleBits = static_cast<uint8_t>(FStyleBits | (1u << bit));
  else FStyleBits = static_cast<uint8_t>(FStyleBits & ~(1u << bit));
  if (FStyleBits != old) FontChange();
}

// A run of P and end-of-P symbols makes one space and one new section, with the alignment of the
// last symbol in the run. No space is added where a paragraph has just been opened, as at the
// start of a table cell.
void ThlParser::DoParagraph() {
  FinishSection();
  if (!ParagraphJustOpened()) FCell->Add(std::make_unique<TParagraphSpace>(FList));
  TJustify justify = FJustify;
  do {
    justify = Sy() == PSy ? AttributeAlign(FJustify) : FJustify;
    // Blanks between two paragraph tags would otherwise come back as text and end the run.
    SkipBlanks();
    NextSymbol();
  } while (Sy() == PSy || Sy() == PEndSy);
  // Set only after the next symbol has been read, because the lexer clears the mark when it reads
  // content.
  SetParagraphJustOpened(true);
  NewSection(justify);
}

void ThlParser::DoHeading() {
  if (FontStackCount() >= MaxFontStack) return;  // the heading's text joins the current section
  static constexpr int Sizes[7] = {12, 24, 18, 14, 12, 10, 8};
  // The clamp keeps the index inside the table: level 1 takes 24, level 6 takes 8, and level 0
  // takes 12 without bold.
  const int level = std::clamp(HeadingLevel(), 0, 6);
  FinishSection();
  PushFont();
  CurrentFont().SetNormalSize(FList->FontSize(), Sizes[level]);
  if (level > 0) CurrentFont().SetStyle(CurrentFont().Style() | platform::fsBold);
  FCell->Add(std::make_unique<THeadingSpace>(FList, level));
  NewSection(AttributeAlign(FJustify));
}

// Opens no section, so the text after the heading starts its own with the font that is on top
// after the pop.
void ThlParser::DoHeadingEnd() {
  if (FontStackCount() <= 1) return;
  FinishSection();
  FCell->Add(std::make_unique<THeadingSpace>(FList, std::clamp(HeadingLevel(), 0, 6)));
  PopFont();
}

void ThlParser::DoLineBreak() {
  // The open section's own alignment is carried over, not FJustify. After a P with ALIGN=right the
  // lines behind each BR stay on the right, although FJustify was never changed.
  const TJustify justify = FSection ? FSection->Justify() : FJustify;
  if (FSection) FSection->AddBreak(TagPos());  // an empty line keeps one space's height
  FinishSection();
  NewSection(justify);
  const TAttribute* clear = nullptr;
  if (Attributes().Find(ClearAttr, clear)) {
    const AnsiString side = platform::AnsiUpperCase(platform::Trim(clear->Text));
    // The clear mode goes to the section after the break. Any value other than LEFT or RIGHT, an
    // empty one included, clears both sides.
    FSection->SetClearMode(side == "LEFT" ? cmLeft : side == "RIGHT" ? cmRight : cmBoth);
  }
}

bool ThlParser::PushFixedFont() {
  if (!PushFont()) return false;
  CurrentFont().SetName(FList->PreFontName());
  CurrentFont().SetNormalSize(FList->FontSize(), 10);
  CurrentFont().SetFixed(true);
  return true;
}

void ThlParser::DoImage() {
  EnsureSection();
  FSection->AddImage(Attributes(), TagPos(), NoBreak());
}

// Takes the attributes in the order written. An HREF first ends a link still open, so links never
// nest, and an empty HREF does no more than that.
void ThlParser::DoAnchor() {
  for (int i = 0; i < Attributes().Count(); ++i) {
    const TAttribute& a = Attributes().Items(i);
    if (a.Symbol == HrefAttr) {
      EndLink();
      if (a.Text.empty()) continue;
      const TAttribute* target = nullptr;
      FLinkTarget.Assign(a.Text, Attributes().Find(TargetAttr, target) ? target->Text : AnsiString());
      FInLink = true;
      // Noted before the push, so EndLink returns to the stack below the link's font: with 3 fonts
      // the link's own is the fourth, and 3 remain. If the push fails, the depth still matches.
      FLinkFontDepth = FontStackCount();
      if (PushFont()) {
        CurrentFont().SetStyle(static_cast<platform::TFontStyles>(CurrentFont().Style() | FList->UnLine()));
        CurrentFont().SetColor(FList->LinkColor() | platform::PaletteRelativeBit);
      }
      FontChange();
    } else if (a.Symbol == NameAttr && !a.Text.empty()) {
      EnsureSection();
      AnsiString name = platform::AnsiUpperCase(a.Text);
      // Names are stored in upper case without a leading '#', so "#Top" becomes "TOP".
      if (!name.empty() && name.front() == '#') name.erase(0, 1);
      FAnchors.push_back({std::move(name), FSection.get()});
    }
  }
}

void ThlParser::EndLink() {
  if (!FInLink) return;  // a stray end of A pops nobody's font
  FLinkTarget.Clear();
  FInLink = false;
  // Down to the fonts below the link's own: a font left open inside the link ends with it.
  PopFontsTo(std::max(1, FLinkFontDepth));
  FontChange();
}

void ThlParser::DoFont(bool isBaseFont, bool fixedSizes) {
  if (isBaseFont && !NothingShown()) return;
  int size = 0;
  uint32_t colour = 0;
  bool hasColour = false;
  AnsiString face;
  for (int i = 0; i < Attributes().Count(); ++i) {
    const TAttribute& a = Attributes().Items(i);
    if (a.Symbol == SizeAttr) {
      // A sign followed by at least one more character makes the size relative to FBaseFontSize.
      // From base 3, "+2" gives 5 and "-5" gives -2, which is held to 1; a plain "9" is held to 7.
      // A size still 0 after the loop means that no SIZE was given.
      const bool relative = a.Text.size() > 1 && (a.Text[0] == '+' || a.Text[0] == '-');
      size = std::clamp<int64_t>(relative ? int64_t(FBaseFontSize) + a.Value : a.Value, 1, 7);
    } else if (a.Symbol == ColorAttr && !isBaseFont) {
      // ParseColour stands first so that it runs for every COLOR; in the other order a second one
      // would be skipped.
      hasColour = ParseColour(a.Text, colour) || hasColour;
    } else if (a.Symbol == FaceAttr && !isBaseFont) {
      AnsiString f = a.Text.substr(0, 50);
      // Only the first name of a list is used: "Arial, Helvetica" gives "Arial". Without a comma
      // the whole text is taken.
      f = platform::Trim(f.substr(0, f.find(',')));
      if (!f.empty()) face = f;
    }
  }
  if (isBaseFont) {
    if (size == 0 || !PushFont()) return;
    FBaseFontSize = size;
    CurrentFont().SetNormalSize(FList->FontSize(), FontSizeOfIndex(size, fixedSizes));
    // Nothing is shown yet: the first section starts over in the new size.
    FSection.reset();
    NewSection(FJustify);
    return;
  }
  // The font is pushed even when no attribute is usable, because the end of FONT pops one in any
  // case.
  if (!PushFont()) return;
  if (size) CurrentFont().SetNormalSize(FList->FontSize(), FontSizeOfIndex(size, fixedSizes));
  if (hasColour) CurrentFont().SetColor(colour | platform::PaletteRelativeBit);
  if (!face.empty()) CurrentFont().SetName(face);
  if (size || hasColour || !face.empty()) FontChange();
}

void ThlParser::DoSubSup(int sscript) {
  // The section has to exist before FSScript is set, since NewSection puts the script back to
  // none.
  EnsureSection();
  FSScript = sscript;
  FontChange();
}

namespace {

// The next larger (or smaller) step of a FONT size table from a size in points; sizes between
// steps move to the nearest step in that direction.
int StepFontSize(int32_t points, bool larger, bool fixedPitch) {
  if (larger) {
    for (int i = 1; i <= 7; ++i)
      if (FontSizeOfIndex(i, fixedPitch) > points) return FontSizeOfIndex(i, fixedPitch);
    return FontSizeOfIndex(7, fixedPitch);
  }
  for (int i = 7; i >= 1; --i)
    if (FontSizeOfIndex(i, fixedPitch) < points) return FontSizeOfIndex(i, fixedPitch);
  return FontSizeOfIndex(1, fixedPitch);
}

}  // namespace

// Returns false for a symbol it does not handle, which DoBlock then skips. Cases that break have
// their symbol consumed at the bottom; cases that return true directly have already moved on, and
// another NextSymbol would lose the symbol they stopped at.
bool ThlParser::DoInline(int level, int depth) {
  // The symbol after a P is read before the paragraph is marked open; content clears the mark
  // here, so that the next P adds its space.
  switch (Sy()) {
    case BRSy: case HSy: case ImgSy: case TextSy: case TableSy: case InputSy: case TextAreaSy: case SelectSy:
      SetParagraphJustOpened(false);
      break;
    default: break;
  }
  switch (Sy()) {
    case PSy:
    case PEndSy: DoParagraph(); return true;
    case BSy:
    case StrongSy: SetStyleBit(0, true); break;
    case BEndSy:
    case StrongEndSy: SetStyleBit(0, false); break;
    case ISy:
    case EmSy:
    case CiteSy:
    case VarSy: SetStyleBit(1, true); break;
    case IEndSy:
    case EmEndSy:
    case CiteEndSy:
    case VarEndSy: SetStyleBit(1, false); break;
    case USy: SetStyleBit(2, true); break;
    case UEndSy: SetStyleBit(2, false); break;
    case SSy:
    case StrikeSy: SetStyleBit(3, true); break;
    case SEndSy:
    case StrikeEndSy: SetStyleBit(3, false); break;
    case BRSy: DoLineBreak(); break;
    case HSy: DoHeading(); break;
    case HEndSy: DoHeadingEnd(); break;
    case TTSy:
    case CodeSy:
    case KbdSy:
    case SampSy:
      if (PushFixedFont()) FontChange();
      break;
    case TTEndSy:
    case CodeEndSy:
    case KbdEndSy:
    case SampEndSy:
    case FontEndSy:
    case BigEndSy:
    case SmallEndSy:
      // These end tags share one stack and pop whatever font is on top, without checking which tag
      // pushed it.
      PopFont();
      FontChange();
      break;
    case AddressSy:
      FinishSection();
      if (PushFont()) CurrentFont().SetStyle(CurrentFont().Style() | platform::fsItalic);
      NewSection(FJustify);
      break;
    case AddressEndSy:
      FinishSection();
      PopFont();
      break;
    case PreSy: DoPreFormated(); return true;
    case ImgSy: DoImage(); break;
    case ASy: DoAnchor(); break;
    case AEndSy: EndLink(); break;
    case TextSy:
      EnsureSection();
      FSection->AddText(Token(), NoBreak());
      break;
    case TableSy: DoTable(level, depth); return true;
    case InputSy:
    case SelectSy:
    case TextAreaSy:
    case FormSy:
    case FormEndSy: DoFormTag(); break;
    case FontSy: DoFont(false, false); break;
    case BaseFontSy: DoFont(true, false); break;
    case SubSy: DoSubSup(scriptSub); break;
    case SupSy: DoSubSup(scriptSuper); break;
    case SubEndSy:
    case SupEndSy:
      FSScript = scriptNone;
      FontChange();
      break;
    case BigSy:
    case SmallSy:
      if (PushFont()) {
        TMyFont& font = CurrentFont();
        font.SetNormalSize(FList->FontSize(), StepFontSize(font.NormalSize(), Sy() == BigSy, font.Fixed()));
        FontChange();
      }
      break;
    case MapSy:
      if (!DoMap()) return true;  // abandoned: the symbol it stopped on is still to be read
      break;
    case ScriptSy: DoScript(); break;
    case NoBrSy: SetNoBreak(true); break;
    case NoBrEndSy: SetNoBreak(false); break;
    case WbrSy:
      // Inside NOBR this adds a blank that does allow a break, placed at the tag's source
      // position. Elsewhere the tag has no effect.
      if (NoBreak() && FSection) {
        TokenObj blank;
        blank.AddChar(' ', TagPos());
        FSection->AddText(blank, false);
      }
      break;
    default: return false;
  }
  NextSymbol();
  return true;
}

void ThlParser::DoTable(int level, int depth) {
  if (depth >= MaxNestingDepth) {
    // Too deep to nest further: the table's content goes on in the current block.
    NextSymbol();
    return;
  }
  // An open link ends before the fonts are counted, so its font is not part of the state that each
  // cell returns to.
  EndLink();
  const int fonts = FontStackCount();
  TCell* const outer = FCell;
  const TJustify justify = FJustify;
  const uint8_t styleBits = FStyleBits;
  const bool noBreak = NoBreak();
  FinishSection();
  auto table = std::make_unique<ThtmlTable>(FList, level, outer, FJustify, Attributes());
  std::unique_ptr<TCellList> row;
  std::unique_ptr<TCellObj> cell;
  TJustify rowAlign = jsNone;
  TVAlignment rowVAlign = vaMiddle;
  // Each of these symbols needs its own case in the loop below, apart from TableEndSy, which ends
  // the loop. One without a case would reach the default branch, where DoBlock returns at once and
  // reads nothing. The enclosing stop set is left out, so an end of CENTER inside a cell cannot
  // close a CENTER around the table.
  const SymbSet stop{TDSy, THSy, TRSy, CaptionSy, TDEndSy, THEndSy, TREndSy, CaptionEndSy, TableEndSy};
  // A table of more columns than can be laid out shows nothing: once that is certain, what its
  // cells and caption added to the page's links and anchors is taken back and they are freed, and
  // the cells still to come are read and dropped one by one.
  bool tooWide = false;
  std::vector<TStretch> added;  // by the cells and caption kept so far
  TMark cellStart;
  auto dropAll = [&] {
    tooWide = true;
    // The entries are taken back before the cells are freed, as the anchors point to sections
    // inside them.
    DropAdded(added);
    added.clear();
    row.reset();
    table->DropCells();
  };
  auto restoreFonts = [&] {
    while (FontStackCount() > fonts) PopFont();
    // Assigned directly rather than through SetStyleBit, which would call FontChange on a section
    // of the old cell that is still open.
    FStyleBits = styleBits;
  };
  auto finishCell = [&] {
    FinishSection();
    if (!cell) return;
    if (tooWide) {
      DropAdded({{cellStart, Mark()}});
      cell.reset();
      // FCell pointed into the cell just freed.
      FCell = outer;
      return;
    }
    KeepAdded(added, cellStart);
    if (!row) row = std::make_unique<TCellList>();
    row->Add(std::move(cell));
    // Only the number of cells in one row is checked here; the table's own TooWide is asked once
    // the last row is in.
    if (row->Count() > ThtmlTable::MaxCols) dropAll();
  };
  auto finishRow = [&] {
    finishCell();
    if (row && !tooWide) table->AddRow(std::move(row));
    row.reset();
  };
  const TAttribute* a = nullptr;
  auto close = [&] {
    restoreFonts();
    finishRow();
    if (!tooWide && table->TooWide()) dropAll();
    FCell = outer;
    outer->Add(std::move(table));
    SetNoBreak(noBreak);
    FJustify = justify;
  };
  {
    // However the table ends, even where the page breaks off inside it, what was read of it stays.
    platform::TScopeGuard closing(close);
    NextSymbol();
    while (Sy() != TableEndSy && Sy() != EofSy) {
      switch (Sy()) {
        case TRSy:
          EndLink();
          finishRow();
          row = std::make_unique<TCellList>(Attributes());
          rowAlign = AttributeAlign(jsNone);
          rowVAlign = vaMiddle;
          if (Attributes().Find(VAlignAttr, a)) VAlignmentFromWord(a->Text, rowVAlign);
          NextSymbol();
          break;
        case TDSy:
        case THSy: {
          restoreFonts();
          SetNoBreak(Attributes().Find(NoWrapAttr, a) && !Attributes().Find(WidthAttr, a));
          finishCell();
          // Cells may come without a TR before them; the row is then made without attributes.
          if (!row) row = std::make_unique<TCellList>();
          // The cell's own ALIGN wins, then the row's; failing both, TH is centred and TD is
          // left-aligned.
          FJustify = AttributeAlign(rowAlign != jsNone ? rowAlign : Sy() == THSy ? jsCenter : jsLeft);
          // Comes after finishCell, so the change of bold does not reach the previous cell's text.
          SetStyleBit(0, Sy() == THSy);
          TVAlignment vAlign = rowVAlign;
          if (Attributes().Find(VAlignAttr, a)) VAlignmentFromWord(a->Text, vAlign);
          cell = std::make_unique<TCellObj>(FList, vAlign, Attributes());
          FCell = cell->Cell.get();
          cellStart = Mark();
          SkipBlanks();
          NextSymbol();
          // A P at the very start of a cell then adds no space above it.
          SetParagraphJustOpened(true);
          DoBlock(level, stop, depth + 1);
          break;
        }
        case TDEndSy:
        case THEndSy:
          finishCell();
          NextSymbol();
          break;
        case TREndSy:
          finishRow();
          NextSymbol();
          break;
        case CaptionSy:
          restoreFonts();
          SetNoBreak(false);
          // Ends a cell left open before FCell changes, so that its last section does not land in
          // the caption.
          finishCell();
          table->SetTopCaption(!(Attributes().Find(AlignAttr, a) && platform::SameText(a->Text, "bottom")));
          FCell = table->Caption().Cell.get();
          FJustify = jsCenter;
          cellStart = Mark();
          NextSymbol();
          DoBlock(level, stop, depth + 1);
          FinishSection();
          if (tooWide) {
            DropAdded({{cellStart, Mark()}});
            table->DropCells();
            FCell = outer;
          } else {
            KeepAdded(added, cellStart);
          }
          if (Sy() == CaptionEndSy) NextSymbol();
          break;
        case CaptionEndSy:
          NextSymbol();
          break;
        default:
          // Text outside the cells shows before the table.
          FinishSection();
          FCell = outer;
          DoBlock(level, stop, depth + 1);
          FinishSection();
          break;
      }
    }
  }
  // Read after the guard's block has closed, so the table is in the outer cell and the no-break
  // flag is restored before the lexer goes past the end tag.
  NextSymbol();
}

}  // namespace htmlview
