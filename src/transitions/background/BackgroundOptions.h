#pragma once
// The background of a form container or of a form with per-form transitions: the control's plain
// colour, or a composition of up to three layers painted off-screen and copied in one go: a base
// (the parent's look showing through a control that is not opaque, a background form rendered
// behind, or a colour), a picture placed in one of four modes with an optional transparent colour,
// and a translucent coloured glass over both.
//
// Options objects form a tree that follows the control tree: each one links to the options of the
// nearest enclosing control that has some, and may take its picture, background form, glass or
// opacity from there (the Parent* switches), so a picture set once on the main window continues
// seamlessly under every nested screen. A control shows that it has options by deriving from
// TFCBackgroundOptionsHost, or by answering FCM_GETBACKGROUNDOPTIONS with them (a form whose window
// procedure a per-form component hooked).
#include <memory>
#include <vector>

#include "platform/gfx/bitmaps/Picture.h"
#include "platform/gfx/drawing/DeviceContext.h"
#include "platform/ui/forms/Persistent.h"
#include "platform/ui/windows/Messages.h"
#include "transitions/forms/FormClass.h"

namespace transitions {

enum TFCPictureMode { fcpmCenter, fcpmCenterStretch, fcpmStretch, fcpmTile };
using TFCTranslucency = uint8_t;

class TFCBackgroundOptions;

// The private message a control answers with its background options (the pointer as the result),
// or 0.
constexpr platform::UINT FCM_GETBACKGROUNDOPTIONS = 0xB214;

// A control carrying background options of its own.
class TFCBackgroundOptionsHost {
public:
  virtual TFCBackgroundOptions* BackgroundOptions() const = 0;

protected:
  ~TFCBackgroundOptionsHost() = default;
};

class TFCBackgroundOptions : public platform::TPersistent {
public:
  TFCBackgroundOptions();
  ~TFCBackgroundOptions() override;
  TFCBackgroundOptions(const TFCBackgroundOptions&) = delete;
  TFCBackgroundOptions& operator=(const TFCBackgroundOptions&) = delete;
  std::string ClassName() const override { return "TFCBackgroundOptions"; }
  // Copies the settings of other options (a background form as a new form of the same class);
  // other sources as any persistent.
  void Assign(const platform::TPersistent* source) override;

  // --- the tree -------------------------------------------------------------------------------
  platform::TControl* Control() const { return FControl; }
  // Links to a control (its owner calls this when the control's parent changes): leaves the old
  // parent options, joins those of the nearest enclosing control that has options and, for a
  // windowed control, adopts the options of the controls inside it (looking through windowed
  // controls without options).
  void SetControl(platform::TControl* control);
  TFCBackgroundOptions* ParentOptions() const { return FParentOptions; }
  const std::vector<TFCBackgroundOptions*>& Children() const { return FChildren; }

  // --- settings: getters read the effective values (from the parent options where a Parent*
  // switch says so); setters set this object's own ------------------------------------------------
  // Opaque comes from the parent only while ParentOpaque is set and the parent options belong to
  // the control's parent. Setting it clears ParentOpaque.
  bool Opaque() const;
  void SetOpaque(bool value);
  bool ParentOpaque() const { return FParentOpaque; }
  void SetParentOpaque(bool value);
  bool BkgrndFormVisible() const { return FBkgrndFormVisible; }
  void SetBkgrndFormVisible(bool value);
  bool ParentBkgrndForm() const { return FParentBkgrndForm; }
  // Setting it frees the own background form.
  void SetParentBkgrndForm(bool value);
  platform::TForm* BkgrndForm() const;
  // Frees the own background form and makes one of the class, owned by Control, borderless over
  // its client area, shown without activation behind a 1 x 1 window region, so that it only ever
  // shows through renders. Clears ParentBkgrndForm.
  void SetBkgrndFormClass(TFormClass formClass);
  bool ParentPicture() const { return FParentPicture; }
  // Setting it empties the own picture.
  void SetParentPicture(bool value);
  platform::TPicture* Picture() const;
  // Copies into the own picture; clears ParentPicture.
  void SetPicture(const platform::TPicture* value);
  TFCPictureMode PictureMode() const;
  void SetPictureMode(TFCPictureMode value);
  // clNone: the picture is drawn opaque.
  platform::TColor PictureTranspColor() const;
  void SetPictureTranspColor(platform::TColor value);
  bool PictureVisible() const { return FPictureVisible; }
  void SetPictureVisible(bool value);
  platform::TColor GlassColor() const;
  void SetGlassColor(platform::TColor value);
  // 255: no glass; 0: the glass colour alone.
  TFCTranslucency GlassTranslucency() const;
  void SetGlassTranslucency(TFCTranslucency value);
  bool GlassVisible() const { return FGlassVisible; }
  void SetGlassVisible(bool value);
  bool ParentGlass() const { return FParentGlass; }
  void SetParentGlass(bool value);
  // The own picture's palette.
  platform::HPALETTE Palette() const;

