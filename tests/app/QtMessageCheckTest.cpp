// The tests' message check: the toolkit's word on the installed fonts passes, every other
// warning still fails the running test.
#include "QtMessageCheck.h"

#include <QLoggingCategory>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

Q_LOGGING_CATEGORY(lcFontDatabase, "qt.text.font.db")
Q_LOGGING_CATEGORY(lcPlatformFonts, "qt.qpa.fonts")
Q_LOGGING_CATEGORY(lcProgram, "halvex.export")

TEST(QtMessageCheck, TheToolkitsFontWarningsPassAndOtherWarningsFail)
{
    qWarning("  OpenType support missing for \"DejaVu Sans\", script 16");
    qCWarning(lcFontDatabase, "Font family \"Verdana\" not found");
    qCWarning(lcPlatformFonts, "QFontEngine: no fallback for script");

    EXPECT_NONFATAL_FAILURE(qWarning("Save File Error!"), "unexpected Qt message: Save File Error!");
    EXPECT_NONFATAL_FAILURE(qCWarning(lcProgram, "OpenType support missing for \"Verdana\""), "unexpected Qt message");
    EXPECT_NONFATAL_FAILURE(qCritical("  OpenType support missing for \"DejaVu Sans\", script 16"),
                            "unexpected Qt message");
}

} // namespace
