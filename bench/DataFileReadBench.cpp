// Reading a 10001-point wavelength-scan file through the data-file API, against reading the
// same bytes with one read call. Prints the times and their ratio.
#include "datafiles/WlsFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kPoints = 10001;
constexpr int kRounds = 15;
constexpr int kRepeats = 20;

// Median over rounds of the mean time of one call, in microseconds.
double MedianMicros(const std::function<bool()> &work)
{
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kRepeats; ++i) {
            if (!work()) {
                std::fprintf(stderr, "read failed\n");
                std::exit(1);
            }
        }
        rounds.push_back(double(timer.nsecsElapsed()) / 1000.0 / kRepeats);
    }
    std::nth_element(rounds.begin(), rounds.begin() + kRounds / 2, rounds.end());
    return rounds[kRounds / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scan.wls"));
    halvex::WlsFileContents scan;
    scan.param.StartWL = 190.0;
    scan.param.EndWL = 1190.0;
    scan.param.RecordNo = kPoints;
    scan.param.DisplayMode = 1;
    scan.records.resize(kPoints);
    for (int i = 0; i < kPoints; ++i)
        scan.records[size_t(i)] = {30000 + i, 60000, 100, 190.0 + 0.1 * i, 3};
    if (!dir.isValid() || !halvex::WlsFileWriteAll(path, scan)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }

    const double rawRead = MedianMicros([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.read(file.size());
        // Checks the file's size: a 184-byte head plus 24 bytes a record, 240208 bytes for 10001
        // points.
        return bytes.size() == 184 + 24 * kPoints;
    });
    const double readAll = MedianMicros([&] {
        const auto contents = halvex::WlsFileReadAll(path);
        return contents && contents->records.size() == size_t(kPoints);
    });
    // Opens the file once and reads each record by index, the path a caller takes when it needs
    // records one at a time.
    const double recordByRecord = MedianMicros([&] {
        halvex::WlsFile file;
        halvex::WlsFileParam param;
        halvex::WlsFileRecord record;
        if (!halvex::WlsFileOpen(path, file, param))
            return false;
        for (int32_t i = 0; i < param.RecordNo; ++i) {
            if (!halvex::WlsFileReadRecord(file, record, i))
                return false;
        }
        return halvex::WlsFileClose(file);
    });

    std::printf("wavelength-scan file of %d points (%d bytes)\n", kPoints, 184 + 24 * kPoints);
    std::printf("one read call              %9.1f us\n", rawRead);
    // Ratios above 1 show the data-file API costing more than the bare read of the same bytes.
    std::printf("WlsFileReadAll             %9.1f us   ratio %.2f\n", readAll, readAll / rawRead);
    std::printf("WlsFileOpen + ReadRecord   %9.1f us   ratio %.2f\n", recordByRecord, recordByRecord / rawRead);
    return 0;
}
