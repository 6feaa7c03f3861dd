#pragma once
// Editor control tests: a TDocViewEdit in the document view tests' form, sheet and fixed-metric
// font (8 pixels a character, 16 a line), focused, driven by keys, characters and the mouse as a
// user would. Documents are loaded as in the editing tests (UndoFixture.h's item line).
#include "UndoFixture.h"
#include "platform/ui/windows/WinApi.h"
#include "richedit/editor/DocViewEdit.h"

namespace richedit {

class DocViewEditTest : public richdoc::DocViewTest {
protected:
  void SetUp() override {
    DocViewTest::SetUp();
    Edit = new TDocViewEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBorderStyle(platform::bsNone);
    Edit->SetVScrollVisible(false);
    Edit->SetHScrollVisible(false);
    Edit->SetStyle(Sheet);
    Edit->SetBounds(0, 120, 200, 160);
    Driver.RunUntilIdle();
    Edit->SetFocus();
    Driver.RunUntilIdle();
  }
  TDVEditDVData& Ed() const { return Edit->EditData(); }

  // Replaces the document (the UndoFixture.h line form: `0 "text" | 0 "more"`), caret at item:offs.
  void Load(const std::string& line, int caretItem = 0, int caretOffs = 1) {
    Edit->ClearDocument();
    size_t start = 0;
    while (start < line.size()) {
      const size_t end = line.find(" | ", start);
      const std::string part = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
      start = end == std::string::npos ? line.size() : end + 3;
      const size_t q = part.find('"');
      const int styleNo = std::stoi(part.substr(0, q));
      const std::string text = part.substr(q + 1, part.rfind('"') - q - 1);
      Edit->AddTextParagraph(text, styleNo);
    }
    Edit->FormatDocument();
    Ed().SetSelectionBounds(caretItem, caretOffs, caretItem, caretOffs);
    Ed().Recorder().Clear();
    Edit->SetModified(false);
    Driver.RunUntilIdle();
  }

  // Opens an RTF document of data/ as docedit opens one: the styles it needs added to the sheet,
  // \u characters read, laid out whole, nothing to undo.
  void LoadRTFDocument(const char* name) {
    platform::TFileStream stream(platform::AnsiString(LUDRA_TEST_DATA "/") + name, platform::fmOpenRead);
    richdoc::TDVRTFReaderProperties& settings = *Edit->GetRTFReadProperties();
    settings.SetUnicodeMode(richdoc::dvruMixed);
    settings.SetTextStyleMode(richdoc::dvrsAddIfNeeded);
    settings.SetParaStyleMode(richdoc::dvrsAddIfNeeded);
    ASSERT_EQ(LoadRTFIntoData(stream, *Edit->Data()).Code, rtf_ec_OK);
    Edit->FormatDocument();
    Edit->ClearUndo();
    Edit->SetModified(false);
    Driver.RunUntilIdle();
  }
  // The first item whose text (in UTF-8) is text, -1 when none is.
  int ItemOfText(const std::string& text) const {
    for (int i = 0; i < Ed().GetItemCount(); ++i)
      if (Ed().GetItemStyle(i) >= 0 && ItemUtf8(i) == text) return i;
    return -1;
  }
  std::string ItemUtf8(int itemNo) const { return ItemUtf8(Ed(), itemNo); }
  // An item's text in UTF-8, of any document (a cell's too).
  static std::string ItemUtf8(const richdoc::TCustomDVData& data, int itemNo) {
    const std::string& raw = data.GetItemTextRaw(itemNo);
    if (!richdoc::IsUnicodeItem(data.GetItem(itemNo)->ItemOptions)) return platform::Cp1251ToUtf8(raw);
    std::u16string wide(raw.size() / 2, u'\0');
    for (size_t k = 0; k < wide.size(); ++k)
      wide[k] = static_cast<char16_t>(static_cast<unsigned char>(raw[2 * k]) | static_cast<unsigned char>(raw[2 * k + 1]) << 8);
    return platform::Utf16ToUtf8(wide);
  }

  // The items' texts, paragraphs joined by " | ".
  std::string Text() const {
    std::string out;
    for (int i = 0; i < Ed().GetItemCount(); ++i) {
      if (i > 0) out += Ed().IsParaStart(i) ? " | " : Ed().GetItem(i)->NewLineInPara() ? " / " : " + ";
      out += Ed().GetItemStyle(i) == richdoc::dvsTab ? std::string("<tab>") : std::string(Ed().GetItemTextRaw(i));
    }
    return out;
  }
  std::string Caret() const {
    return std::to_string(Ed().GetCaretItemNo()) + ":" + std::to_string(Ed().GetCaretOffset());
  }

  // Keys with modifiers held: "ctrl+z", "shift+alt+backspace", "end", "a".
  void Press(const std::string& chord) {
    std::vector<int> held;
    size_t start = 0;
    std::string name;
    for (;;) {
      const size_t plus = chord.find('+', start);
      name = chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
      if (plus == std::string::npos) break;
      const int vk = name == "ctrl" ? platform::VK_LCONTROL : name == "shift" ? platform::VK_LSHIFT : platform::VK_LMENU;
      Driver.KeyDown(vk);
      held.push_back(vk);
      start = plus + 1;
    }
    static const std::map<std::string, int> keys = {
        {"backspace", platform::VK_BACK}, {"delete", platform::VK_DELETE}, {"enter", platform::VK_RETURN},
        {"tab", platform::VK_TAB},        {"escape", platform::VK_ESCAPE}, {"left", platform::VK_LEFT},
        {"right", platform::VK_RIGHT},    {"up", platform::VK_UP},         {"down", platform::VK_DOWN},
        {"home", platform::VK_HOME},      {"end", platform::VK_END},       {"insert", platform::VK_INSERT}};
    const auto it = keys.find(name);
    Driver.Key(it != keys.end() ? it->second : std::toupper(static_cast<unsigned char>(name[0])));
    for (auto k = held.rbegin(); k != held.rend(); ++k) Driver.KeyUp(*k);
  }
  int Beeps() const { return platform::WindowSystem().BeepCount(); }
  int UndoGroups() const { return Ed().Recorder().UndoList().Count(); }
  int RedoGroups() const { return Ed().Recorder().RedoList().Count(); }

  TDocViewEdit* Edit = nullptr;
};

}  // namespace richedit
