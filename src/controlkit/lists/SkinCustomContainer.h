#pragma once
// A list of items read from and written to one list file. The container owns its items; it creates
// them through CreateItem (each list kind makes its own item class) and stores them in order.
#include <memory>
#include <vector>

#include "controlkit/base/SkinBaseController.h"
#include "controlkit/lists/SkinListFile.h"
#include "controlkit/lists/SkinListItem.h"
#include "controlkit/base/SkinSystem.h"

namespace controlkit {

class TSkinCustomContainer : public TSkinBaseController {
public:
  explicit TSkinCustomContainer(TSkinListType listType, platform::TComponent* owner = nullptr);
  ~TSkinCustomContainer() override;
  std::string ClassName() const override { return "TSkinCustomContainer"; }

  bool DefaultCompressed() const { return FDefaultCompressed; }
  void SetDefaultCompressed(bool value) { FDefaultCompressed = value; }
  TSkinListType ListType() const { return FListType; }
  // Where an empty bitmap item loads its picture from: 0 nowhere, 1 the list file FileName, 2 a
  // resource, 4 separate files.
  uint8_t Source() const { return FSource; }
  void SetSource(uint8_t value) { FSource = value; }
  TSkinPathPrefix Prefix() const { return FPrefix; }
  void SetPrefix(TSkinPathPrefix value) { FPrefix = value; }
  const platform::AnsiString& FileName() const { return FFileName; }
  void SetFileName(const platform::AnsiString& value) { FFileName = value; }

  virtual int GetCount() const { return static_cast<int>(FItems.size()); }
  int Count() const { return GetCount(); }
  virtual bool IsEmpty() const { return FItems.empty(); }
  // EListError outside 0 .. Count-1.
  virtual TSkinListItem* GetItem(int index) const;

  // Reads the count, skips the offset table when indexed, then the records, all in one update
  // bracket. Items read before a failure stay.
  virtual void LoadFromStream(platform::TStream& stream, bool indexed);
  // Writes the count, the offset table when indexed, then the records. No magic.
  virtual void SaveToStream(platform::TStream& stream, bool indexed);
  // A whole list file: the magic of ListType, then the indexed list. A file of another kind is refused
  // and the items held stay.
  void LoadFromFile(const platform::AnsiString& fileName);
  void SaveToFile(const platform::AnsiString& fileName);

  // A new item of the container's item class, appended.
  TSkinListItem* Add();
  void Delete(int index);
  void Clear();
  // Copies the other container's items and DefaultCompressed.
  void Assign(const platform::TPersistent* source) override;

protected:
  virtual std::unique_ptr<TSkinListItem> CreateItem() = 0;
  // Gives a new item the container's defaults (its compression).
  virtual void InitItem(TSkinListItem& item);

private:
  bool FDefaultCompressed = false;
  TSkinListType FListType = ltImageList;
  uint8_t FSource = 0;
  TSkinPathPrefix FPrefix = ppProgram;
  platform::AnsiString FFileName;
  void FreeItems();
  // Owned as components of this container; freed by it.
  std::vector<TSkinListItem*> FItems;
};

// Ends an update bracket however the scope is left; notify chooses the one change notification.
template <class T>
class TUpdateScope {
public:
  explicit TUpdateScope(T& target, bool notify = true) : FTarget(target), FNotify(notify) { FTarget.BeginUpdate(); }
  ~TUpdateScope() { FTarget.EndUpdate(FNotify); }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
  T& FTarget;
  bool FNotify;
};

}  // namespace controlkit
