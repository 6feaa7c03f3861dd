/*
 * Counts pixel memory against a per-thread stack of budgets, linked through FOuter with the
 * innermost in CurrentBudget. Budgets and exemptions put back what they found when destroyed, so
 * they must end in reverse order of creation.
 */
#include "platform/gfx/bitmaps/PictureBudget.h"

#include <string>

namespace platform {

namespace {
thread_local TPictureBudget* CurrentBudget = nullptr;

// Rounds up, so a limit of 1 byte reads as 1 MB rather than 0 MB.
std::string Megabytes(int64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; }
}  // namespace

TPictureBudget::TPictureBudget(int64_t bytes) : FLimit(bytes), FRemaining(bytes), FOuter(CurrentBudget) {
  CurrentBudget = this;
}

TPictureBudget::~TPictureBudget() { CurrentBudget = FOuter; }

void TPictureBudget::Charge(int64_t bytes) {
  // All budgets are checked before one is reduced, so a refused charge leaves every count as it
  // was.
  for (const TPictureBudget* b = CurrentBudget; b; b = b->FOuter)
    if (bytes > b->FRemaining)
      throw EPictureBudgetError("Pictures need more than the limit of " + Megabytes(b->FLimit) + " for all of them");
  for (TPictureBudget* b = CurrentBudget; b; b = b->FOuter) b->FRemaining -= bytes;
}

// With the chain hidden, Charge finds nothing to check; a budget installed meanwhile starts a new
// chain of its own.
TPictureBudgetExemption::TPictureBudgetExemption() : FSaved(CurrentBudget) { CurrentBudget = nullptr; }

TPictureBudgetExemption::~TPictureBudgetExemption() { CurrentBudget = FSaved; }

}  // namespace platform
