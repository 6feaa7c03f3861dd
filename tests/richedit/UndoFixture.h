#pragma once
// Editing tests: a view whose document data is the editor's, in the document view tests' form,
// sheet and fixed-metric font (8 pixels a character, 16 a line). Documents are written and read
// as one line of items: `style[/para][flags] "text"[ #checkpoint[!]][ @tag]`, joined by " | ",
// where the flags are j (joins the previous item), n (new line in the paragraph), b (page break
// before) and u (Unicode text, written in ASCII here), and ! marks a paragraph checkpoint. A
// list marker (-11) belongs to list style 0 when the sheet has one; its text is the number it
// shows (ignored when read).
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "richdoc/DocViewFixture.h"
#include "platform/ui/windows/WindowSystem.h"
#include "richdoc/items/ItemFactory.h"
#include "richdoc/lists/MarkerItem.h"
#include "richdoc/text/ItemText.h"
#include "richedit/editor/EditDVData.h"
#include "richedit/import/RTFImport.h"

namespace richedit {

class TEditTestView : public richdoc::TDocView {
public:
  using richdoc::TDocView::TDocView;
  richdoc::TDocViewDVDataClass GetDataClass() const override { return &TDVEditDVData::Create; }
  TDVEditDVData& Ed() const { return static_cast<TDVEditDVData&>(*Data()); }
};

class EditDataTest : public richdoc::DocViewTest {
protected:
  void SetUp() override {
    DocViewTest::SetUp();
    Editor = new TEditTestView(Form);
    Editor->SetParent(Form);
    Editor->SetBorderStyle(platform::bsNone);
    Editor->SetVScrollVisible(false);
    Editor->SetHScrollVisible(false);
    Editor->SetStyle(Sheet);
    Editor->SetBounds(0, 120, 200, 160);
    Driver.RunUntilIdle();
  }
  TDVEditDVData& Ed() const { return Editor->Ed(); }
  TDVUndoRecorder& Rec() const { return Ed().Recorder(); }

  static platform::AnsiString ToRaw(const std::string& ascii, bool unicode) {
    if (!unicode) return platform::AnsiString(ascii);
    std::u16string wide(ascii.begin(), ascii.end());
    return richdoc::WideToRawUnicode(wide);
  }

