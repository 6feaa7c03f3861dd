#pragma once
// Where a step-by-step walk over an item's nested documents stands: the item hands out a record
// with the first document and moves it on with each further step (the table keeps a row and a
// column). The base record holds no position, so its comparison answers 0.
#include <cstdint>
#include <memory>

namespace richdoc {

// What a step of the walk asks for: the first or last document, the one at the end or the start
// of the item's own selection, or the next or previous one from the record.
enum TDVSubDocKind : uint8_t { dvsdFirst, dvsdLast, dvsdSelectionEnd, dvsdSelectionStart, dvsdNext, dvsdPrev };

class TDVStoreSubDVData {
public:
  virtual ~TDVStoreSubDVData() = default;
  virtual std::unique_ptr<TDVStoreSubDVData> Duplicate() const { return std::make_unique<TDVStoreSubDVData>(*this); }
  // Below 0 when this position comes before other in reading order.
  virtual int Compare(const TDVStoreSubDVData& /*other*/) const { return 0; }
};

}  // namespace richdoc
