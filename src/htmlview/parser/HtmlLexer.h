#pragma once
// THtmlLexer: the reader half of the HTML parser. It reads one page held in memory as 8-bit text
// and yields symbols (tag starts and ends, text runs of at most 100 characters, the characters
// of one entity, lone characters, end of input), keeping the attributes of the last tag that
// needs them and the source position of every character it hands out.
//
// The document builder derives from it and drives it: BeginDocument, NextChar for the first
// character, then NextSymbol, Sy, Token and Attributes; its script, text-area and preformatted
// readers work on the character level through Ch, UCh, NextChar, SkipBlanks and ReadEntity.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "htmlview/parser/HtmlLexerAttributes.h"
#include "htmlview/parser/HtmlLexerToken.h"
#include "htmlview/parser/HtmlSymbols.h"
#include "platform/base/AnsiString.h"
#include "platform/base/Exception.h"
#include "platform/base/Object.h"
#include "platform/base/StringList.h"

namespace htmlview {

// A page that ends inside a comment or declaration.
class EParseError : public platform::EBadData<platform::Exception> {
public:
  using EBadData::EBadData;
};

// An include comment <!--#command name="value" ...-->: Params holds one NAME="value" line per
// parameter; text put in IString is read in place of the comment. Params is freed after the call.
using TIncludeType = std::function<void(platform::TObject* Sender, const platform::AnsiString& Command,
                                        platform::TStringList* Params, platform::AnsiString& IString)>;

class THtmlLexer {
public:
  // The end of input is out of band: every byte value, 26 included, is an ordinary character.
  static constexpr int EofChar = -1;
  static constexpr int MaxTextRun = 100;

  THtmlLexer();
  virtual ~THtmlLexer();
  THtmlLexer(const THtmlLexer&) = delete;
  THtmlLexer& operator=(const THtmlLexer&) = delete;

  // Starts reading a new document from its first character (not yet read: call NextChar).
  // Resets the position to -1, the input mode to the main text and every reader flag.
  void BeginDocument(platform::AnsiString text);

  // Character level.
  void NextChar();
  void SkipBlanks();
  // Decodes the entity at the current '&' into the given token; the symbol becomes text.
  void ReadEntity(TokenObj& into);
  int Ch() const { return FCh; }    // raw character, or EofChar
  int UCh() const { return FUCh; }  // upper-cased character, or EofChar
  int32_t SourcePos() const { return FSourcePos; }
  int LineEndState() const { return FLineEnd; }  // 0 none, 1 after CR, 2 after LF
  int InputMode() const { return FInputMode; }   // 0 main text, 1 include text

  // Symbol level.
  void NextSymbol();
  Symb Sy() const { return FSy; }
  void SetSy(Symb sy) { FSy = sy; }
  const TokenObj& Token() const { return FToken; }
  TokenObj& Token() { return FToken; }
  const TAttributeList& Attributes() const { return FAttributes; }
  TAttributeList& Attributes() { return FAttributes; }
  int32_t TagPos() const { return FTagPos; }
  int HeadingLevel() const { return FHeadingLevel; }

  // Flags the builder sets.
  bool CommentSuppression() const { return FCommentSuppression; }
  void SetCommentSuppression(bool value) { FCommentSuppression = value; }
  bool InPreformatted() const { return FInPreformatted; }
  void SetInPreformatted(bool value) { FInPreformatted = value; }
  bool NoBreak() const { return FNoBreak; }
  void SetNoBreak(bool value) { FNoBreak = value; }
  // The code page of the page's text, which the Latin-1 entities are given in (code page 1251 until
  // the builder says otherwise).
  int EntityCodePage() const { return FEntityCodePage; }
  void SetEntityCodePage(int value) { FEntityCodePage = value; }
  // Set by the builder when it opens a paragraph; cleared here when content follows.
  bool ParagraphJustOpened() const { return FParagraphJustOpened; }
  void SetParagraphJustOpened(bool value) { FParagraphJustOpened = value; }

  TIncludeType OnInclude;
  platform::TObject* Sender() const { return FSender; }
  void SetSender(platform::TObject* sender) { FSender = sender; }

private:
  void TakeChar();
  int PeekChar() const;
  void SkipCommentOrDeclaration();
  void SkipToCommentEnd();
  void RunInclude();
  bool ReadAttribute(TAttribute& attribute, platform::AnsiString& upperName);
  void ReadAttributeValue(TAttribute& attribute);
  void ReadTag();
  bool ReadText();
  void TakePlainRun();

  const uint8_t* FUpper = nullptr;  // upper-case table of the code page
  platform::AnsiString FDoc;
  size_t FDocPos = 0;
  platform::AnsiString FInclude;
  size_t FIncludePos = 0;
  int FInputMode = 0;
  int FSavedInputMode = 0;
  int32_t FSourcePos = -1;
  int FCh = EofChar;
  int FUCh = EofChar;
  int FLineEnd = 0;
  bool FInComment = false;
  bool FOpenCommentAtEnd = false;  // the page ended inside a comment or declaration

  Symb FSy = EofSy;
  int32_t FTagPos = 0;
  int FHeadingLevel = 0;
  bool FCommentSuppression = false;
  bool FInPreformatted = false;
  bool FNoBreak = false;
  bool FParagraphJustOpened = false;
  int FEntityCodePage = 1251;

  TokenObj FToken;
  TokenObj FEntityToken;  // entities inside quoted attribute values
  TAttributeList FAttributes;
  platform::TObject* FSender = nullptr;
};

}  // namespace htmlview
