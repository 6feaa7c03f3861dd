#pragma once
// What several screens' buttons do alike: end or minimise the program, the options dialog, the
// about box, help, the top menu, the article screen of a section, and the section menu.
#include "platform/ui/forms/Form.h"

namespace app {

class TSkinButton;

// Closes the main window, which ends the program.
void CloseProgram();
// Minimises the program (or hides it to the notification area); the button shows its rest picture.
void MinimizeProgram(TSkinButton* button);
// The options dialog, modal; afterwards the main window stays on top when DeskTop is set.
void ShowOptions();
// The about box, until it is clicked away.
void ShowAbout();
// The help file "\help.chm" with the desktop's own viewer, over the screen.
void ShowHelp(platform::TForm* screen);
// Replaces the container's screen by the top menu; withTransition plays a random effect of the
// main window's, else AnimWin decides.
void ShowTopMenu(bool withTransition);
// Replaces the container's screen by a new article screen showing PageName of SectionNo, through
// a random effect when AnimWin is set.
void ShowArticleScreen();
// Opens the section menu at (left, top) of the screen.
void ShowSectionMenu(int left, int top);
// Handles messages until the form is hidden (or the program ends).
void WaitWhileVisible(platform::TForm* form);

}  // namespace app
