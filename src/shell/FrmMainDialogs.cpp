// The shell dialogs the main window opens: new-file guide, options and about box.
#include "shell/FrmMain.h"

namespace halvex {

void FrmMain::mmuFileNew()
{
}

void FrmMain::mmuViewOption()
{
}

void FrmMain::showAbout()
{
}

} // namespace halvex
