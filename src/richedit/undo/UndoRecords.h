#pragma once
// The undo records of the editable document: one class per kind of elementary change. Each keeps
// what performing needs, and its Perform calls the opposite recording primitive, which records
// the opposite record into the other list.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/AnsiString.h"
#include "richdoc/items/CPInfo.h"
#include "richdoc/util/ItemTag.h"
#include "richedit/undo/UndoInfo.h"
#include "richedit/undo/UndoRecorder.h"

namespace richedit {

class TDVOrdinalProperties;

// A record about one item (and, for paragraph repairs, the last item it touched).
class TDVUndoItemNoInfo : public TDVUndoInfo {
public:
  TDVUndoItemNoInfo(TDVUndoAction action, int itemNo) : TDVUndoInfo(action), ItemNo(itemNo) {}
  void GetAffectedRange(int& first, int& last) const override;
  int32_t ItemNo;
  int32_t LastAffectedItemNo = -1;
};

// Reformats a range without changing anything (records itself again).
class TDVUndoReformateRange : public TDVUndoItemNoInfo {
public:
  TDVUndoReformateRange(int itemNo, bool root) : TDVUndoItemNoInfo(dvuaReformatRange, itemNo), Root(root) {}
  bool NeedsRootFormat() const override { return Root; }
  void Perform(TDVUndoRecorder& recorder) override;
  bool Root;
};

// A record that measures its item's paragraph before performing and compares after.
class TDVUndoMeasuredInfo : public TDVUndoItemNoInfo {
public:
  using TDVUndoItemNoInfo::TDVUndoItemNoInfo;
  bool WidthCheckAfter(TDVUndoRecorder& recorder) override;

protected:
  void Measure(TDVUndoRecorder& recorder);
  int32_t OldWidth = 0;
};

class TDVUndoResizeInfo : public TDVUndoMeasuredInfo {
public:
  TDVUndoResizeInfo(int itemNo, int width, int height)
      : TDVUndoMeasuredInfo(dvuaModifyItem, itemNo), Width(width), Height(height) {}
  void Perform(TDVUndoRecorder& recorder) override;
  int32_t Width, Height;
};

class TDVUndoChangeTextInfo : public TDVUndoMeasuredInfo {
public:
  TDVUndoChangeTextInfo(int itemNo, platform::AnsiString text)
      : TDVUndoMeasuredInfo(dvuaChangeText, itemNo), Text(std::move(text)) {}
  void Perform(TDVUndoRecorder& recorder) override;
  platform::AnsiString Text;
};

class TDVUndoDeleteSubstringInfo : public TDVUndoMeasuredInfo {
public:
  TDVUndoDeleteSubstringInfo(int itemNo, int position, platform::AnsiString text)
      : TDVUndoMeasuredInfo(dvuaDeleteSubstring, itemNo), Position(position), Text(std::move(text)) {}
  void Perform(TDVUndoRecorder& recorder) override;
  int32_t Position;
  platform::AnsiString Text;
};

class TDVUndoInsertSubstringInfo : public TDVUndoMeasuredInfo {
public:
  TDVUndoInsertSubstringInfo(TDVUndoAction action, int itemNo, int position, int length)
      : TDVUndoMeasuredInfo(action, itemNo), Position(position), Length(length) {}
  void Perform(TDVUndoRecorder& recorder) override;
  int32_t Position;
  int32_t Length;  // characters
};

// A run of typed characters: Position is where the first went, Length how many remain. Undoing
// takes away the last one; the group lives on while characters remain.
class TDVUndoTypingInfo : public TDVUndoInsertSubstringInfo {
public:
  TDVUndoTypingInfo(int itemNo, int position, bool unicode)
      : TDVUndoInsertSubstringInfo(dvuaTyping, itemNo, position, 1), Unicode(unicode) {}
  void Perform(TDVUndoRecorder& recorder) override;
  bool IsUsedUp() const override { return Length <= 0; }
  bool Unicode;
  // The paragraph style the item had while empty, before the run was typed into it; it has it
  // back once the run is undone (-1: the item held text).
  int32_t EmptyParaNo = -1;
};

// Characters taken away by undoing typing, last taken last; End is the position after the first
// of them. Redoing puts back the last one.
class TDVRedoTypingInfo : public TDVUndoMeasuredInfo {
public:
  TDVRedoTypingInfo(int itemNo, int end, platform::AnsiString chars, bool unicode)
      : TDVUndoMeasuredInfo(dvuaTyping, itemNo), End(end), Chars(std::move(chars)), Unicode(unicode) {}
  void Perform(TDVUndoRecorder& recorder) override;
  bool IsUsedUp() const override { return Chars.empty(); }
  // Characters held (UTF-16 bytes counted in twos).
  int HeldCount() const;
  int32_t End;
  platform::AnsiString Chars;
  bool Unicode;
  // The paragraph style the item, left empty by the undo, takes again as the first character goes
  // back (-1: the undo left it as it was).
  int32_t TypedParaNo = -1;
};

class TDVUndoStyleNoInfo : public TDVUndoMeasuredInfo {
public:
  TDVUndoStyleNoInfo(int itemNo, int32_t previous) : TDVUndoMeasuredInfo(dvuaStyleNo, itemNo), Previous(previous) {}
  void Perform(TDVUndoRecorder& recorder) override;
  int32_t Previous;
};

class TDVUndoAssociatedTextStyleNoInfo : public TDVUndoStyleNoInfo {
public:
  using TDVUndoStyleNoInfo::TDVUndoStyleNoInfo;
  void Perform(TDVUndoRecorder& recorder) override;
};

class TDVUndoExtraIntProperty : public TDVUndoMeasuredInfo {
public:
  TDVUndoExtraIntProperty(int itemNo, int prop, int32_t previous)
      : TDVUndoMeasuredInfo(dvuaModifyItem, itemNo), Prop(prop), Previous(previous) {}
  void Perform(TDVUndoRecorder& recorder) override;
  int32_t Prop;
  int32_t Previous;
};

// A deleted item, held until the record goes or puts it back.
class TDVUndoDeleteItemInfo : public TDVUndoItemNoInfo {
public:
  TDVUndoDeleteItemInfo(int itemNo, TDVHeldItem held, bool fullFmt)
      : TDVUndoItemNoInfo(dvuaDeleteItem, itemNo), Held(std::move(held)), FullFmt(fullFmt) {}
  ~TDVUndoDeleteItemInfo() override;
  int CountChange() const override { return 1; }
  bool WidthCheckAfter(TDVUndoRecorder& recorder) override;
  void Perform(TDVUndoRecorder& recorder) override;
  TDVHeldItem Held;
  bool FullFmt;
};

// Deleted items from First on, held in the order InsertItemsPrim takes them (the last one first).
class TDVUndoDeleteItemsInfo : public TDVUndoInfo {
public:
  TDVUndoDeleteItemsInfo(int first, bool fullFmt) : TDVUndoInfo(dvuaDeleteItems), First(first), FullFmt(fullFmt) {}
  ~TDVUndoDeleteItemsInfo() override;
  void GetAffectedRange(int& first, int& last) const override;
  int CountChange() const override { return static_cast<int>(Held.size()); }
  bool WidthCheckAfter(TDVUndoRecorder& recorder) override;
  void Perform(TDVUndoRecorder& recorder) override;
  int32_t First;
  int32_t Last = -1;
  TDVHeldItems Held;
  bool FullFmt;
};

class TDVUndoInsertItemInfo : public TDVUndoItemNoInfo {
public:
  TDVUndoInsertItemInfo(int itemNo, int lastAffected) : TDVUndoItemNoInfo(dvuaInsertItem, itemNo) {
    LastAffectedItemNo = lastAffected;
  }
  int CountChange() const override { return -1; }
  bool WidthCheckBefore(TDVUndoRecorder& recorder) override;
  bool WidthCheckAfter(TDVUndoRecorder&) override { return FullFmt; }
  void Perform(TDVUndoRecorder& recorder) override;
  bool FullFmt = false;
};

class TDVUndoInsertItemsInfo : public TDVUndoItemNoInfo {
public:
  TDVUndoInsertItemsInfo(int itemNo, int count) : TDVUndoItemNoInfo(dvuaInsertItems, itemNo), Count(count) {}
  void GetAffectedRange(int& first, int& last) const override;
  int CountChange() const override { return -Count; }
  bool WidthCheckBefore(TDVUndoRecorder& recorder) override;
  bool WidthCheckAfter(TDVUndoRecorder&) override { return FullFmt; }
  void Perform(TDVUndoRecorder& recorder) override;
  int32_t Count;
  bool FullFmt = false;
};

class TDVUndoNewLineInfo : public TDVUndoItemNoInfo {
public:
  TDVUndoNewLineInfo(int itemNo, bool joined, int32_t paraNo)
      : TDVUndoItemNoInfo(dvuaNewLine, itemNo), Joined(joined), ParaNo(paraNo) {}
  bool WidthCheckAfter(TDVUndoRecorder&) override { return FullFmt; }
  void Perform(TDVUndoRecorder& recorder) override;
  bool Joined;
  int32_t ParaNo;
  bool FullFmt = false;
};

class TDVUndoBRInfo : public TDVUndoItemNoInfo {
public:
  TDVUndoBRInfo(int itemNo, bool br) : TDVUndoItemNoInfo(dvuaBR, itemNo), BR(br) {}
  void Perform(TDVUndoRecorder& recorder) override;
  bool BR;
};

class TDVUndoPageBreakInfo : public TDVUndoItemNoInfo {
public:
  TDVUndoPageBreakInfo(int itemNo, bool pageBreak) : TDVUndoItemNoInfo(dvuaPageBreak, itemNo), PageBreak(pageBreak) {}
  void Perform(TDVUndoRecorder& recorder) override;
  bool PageBreak;
};

// The paragraph numbers items First.. had before one number was given to them all.
class TDVUndoParaListInfo : public TDVUndoInfo {
public:
  TDVUndoParaListInfo(int first, std::vector<int32_t> paraNos)
      : TDVUndoInfo(dvuaParagraphs), First(first), ParaNos(std::move(paraNos)) {}
  void GetAffectedRange(int& first, int& last) const override;
  bool WidthCheckAfter(TDVUndoRecorder&) override { return FullFmt; }
  void Perform(TDVUndoRecorder& recorder) override;
  int32_t First;
  std::vector<int32_t> ParaNos;
  bool FullFmt = false;
};

// The one paragraph number items ItemNo..ItemNo+Count-1 had before a list of numbers was given.
class TDVUndoParaInfo : public TDVUndoItemNoInfo {
public:
  TDVUndoParaInfo(int itemNo, int count, int32_t paraNo)
      : TDVUndoItemNoInfo(dvuaParagraphs, itemNo), Count(count), ParaNo(paraNo) {}
  void GetAffectedRange(int& first, int& last) const override;
  bool WidthCheckAfter(TDVUndoRecorder&) override { return FullFmt; }
  void Perform(TDVUndoRecorder& recorder) override;
  int32_t Count;
  int32_t ParaNo;
  bool FullFmt = false;
};

class TDVUndoTagInfo : public TDVUndoItemNoInfo {
public:
  TDVUndoTagInfo(int itemNo, richdoc::TDVTag previous) : TDVUndoItemNoInfo(dvuaTag, itemNo), Previous(std::move(previous)) {}
  bool NeedsFormat() const override { return false; }
  void Perform(TDVUndoRecorder& recorder) override;
  richdoc::TDVTag Previous;
};

class TDVUndoAddCPInfo : public TDVUndoItemNoInfo {
public:
  explicit TDVUndoAddCPInfo(int itemNo) : TDVUndoItemNoInfo(dvuaCheckpoint, itemNo) {}
  void Perform(TDVUndoRecorder& recorder) override;
};

class TDVUndoDeleteCPInfo : public TDVUndoItemNoInfo {
public:
  TDVUndoDeleteCPInfo(int itemNo, std::unique_ptr<richdoc::TDVCPInfo> cp)
      : TDVUndoItemNoInfo(dvuaCheckpoint, itemNo), Checkpoint(std::move(cp)) {}
  void Perform(TDVUndoRecorder& recorder) override;
  std::unique_ptr<richdoc::TDVCPInfo> Checkpoint;
};

// A change of item properties (of the item, or of SubObject inside it). The property primitives
// make the opposite record from the class GetRecordClass names; ReceiveInverse gets it after
// Perform (the table's cell records keep it).
class TDVUndoModifyItemProps : public TDVUndoItemNoInfo {
public:
  explicit TDVUndoModifyItemProps(int itemNo = -1) : TDVUndoItemNoInfo(dvuaModifyItem, itemNo) {}
  virtual TDVModifyPropsClass GetRecordClass() const = 0;
  virtual void ReceiveInverse(TDVUndoModifyItemProps* /*record*/) {}
  bool NeedsFormat() const override { return AffectsLayout; }
  bool WidthCheckBefore(TDVUndoRecorder& recorder) override;
  bool WidthCheckAfter(TDVUndoRecorder& recorder) override;
  int32_t OldWidth = 0;
  bool AffectsWidth = true;
  bool AffectsLayout = true;
  TDVOrdinalProperties* SubObject = nullptr;
};

// Brackets a run of property records of one item: group undo checks widths only outside it, and
// the closing terminator's measurement is carried to the opening one.
class TDVUndoModifyItemTerminator : public TDVUndoModifyItemProps {
public:
  TDVUndoModifyItemTerminator(int itemNo, bool opening) : TDVUndoModifyItemProps(itemNo), Opening(opening) {}
  TDVModifyPropsClass GetRecordClass() const override { return nullptr; }
  void Perform(TDVUndoRecorder& recorder) override;
  // Measured width carried across the bracket.
  int32_t MeasuredWidth() const { return OldWidth; }
  void SetMeasuredWidth(int32_t value) { OldWidth = value; }
  bool Opening;
};

class TDVUndoModifyItemIntProperty : public TDVUndoModifyItemProps {
public:
  static std::unique_ptr<TDVUndoModifyItemProps> Make() { return std::make_unique<TDVUndoModifyItemIntProperty>(); }
  TDVModifyPropsClass GetRecordClass() const override { return &Make; }
  void Perform(TDVUndoRecorder& recorder) override;
  platform::AnsiString PropName;
  int32_t Previous = 0;
};

class TDVUndoModifyItemIntProperties : public TDVUndoModifyItemProps {
public:
  static std::unique_ptr<TDVUndoModifyItemProps> Make() { return std::make_unique<TDVUndoModifyItemIntProperties>(); }
  TDVModifyPropsClass GetRecordClass() const override { return &Make; }
  void Perform(TDVUndoRecorder& recorder) override;
  std::vector<std::pair<platform::AnsiString, int32_t>> Previous;  // names and former values
};

// Changes kept in an undo list of their own (a table's cell edits), undone as one record.
class TDVCompositeUndo : public TDVUndoInfo {
public:
  TDVCompositeUndo(int itemNo, bool isRedo, std::unique_ptr<TDVUndoList> inner)
      : TDVUndoInfo(dvuaModifyItem), ItemNo(itemNo), IsRedo(isRedo), Inner(std::move(inner)) {}
  bool NeedsFormat() const override { return false; }
  void GetAffectedRange(int& first, int& last) const override {
    first = ItemNo;
    last = ItemNo;
  }
  void Perform(TDVUndoRecorder& recorder) override;
  bool IsUsedUp() const override { return !Inner || Inner->Count() == 0; }
  int32_t ItemNo;
  bool IsRedo;
  std::unique_ptr<TDVUndoList> Inner;
};

}  // namespace richedit
