#pragma once
// The symbols the HTML reader hands to the document builder: one start symbol per tag name, an
// end symbol for each of the first 49 tags, one symbol per attribute name, and the few symbols
// that are not tags. A symbol fits in one byte; the order below is the order of the tables.
#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace htmlview {

// Tags that have both a start and an end symbol, in table order.
#define HTMLVIEW_PAIRED_TAGS(X)                                                                  \
  X(Html, "HTML") X(Title, "TITLE") X(Body, "BODY") X(Head, "HEAD") X(B, "B") X(I, "I")          \
  X(H, "H") X(Em, "EM") X(Strong, "STRONG") X(U, "U") X(Cite, "CITE") X(Var, "VAR")              \
  X(TT, "TT") X(Code, "CODE") X(Kbd, "KBD") X(Samp, "SAMP") X(OL, "OL") X(UL, "UL")              \
  X(Dir, "DIR") X(Menu, "MENU") X(DL, "DL") X(A, "A") X(Address, "ADDRESS")                      \
  X(BlockQuote, "BLOCKQUOTE") X(Pre, "PRE") X(Center, "CENTER") X(Table, "TABLE") X(TD, "TD")    \
  X(TH, "TH") X(Caption, "CAPTION") X(Form, "FORM") X(TextArea, "TEXTAREA")                      \
  X(Select, "SELECT") X(Option, "OPTION") X(Font, "FONT") X(Sub, "SUB") X(Sup, "SUP")            \
  X(Big, "BIG") X(Small, "SMALL") X(P, "P") X(Map, "MAP") X(FrameSet, "FRAMESET")                \
  X(NoFrames, "NOFRAMES") X(Script, "SCRIPT") X(Div, "DIV") X(S, "S") X(Strike, "STRIKE")        \
  X(TR, "TR") X(NoBr, "NOBR")

// Tags that only start (an end tag of these names reads as an unknown tag), in table order.
#define HTMLVIEW_SINGLE_TAGS(X)                                                                  \
  X(LI, "LI") X(BR, "BR") X(HR, "HR") X(DD, "DD") X(DT, "DT") X(Img, "IMG") X(Base, "BASE")      \
  X(Button, "BUTTON") X(Input, "INPUT") X(Selected, "SELECTED") X(BaseFont, "BASEFONT")          \
  X(Area, "AREA") X(Frame, "FRAME") X(BgSound, "BGSOUND") X(Wrap, "WRAP") X(Meta, "META")        \
  X(Wbr, "WBR")

// Attribute names with one symbol each, in table order (VALUE's second row shares the first's).
#define HTMLVIEW_ATTRIBUTES(X)                                                                   \
  X(Href, "HREF") X(Name, "NAME") X(Src, "SRC") X(Alt, "ALT") X(Align, "ALIGN")                  \
  X(Text, "TEXT") X(BgColor, "BGCOLOR") X(Link, "LINK") X(Background, "BACKGROUND")              \
  X(ColSpan, "COLSPAN") X(RowSpan, "ROWSPAN") X(Border, "BORDER")                                \
  X(CellPadding, "CELLPADDING") X(CellSpacing, "CELLSPACING") X(VAlign, "VALIGN")                \
  X(Width, "WIDTH") X(Start, "START") X(Value, "VALUE") X(Type, "TYPE")                          \
  X(CheckBox, "CHECKBOX") X(Radio, "RADIO") X(Method, "METHOD") X(Action, "ACTION")              \
  X(Checked, "CHECKED") X(Size, "SIZE") X(MaxLength, "MAXLENGTH") X(Cols, "COLS")                \
  X(Rows, "ROWS") X(Multiple, "MULTIPLE") X(Selected, "SELECTED") X(Face, "FACE")                \
  X(Color, "COLOR") X(Transp, "TRANSP") X(Clear, "CLEAR") X(IsMap, "ISMAP")                      \
  X(BorderColor, "BORDERCOLOR") X(UseMap, "USEMAP") X(Shape, "SHAPE") X(Coords, "COORDS")        \
  X(NoHref, "NOHREF") X(Height, "HEIGHT") X(Plain, "PLAIN") X(Target, "TARGET")                  \
  X(NoResize, "NORESIZE") X(Scrolling, "SCROLLING") X(HSpace, "HSPACE")                          \
  X(Language, "LANGUAGE") X(FrameBorder, "FRAMEBORDER") X(MarginWidth, "MARGINWIDTH")            \
  X(MarginHeight, "MARGINHEIGHT") X(Loop, "LOOP") X(OnClick, "ONCLICK") X(Wrap, "WRAP")          \
  X(NoShade, "NOSHADE") X(HttpEquiv, "HTTP-EQUIV") X(Content, "CONTENT")                         \
  X(EncType, "ENCTYPE") X(VLink, "VLINK") X(OLink, "OLINK") X(Active, "ACTIVE")                  \
  X(VSpace, "VSPACE") X(NoWrap, "NOWRAP")

