#include "htmlview/parser/HtmlLexer.h"

#include <algorithm>
#include <array>
#include <limits>

#include "htmlview/parser/Entities.h"
#include "htmlview/layout/HtmlTables.h"
#include "platform/base/CodePage.h"

namespace htmlview {

using platform::AnsiString;

namespace {

constexpr int TAB = 9;
constexpr int LF = 10;
constexpr int CR = 13;
constexpr char NoBreakSpace = 5;  // a collapsed blank under NOBR
constexpr int MaxTagName = 255;

const std::array<uint8_t, 256>& UpperTable() {
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = platform::Cp1251UpperChar(static_cast<uint8_t>(c));
    return t;
  }();
  return table;
}

// Letters are what upper-cases to A-Z; tag, attribute and command names are made of them.
bool IsLetter(int uch) { return uch >= 'A' && uch <= 'Z'; }
bool IsDigit(int ch) { return ch >= '0' && ch <= '9'; }
bool IsBlank(int ch) { return ch == ' ' || ch == CR || ch == TAB; }

// A whole optionally signed decimal number that fits 32 bits (else 0), held to +-MaxAttributeValue.
int32_t DecimalValue(std::string_view s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return 0;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(static_cast<unsigned char>(s[i]))) return 0;
    v = v * 10 + (s[i] - '0');
    if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1) return 0;
  }
  v = negative ? -v : v;
  if (v > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(std::clamp<int64_t>(v, -MaxAttributeValue, MaxAttributeValue));
}

// A quoted value's number: trimmed, one '%' dropped when its first occurrence ends the text.
int32_t QuotedValueNumber(std::string_view text) {
  AnsiString t = platform::Trim(text);
  size_t percent = t.find('%');
  if (percent != AnsiString::npos && percent + 1 == t.size()) t.pop_back();
  return DecimalValue(t);
}

bool ContentClearsParagraphFlag(Symb sy) {
  switch (sy) {
    case BRSy: case HSy: case HRSy: case ImgSy: case TextSy: case TableSy: case InputSy:
    case TextAreaSy: case SelectSy:
      return true;
    default:
      return false;
  }
}

}  // namespace

THtmlLexer::THtmlLexer() : FUpper(UpperTable().data()) {}
THtmlLexer::~THtmlLexer() = default;

void THtmlLexer::BeginDocument(AnsiString text) {
  FDoc = std::move(text);
  FDocPos = 0;
  FInclude.clear();
  FIncludePos = 0;
  FInputMode = 0;
  FSavedInputMode = 0;
  FSourcePos = -1;
  FCh = FUCh = EofChar;
  FLineEnd = 0;
  FInComment = false;
  FOpenCommentAtEnd = false;
  FSy = EofSy;
  FTagPos = 0;
  FHeadingLevel = 0;
  FCommentSuppression = false;
  FInPreformatted = false;
  FNoBreak = false;
  FParagraphJustOpened = false;
  FToken.Clear();
  FAttributes.Clear();
}

// One character from the include or main text, with line ends folded (CR, LF, CR LF and LF CR
// each give one CR) and TAB read as a blank. Comments are handled by NextChar.
void THtmlLexer::TakeChar() {
  for (;;) {
    int c;
    if (FInputMode == 1) {
      if (FIncludePos >= FInclude.size()) {
        FInputMode = FSavedInputMode;
        FInclude.clear();
        FIncludePos = 0;
        continue;
      }
      c = static_cast<uint8_t>(FInclude[FIncludePos++]);
    } else {
      if (FDocPos >= FDoc.size()) {
        FCh = FUCh = EofChar;
        return;
      }
      c = static_cast<uint8_t>(FDoc[FDocPos++]);
      ++FSourcePos;
    }
    if (c == LF) {
      if (FLineEnd == 1) {  // second half of CR LF
        FLineEnd = 0;
        continue;
      }
      FLineEnd = 2;
      c = CR;
    } else if (c == CR) {
      if (FLineEnd == 2) {  // second half of LF CR
        FLineEnd = 0;
        continue;
      }
      FLineEnd = 1;
    } else {
      FLineEnd = 0;
      if (c == TAB) c = ' ';
    }
    FCh = c;
    FUCh = FUpper[c];
    return;
  }
}

