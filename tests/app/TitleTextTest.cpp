/*
 * Checks that TitleText makes window title text from a menu caption: a bracketed or leading
 * mnemonic and a trailing ellipsis and tab go, '&&' becomes '&', a lone '&' inside a word is
 * dropped, and a final '&' or an empty caption stays.
 */
#include "resources/StringTable.h"

#include <gtest/gtest.h>

namespace halvex {
namespace {

TEST(TitleText, MenuCaptionsLoseTheirMnemonicAndEllipsis)
{
    const struct {
        const char *caption;
        const char *title;
    } rows[] = {
        {"Lamp Switch Wavelength(&P)", "Lamp Switch Wavelength"},
        {"Set Wavelength(&G)...\t", "Set Wavelength"},
        {"&Print...", "Print"},
        {"Peak && Valley", "Peak & Valley"},
        {"Print Peak&Valley Data", "Print PeakValley Data"},
        {"Setup Energy( 0%T )", "Setup Energy( 0%T )"},
        {"Printer Setup", "Printer Setup"},
        {"Ends with &", "Ends with &"},
        {"", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(TitleText(QString::fromUtf8(row.caption)), QString::fromUtf8(row.title));
    }
}

} // namespace
} // namespace halvex
