// A note typed into a grid cell and left in its editor, with no Return, then a command by its
// keys: the command takes the note as Return would have.
#include "DesktopSession.h"
#include "NotesFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using namespace halvex::test;

namespace {

// One way to give a command by its keys: `give` returns the failed step's message, and `name`
// names the test case.
struct Command {
    const char *name;
    std::function<testing::AssertionResult(DesktopSession &)> give;
};

void PrintTo(const Command &command, std::ostream *out)
{
    *out << command.name;
}

testing::AssertionResult CloseAndSave(DesktopSession &s)
{
    // A question about the unsaved note raises the count of the program's windows, and waiting for
    // it means "y" is only typed once the question is shown.
    const int before = int(s.programWindows().size());
    s.keys({QStringLiteral("ctrl+w")});
    if (!s.waitFor([&] { return int(s.programWindows().size()) > before; }))
        return testing::AssertionFailure() << "the close asked nothing: " << s.describeWindows();
    s.keys({QStringLiteral("y")});
    return testing::AssertionSuccess();
}

const Command kCommands[] = {
    {"CtrlS", [](DesktopSession &s) {
         // Ctrl+S shows nothing to wait for, so the test judges it by the file's bytes changing.
         s.keys({QStringLiteral("ctrl+s")});
         return testing::AssertionSuccess();
     }},
    {"CtrlWThenYes", CloseAndSave},
};

class TypedNote : public testing::TestWithParam<Command> {};

TEST_P(TypedNote, IsSavedByTheCommand)
{
    SKIP_WITHOUT_DISPLAY_TOOLS();
    DesktopSession s;
    const QString file = WriteNotesFile(s.path(QStringLiteral("notes.bas")));
    // The bytes are read before the program starts, so any later write shows against them.
    const QByteArray original = FileBytes(file);
    ASSERT_TRUE(StartEditingANote(s, file, {}));
    // This replaces the note's text, which StartEditingANote left selected, and leaves it in the
    // editor because no Return follows.
    s.type(QStringLiteral("zzz"));
    ASSERT_TRUE(GetParam().give(s));
    ASSERT_TRUE(s.waitFor([&] { return FileBytes(file) != original; })) << "nothing saved: " << s.describeWindows();
    const std::optional<QStringList> changed = ChangedNotes(file, QStringLiteral("Sample %1"));
    ASSERT_TRUE(changed);
    // Only the clicked middle note may differ from its "Sample N" text.
    ASSERT_EQ(changed->size(), 1) << changed->join(QLatin1String("; ")).toStdString();
    EXPECT_TRUE(changed->first().endsWith(QLatin1String(": zzz"))) << changed->first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(, TypedNote, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<Command> &info) { return std::string(info.param.name); });

} // namespace
