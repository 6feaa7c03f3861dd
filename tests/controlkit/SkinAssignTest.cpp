// Assign across the kit, class by class: the copy reads back as its source and tells its listeners
// exactly as often as it should, with itself (or, for list items, the item) as sender.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ListTestUtil.h"
#include "controlkit/controls/SkinBevel.h"
#include "controlkit/controls/SkinFaceController.h"
#include "controlkit/controls/SkinShadow.h"
#include "controlkit/drawing/SkinAlphaObject.h"
#include "controlkit/drawing/SkinBitmapEffectObject.h"
#include "controlkit/drawing/SkinCaption.h"
#include "controlkit/drawing/SkinFillObject.h"
#include "controlkit/drawing/SkinGradient.h"
#include "controlkit/lists/SkinBitmapList.h"
#include "controlkit/lists/SkinImageList.h"
#include "controlkit/lists/SkinStringList.h"
#include "controlkit/lists/SkinWave.h"
#include "controlkit/lists/StoredBitmap.h"

using namespace controlkit;
using platform::TObject;

namespace {

// Holds what one Assign run saw. SenderIsCopy starts true and can only be turned off, so it stays
// true when no notice arrives at all; the check on Notifications is what catches that case.
struct TOutcome {
  int Notifications = 0;
  bool SenderIsCopy = true;
  bool ReadsBackAsSource = false;
  // Guards the read-back check against passing emptily: if the change did nothing, or the text did
  // not show it, a copy left untouched would also read back as its source.
  bool SourceDiffersFromNew = false;
};

// Assigns a changed T to a new T; read gives a text that tells the settings apart.
template <class T, class Change, class Read>
std::function<TOutcome()> AssignCase(Change change, Read read) {
  // change and read are captured by value, since the closure is stored in a table and run after
  // this call has returned. The three objects are made inside it, so a run starts from new ones.
  return [change, read] {
    T source, copy, fresh;
    // The source is changed before a handler is attached to the copy, so what gets counted comes
    // from Assign alone.
    change(source);
    TOutcome o;
    copy.OnChange = [&](TObject* sender) {
      ++o.Notifications;
      // The and keeps a wrong sender on record even when a later notice has the right one.
      o.SenderIsCopy = o.SenderIsCopy && sender == &copy;
    };
    copy.Assign(&source);
    // The handler refers to o, which is declared after copy and so goes out of scope first.
    // Detaching it also keeps anything that read triggers out of the count.
    copy.OnChange = nullptr;
    o.ReadsBackAsSource = read(copy) == read(source);
    o.SourceDiffersFromNew = read(source) != read(fresh);
    return o;
  };
}

// Being a template over the object type, it can be named directly as the read argument, as in
// Summary<TSkinBevel>.
template <class T>
std::string Summary(const T& object) {
  return object.GetSummary();
}

// Returns a 24-bit picture of one colour, owned by the caller. Size and brush are set before
// FillRect, which paints with the current brush; the right and bottom of the rectangle are
// exclusive, so w and h cover the whole bitmap.
std::unique_ptr<platform::TBitmap> Picture(int w, int h, platform::TColor colour) {
  auto b = std::make_unique<platform::TBitmap>();
  b->SetPixelFormat(platform::pf24bit);
  b->SetSize(w, h);
  b->Canvas().Brush()->SetColor(colour);
  b->Canvas().FillRect({0, 0, w, h});
  return b;
}

}  // namespace

