/*
 * Builds the display list of a page from the symbols the scanner delivers, by recursive descent.
 * ParseHtml sets up the state, reads the first symbol and runs DoBlock, which hands block tags to
 * their own methods and leaves the rest to DoInline. Text and images collect in FSection;
 * FinishSection moves it into FCell, which is the page itself or the table cell or caption being
 * filled. Sy() is the one symbol of look-ahead and Attributes() belongs to it, so a tag's
 * attributes have to be read before NextSymbol.
 */
#include "htmlview/HtmlParser.h"

#include <algorithm>

#include "htmlview/HorzLine.h"
#include "htmlview/HtmlTable.h"
#include "htmlview/HtmlTables.h"
#include "htmlview/ParseColour.h"
#include "htmlview/Section.h"
#include "htmlview/SectionList.h"

namespace htmlview {

using platform::AnsiString;

ThlParser::ThlParser() = default;
ThlParser::~ThlParser() = default;

void ThlParser::Initialise() {
  FCell = FList;
  FFonts.clear();
  auto base = std::make_unique<TMyFont>();
  base->SetName(FList->FontName());
  base->SetColor(FList->FontColor());
  base->SetCharset(FList->Charset());
  base->SetNormalSize(FList->FontSize(), 12);
  // The base font has to be on the stack before NewSection below, which starts from CurrentFont().
  FFonts.push_back(std::move(base));
  FLinkTarget.Clear();
  FInLink = false;
  FJustify = 1;
  FStyleBits = 0;
  FListLevel = 0;
  FBodySeen = false;
  // Drops a section left from an earlier parse; otherwise NewSection would add it to the new page.
  FSection.reset();
  NewSection(1);
  Attributes().Clear();
  SetCommentSuppression(false);
  SetParagraphJustOpened(false);
  SetNoBreak(false);
}

void ThlParser::ParseHtml(AnsiString doc, TSectionList* list, TMetaType onMeta, TSoundType onSound,
                          TIncludeType onInclude, platform::TStringList* anchorList) {
  FList = list;
  FOnMeta = std::move(onMeta);
  FOnSound = std::move(onSound);
  OnInclude = std::move(onInclude);
  FAnchorList = anchorList;
  SetSender(list->TheOwner());
  // The list holds this pointer only for the length of the parse; it is cleared again at the end.
  list->Parser = this;
  BeginDocument(std::move(doc));
  Initialise();
  try {
    // Loads the first character and then the first symbol, because DoBlock expects Sy() to be
    // valid on entry.
    NextChar();
    NextSymbol();
    DoBlock(0, SymbSet{}, 0);
  } catch (...) {
    // A page that breaks the builder shows as far as it was built.
  }
  Attributes().Clear();
  if (FSection) FCell->Add(std::move(FSection));
  FFonts.clear();
  list->Parser = nullptr;
}

void ThlParser::FinishSection() {
  if (FSection) FCell->Add(std::move(FSection));
}

namespace {

// The font with the builder's style bits (bold, italic, underline, strike-out, as the font's own
// style flags) added.
void StyledFont(const TMyFont& font, uint8_t styleBits, TMyFont& out) {
  out.Assign(font);
  out.SetStyle(static_cast<platform::TFontStyles>(font.Style() | styleBits));
}

}  // namespace

void ThlParser::NewSection(int justify) {
  FinishSection();
  TMyFont font;
  // The style bits are kept apart from the font stack and merged here, so turning bold or italic
  // on or off needs no push or pop.
  StyledFont(CurrentFont(), FStyleBits, font);
  FSection = std::make_unique<TSection>(FList, FListLevel, font, FInLink ? &FLinkTarget : nullptr, justify);
}

bool ThlParser::PushFont() {
  // The limit bounds what nested headings can pile up. On success the top is a copy, so changes to
  // CurrentFont() end with the matching PopFont.
  if (FontStackCount() >= MaxFontStack) return false;
  auto font = std::make_unique<TMyFont>();
  font->Assign(CurrentFont());
  FFonts.push_back(std::move(font));
  return true;
}

void ThlParser::PopFont() {
  // The base font is never popped here, so CurrentFont() stays valid however many end tags arrive.
  if (FontStackCount() > 1) FFonts.pop_back();
}

int ThlParser::AttributeAlign(int fallback) const {
  const TAttribute* a = nullptr;
  if (!Attributes().Find(AlignAttr, a)) return fallback;
  const int align = AlignmentFromWord(a->Text);
  // 0 means the word was not recognised, and the surrounding alignment stays in force.
  return align ? align : fallback;
}

void ThlParser::DoBlock(int level, const SymbSet& stop, int depth) {
  // Stops at a symbol from the stop set without reading past it, so the caller can see which tag
  // ended the block. Each branch must move on to a further symbol, or the loop would not end.
  while (Sy() != EofSy && !stop.Contains(Sy())) {
    switch (Sy()) {
      case TitleSy:
        NextSymbol();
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
        FinishSection();
        FCell->Add(std::make_unique<THorzLine>(FList, Attributes()));
        NextSymbol();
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
      case CenterSy:
      case DivSy:
        DoCenterDiv(level, stop, depth);
        break;
      case TableSy:
        DoTable(level, depth);
        break;
      default:
        // Symbols DoInline does not know, such as stray end tags, are skipped.
        if (!DoInline(level)) NextSymbol();
        break;
    }
  }
}

void ThlParser::DoBody() {
  // Only the first BODY, and only before anything is shown, sets the page's colours.
  if (FBodySeen || FCell != FList || FList->Count() > 0 || (FSection && !FSection->Buff().Empty())) return;
  FBodySeen = true;
  // The empty section is thrown away rather than added, since it was made with the old font
  // colour. The NewSection at the end replaces it with one that has the new colour.
  FSection.reset();
  for (int i = 0; i < Attributes().Count(); ++i) {
    const TAttribute& a = Attributes().Items(i);
    uint32_t colour = 0;
    switch (a.Symbol) {
      case TextAttr:
        if (ParseColour(a.Text, colour)) {
          // The colour goes both into the font in use and into the list's default; text that is
          // not a colour changes neither.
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
      // Margins are held to 0..200, so a value of 500 becomes 200.
      case MarginWidthAttr: FMarginWidth = std::clamp<int32_t>(a.Value, 0, 200); break;
      case MarginHeightAttr: FMarginHeight = std::clamp<int32_t>(a.Value, 0, 200); break;
      default: break;
    }
  }
  NewSection(FJustify);
}

void ThlParser::DoMeta() {
  const TAttribute* a = nullptr;
  // A missing attribute gives an empty string, so nothing from an earlier META tag reaches the
  // handler.
  FHttpEq = Attributes().Find(HttpEquivAttr, a) ? a->Text : AnsiString();
  FMetaName = Attributes().Find(NameAttr, a) ? a->Text : AnsiString();
  FMetaContent = Attributes().Find(ContentAttr, a) ? a->Text : AnsiString();
  uint8_t charset = 0;
  // The charset goes into the font on top of the stack, where NewSection picks it up for the
  // sections that follow.
  if (FList->TheOwner() && platform::SameText(FHttpEq, "content-type") && CharsetFromContent(FMetaContent, charset))
    CurrentFont().SetCharset(charset);
  if (FOnMeta) FOnMeta(FList->TheOwner(), FHttpEq, FMetaName, FMetaContent);
}

void ThlParser::DoBgSound() {
  const TAttribute* src = nullptr;
  if (!FOnSound || !Attributes().Find(SrcAttr, src)) return;
  const TAttribute* loop = nullptr;
  // Without a LOOP attribute the sound is asked for once.
  FOnSound(FList->TheOwner(), src->Text, Attributes().Find(LoopAttr, loop) ? loop->Value : 1, false);
}

void ThlParser::DoCenterDiv(int level, const SymbSet& stop, int depth) {
  if (depth >= MaxNestingDepth) {
    // Too deep to nest further: the block's content goes on in the current block.
    NextSymbol();
    return;
  }
  FinishSection();
  const int saved = FJustify;
  // CENTER means 2; a DIV without a usable ALIGN inherits the alignment around it.
  FJustify = Sy() == CenterSy ? 2 : AttributeAlign(FJustify);
  NewSection(FJustify);
  NextSymbol();
  // Either end tag closes either block. The outer stop set is kept as well, so the end of a table
  // cell also ends a DIV left open inside it.
  DoBlock(level, stop + SymbSet{CenterEndSy, DivEndSy}, depth + 1);
  FinishSection();
  FJustify = saved;
  NewSection(FJustify);
  // Only an end tag of this kind is consumed. A symbol that ended the block on behalf of an outer
  // one is left for that block to handle.
  if (Sy() == CenterEndSy || Sy() == DivEndSy) NextSymbol();
}

void ThlParser::SetStyleBit(int bit, bool on) {
  const uint8_t old = FStyleBits;
  // Bold on gives 1, italic on top of it gives 3, and bold off again leaves 2.
  if (on) FStyleBits = static_cast<uint8_t>(FStyleBits | (1u << bit));
  else FStyleBits = static_cast<uint8_t>(FStyleBits & ~(1u << bit));
  // Without an open section the new bits simply wait for the next NewSection.
  if (FStyleBits == old || !FSection) return;
  TMyFont font;
  StyledFont(CurrentFont(), FStyleBits, font);
  FSection->ChangeFont(font, scriptNone, FInLink ? &FLinkTarget : nullptr);
}

void ThlParser::DoParagraph() {
  FinishSection();
  // Space is added only if nothing has been shown since the last paragraph opened, so consecutive
  // paragraph tags do not pile up gaps.
  if (!ParagraphJustOpened()) FCell->Add(std::make_unique<TParagraphSpace>(FList));
  int justify = FJustify;
  // A run of P and /P tags counts as one paragraph break and the last tag decides the alignment: a
  // centred P followed directly by /P falls back to the block's own.
  do {
    justify = Sy() == PSy ? AttributeAlign(FJustify) : FJustify;
    // Blanks are skipped before the next symbol is read, so they do not become text at the start
    // of the paragraph.
    SkipBlanks();
    NextSymbol();
  } while (Sy() == PSy || Sy() == PEndSy);
  SetParagraphJustOpened(true);
  NewSection(justify);
}

void ThlParser::DoHeading() {
  if (FontStackCount() >= MaxFontStack) return;  // the heading's text joins the current section
  // Indexed by heading level: H1 gets 24 and H6 gets 8. Entry 0 is plain size 12, which is also
  // left without bold below.
  static constexpr int Sizes[7] = {12, 24, 18, 14, 12, 10, 8};
  const int level = std::clamp(HeadingLevel(), 0, 6);
  FinishSection();
  // Cannot fail, because the stack limit was tested on entry. The font must be pushed before it is
  // changed and before NewSection reads it.
  PushFont();
  CurrentFont().SetNormalSize(FList->FontSize(), Sizes[level]);
  if (level > 0) CurrentFont().SetStyle(CurrentFont().Style() | platform::fsBold);
  FCell->Add(std::make_unique<THeadingSpace>(FList, level));
  NewSection(AttributeAlign(FJustify));
}

void ThlParser::DoHeadingEnd() {
  // With only the base font left there is no heading to close, so a stray end tag does nothing.
  if (FontStackCount() <= 1) return;
  FinishSection();
  FCell->Add(std::make_unique<THeadingSpace>(FList, std::clamp(HeadingLevel(), 0, 6)));
  PopFont();
}

void ThlParser::DoLineBreak() {
  // Read before FinishSection empties FSection, so a break inside a centred paragraph continues
  // centred.
  const int justify = FSection ? FSection->Justify() : FJustify;
  if (FSection) FSection->AddBreak(TagPos());  // an empty line keeps one space's height
  FinishSection();
  NewSection(justify);
  const TAttribute* clear = nullptr;
  if (Attributes().Find(ClearAttr, clear)) {
    const AnsiString side = platform::AnsiUpperCase(platform::Trim(clear->Text));
    // Any other word, such as ALL, counts as 3.
    FSection->SetClearMode(side == "LEFT" ? 1 : side == "RIGHT" ? 2 : 3);
  }
}

bool ThlParser::DoInline(int) {
  switch (Sy()) {
    case PSy:
    // Returns at once because DoParagraph has already read the next symbol; the cases that break
    // rely on the NextSymbol after the switch.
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
    case ImgSy:
      EnsureSection();
      FSection->AddImage(Attributes(), TagPos(), NoBreak());
      SetParagraphJustOpened(false);
      break;
    case TextSy:
      EnsureSection();
      FSection->AddText(Token(), NoBreak());
      SetParagraphJustOpened(false);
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
  // Everything a cell may change is saved here and put back at the end, so unclosed tags inside
  // the table do not affect the text after it.
  const int fonts = FontStackCount();
  TCell* const outer = FCell;
  const int justify = FJustify;
  const uint8_t styleBits = FStyleBits;
  const bool noBreak = NoBreak();
  FinishSection();
  auto table = std::make_unique<ThtmlTable>(FList, level, outer, FJustify, Attributes());
  std::unique_ptr<TCellList> row;
  std::unique_ptr<TCellObj> cell;
  int rowAlign = 0;
  TVAlignment rowVAlign = vaMiddle;
  // Each of these symbols has its own case below or ends the loop, so the DoBlock in the default
  // branch starts on a symbol it can consume. The set replaces the outer one: a /CENTER in a cell
  // does not close a CENTER around the table.
  const SymbSet stop{TDSy, THSy, TRSy, CaptionSy, TDEndSy, THEndSy, TREndSy, CaptionEndSy, TableEndSy};
  // Undoes headings and styles left open in the previous cell, so each cell starts with the look
  // that held before the table.
  auto restoreFonts = [&] {
    while (FontStackCount() > fonts) PopFont();
    FStyleBits = styleBits;
  };
  // The pending section has to go into the cell before the cell is handed to the row. A cell that
  // comes without a TR gets a row of its own.
  auto finishCell = [&] {
    FinishSection();
    if (!cell) return;
    if (!row) row = std::make_unique<TCellList>();
    row->Add(std::move(cell));
  };
  auto finishRow = [&] {
    finishCell();
    if (row) table->AddRow(std::move(row));
  };
  const TAttribute* a = nullptr;
  NextSymbol();
  while (Sy() != TableEndSy && Sy() != EofSy) {
    switch (Sy()) {
      case TRSy:
        finishRow();
        row = std::make_unique<TCellList>(Attributes());
        rowAlign = AttributeAlign(0);
        rowVAlign = vaMiddle;
        if (Attributes().Find(VAlignAttr, a)) VAlignmentFromWord(a->Text, rowVAlign);
        NextSymbol();
        break;
      case TDSy:
      case THSy: {
        restoreFonts();
        // NOWRAP counts only if the cell has no WIDTH.
        SetNoBreak(Attributes().Find(NoWrapAttr, a) && !Attributes().Find(WidthAttr, a));
        finishCell();
        if (!row) row = std::make_unique<TCellList>();
        // The cell's own ALIGN wins, then the row's, then centred for TH and 1 for TD.
        FJustify = AttributeAlign(rowAlign ? rowAlign : Sy() == THSy ? 2 : 1);
        // Runs after finishCell, so no section is open and only the bits change. For TD it also
        // clears a bold that was on around the table.
        SetStyleBit(0, Sy() == THSy);
        TVAlignment vAlign = rowVAlign;
        if (Attributes().Find(VAlignAttr, a)) VAlignmentFromWord(a->Text, vAlign);
        cell = std::make_unique<TCellObj>(FList, vAlign, Attributes());
        FCell = cell->Cell.get();
        SkipBlanks();
        NextSymbol();
        // Marks the cell as just opened, so a P at its start adds no space at the top.
        SetParagraphJustOpened(true);
        // Comes back at the next table tag, which the loop then handles; a cell without its end
        // tag is closed by whatever TD, TR or table end follows.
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
        finishCell();
        // The caption stays on top unless ALIGN says bottom.
        table->SetTopCaption(!(Attributes().Find(AlignAttr, a) && platform::SameText(a->Text, "bottom")));
        FCell = table->Caption().Cell.get();
        FJustify = 2;
        NextSymbol();
        DoBlock(level, stop, depth + 1);
        // Stores the caption's last text while FCell still points at the caption.
        FinishSection();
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
  restoreFonts();
  // Has to come before FCell goes back to the outer cell, or the last cell's pending text would
  // end up outside the table.
  finishRow();
  FCell = outer;
  // The table joins the outer cell only now, which is why stray text collected on the way stands
  // ahead of it.
  outer->Add(std::move(table));
  SetNoBreak(noBreak);
  FJustify = justify;
  NextSymbol();
}

}  // namespace htmlview