int THtmlLexer::PeekChar() const {
  if (FInputMode == 1 && FIncludePos < FInclude.size())
    return static_cast<uint8_t>(FInclude[FIncludePos]);
  return FDocPos < FDoc.size() ? static_cast<uint8_t>(FDoc[FDocPos]) : EofChar;
}

void THtmlLexer::NextChar() {
  // Most characters are ordinary ones of the main text: no line end, tab or possible comment.
  if (FInputMode == 0 && FDocPos < FDoc.size()) {
    const uint8_t c = static_cast<uint8_t>(FDoc[FDocPos]);
    if (c != LF && c != CR && c != TAB && c != '<') {
      ++FDocPos;
      ++FSourcePos;
      FLineEnd = 0;
      FCh = c;
      FUCh = FUpper[c];
      return;
    }
  }
  for (;;) {
    TakeChar();
    if (FCh == EofChar || FCh != '<' || FInComment || FCommentSuppression || PeekChar() != '!') return;
    // A comment or declaration vanishes; reading starts over after it, so a run of them
    // vanishes as a whole without any nesting.
    SkipCommentOrDeclaration();
    if (FCh == EofChar) {
      // The page ended inside it: what was read before it stands as read (the text or tag under
      // way ends here), and the next symbol reports the open comment.
      FOpenCommentAtEnd = true;
      return;
    }
  }
}

void THtmlLexer::SkipCommentOrDeclaration() {
  FInComment = true;
  TakeChar();  // the '!'
  NextChar();
  bool comment = false;
  if (FCh == '-') {
    NextChar();
    comment = FCh == '-';
  }
  if (!comment) {
    while (FCh != '>' && FCh != EofChar) NextChar();
  } else {
    NextChar();  // first character inside <!--
    if (FCh == '#' && OnInclude && FInputMode == 0) {
      RunInclude();
      return;
    }
    SkipToCommentEnd();
  }
  FInComment = false;
}

// Stops on the '>' that follows two or more '-' and then any blanks and line ends, or at the end.
void THtmlLexer::SkipToCommentEnd() {
  int dashes = 0;
  bool blanksAfterDashes = false;
  for (; FCh != EofChar; NextChar()) {
    if (FCh == '-') {
      dashes = blanksAfterDashes ? 1 : dashes + 1;
      blanksAfterDashes = false;
    } else if (FCh == '>' && dashes >= 2) {
      return;
    } else if ((FCh == ' ' || FCh == CR) && dashes >= 2) {
      blanksAfterDashes = true;
    } else {
      dashes = 0;
      blanksAfterDashes = false;
    }
  }
}

void THtmlLexer::RunInclude() {
  NextChar();  // past '#'
  AnsiString command;
  while (IsLetter(FUCh)) {
    command += static_cast<char>(FCh);
    NextChar();
  }
  auto params = std::make_unique<platform::TStringList>();
  TAttribute attribute;
  AnsiString name;
  while (ReadAttribute(attribute, name)) params->Add(name + "=\"" + attribute.Text + "\"");
  SkipToCommentEnd();
  FInComment = false;
  if (FCh == EofChar) return;  // an include never closed is not run
  AnsiString text;
  if (OnInclude) OnInclude(FSender, command, params.get(), text);
  if (!text.empty()) {
    FSavedInputMode = FInputMode;
    FInputMode = 1;
    FInclude = std::move(text);
    FIncludePos = 0;
  }
}

void THtmlLexer::SkipBlanks() {
  while (IsBlank(FCh)) NextChar();
}