  // --- painting -------------------------------------------------------------------------------
  // Whether the background is more than Control's colour: not opaque, glass, a background form or
  // a picture. False without a Control.
  bool NeedsPainting();
  // Paints the background of Control's client rectangle r (empty: the whole client area) onto a
  // DC whose logical coordinates are Control's client coordinates.
  void PaintTo(platform::HDC dc, const platform::TRect& r);
  // Where the picture goes, in Control's coordinates (its scrolled content while it shows scroll
  // bars); empty without a picture of positive size.
  platform::TRect PictureRect() const;

  // --- changes: each runs itself on the children that take that part from here, then Refresh ----
  void PictureChanged();
  void BkgrndFormChanged();
  void GlassChanged();
  void OpaqueChanged();
  void AllChanged();
  // Invalidates Control.
  void Refresh();

private:
  class TFormWatch;
  void LeaveParent();
  void ReleaseChildren();
  void Adopt(TFCBackgroundOptions* child);
  void AdoptDescendants(platform::TControl* control);
  void FreeBkgrndForm();
  void InvalidateControl();
  // Runs a change on the children that take that part from here, then refreshes.
  void Spread(bool TFCBackgroundOptions::*fromParent, void (TFCBackgroundOptions::*change)());
  // The options a part comes from: up the parents while the switch says to take it from there.
  const TFCBackgroundOptions* Source(bool TFCBackgroundOptions::*fromParent) const;
  const TFCBackgroundOptions* PictureSource() const;
  const TFCBackgroundOptions* BkgrndFormSource() const;
  const TFCBackgroundOptions* GlassSource() const;
  // The layers of PaintTo, in the composition's DC (logical coordinates: Control's content).
  void PaintBase(platform::HDC dc, const platform::TRect& s);
  void PaintPicture(platform::HDC dc, const platform::TRect& s);
  void PaintGlass(platform::TBitmap& bitmap, platform::HDC dc, const platform::TRect& s);

  platform::TControl* FControl = nullptr;
  std::vector<TFCBackgroundOptions*> FChildren;
  TFCBackgroundOptions* FParentOptions = nullptr;
  bool FOpaque = true;
  bool FParentOpaque = false;
  bool FParentPicture = false;
  std::unique_ptr<platform::TPicture> FPicture;
  bool FPictureVisible = true;
  TFCPictureMode FPictureMode = fcpmTile;
  platform::TColor FPictureTranspColor = platform::clNone;
  bool FParentBkgrndForm = false;
  platform::TForm* FBkgrndForm = nullptr;
  TFormClass FBkgrndFormClass = nullptr;
  std::unique_ptr<TFormWatch> FFormWatch;
  bool FBkgrndFormVisible = true;
  bool FParentGlass = false;
  platform::TColor FGlassColor = 0;
  TFCTranslucency FGlassTranslucency = 255;
  bool FGlassVisible = true;
  // Worked out at every NeedsPainting.
  bool FIsOpaque = true;
  bool FHasBkgrndForm = false;
  bool FHasGlass = false;
  bool FHasPicture = false;
};

}  // namespace transitions
