/*
 * Keeps lines of text, each paired with an object pointer, and offers searching, sorting,
 * name=value access and loading or saving as text. Edits report through Changed, which calls
 * OnChange at once or, while FUpdateCount is above zero, leaves one call for the EndUpdate that
 * brings it to zero. Find's binary search needs the lines in Compare's order, so with FSorted set
 * AddObject picks the place itself, while SetString and InsertObject refuse.
 */
#include "platform/base/StringList.h"

#include <algorithm>

#include "platform/base/Exception.h"
#include "platform/base/Stream.h"

namespace platform {

TStringList::~TStringList() {
  if (FOwnsObjects)
    for (auto& item : FItems) delete item.object;
}

TStringList::TStringList(const TStringList& other)
    : TObject(other),
      FItems(other.FItems),
      FSorted(other.FSorted),
      FCaseSensitive(other.FCaseSensitive),
      FDuplicates(other.FDuplicates) {}  // a copy shares the objects, so never owns them

TStringList& TStringList::operator=(const TStringList& other) {
  // Without this test, assigning a list to itself would clear the lines before they are copied.
  if (this != &other) {
    Clear();
    FItems = other.FItems;
    Changed();
  }
  return *this;
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EStringListError(Format("List index out of bounds (%d)", index));
}

int TStringList::Compare(std::string_view a, std::string_view b) const {
  return FCaseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

void TStringList::FreeObject(TObject* object) {
  if (FOwnsObjects) delete object;
}

void TStringList::Changed() {
  if (FUpdateCount > 0) {
    FChangedInUpdate = true;
    return;
  }
  if (OnChange) OnChange(*this);
}

void TStringList::EndUpdate() {
  // Only the outermost EndUpdate reports, and only if something changed; a call without an open
  // update does nothing.
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedInUpdate) {
    FChangedInUpdate = false;
    Changed();
  }
}

const AnsiString& TStringList::Strings(int index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].text;
}

void TStringList::SetString(int index, const AnsiString& s) {
  // A new text at a fixed place could break the order that Find depends on.
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  CheckIndex(index);
  FItems[static_cast<size_t>(index)].text = s;
  Changed();
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index);
  return FItems[static_cast<size_t>(index)].object;
}

void TStringList::SetObject(int index, TObject* object) {
  CheckIndex(index);
  FItems[static_cast<size_t>(index)].object = object;
  Changed();
}

int TStringList::Add(AnsiString s) { return AddObject(std::move(s), nullptr); }

int TStringList::AddObject(AnsiString s, TObject* object) {
  int index = Count();
  if (FSorted) {
    // Find sets index even when it finds nothing: to the place that keeps the order. Adding "b" to
    // "a", "c" gives 1. With dupIgnore the existing line's index is returned and the object passed
    // in is not stored.
    if (Find(s, index)) {
      if (FDuplicates == dupIgnore) return index;
      if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
    }
  }
  FItems.insert(FItems.begin() + index, Item{std::move(s), object});
  Changed();
  return index;
}

void TStringList::AddStrings(const TStringList& other) {
  BeginUpdate();
  for (int i = 0; i < other.Count(); ++i) AddObject(other.FItems[static_cast<size_t>(i)].text, other.FItems[static_cast<size_t>(i)].object);
  EndUpdate();
}

void TStringList::Insert(int index, const AnsiString& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const AnsiString& s, TObject* object) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  // CheckIndex would not do here: index may equal Count(), which appends.
  if (index < 0 || index > Count()) throw EStringListError(Format("List index out of bounds (%d)", index));
  FItems.insert(FItems.begin() + index, Item{s, object});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  TObject* object = FItems[static_cast<size_t>(index)].object;
  FItems.erase(FItems.begin() + index);
  // Freed after its line is gone, so a destructor that looks at the list no longer finds the
  // object there.
  FreeObject(object);
  Changed();
}

void TStringList::Clear() {
  if (FItems.empty()) return;
  // The items are moved out first, so the list is already empty while their objects are deleted.
  auto items = std::move(FItems);
  FItems.clear();
  for (auto& item : items) FreeObject(item.object);
  Changed();
}

void TStringList::Exchange(int a, int b) {
  CheckIndex(a);
  CheckIndex(b);
  std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
  Changed();
}

void TStringList::Move(int from, int to) {
  CheckIndex(from);
  CheckIndex(to);
  Item item = FItems[static_cast<size_t>(from)];
  FItems.erase(FItems.begin() + from);
  // The target index counts after the removal: moving 0 to 2 in a, b, c leaves b, c and then gives
  // b, c, a.
  FItems.insert(FItems.begin() + to, item);
  Changed();
}

int TStringList::IndexOf(std::string_view s) const {
  if (FSorted) {
    int index = 0;
    return Find(s, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (Compare(FItems[static_cast<size_t>(i)].text, s) == 0) return i;
  return -1;
}

int TStringList::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].object == object) return i;
  return -1;
}

