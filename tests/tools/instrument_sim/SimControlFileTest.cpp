#include "SimControl.h"

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

using namespace halvex::sim;
using namespace std::chrono_literals;

namespace {

// Writes `text` to `path` and sets its time of change to `changed`.
bool WriteAt(const std::string &path, const char *text, std::chrono::system_clock::time_point changed)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            return false;
    }
    const auto since = changed.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    const timespec time{seconds.count(), long(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count())};
    const timespec times[2] = {time, time};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

} // namespace

// Read in turn, each step at `age` after the file changed: a file caught being written (empty, or
// its last line not ended, less than 2 s after it changed) keeps what the read before found, the
// line that did not read too (so it is not said again); past that it is taken as it stands.
TEST(SimControlFileTest, AFileCaughtBeingWrittenKeepsWhatItSaidBefore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("beam")).toStdString();
    const struct {
        const char *text; // nullptr: the file removed
        std::chrono::milliseconds age;
        double sampleAbs; // < 0: no sample-abs line
        size_t unread;
    } steps[] = {
        {"sample-abs 0.3\nsample-abs abc\n", 0ms, 0.3, 1},
        {"", 100ms, 0.3, 1},                  // emptied by ">", not yet written
        {"sample-abs 0.", 1900ms, 0.3, 1},    // caught in the middle of a line
        {"sample-abs 0.5\r\n", 0ms, 0.5, 0},  // whole
        {"sample-abs 0.7", 2000ms, 0.7, 0},   // a last line left unended is taken as it stands
        {"", 5000ms, -1, 0},                  // emptied for good: every start value
        {"sample-abs 0.5\n", 0ms, 0.5, 0},
        {"", -5000ms, -1, 0},                 // changed "after" a clock set back: not held
        {"sample-abs 0.5\n", 0ms, 0.5, 0},
        {nullptr, 0ms, -1, 0},
    };
    ControlFile file(path);
    const auto changed = std::chrono::system_clock::time_point(1767225600s);
    for (const auto &step : steps) {
        SCOPED_TRACE(testing::Message() << (step.text ? step.text : "(removed)") << " at " << step.age.count() << " ms");
        if (step.text) {
            ASSERT_TRUE(WriteAt(path, step.text, changed));
        } else {
            ASSERT_TRUE(QFile::remove(QString::fromStdString(path)));
        }
        const ControlState &state = file.read(changed + step.age);
        EXPECT_EQ(state.hasSampleAbs, step.sampleAbs >= 0);
        if (state.hasSampleAbs) {
            EXPECT_DOUBLE_EQ(state.sampleAbs, step.sampleAbs);
        }
        EXPECT_EQ(state.unread.size(), step.unread);
    }
}
