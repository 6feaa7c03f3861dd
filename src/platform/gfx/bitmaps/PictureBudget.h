#pragma once
// A budget of pixel memory shared by every bitmap made while it is installed. Each decoder has a
// limit per picture, but a document, an import or a paste can hold any number of pictures: the
// operation installs a budget for its span, so that many pictures each within its limit cannot
// together exhaust memory. A bitmap's pixel store is charged as it is made, before anything is
// allocated; one that would pass the budget raises EPictureBudgetError, which carries the mark of
// bad data so the loaders treat the picture as one that does not load.
#include <cstdint>

#include "platform/base/Exception.h"

namespace platform {

class EPictureBudgetError : public EBadData<EOutOfResources> {
public:
  using EBadData::EBadData;
};

class TPictureBudget {
public:
  // Installs the budget on this thread until it is destroyed; budgets nest, and a charge must fit
  // every installed one.
  explicit TPictureBudget(int64_t bytes);
  ~TPictureBudget();
  TPictureBudget(const TPictureBudget&) = delete;
  TPictureBudget& operator=(const TPictureBudget&) = delete;

  int64_t Remaining() const { return FRemaining; }

  // Charges the budgets installed on this thread (none: nothing to do).
  static void Charge(int64_t bytes);

private:
  friend class TPictureBudgetExemption;
  int64_t FLimit;
  int64_t FRemaining;
  TPictureBudget* FOuter;
};

// Bitmaps made while it lives are charged to no budget: a loader's own placeholder for a picture
// that was refused must not be refused in turn.
class TPictureBudgetExemption {
public:
  TPictureBudgetExemption();
  ~TPictureBudgetExemption();
  TPictureBudgetExemption(const TPictureBudgetExemption&) = delete;
  TPictureBudgetExemption& operator=(const TPictureBudgetExemption&) = delete;

private:
  TPictureBudget* FSaved;
};

}  // namespace platform
