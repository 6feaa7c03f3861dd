// The builder's readers for elements with content of their own: form controls with their
// options and text, image maps and scripts.
#include <algorithm>

#include "htmlview/layout/FormControls.h"
#include "htmlview/layout/HtmlForm.h"
#include "htmlview/parser/HtmlParser.h"
#include "htmlview/layout/MapItem.h"
#include "htmlview/layout/Section.h"
#include "htmlview/layout/SectionList.h"
#include "platform/base/Exception.h"
#include "platform/base/ScopeGuard.h"

namespace htmlview {

using platform::AnsiString;

namespace {

// Reads the elements whose content is not ordinary page text: form controls with their options or
// lines, image maps and scripts. Options and maps are taken symbol by symbol, while text areas and
// scripts are taken character by character, so tags inside them stay text until the matching end
// tag. Input is consumed even when no control or script handler wants the result, which keeps that
// content out of the page. A map is the one reader that gives up early.
constexpr int CR = 13;

bool IsNameChar(int uch) { return (uch >= 'A' && uch <= 'Z') || uch == '/'; }

}  // namespace

void ThlParser::DoFormTag() {
  // FORM and its end only switch which form later controls join; they add nothing to the current
  // section, so they return before one is created.
  switch (Sy()) {
    case FormSy: FCurrentForm = &ThtmlForm::Create(FList, Attributes()); return;
    case FormEndSy: FCurrentForm = nullptr; return;
    default: break;
  }
  EnsureSection();
  // Controls outside any FORM share one form of their own, so they still submit.
  if (!FCurrentForm) FCurrentForm = &ThtmlForm::Create(FList, TAttributeList{});
  const Symb which = Sy();
  TFormControlObj* control = FSection->AddFormControl(which, *FCurrentForm, Attributes(), FCell, TagPos(), NoBreak());
  if (which == SelectSy) ReadOptions(dynamic_cast<TListBoxFormControlObj*>(control));
  else if (which == TextAreaSy) ReadTextArea(dynamic_cast<TTextAreaFormControlObj*>(control));
}

// An open option is stored by the next OPTION, its own end, the end of SELECT or the end of input,
// so its end tag may be missing. Text outside an option is dropped, and with a null control the
// options are still read past.
void ThlParser::ReadOptions(TListBoxFormControlObj* control) {
  const bool noBreak = NoBreak();
  SetNoBreak(false);
  bool inOption = false, selected = false, hasValue = false;
  AnsiString text, value;
  for (;;) {
    NextSymbol();
    const Symb sy = Sy();
    if (sy == TextSy) {
      // The limit applies as pieces arrive, before trimming: with 250 characters held, a
      // 20-character piece adds only its first 5.
      if (inOption && text.size() < MaxOptionText)
        text += Token().Text().substr(0, MaxOptionText - text.size());
      continue;
    }
    if (sy != OptionSy && sy != OptionEndSy && sy != SelectEndSy && sy != EofSy) continue;
    if (inOption) {
      const AnsiString option = platform::Trim(text);
      if (!option.empty() && control) control->AddOption(option, value, hasValue, selected);
      inOption = false;
    }
    if (sy == OptionSy) {
      inOption = true;
      text.clear();
      const TAttribute* a = nullptr;
      selected = Attributes().Find(SelectedAttr, a);
      hasValue = Attributes().Find(ValueAttr, a);
      value = hasValue ? a->Text.substr(0, MaxOptionText) : AnsiString();
    } else if (sy == SelectEndSy || sy == EofSy) {
      break;
    }
  }
  SetNoBreak(noBreak);
}

// A CR stores the line even when it is empty, but the last line is stored only if it has text:
// "a", CR, "b" gives two lines, while "a", CR gives one.
void ThlParser::ReadTextArea(TTextAreaFormControlObj* control) {
  auto addLine = [control](const AnsiString& line) {
    if (control) control->AddLine(line);
  };
  AnsiString line;
  TokenObj entity;
  while (Ch() != EofChar) {
    if (Ch() == CR) {
      addLine(line);
      line.clear();
      NextChar();
    } else if (Ch() == '&') {
      entity.Clear();
      ReadEntity(entity);
      line += entity.Text();
    } else if (Ch() == '<') {
      // Only the closing tag ends the text; any other '<' is text with what follows it.
      AnsiString read = "<", name;
      NextChar();
      // Nine characters are just enough for /TEXTAREA. The character that stops the loop is left
      // unread, so in "<<" the second one is tested afresh as a possible closing tag.
      while (name.size() < 9 && IsNameChar(UCh())) {
        read += static_cast<char>(Ch());
        name += static_cast<char>(UCh());
        NextChar();
      }
      if (name == "/TEXTAREA") break;
      line += read;
    } else {
      line += static_cast<char>(Ch());
      NextChar();
    }
  }
  while (Ch() != '>' && Ch() != EofChar) NextChar();
  if (Ch() == '>') NextChar();
  if (!line.empty()) addLine(line);
}

bool ThlParser::DoMap() {
  auto map = std::make_unique<TMapItem>();
  const TAttribute* a = nullptr;
  if (Attributes().Find(NameAttr, a)) map->MapName = platform::AnsiUpperCase(a->Text);
  int others = 0;
  for (;;) {
    NextSymbol();
    switch (Sy()) {
      case AreaSy: map->AddArea(Attributes()); break;
      case TextSy: break;
      case MapEndSy:
        FList->MapList().push_back(std::move(map));
        return true;
      case EofSy: return false;
      default:
        // Two foreign symbols are skipped; the third drops the map with the areas read so far and
        // stays current for the caller.
        if (++others >= 3) return false;  // not a map after all
        break;
    }
  }
}

void ThlParser::DoScript() {
  const auto& onScript = FList->OnScript;
  AnsiString name, language;
  const TAttribute* a = nullptr;
  if (Attributes().Find(NameAttr, a)) name = a->Text;
  if (Attributes().Find(LanguageAttr, a)) language = a->Text;
  SetCommentSuppression(static_cast<bool>(onScript));
  AnsiString script;
  if (onScript) script.reserve(32500);
  {
    platform::TScopeGuard suppression([this] { SetCommentSuppression(false); });
    while (Ch() != EofChar) {
      if (Ch() == '<') {
        AnsiString read = "<", tag;
        NextChar();
        while (tag.size() < 7 && IsNameChar(UCh())) {
          read += static_cast<char>(Ch());
          tag += static_cast<char>(UCh());
          NextChar();
        }
        if (tag == "/SCRIPT") {
          while (Ch() != '>' && Ch() != EofChar) NextChar();
          // A comment right after the script is a comment again.
          SetCommentSuppression(false);
          if (Ch() == '>') NextChar();
          break;
        }
        if (onScript) script += read;
      } else {
        if (onScript) script += Ch() == CR ? AnsiString("\r\n") : AnsiString(1, static_cast<char>(Ch()));
        NextChar();
      }
    }
  }
  // The guard has already lifted comment suppression here. A script cut off by the end of input is
  // still delivered, with the text gathered so far.
  if (onScript) onScript(FList->TheOwner(), name, language, script);
}

}  // namespace htmlview