  // Replaces the document with the items of line, formats it and puts the caret at (item, offs).
  void Load(const std::string& line, int caretItem = 0, int caretOffs = 1) {
    Editor->ClearDocument();
    static const std::regex itemRe(R"re((-?\d+)(?:/(\d+))?([jnbu]*) "([^"]*)"(?: #(\w+)(!?))?(?: @(\d+))?)re");
    std::string part;
    size_t start = 0;
    while (start < line.size()) {
      size_t end = line.find(" | ", start);
      part = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
      start = end == std::string::npos ? line.size() : end + 3;
      std::smatch m;
      ASSERT_TRUE(std::regex_match(part, m, itemRe)) << part;
      auto item = richdoc::CreateItemByStyleNo(std::stoi(m[1]));
      ASSERT_TRUE(item) << part;
      item->ParaNo = m[2].matched ? std::stoi(m[2]) : 0;
      const std::string flags = m[3];
      richdoc::TDVItemOptions options = 0;
      if (flags.find('j') != std::string::npos) options |= richdoc::dvioJoinsPrevious;
      if (flags.find('n') != std::string::npos) options |= richdoc::dvioNewLineInPara;
      if (flags.find('b') != std::string::npos) options |= richdoc::dvioPageBreak;
      if (flags.find('u') != std::string::npos) options |= richdoc::dvioUnicode;
      item->ItemOptions = options;
      if (m[7].matched) item->Tag.Value = std::stoi(m[7]);
      if (auto* marker = dynamic_cast<richdoc::TDVMarkerItemInfo*>(item.get())) {
        if (Sheet->ListStyles().Count() > 0) marker->ListNo = 0;
        Ed().AddItemAsIs("", std::move(item));
      } else {
        Ed().AddItemAsIs(ToRaw(m[4], (options & richdoc::dvioUnicode) != 0), std::move(item));
      }
      if (m[5].matched) {
        auto cp = std::make_unique<richdoc::TDVCPInfo>();
        cp->Name = platform::AnsiString(m[5]);
        cp->Persistent = m[6].length() > 0;
        Ed().LinkItemCheckpoint(Ed().GetItemCount() - 1, std::move(cp));
      }
    }
    Editor->FormatDocument();
    if (Ed().GetItemCount() > 0) Ed().SetSelectionBounds(caretItem, caretOffs, caretItem, caretOffs);
    Driver.RunUntilIdle();
  }

  static std::string Printable(const std::string& raw, bool unicode) {
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (unicode) {
        if (i + 1 < raw.size() && raw[i + 1] == 0 && raw[i] >= 32 && raw[i] < 127) {
          out += raw[i++];
          continue;
        }
      } else if (raw[i] >= 32 && raw[i] < 127 && raw[i] != '"') {
        out += raw[i];
        continue;
      }
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(raw[i]));
      out += hex;
    }
    return out;
  }

  // The document in the form Load reads, with the checkpoint list checked against the items.
  std::string Dump() const {
    std::string out;
    int linked = 0;
    for (const richdoc::TDVCPInfo* cp = Ed().CPFirst(); cp; cp = cp->Next) ++linked;
    int held = 0;
    for (int i = 0; i < Ed().GetItemCount(); ++i) {
      const richdoc::TCustomDVItemInfo* item = Ed().GetItem(i);
      if (i > 0) out += " | ";
      out += std::to_string(item->StyleNo);
      if (item->ParaNo != 0) out += "/" + std::to_string(item->ParaNo);
      if (item->JoinsPrevious()) out += "j";
      if (item->NewLineInPara()) out += "n";
      if (item->PageBreakBefore()) out += "b";
      const bool unicode = richdoc::IsUnicodeItem(item->ItemOptions);
      if (unicode) out += "u";
      const auto* marker = dynamic_cast<const richdoc::TDVMarkerItemInfo*>(item);
      out += " \"" + (marker ? std::string(marker->DisplayString) : Printable(Ed().GetItemTextRaw(i), unicode)) + "\"";
      if (const richdoc::TDVCPInfo* cp = item->Checkpoint()) {
        ++held;
        out += " #" + std::string(cp->Name) + (cp->Persistent ? "!" : "");
        if (cp->ItemInfo != item) out += "(stray)";
      }
      if (item->Tag.Value != 0) out += " @" + std::to_string(item->Tag.Value);
      // Shown only: what non-text items keep besides (Load leaves them at their defaults).
      if (item->StyleNo < 0 && item->GetAssociatedTextStyleNo() > 0)
        out += " ~" + std::to_string(item->GetAssociatedTextStyleNo());
      if (const auto* rect = dynamic_cast<const richdoc::TDVRectItemInfo*>(item); rect && rect->Spacing() != 1)
        out += " sp" + std::to_string(rect->Spacing());
    }
    if (Ed().NotAddedCP()) out += " #end";
    if (linked != held || Ed().CPCount() != held + (Ed().NotAddedCP() ? 1 : 0))
      out += " (checkpoints: " + std::to_string(linked) + " linked, " + std::to_string(Ed().CPCount()) + " counted)";
    return out;
  }

  std::string Caret() const {
    int itemNo = -1, offs = 0;
    Ed().GetCaretPos(itemNo, offs);
    return std::to_string(itemNo) + ":" + std::to_string(offs);
  }

  // The draw lines (item, piece, place): what the formatter made of the document.
  std::string Lines() const {
    std::string out;
    const richdoc::TDVDrawLines& lines = Ed().DrawLines();
    for (int i = 0; i < lines.Count(); ++i) {
      const richdoc::TDVDrawLineInfo& l = *lines.GetItem(i);
      out += std::to_string(l.ItemNo) + "." + std::to_string(l.Offs) + "+" + std::to_string(l.Length) + "@" +
             std::to_string(l.Left) + "," + std::to_string(l.Top) + "w" + std::to_string(l.Width) + " ";
    }
    return out;
  }

  // The lines a full format makes of the document as it is now.
  std::string FreshLines() {
    Ed().Format(false);
    return Lines();
  }
  // The lines now are those a full format makes. (Lines() is taken first: in one EXPECT_EQ the
  // two calls may run in either order.)
  void ExpectLinesOfFullFormat(const char* what = "") {
    const std::string lines = Lines();
    EXPECT_EQ(lines, FreshLines()) << what;
  }

  int Beeps() const { return platform::WindowSystem().BeepCount(); }

  TEditTestView* Editor = nullptr;
};

}  // namespace richedit
