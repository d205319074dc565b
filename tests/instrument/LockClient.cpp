// A second program that shares the serial lock, for tests: takes the lock again and again,
// holding it `hold-ms` each time as a program with a slow instrument does, and prints the
// number of each turn. Runs until it is stopped.
#include "instrument/SciLock.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s lock-file hold-ms\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const ulong holdMs = QByteArray(argv[2]).toULong();
    for (long turn = 1;; ++turn) {
        halvex::SciLock lock(path);
        if (!lock.acquire(60000))
            return 1;
        std::printf("%ld\n", turn);
        std::fflush(stdout);
        QThread::msleep(holdMs); // the holder's exchange
    }
}