void THtmlLexer::NextSymbol() {
  FToken.Clear();
  if (FCh == EofChar) {
    if (FOpenCommentAtEnd) throw EParseError("Open Comment at End of HTML File");
    FSy = EofSy;
  } else if (FCh == '<') ReadTag();
  else if (FCh == '&') ReadEntity(FToken);
  else if (!ReadText()) {
    FSy = OtherChar;
    FToken.AddChar(static_cast<char>(FCh), FSourcePos);
    NextChar();
  }
  if (FParagraphJustOpened && ContentClearsParagraphFlag(FSy)) FParagraphJustOpened = false;
}

void THtmlLexer::ReadTag() {
  FTagPos = FSourcePos;
  NextChar();
  bool endTag = false;
  if (FCh == '/') {
    endTag = true;
    NextChar();
  } else if (!IsLetter(FUCh)) {
    FSy = TextSy;
    FToken.AddChar('<', FTagPos);
    return;
  }
  char name[MaxTagName];
  size_t length = 0;
  while (IsLetter(FUCh) && length < MaxTagName) {
    name[length++] = static_cast<char>(FUCh);
    NextChar();
  }
  FSy = TagSymbol(std::string_view(name, length), endTag);
  SkipBlanks();
  if (FSy == HSy || FSy == HEndSy) {
    FHeadingLevel = 0;
    if (FCh >= '1' && FCh <= '6') {
      FHeadingLevel = FCh - '0';
      NextChar();
    }
  }
  bool keep = !endTag && KeepsAttributes(FSy);
  if (keep) FAttributes.Clear();
  TAttribute attribute;
  AnsiString attributeName;
  while (ReadAttribute(attribute, attributeName))
    if (keep) FAttributes.Add(std::move(attribute));
  while (FCh != '>' && FCh != EofChar) NextChar();
  if (FCh != '>') return;
  // A page ending in </P> or <BR> reads one more blank, so its last line is ended.
  bool lastOfMain = FInputMode == 0 && FDocPos >= FDoc.size();
  if ((FSy == PEndSy || FSy == BRSy) && lastOfMain) {
    FCh = FUCh = ' ';
    FLineEnd = 0;
  } else {
    NextChar();
  }
}

bool THtmlLexer::ReadAttribute(TAttribute& attribute, AnsiString& upperName) {
  attribute = TAttribute{};
  upperName.clear();
  SkipBlanks();
  if (!IsLetter(FUCh)) return false;
  while (IsLetter(FUCh) || FCh == '-') {
    upperName += static_cast<char>(FUCh);
    NextChar();
  }
  attribute.Symbol = AttributeSymbol(upperName);
  SkipBlanks();
  attribute.Value = attribute.Symbol == BorderAttr ? 1 : 0;  // a bare BORDER is one pixel
  if (FCh == '=') {
    NextChar();
    SkipBlanks();
    ReadAttributeValue(attribute);
  }
  return true;
}

void THtmlLexer::ReadAttributeValue(TAttribute& attribute) {
  AnsiString& text = attribute.Text;
  if (FCh == '"' || FCh == '\'') {
    const int quote = FCh;
    NextChar();
    while (FCh != quote && FCh != EofChar) {
      if (FCh == '&') {
        const Symb saved = FSy;
        FEntityToken.Clear();
        ReadEntity(FEntityToken);
        text += FEntityToken.Text();
        FSy = saved;
      } else {
        if (FCh != CR) text += static_cast<char>(FCh);
        NextChar();
      }
    }
    if (FCh == quote) NextChar();
    attribute.Value = QuotedValueNumber(text);
  } else if (FCh == '+' || FCh == '-' || IsDigit(FCh)) {
    while (FCh != ' ' && FCh != CR && FCh != EofChar && FCh != '%' && FCh != '>') {
      text += static_cast<char>(FCh);
      NextChar();
    }
    SkipBlanks();
    attribute.Value = DecimalValue(text);
    if (FCh == '%') {
      text += '%';
      NextChar();
    }
  } else {
    while (FCh != ' ' && FCh != CR && FCh != EofChar && FCh != '>') {
      text += static_cast<char>(FCh);
      NextChar();
    }
  }
}

