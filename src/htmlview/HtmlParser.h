#pragma once
// ThlParser: the document builder. It reads the symbols of the HTML reader it derives from and
// fills a TSectionList with sections, keeping a font stack, the current alignment and the style
// bits. This is its first stage: text, paragraphs, line breaks, headings, rules, CENTER and DIV
// blocks and the page-wide tags (TITLE, BODY, BASE, META, BGSOUND); other tags are passed over.
#include <functional>
#include <memory>
#include <vector>

#include "htmlview/HtmlLexer.h"
#include "htmlview/MyFont.h"
#include "htmlview/UrlTarget.h"
#include "platform/base/StringList.h"

namespace htmlview {

class TSectionList;
class TSection;
class TCell;

using TMetaType = std::function<void(platform::TObject* Sender, const platform::AnsiString& HttpEq,
                                     const platform::AnsiString& Name, const platform::AnsiString& Content)>;
using TSoundType = std::function<void(platform::TObject* Sender, const platform::AnsiString& SRC, int Loop,
                                      bool Terminate)>;

class ThlParser : public THtmlLexer {
public:
  static constexpr int MaxFontStack = 25;

  ThlParser();
  ~ThlParser() override;

  // Builds the document from the page. Whatever goes wrong, what was built so far stays.
  void ParseHtml(platform::AnsiString doc, TSectionList* list, TMetaType onMeta, TSoundType onSound,
                 TIncludeType onInclude, platform::TStringList* anchorList);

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

private:
  void Initialise();
  void DoBlock(int level, const SymbSet& stop, int depth);
  bool DoInline(int level);
  void DoBody();
  void DoMeta();
  void DoBgSound();
  void DoCenterDiv(int level, const SymbSet& stop, int depth);
  void DoParagraph();
  void DoHeading();
  void DoHeadingEnd();
  void DoLineBreak();
  // TABLE up to its end: rows, cells and the caption; text outside the cells goes before it.
  void DoTable(int level, int depth);
  void SetStyleBit(int bit, bool on);

  void FinishSection();
  void NewSection(int justify);
  void EnsureSection() {
    if (!FSection) NewSection(FJustify);
  }
  TMyFont& CurrentFont() { return *FFonts.back(); }
  // A copy of the current font on top of the stack; false when the stack is full.
  bool PushFont();
  void PopFont();
  int AttributeAlign(int fallback) const;

  TSectionList* FList = nullptr;
  TCell* FCell = nullptr;
  std::unique_ptr<TSection> FSection;
  std::vector<std::unique_ptr<TMyFont>> FFonts;
  int FJustify = 1;
  uint8_t FStyleBits = 0;
  int FListLevel = 0;
  TUrlTarget FLinkTarget;
  bool FInLink = false;
  bool FBodySeen = false;
  TMetaType FOnMeta;
  TSoundType FOnSound;
  platform::TStringList* FAnchorList = nullptr;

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