// Needs the lines sorted by the current Compare. Searching "b" in a, b, b, c hits index 1, goes on
// to the left and ends with lo = 1, the first match.
bool TStringList::Find(std::string_view s, int& index) const {
  // Lower bound, so that with duplicates the first equal line is reported.
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = Compare(FItems[static_cast<size_t>(mid)].text, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) found = true;
    }
  }
  index = lo;
  return found;
}

void TStringList::SetSorted(bool value) {
  if (FSorted == value) return;
  if (value) Sort();
  FSorted = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (FCaseSensitive == value) return;
  FCaseSensitive = value;
  // The old order may not hold under the other comparison, and Find would then miss lines.
  if (FSorted) Sort();
}

void TStringList::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [this](const Item& a, const Item& b) { return Compare(a.text, b.text) < 0; });
  Changed();
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
  if (FSorted) throw EStringListError("Operation not allowed on sorted list");
  std::vector<int> order(FItems.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(FItems.size());
  for (int i : order) sorted.push_back(FItems[static_cast<size_t>(i)]);
  FItems = std::move(sorted);
  Changed();
}

AnsiString TStringList::Text() const {
  size_t total = 0;
  // Two more for the line break, which the last line gets as well.
  for (const auto& item : FItems) total += item.text.size() + 2;
  AnsiString out;
  out.reserve(total);
  for (const auto& item : FItems) {
    out += item.text;
    out += "\r\n";
  }
  return out;
}

// The update bracket merges the notices of Clear and of the added lines into one. A sorted list
// takes the lines through AddObject, so they are ordered and FDuplicates applies; otherwise they
// are appended directly.
void TStringList::SetText(std::string_view text) {
  BeginUpdate();
  Clear();
  ForEachLine(text, [this](std::string_view line) {
    if (FSorted) AddObject(AnsiString(line), nullptr);
    else FItems.push_back(Item{AnsiString(line), nullptr});
  });
  if (!FItems.empty()) Changed();
  EndUpdate();
}

AnsiString TStringList::CommaText() const {
  AnsiString out;
  for (int i = 0; i < Count(); ++i) {
    if (i) out += ',';
    const AnsiString& s = FItems[static_cast<size_t>(i)].text;
    // An empty line is quoted too, so a list holding one empty line gives "" and differs from an
    // empty list. The lines a, b c and d"e become a,"b c","d""e".
    bool quote = s.empty() || s.find_first_of(" ,\"") != AnsiString::npos;
    if (!quote) {
      out += s;
      continue;
    }
    out += '"';
    for (char c : s) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

AnsiString TStringList::Names(int index) const {
  const AnsiString& s = Strings(index);
  size_t eq = s.find('=');
  return eq == AnsiString::npos ? AnsiString() : s.substr(0, eq);
}

// Searches line by line even when sorted, since the order is that of whole lines, not of names.
// Lines without '=' never match.
int TStringList::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const AnsiString& s = FItems[static_cast<size_t>(i)].text;
    size_t eq = s.find('=');
    if (eq != AnsiString::npos && Compare(std::string_view(s).substr(0, eq), name) == 0) return i;
  }
  return -1;
}

AnsiString TStringList::Values(std::string_view name) const {
  int i = IndexOfName(name);
  if (i < 0) return {};
  const AnsiString& s = FItems[static_cast<size_t>(i)].text;
  // Cuts at the first '=', so "k=a=b" gives "a=b"; IndexOfName has made sure there is one.
  return s.substr(s.find('=') + 1);
}

void TStringList::SetValue(std::string_view name, const AnsiString& value) {
  int i = IndexOfName(name);
  AnsiString line = AnsiString(name) + "=" + value;
  if (i >= 0) {
    // An empty value removes the line, and for an unknown name adds none.
    if (value.empty()) Delete(i);
    else SetString(i, line);
  } else if (!value.empty()) {
    Add(line);
  }
}

void TStringList::LoadFromStream(TStream& stream) {
  // Reads from the current position, not from the start. The list is replaced only after the whole
  // read succeeds, so an EReadError leaves it unchanged.
  int64_t left = stream.Size() - stream.Position();
  AnsiString text(static_cast<size_t>(std::max<int64_t>(left, 0)), '\0');
  stream.ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
  SetText(text);
}

void TStringList::SaveToStream(TStream& stream) const { stream.WriteString(Text()); }

void TStringList::LoadFromFile(const AnsiString& fileName) {
  TFileStream f(fileName, fmOpenRead);
  LoadFromStream(f);
}

void TStringList::SaveToFile(const AnsiString& fileName) const {
  AnsiString text = Text();
  // The text replaces the file by a rename, so a write that fails before it leaves the old
  // contents.
  WriteFileAtomically(fileName, text.data(), text.size());
}

}  // namespace platform