// Start symbols come first (paired tags, then single ones), then the end symbols, then the
// attribute symbols, then the symbols that are not names.
enum Symb : uint8_t {
#define HTMLVIEW_START_SY(id, name) id##Sy,
  HTMLVIEW_PAIRED_TAGS(HTMLVIEW_START_SY) HTMLVIEW_SINGLE_TAGS(HTMLVIEW_START_SY)
#undef HTMLVIEW_START_SY
#define HTMLVIEW_END_SY(id, name) id##EndSy,
  HTMLVIEW_PAIRED_TAGS(HTMLVIEW_END_SY)
#undef HTMLVIEW_END_SY
#define HTMLVIEW_ATTR_SY(id, name) id##Attr,
  HTMLVIEW_ATTRIBUTES(HTMLVIEW_ATTR_SY)
#undef HTMLVIEW_ATTR_SY
  UnknownAttr,   // an attribute name not in the table
  TextSy,        // a run of text (or the characters of one entity)
  OtherChar,     // a lone character that starts neither a tag, an entity nor text
  OtherSy,       // an unknown tag, or the end tag of a tag that has none
  EofSy,         // end of input
  EolSy,         // line end (script and text-area readers only)
  ElementEndSy,  // end of the script or text-area element (those readers only)
  SymbCount
};

constexpr int TagCount = WbrSy + 1;
constexpr int PairedTagCount = NoBrSy + 1;
static_assert(TagCount == 66 && PairedTagCount == 49, "tag table rows");
static_assert(SymbCount <= 256, "a symbol must fit in one byte");

inline bool IsStartTag(Symb sy) { return sy <= WbrSy; }
inline bool IsEndTag(Symb sy) { return sy >= HtmlEndSy && sy <= NoBrEndSy; }
inline bool IsAttribute(Symb sy) { return sy >= HrefAttr && sy <= UnknownAttr; }
// The end symbol of a paired tag's start symbol, and back.
inline Symb EndSymbolOf(Symb start) { return static_cast<Symb>(start + HtmlEndSy); }
inline Symb StartSymbolOf(Symb end) { return static_cast<Symb>(end - HtmlEndSy); }

// A set of symbols, as the builder's stop sets need.
class SymbSet {
public:
  SymbSet() = default;
  SymbSet(std::initializer_list<Symb> symbols) {
    for (Symb s : symbols) FBits.set(s);
  }
  bool Contains(Symb s) const { return FBits.test(s); }
  SymbSet& Include(Symb s) {
    FBits.set(s);
    return *this;
  }
  SymbSet operator+(const SymbSet& other) const {
    SymbSet r(*this);
    r.FBits |= other.FBits;
    return r;
  }

private:
  std::bitset<SymbCount> FBits;
};

// How deep the builder, layout and painting may nest before reading the rest flat; a hostile
// page must not be able to exhaust the stack.
constexpr int MaxNestingDepth = 200;

}  // namespace htmlview
