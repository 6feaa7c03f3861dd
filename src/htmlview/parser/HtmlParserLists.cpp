// The builder's lists, preformatted text and plain-text pages.
#include <algorithm>

#include "htmlview/layout/HorzLine.h"
#include "htmlview/parser/HtmlParser.h"
#include "htmlview/layout/ListItem.h"
#include "htmlview/layout/PreFormated.h"
#include "htmlview/layout/SectionList.h"

namespace htmlview {

using platform::AnsiString;

namespace {

// Builds lists, preformatted text and plain-text pages as runs of sections. Lists are driven by
// symbols and recurse for nested lists, with the symbol that ended a list left current so that the
// caller decides whether to take it. Preformatted text is driven by characters instead, gathered
// in FPreToken and moved to the current section by FlushPreToken. That flush has to come before
// any change of line, font, style or link, or text already read would land on the wrong side of
// the change.
constexpr int CR = 13;
// A line of preformatted text goes into its section in pieces of about this size.
constexpr int PreFlushLength = 200;

}  // namespace

bool ThlParser::IsListEnd(Symb sy) {
  switch (sy) {
    case OLEndSy: case ULEndSy: case DirEndSy: case MenuEndSy: case DLEndSy: case BlockQuoteEndSy:
      return true;
    default:
      return false;
  }
}

void ThlParser::DoList(Symb kind, int level, const SymbSet& stop, int depth) {
  if (depth >= MaxNestingDepth) {
    NextSymbol();  // too deep: the nested list's items join the enclosing one
    return;
  }
  int counter = 1;
  char numType = '1';
  bool plain = false;
  const TAttribute* a = nullptr;
  if (kind == OLSy) {
    // START sets the first number and each LI adds one: START=5 numbers the items 5, 6, 7. A
    // negative START is ignored and counting begins at 1.
    if (Attributes().Find(StartAttr, a) && a->Value >= 0) counter = a->Value;
    if (Attributes().Find(TypeAttr, a) && !a->Text.empty()) numType = a->Text[0];
  } else if (kind == ULSy) {
    plain = Attributes().Find(PlainAttr, a);
  }
  FinishSection();
  NextSymbol();
  // An empty list returns before FListLevel is changed, so there is nothing to restore, and its
  // end symbol is left for the caller.
  if (IsListEnd(Sy())) return;
  const int savedLevel = FListLevel;
  FListLevel = level;
  // A CENTER or DIV inside the list must also give way to a list end or the end of input, which
  // the caller's stop set need not contain.
  const SymbSet blockStop =
      stop + SymbSet{OLEndSy, ULEndSy, DirEndSy, MenuEndSy, DLEndSy, BlockQuoteEndSy, EofSy};
  while (Sy() != EofSy && !IsListEnd(Sy())) {
    switch (Sy()) {
      case HRSy:
        DoRule();
        break;
      case LISy: {
        FinishSection();
        TMyFont font;
        StyledFont(font);
        // The new section starts on the normal baseline, so a SUB or SUP left open before the item
        // does not carry into it.
        FSScript = scriptNone;
        const TUrlTarget* link = FInLink ? &FLinkTarget : nullptr;
        if (kind == OLSy) FSection = std::make_unique<TOListItem>(FList, level, font, link, counter++, numType);
        else FSection = std::make_unique<TUListItem>(FList, level, font, link, plain);
        SkipBlanks();
        NextSymbol();
        // A P directly after LI is skipped, so the text joins the item's own section instead of
        // starting a paragraph below the marker.
        if (Sy() == PSy) NextSymbol();
        break;
      }
      case DDSy:
      case DTSy: {
        FinishSection();
        TMyFont font;
        StyledFont(font);
        FSScript = scriptNone;
        // A DT sits one level further out than its DD: in a list at level 2 the term is at level 1
        // and its description at level 2.
        FSection = std::make_unique<TDListItem>(FList, Sy() == DDSy ? level : level - 1, font,
                                                FInLink ? &FLinkTarget : nullptr);
        NextSymbol();
        break;
      }
      case BlockQuoteSy:
      case OLSy:
      case ULSy:
      case DirSy:
      case MenuSy:
      case DLSy:
        // The stop set is passed on unchanged, so a stop symbol met in an inner list ends each
        // enclosing list in turn.
        DoList(Sy(), level + 1, stop, depth + 1);
        // Takes only the inner list's end. If it stopped on a stop symbol or the end of input,
        // that symbol stays for this loop to examine.
        if (IsListEnd(Sy())) NextSymbol();
        break;
      case CenterSy:
      case DivSy: DoCenterDiv(level, blockStop, depth); break;
      case TableSy:
        if (FSection) FSection->AddBreak(TagPos());
        DoTable(level, depth);
        break;
      default:
        // Tested only for symbols without a case above, so a list or table tag is handled here
        // even if the stop set holds it. The symbol is left unread for the caller.
        if (stop.Contains(Sy())) {
          FinishSection();
          FListLevel = savedLevel;
          return;
        }
        if (!DoInline(level, depth)) NextSymbol();
        break;
    }
  }
  FinishSection();
  FListLevel = savedLevel;
}

// The item lasts as long as the symbols belong to inItem; the first other symbol ends it and stays
// current for the caller.
void ThlParser::DoStrayListItem() {
  FinishSection();
  TMyFont font;
  StyledFont(font);
  FSScript = scriptNone;
  auto item = std::make_unique<TUListItem>(FList, 1, font, FInLink ? &FLinkTarget : nullptr);
  item->SetStray();
  FSection = std::move(item);
  SkipBlanks();
  NextSymbol();
  // Only text and its inline formatting join the item; anything else ends it.
  static const SymbSet inItem{BSy, BEndSy, StrongSy, StrongEndSy, ISy, IEndSy, EmSy, EmEndSy, CiteSy,
                              CiteEndSy, VarSy, VarEndSy, USy, UEndSy, SSy, SEndSy, StrikeSy, StrikeEndSy,
                              TTSy, TTEndSy, CodeSy, CodeEndSy, KbdSy, KbdEndSy, SampSy, SampEndSy, ASy,
                              AEndSy, SubSy, SubEndSy, SupSy, SupEndSy, BigSy, BigEndSy, SmallSy,
                              SmallEndSy, NoBrSy, NoBrEndSy, FontEndSy, WbrSy, TextSy};
  const int savedLevel = FListLevel;
  FListLevel = 1;
  while (inItem.Contains(Sy())) DoInline(1, 0);
  FinishSection();
  FListLevel = savedLevel;
}

void ThlParser::StartPreformatted() {
  PushFixedFont();
  NewPreSection();
  SetInPreformatted(true);
  FPreToken.Clear();
}

// Needs a current section whenever characters are waiting; with an empty token it does nothing, so
// callers may flush freely.
void ThlParser::FlushPreToken() {
  if (FPreToken.Empty()) return;
  FSection->AddText(FPreToken, false);
  FPreToken.Clear();
}

void ThlParser::DoPreFormated() {
  FinishSection();
  // Taken before the fixed font is pushed, so the final pop removes that font and any FONT left
  // open, and removes nothing extra if the stack was full.
  const int fonts = FontStackCount();
  StartPreformatted();
  const int preFonts = FontStackCount();  // FONT ends inside pop no further than this
  // The gathered text must be flushed first, or it would appear on the line about to start.
  auto endLine = [&] {
    FlushPreToken();
    NewPreSection();
  };
  bool done = false;
  while (!done && Ch() != EofChar) {
    const int c = Ch();
    if (c == CR) {
      endLine();
      NextChar();
    } else if (c == '&') {
      ReadEntity(FPreToken);
    } else if (c == '<') {
      NextSymbol();
      switch (Sy()) {
        case TextSy: FPreToken.Concat(Token()); break;  // a '<' that starts no tag
        case PreEndSy:
        case TDEndSy:
        case THEndSy:
        case EofSy: done = true; break;
        case PSy:
        case BRSy:
          endLine();
          // A CR straight after BR or P is swallowed, so the tag and the line break in the source
          // make one new line, not two.
          if (Ch() == CR) NextChar();
          break;
        case BSy: case StrongSy: FlushPreToken(); SetStyleBit(0, true); break;
        case BEndSy: case StrongEndSy: FlushPreToken(); SetStyleBit(0, false); break;
        case ISy: case EmSy: case CiteSy: case VarSy: FlushPreToken(); SetStyleBit(1, true); break;
        case IEndSy: case EmEndSy: case CiteEndSy: case VarEndSy: FlushPreToken(); SetStyleBit(1, false); break;
        case USy: FlushPreToken(); SetStyleBit(2, true); break;
        case UEndSy: FlushPreToken(); SetStyleBit(2, false); break;
        case SSy: case StrikeSy: FlushPreToken(); SetStyleBit(3, true); break;
        case SEndSy: case StrikeEndSy: FlushPreToken(); SetStyleBit(3, false); break;
        case ImgSy: FlushPreToken(); DoImage(); break;
        case ASy: FlushPreToken(); DoAnchor(); break;
        case AEndSy: FlushPreToken(); EndLink(); break;
        case InputSy:
        case SelectSy:
        case TextAreaSy:
        case FormSy:
        case FormEndSy: FlushPreToken(); DoFormTag(); break;
        case FontSy: FlushPreToken(); DoFont(false, true); break;
        case BaseFontSy: FlushPreToken(); DoFont(true, true); break;
        case FontEndSy:
          FlushPreToken();
          // An end of FONT with no FONT opened inside this block is ignored, which keeps the
          // block's own font on the stack.
          if (FontStackCount() > preFonts) {
            PopFont();
            FontChange();
          }
          break;
        case MapSy: DoMap(); break;
        case ScriptSy: DoScript(); break;
        default: break;  // other tags have no place in preformatted text
      }
    } else {
      // Control characters would read as the section's picture and control marks.
      if (c >= 32) FPreToken.AddChar(static_cast<char>(c), SourcePos());
      NextChar();
    }
    // Long lines are moved in pieces: the token is flushed once it holds 201 characters or more,
    // and the line goes on in the same section.
    if (FPreToken.Length() > PreFlushLength) FlushPreToken();
  }
  FlushPreToken();
  FinishSection();
  // Preformatted mode is switched off before the next symbol is read, so what follows the block is
  // read as ordinary page text.
  SetInPreformatted(false);
  PopFontsTo(fonts);
  // The end of a cell stays for the table; the end of PRE is taken.
  if (Sy() != TDEndSy && Sy() != THEndSy) NextSymbol();
}

// Tags and entities have no meaning here: '<' and '&' are added like other characters, and only CR
// starts a new line. The last line remains in FSection when the input ends.
void ThlParser::DoPlainText() {
  FSection.reset();
  StartPreformatted();
  while (Ch() != EofChar) {
    if (Ch() == CR) {
      FlushPreToken();
      NewPreSection();
    } else if (Ch() >= 32) {
      FPreToken.AddChar(static_cast<char>(Ch()), SourcePos());
      if (FPreToken.Length() > PreFlushLength) FlushPreToken();
    }
    NextChar();
  }
  FlushPreToken();
  SetInPreformatted(false);
}

}  // namespace htmlview