void THtmlLexer::ReadEntity(TokenObj& into) {
  FSy = TextSy;
  const int32_t position = FSourcePos;  // every character of the entity carries the '&' position
  AnsiString read = "&";
  auto literal = [&] {
    for (char c : read) into.AddChar(c, position);
  };
  auto take = [&] {
    read += static_cast<char>(FCh);
    NextChar();
  };
  NextChar();
  if (FCh == '#') {
    take();
    int digits = 0;
    int32_t n = 0;
    while (IsDigit(FCh) && digits < 6) {
      n = n * 10 + (FCh - '0');
      ++digits;
      take();
    }
    if (digits == 0 || digits == 6) return literal();
    if (FCh == ';') take();
    if (n > 255) {
      // One UTF-16 code unit, as the page's 16-bit references have always been read; a unit
      // that wraps round to a control character would plant a marker byte in the text.
      const uint16_t unit = static_cast<uint16_t>(n);
      if (unit < 32) return literal();
      const int b = platform::WideCharToCp1251(unit);
      into.AddChar(static_cast<char>(b < 0 ? '?' : b), position);
    } else if (n == 9) {
      into.AddChar(' ', position);
    } else if (n == 10 || n >= 32) {
      into.AddChar(static_cast<char>(n), position);
    } else {
      literal();
    }
    return;
  }
  AnsiString name;
  while ((IsLetter(FUCh) || IsDigit(FCh)) && name.size() < 7) {
    name += static_cast<char>(FCh);
    take();
  }
  if (name.size() == 7) return literal();
  if (FCh == ';') take();
  const int row = FindEntity(name);
  if (row == 0) return literal();
  const std::string_view value = EntityText(row, FEntityCodePage);
  for (size_t i = 0; i < value.size(); ++i)
    into.AddChar(value[i], position + static_cast<int32_t>(i));
}

// Takes the ordinary characters that follow in the main text in one go: bytes that none of
// NextChar's rules (line ends, tabs, comments) and none of the text reader's stops apply to, and
// single spaces between them, which the text reader would keep as they are.
void THtmlLexer::TakePlainRun() {
  if (FInputMode != 0) return;
  const size_t room = static_cast<size_t>(MaxTextRun - FToken.Length());
  const size_t end = FDocPos + std::min(room, FDoc.size() - FDocPos);
  size_t i = FDocPos;
  while (i < end) {
    const uint8_t b = static_cast<uint8_t>(FDoc[i]);
    if (b == '<' || b == '&') break;
    // A lone space between two ordinary characters stays as it is (a NOBR blank, or a blank
    // before a comment the next blank would join, is left to the text reader).
    if (b == ' ') {
      if (FNoBreak || i + 1 >= FDoc.size()) break;
      const uint8_t next = static_cast<uint8_t>(FDoc[i + 1]);
      if (next <= ' ' || next == '<' || next == '&') break;
    } else if (b < ' ') {
      break;
    }
    ++i;
  }
  const size_t count = i - FDocPos;
  if (count == 0) return;
  FToken.AddRun(FDoc.data() + FDocPos, count, FSourcePos + 1);
  FDocPos = i;
  FSourcePos += static_cast<int32_t>(count);
  FLineEnd = 0;
}

bool THtmlLexer::ReadText() {
  while (FToken.Length() < MaxTextRun) {
    const int c = FCh;
    if (c == EofChar || c == '&' || c == '<' || (c < 32 && c != CR)) break;
    if (!FInPreformatted && (c == ' ' || c == CR)) {
      FToken.AddChar(FNoBreak ? NoBreakSpace : ' ', FSourcePos);
      NextChar();
      SkipBlanks();
    } else {
      FToken.AddChar(static_cast<char>(c), FSourcePos);
      TakePlainRun();
      NextChar();
    }
  }
  if (FToken.Empty()) return false;
  FSy = TextSy;
  return true;
}

}  // namespace htmlview
