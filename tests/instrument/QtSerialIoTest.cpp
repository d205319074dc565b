#include "TerminalLink.h"
#include "WaitLimits.h"
#include "instrument/QtSerialIo.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace halvex;

namespace {

// A pseudo-terminal whose controlling side the test drives by hand.
struct Pty {
    int master = -1;
    int watcher = -1; // a second opener of the terminal side, to see its input queue
    QTemporaryDir dir;
    QString path; // the terminal under a name of this test's own
    Pty()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        path = halvex::test::TerminalLink(QString::fromLocal8Bit(ptsname(master)), dir.path());
        watcher = ::open(ptsname(master), O_RDWR | O_NOCTTY);
        termios tio{};
        tcgetattr(watcher, &tio);
        cfmakeraw(&tio);
        tcsetattr(watcher, TCSANOW, &tio);
    }
    ~Pty()
    {
        ::close(watcher);
        ::close(master);
    }
    int waitingInput() const
    {
        int n = 0;
        return ::ioctl(watcher, FIONREAD, &n) == 0 ? n : -1;
    }
    bool waitForInput(int ms) const
    {
        pollfd p{watcher, POLLIN, 0};
        return ::poll(&p, 1, ms) == 1;
    }
    QByteArray readCommand() const // what the program wrote, up to its CR
    {
        QByteArray out;
        char c = 0;
        while (::read(master, &c, 1) == 1) {
            out += c;
            if (c == '\r')
                break;
        }
        return out;
    }
};

// Takes what has arrived until the reply ends with the prompt, the event loop running between.
QByteArray TakeReply(QtSerialIo &io)
{
    QByteArray received;
    QEventLoop loop;
    io.setInputHandler([&] {
        if (io.takeInput(received) != SerialIo::ReadStatus::Data || received.endsWith('>'))
            loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    io.setInputHandler(nullptr);
    return received;
}

} // namespace

TEST(QtSerialIoTest, WriteDiscardsInputThatArrivedBefore)
{
    Pty pty;
    ASSERT_FALSE(pty.path.isEmpty());
    QtSerialIo io;
    ASSERT_TRUE(io.open(pty.path));
    EXPECT_FALSE(io.open(pty.path)); // already open

    ASSERT_EQ(::write(pty.master, "STALE>", 6), 6);
    ASSERT_TRUE(pty.waitForInput(WaitMs()));
    EXPECT_EQ(pty.waitingInput(), 6);
    QCoreApplication::processEvents(); // may move the bytes into the port's own buffer

    ASSERT_TRUE(io.write("getwl\r"));
    EXPECT_EQ(pty.readCommand(), QByteArray("getwl\r"));
    ASSERT_EQ(::write(pty.master, "getwl\r\n>", 8), 8);
    EXPECT_EQ(TakeReply(io), QByteArray("getwl\r\n>"));

    EXPECT_TRUE(io.close());
    EXPECT_FALSE(io.close());
    EXPECT_FALSE(io.write("getwl\r"));
    QByteArray received;
    EXPECT_EQ(io.takeInput(received), SerialIo::ReadStatus::Failed);
}

TEST(QtSerialIoTest, NothingArrivedIsNoFailure)
{
    Pty pty;
    QtSerialIo io;
    ASSERT_TRUE(io.open(pty.path));
    QByteArray received;
    EXPECT_EQ(io.takeInput(received), SerialIo::ReadStatus::Nothing);
    QCoreApplication::processEvents();
    EXPECT_EQ(io.takeInput(received), SerialIo::ReadStatus::Nothing);
    EXPECT_TRUE(received.isEmpty());
    EXPECT_TRUE(io.isOpen());
    EXPECT_FALSE(io.open(QStringLiteral("/nonexistent/tty0")));
}