// Runs one table over unrelated classes: AssignCase hides the type behind a std::function, so a
// row needs just a name, the expected number of notices and the closure.
TEST(SkinAssign, SettingObjectsNotifyOnceAndReadBack) {
  struct Row {
    const char* name;
    int notifications;
    std::function<TOutcome()> run;
  };
  // Where the summary would not show the changed setting, the row adds the value to its text. A
  // custom bevel, for example, sums up as "{Custom style}" whatever its widths, so WidthOuter 5 is
  // read separately.
  const Row rows[] = {
      {"TSkinColorObject", 1,
       AssignCase<TSkinColorObject>([](auto& o) { o.SetColor(platform::clRed); }, Summary<TSkinColorObject>)},
      {"TSkinCtlSettings", 1,
       AssignCase<TSkinCtlSettings>([](auto& o) { o.SetTransparent(true); }, Summary<TSkinCtlSettings>)},
      {"TSkinBevel", 1,
       AssignCase<TSkinBevel>([](auto& o) { o.SetWidthOuter(5); },
                              [](auto& o) { return std::to_string(o.WidthOuter()) + Summary(o); })},
      {"TSkinShadow", 1, AssignCase<TSkinShadow>([](auto& o) { o.SetStyle(hssTracing); }, Summary<TSkinShadow>)},
      {"TSkin3DCaption", 1,
       AssignCase<TSkin3DCaption>([](auto& o) { o.SetStyle(tdRaised); }, Summary<TSkin3DCaption>)},
      {"TSkinFxCaption", 1, AssignCase<TSkinFxCaption>([](auto& o) { o.SetAngle(45); }, Summary<TSkinFxCaption>)},
      {"TSkinGradient", 1,
       AssignCase<TSkinGradient>([](auto& o) { o.SetStyle(gstElliptic); }, Summary<TSkinGradient>)},
      {"TSkinShapeFill", 1,
       AssignCase<TSkinShapeFill>([](auto& o) { o.SetStyle(sfGradient); }, Summary<TSkinShapeFill>)},
      {"TSkinFillObject", 1,
       AssignCase<TSkinFillObject>([](auto& o) { o.Brush()->SetColor(platform::clLime); },
                                   [](auto& o) { return std::to_string(o.Brush()->Color()); })},
      {"TSkinAlphaObject", 1,
       AssignCase<TSkinAlphaObject>(
           [](auto& o) {
             // Strength alone would not show in the text: without a fill style the summary is
             // "{Disabled}". With sfBrush it reads "{Enabled (brush), strength: 0.250}", so both
             // settings take part in the comparison.
             o.SetStrength(0.25f);
             o.FillObject()->SetStyle(sfBrush);
           },
           Summary<TSkinAlphaObject>)},
      // The flags are copied quietly; the alpha object's copy reports the change.
      {"TSkinBitmapEffectObject", 1,
       AssignCase<TSkinBitmapEffectObject>([](auto& o) { o.SetInvert(true); }, Summary<TSkinBitmapEffectObject>)},
      // Buffered goes through its setter, which reports too.
      {"TSkinBitmapEffectObject, Buffered", 2,
       AssignCase<TSkinBitmapEffectObject>([](auto& o) { o.SetBuffered(true); },
                                           [](auto& o) { return Summary(o) + (o.Buffered() ? "B" : ""); })},
      {"TSkinWave", 1,
       AssignCase<TSkinWave>(
           [](auto& o) {
             const cktest::Bytes riff = cktest::WaveFile(6);
             platform::TMemoryStream s;
             s.WriteBuffer(riff.data(), static_cast<int64_t>(riff.size()));
             // Writing leaves the position at the end of the stream, so it has to go back to the
             // start before the load.
             s.SetPosition(0);
             o.LoadFromStream(s);
           },
           [](auto& o) { return std::to_string(o.Size()); })},
  };
  // The trace adds the row's name to a failure, as the checks below are the same lines for all
  // rows.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TOutcome o = row.run();
    EXPECT_TRUE(o.SourceDiffersFromNew);
    EXPECT_TRUE(o.ReadsBackAsSource);
    EXPECT_EQ(o.Notifications, row.notifications);
    EXPECT_TRUE(o.SenderIsCopy);
  }
}

