#pragma once
// An ordered list of 8-bit strings with an optional object per line: sorted and case-insensitive
// modes, Text joined with CR LF, name=value access, files and streams.
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/base/AnsiString.h"
#include "platform/base/Object.h"

namespace platform {

class TStream;

enum TDuplicates { dupIgnore, dupAccept, dupError };

// Hands f the lines of text one by one, split as TStringList::SetText splits them: at CR LF, LF
// or CR. Each kind of line end is looked for again only once the last one found is passed, so the
// text is walked once however its lines end.
template <class F>
void ForEachLine(std::string_view text, F&& f) {
  size_t cr = text.find('\r'), lf = text.find('\n');
  size_t i = 0;
  while (i < text.size()) {
    if (cr < i) cr = text.find('\r', i);
    if (lf < i) lf = text.find('\n', i);
    size_t end = std::min(std::min(cr, lf), text.size());
    f(std::string_view(text.data() + i, end - i));
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    i = end;
  }
}

class TStringList : public TObject {
public:
  TStringList() = default;
  ~TStringList() override;
  TStringList(const TStringList& other);
  TStringList& operator=(const TStringList& other);

  int Count() const { return static_cast<int>(FItems.size()); }
  const AnsiString& Strings(int index) const;
  const AnsiString& operator[](int index) const { return Strings(index); }
  void SetString(int index, const AnsiString& s);  // EStringListError on a sorted list
  TObject* Objects(int index) const;
  void SetObject(int index, TObject* object);

  // Both return the index of the new line (in a sorted list: its sorted place; with dupIgnore
  // and an existing line: that line's index).
  int Add(AnsiString s);
  int AddObject(AnsiString s, TObject* object);
  void Append(const AnsiString& s) { Add(s); }
  void AddStrings(const TStringList& other);
  void Insert(int index, const AnsiString& s);
  void InsertObject(int index, const AnsiString& s, TObject* object);
  void Delete(int index);
  void Clear();
  void Exchange(int a, int b);
  void Move(int from, int to);

  int IndexOf(std::string_view s) const;
  int IndexOfObject(const TObject* object) const;
  // Binary search in a sorted list: true when found; index is the match or the insertion point.
  bool Find(std::string_view s, int& index) const;

  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  // When set, the list frees the objects of lines it deletes, and all of them when freed.
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool value) { FOwnsObjects = value; }

  void Sort();
  void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

  // Lines each followed by CR LF. SetText splits at CR LF, LF or CR.
  AnsiString Text() const;
  void SetText(std::string_view text);
  AnsiString CommaText() const;

  AnsiString Names(int index) const;
  AnsiString Values(std::string_view name) const;
  void SetValue(std::string_view name, const AnsiString& value);
  int IndexOfName(std::string_view name) const;

  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  void LoadFromFile(const AnsiString& fileName);
  void SaveToFile(const AnsiString& fileName) const;

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  std::function<void(TStringList&)> OnChange;

private:
  struct Item {
    AnsiString text;
    TObject* object = nullptr;
  };
  int Compare(std::string_view a, std::string_view b) const;
  void CheckIndex(int index) const;
  void FreeObject(TObject* object);
  void Changed();

  std::vector<Item> FItems;
  bool FSorted = false;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
  TDuplicates FDuplicates = dupIgnore;
  int FUpdateCount = 0;
  bool FChangedInUpdate = false;
};

}  // namespace platform
