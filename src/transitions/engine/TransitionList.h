#pragma once
// A numbered set of transition effects kept on a form, handed out by index. The form owns the
// effects; the list frees those it still holds when it goes. An effect belongs to one list at most
// and knows it (OwnerList); an effect that is freed leaves its list, and the later ones move up.
#include <vector>

#include "platform/ui/forms/Component.h"

namespace transitions {

class TTransitionEffect;

class TTransitionList : public platform::TComponent {
public:
  explicit TTransitionList(platform::TComponent* owner) : TComponent(owner) {}
  ~TTransitionList() override;
  std::string ClassName() const override { return "TTransitionList"; }

  int Count() const { return static_cast<int>(FTransitions.size()); }
  // The effect at a 0-based index; an index outside 0..Count-1 raises EListError.
  TTransitionEffect* GetTransition(int index) const;
  // Appends an effect, taking it out of the list it was in; one already here stays where it is.
  void AddTransition(TTransitionEffect* effect);
  // Takes an effect out of this list, when it is here.
  void RemoveTransition(TTransitionEffect* effect);
  const char* Version() const;

private:
  std::vector<TTransitionEffect*> FTransitions;
};

}  // namespace transitions
