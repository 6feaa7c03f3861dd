/*
 * Defines the vocabulary that controls and their event handlers exchange. The sets are plain
 * integers with one bit for each member, joined with | and tested with &, while the events are
 * std::function objects that may be empty.
 */
#pragma once
// Enumerations, sets and event types shared by the control classes.
#include <cstdint>
#include <functional>

#include "platform/base/Object.h"
#include "platform/ui/windows/WinTypes.h"

namespace platform {

// TControl treats alNone apart: each other value counts the control among its parent's aligned
// children.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

using TShiftState = uint8_t;
// Shift held with the left button gives 0x01 | 0x08 = 0x09. The members use seven of the eight
// bits.
enum : TShiftState { ssShift = 0x01, ssAlt = 0x02, ssCtrl = 0x04, ssLeft = 0x08, ssRight = 0x10, ssMiddle = 0x20,
                     ssDouble = 0x40 };

using TControlStyle = uint32_t;
// Traits of a kind of control, usually set once. TControl starts with 0x2 | 0x8 | 0x20 | 0x80 =
// 0xAA.
enum : TControlStyle {
  csAcceptsControls = 0x1,
  csCaptureMouse = 0x2,
  csDesignInteractive = 0x4,
  csClickEvents = 0x8,
  csFramed = 0x10,
  csSetCaption = 0x20,
  csOpaque = 0x40,
  csDoubleClicks = 0x80,
  csFixedWidth = 0x100,
  csFixedHeight = 0x200,
  csNoDesignVisible = 0x400,
  csReplicatable = 0x800,
  csNoStdEvents = 0x1000,
  csDisplayDragImage = 0x2000,
  csReflector = 0x4000,
  csActionClient = 0x8000,
  csMenuEvents = 0x10000,
  csNeedsBorderPaint = 0x20000,
  csParentBackground = 0x40000,
};

using TControlState = uint32_t;
// Passing conditions, kept apart from the styles. The bit values overlap, as csClicked and
// csCaptureMouse are both 0x2, so testing a member against the wrong field compiles but gives a
// wrong answer.
enum : TControlState {
  csLButtonDown = 0x1,
  csClicked = 0x2,
  csPalette = 0x4,
  csReadingState = 0x8,
  csAlignmentNeeded = 0x10,
  csFocusing = 0x20,
  csCreating = 0x40,
  csPaintCopy = 0x80,
  csCustomPaint = 0x100,
  csDestroyingHandle = 0x200,
  csDocking = 0x400,
};

// Cursor identifiers of the screen's cursor table.
using TCursor = int16_t;
// The predefined cursors are negative, which needs the signed type. crSizeAll and crSize share
// -22, so a switch cannot list both.
enum : TCursor {
  crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7,
  crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12, crNoDrop = -13,
  crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19,
  crHelp = -20, crHandPoint = -21, crSizeAll = -22, crSize = -22,
};

// Modal results.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
             mrAll = 8, mrNoToAll = 9, mrYesToAll = 10 };

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TObject* sender, WORD& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
using TWndMethod = std::function<void(TMessage& message)>;

// The shift state a key or mouse message's key flags describe.
TShiftState KeysToShiftState(WPARAM keys);
// The shift state of the keyboard right now (GetKeyState).
TShiftState KeyboardStateToShiftState();

}  // namespace platform
