// The shell dialogs the main window opens: new-file guide, options, peak height and about box. Each is
// created anew, shown modally and released when it closes.
#include "shell/FrmMain.h"

#include "shell/FrmAbout.h"
#include "shell/FrmNew.h"
#include "shell/FrmOption.h"
#include "shell/FrmPeakHeight.h"

namespace halvex {

void FrmMain::mmuFileNew()
{
    FrmNew guide(*this);
    guide.exec();
}

void FrmMain::mmuViewOption()
{
    FrmOption option(*this);
    option.exec();
}

void FrmMain::showPeakHeightDialog(DocumentWindow &document)
{
    ShowPeakHeightDialog(*this, document);
}

void FrmMain::showAbout()
{
    FrmAbout about(*this);
    about.exec();
}

} // namespace halvex
