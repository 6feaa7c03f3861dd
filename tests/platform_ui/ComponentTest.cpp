/*
 * Checks component ownership, free notifications, the loading flags and failed assignment. Probes
 * write to a log shared by the whole test when they die or hear of a watched component's end, so
 * the log's order shows the order of destruction. The log is declared before the probes since
 * their destructors still write to it.
 */
#include "UiFixture.h"
#include "platform/ui/forms/Component.h"

namespace platform {
namespace {

class TProbe : public TComponent {
public:
  TProbe(TComponent* owner, std::vector<std::string>* log, std::string name) : TComponent(owner), FLog(log) {
    SetName(name);
  }
  ~TProbe() override { FLog->push_back("free " + Name()); }
  TComponent* Watched = nullptr;

protected:
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    // Removals of other components are ignored; clearing Watched keeps the probe from holding a
    // pointer to a freed object.
    if (op == opRemove && c == Watched) {
      FLog->push_back(Name() + " hears " + c->Name());
      Watched = nullptr;
    }
  }

private:
  std::vector<std::string>* FLog;
};

TEST(ComponentTest, OwnerFreesWhatItOwnsAndFreeNotificationReportsTheEnd) {
  std::vector<std::string> log;
  auto* root = new TProbe(nullptr, &log, "Root");
  auto* a = new TProbe(root, &log, "A");
  new TProbe(a, &log, "A1");
  auto* watcher = new TProbe(nullptr, &log, "Watcher");
  watcher->Watched = a;
  a->FreeNotification(watcher);
  EXPECT_EQ(root->ComponentCount(), 1);
  EXPECT_EQ(root->FindComponent("a"), a) << "names compare without case";
  // The name clash throws inside the constructor body, so ~TProbe does not run and the log gets no
  // extra "free A".
  EXPECT_THROW(new TProbe(root, &log, "A"), EInvalidOperation);
  root->Free();
  // A probe logs in its own destructor, before the base destructor frees what it owns, so owners
  // come before their components. The watcher hears of A after "free A" but before A1 goes, while
  // A's name can still be read.
  EXPECT_EQ(log, (std::vector<std::string>{"free Root", "free A", "Watcher hears A", "free A1"}));
  EXPECT_EQ(watcher->Watched, nullptr);
  watcher->Free();
}

TEST(ComponentTest, LoadingStateEndsWithLoaded) {
  std::vector<std::string> log;
  TProbe root(nullptr, &log, "Root");
  auto* child = new TProbe(&root, &log, "Child");
  root.BeginLoading();
  EXPECT_TRUE(child->ComponentState() & csLoading);
  root.EndLoading();
  EXPECT_FALSE(child->ComponentState() & csLoading);
  EXPECT_FALSE(root.ComponentState() & csReading);
}

TEST(ComponentTest, AssignWithoutAMatchingClassIsAConvertError) {
  TPersistent a, b;
  EXPECT_THROW(a.Assign(&b), EConvertError);
  EXPECT_THROW(a.Assign(nullptr), EConvertError);
}

}  // namespace
}  // namespace platform