// An item assigned inside its container tells its own handler once and then the container, with
// the item as sender, once.
TEST(SkinAssign, ListItemsNotifyThemselvesThenTheirContainer) {
  // make builds an empty container and fill puts data into one of its items. fill gets the base
  // class and casts down unchecked, so the two functions of a row must belong to the same kind of
  // list.
  struct Row {
    const char* name;
    std::function<std::unique_ptr<TSkinCustomContainer>()> make;
    std::function<void(TSkinListItem&)> fill;
  };
  const Row rows[] = {
      {"strings", [] { return std::make_unique<TSkinStringList>(); },
       [](TSkinListItem& i) { static_cast<TSkinStringListItem&>(i).Items().Add("line"); }},
      {"waves", [] { return std::make_unique<TSkinWaveList>(); },
       [](TSkinListItem& i) {
         const cktest::Bytes riff = cktest::WaveFile(4);
         platform::TMemoryStream s;
         s.WriteBuffer(riff.data(), static_cast<int64_t>(riff.size()));
         s.SetPosition(0);
         static_cast<TSkinWaveListItem&>(i).Wave().LoadFromStream(s);
       }},
      {"bitmaps", [] { return std::make_unique<TSkinBitmapList>(); },
       [](TSkinListItem& i) {
         // The temporary picture is destroyed at the end of this statement, so the row relies on
         // the item holding its own copy by the time Assign reads it.
         static_cast<TSkinBitmapListItem&>(i).SetBitmap(Picture(3, 2, platform::clRed).get());
       }},
      {"images", [] { return std::make_unique<TSkinImageList>(); },
       [](TSkinListItem& i) {
         // A record of two 2 x 2 images, unmasked.
         platform::TMemoryStream record;
         // The picture written below is 4 x 2, which is the two 2 x 2 images side by side.
         const int32_t fields[] = {2, 2, 4};
         const uint8_t flags = 0, masked = 0;
         const int32_t count = 2;
         // The fields are written one by one, so no struct padding gets in: 1 byte of flags, 12
         // bytes of fields, 1 byte for masked and 4 for the count put the bitmap at offset 18.
         record.WriteBuffer(&flags, 1);
         record.WriteBuffer(fields, sizeof fields);
         record.WriteBuffer(&masked, 1);
         record.WriteBuffer(&count, 4);
         WriteStoredBitmap(record, false, spfDefault, *Picture(4, 2, platform::clBlue));
         record.SetPosition(0);
         i.LoadFromStream(record);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Two containers of the same kind, so the item is copied across containers and the handler on
    // the target hears nothing of the source being filled.
    auto from = row.make(), to = row.make();
    TSkinListItem* source = from->Add();
    row.fill(*source);
    // Set after fill, so that a record loaded there cannot replace the description or the ident.
    source->SetDescription("described");
    source->SetIdent(42);
    TSkinListItem* copy = to->Add();
    // Makes the last check of the loop mean something: the copy is empty here and must not be
    // afterwards.
    ASSERT_TRUE(copy->IsEmpty());
    // One list of texts checks number, order and sender together. The handlers are attached after
    // Add, so adding the item leaves no entry.
    std::vector<std::string> heard;
    copy->OnChange = [&](TObject* sender) { heard.push_back(sender == copy ? "item" : "item, other sender"); };
    to->OnChange = [&](TObject* sender) { heard.push_back(sender == copy ? "container" : "container, other sender"); };
    copy->Assign(source);
    EXPECT_EQ(heard, (std::vector<std::string>{"item", "container"}));
    EXPECT_EQ(copy->Description(), "described");
    EXPECT_EQ(copy->Ident(), 42);
    EXPECT_FALSE(copy->IsEmpty());
  }
}

// A container assigned from another tells its handler and each linked client once, after all
// items are in, whatever the number of items; its defaults come along.
TEST(SkinAssign, ContainersNotifyOnceWithTheirItemsIn) {
  const std::pair<const char*, std::function<std::unique_ptr<TSkinCustomContainer>()>> kinds[] = {
      {"strings", [] { return std::make_unique<TSkinStringList>(); }},
      {"waves", [] { return std::make_unique<TSkinWaveList>(); }},
      {"bitmaps", [] { return std::make_unique<TSkinBitmapList>(); }},
      {"images", [] { return std::make_unique<TSkinImageList>(); }},
  };
  for (const auto& [name, make] : kinds) {
    SCOPED_TRACE(name);
    auto source = make(), copy = make();
    // The default has to be in place before the items are added. The last check finds the third
    // item compressed although Compressed is not set on any item directly.
    source->SetDefaultCompressed(true);
    for (int i = 0; i < 3; ++i) source->Add()->SetIdent(i + 1);
    // Gives the copy an item of its own to lose: if Assign appended instead of replacing, the
    // count would be 4 and not 3.
    copy->Add();
    std::vector<int> countsSeen;
    copy->OnChange = [&](TObject* sender) {
      EXPECT_EQ(sender, copy.get());
      // Records the count at the moment of the notice. The expected {3} means one notice with all
      // items in; a notice after each item would give something like {1, 2, 3}.
      countsSeen.push_back(copy->Count());
    };
    TSkinChangeLink link;
    int linked = 0;
    link.OnChange = [&](TObject* sender) {
      EXPECT_EQ(sender, copy.get());
      ++linked;
    };
    copy->RegisterChanges(&link);
    copy->Assign(source.get());
    EXPECT_EQ(countsSeen, std::vector<int>{3});
    EXPECT_EQ(linked, 1);
    EXPECT_TRUE(copy->DefaultCompressed());
    // An ASSERT, because the lines below reach for the item at index 2.
    ASSERT_EQ(copy->Count(), 3);
    // Idents run from 1, so the item at index 2 has ident 3 if the order was kept.
    EXPECT_EQ(copy->GetItem(2)->Ident(), 3);
    EXPECT_TRUE(copy->GetItem(2)->Compressed());
  }
}

// The face controller's copy holds setting objects of its own, of the same classes, names and
// values, and its states name them (unknown names dropped).
TEST(SkinAssign, FaceControllerCopiesObjectsAndStates) {
  TSkinFaceController source;
  static_cast<TSkinColorObject*>(source.SettingObjects().Add("TSkinColorObject", "Warm"))->SetColor(platform::clRed);
  // Added without a name, this object is given one made of its class name and a number; the states
  // below refer to it as TSkinCtlSettings0.
  static_cast<TSkinCtlSettings*>(source.SettingObjects().Add("TSkinCtlSettings"))->SetTransparent(true);
  // One state for each entry of StateKinds(), in that order, which lets the checks below compare
  // state i with kind i.
  for (const TSkinStateKind& kind : StateKinds()) {
    TSkinCFCStateObject& state = source.AddState(kind.Key);
    state.AddSetting("Warm");
    state.AddSetting("TSkinCtlSettings0");
  }
  TSkinFaceController copy;
  copy.Assign(&source);
  ASSERT_EQ(copy.SettingObjects().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(copy.SettingObjects().Item(i).ClassName, source.SettingObjects().Item(i).ClassName);
    EXPECT_EQ(copy.SettingObjects().Item(i).Name, source.SettingObjects().Item(i).Name);
    // Comparing class and name would also pass if the copy shared the source's objects; different
    // pointers show that it made its own.
    EXPECT_NE(copy.SettingObjects().Item(i).Object.get(), source.SettingObjects().Item(i).Object.get());
  }
  ASSERT_EQ(copy.StateCount(), static_cast<int>(StateKinds().size()));
  for (int i = 0; i < copy.StateCount(); ++i) {
    SCOPED_TRACE(StateKinds()[static_cast<size_t>(i)].Name);
    EXPECT_EQ(copy.State(i).Kind(), StateKinds()[static_cast<size_t>(i)].Key);
    ASSERT_EQ(copy.State(i).Settings().size(), 2u);
    // A setting is held as a name and a pointer to its object. The cast gives null for another
    // class, and index 0 is "Warm" because that name was added first.
    auto* colour = dynamic_cast<TSkinColorObject*>(copy.State(i).Settings()[0].second);
    auto* ctl = dynamic_cast<TSkinCtlSettings*>(copy.State(i).Settings()[1].second);
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(ctl, nullptr);
    // The state has to point into the copy's own collection. A pointer left on the source's object
    // would still show the right colour, so the value alone would not reveal it.
    EXPECT_EQ(colour, copy.SettingObjects().Find("Warm"));
    EXPECT_EQ(colour->Color(), platform::clRed);
    EXPECT_TRUE(ctl->Transparent());
  }
}
