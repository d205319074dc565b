#pragma once

#include "ScriptedCommonDialog.h"
#include "instrument/SciPort.h"
#include "shell/FrmMain.h"

#include <QTemporaryDir>

#include <memory>

namespace halvex::test {

// What the main window of a window test is built from: a settings file in `dir`, scripted
// dialogs and no serial port.
inline FrmMainSetup UiTestSetup(const QTemporaryDir &dir, int fontSize = 9)
{
    FrmMainSetup setup;
    setup.configPath = dir.filePath("config.ini");
    setup.commonDialog = std::make_unique<ScriptedCommonDialog>();
    setup.uiFont = UiFont{QStringLiteral("Verdana"), fontSize, 1};
    setup.port = std::make_unique<SciPort>(nullptr, QStringList{}, dir.filePath("sci.lock"));
    return setup;
}

} // namespace halvex::test
