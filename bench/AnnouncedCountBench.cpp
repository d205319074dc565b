// Opening a record file that announces 1,000,000 records over a sparse stretch of zeros, as a
// damaged or hostile file can: for each record document kind, the file's read alone and its
// opening through the main window's open road until the window is painted, against reading the
// same bytes with one read call. Run one kind at a time (an argument: part of its name) to see
// its peak memory with /usr/bin/time -v.
#include "BenchDocuments.h"

#include "datafiles/BasicFile.h"
#include "datafiles/DnaFile.h"
#include "datafiles/MultiFile.h"
#include "datafiles/QuaFile.h"
#include "documents/common/DocumentWindow.h"
#include "shell/FrmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace halvex;

namespace {

constexpr int64_t kAnnounced = 1000000;

// Rewrites the file's count to `count` and lengthens it, without writing, to hold that many
// records: all but the file's own records are zeros.
template <class Format>
bool Announce(const QString &path, int64_t count)
{
    using File = TypedDataFile<Format>;
    File typed;
    typename Format::Param param;
    if (!typed.Open(path, param) || !typed.Close())
        return false;
    param.RecordNo = int32_t(count);
    CodePageText codePage(UserCodePage());
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(kDataFileHeaderSize) && file.write(EncodeBlock(param, codePage)) == File::kParamSize
           && file.resize(File::kFirstRecordOffset + count * File::kRecordSize);
}

struct Kind {
    const char *name;        // as bench::DocumentKinds() names it
    bool (*announce)(const QString &, int64_t);
    std::function<bool(const QString &)> read; // the reader alone
};

double Milliseconds(const std::function<bool()> &work, bool &ok)
{
    QElapsedTimer timer;
    timer.start();
    ok = work();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::unique_ptr<FrmMain> main = bench::MakeBenchMainWindow(dir);
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const Kind kinds[] = {
        {"photometry", Announce<BasicFileFormat>, [](const QString &p) { return BasicFileReadAll(p).has_value(); }},
        {"multi-wavelength", Announce<MultiFileFormat>, [](const QString &p) { return MultiFileReadAll(p).has_value(); }},
        {"DNA/protein", Announce<DnaFileFormat>, [](const QString &p) { return DnaFileReadAll(p).has_value(); }},
        {"quantitation", Announce<QuaFileFormat>, [](const QString &p) { return QuaFileReadAll(p).has_value(); }},
    };
    for (const Kind &kind : kinds) {
        if (!QLatin1String(kind.name).contains(only))
            continue;
        QString path;
        for (const bench::DocumentKind &k : bench::DocumentKinds()) {
            if (QLatin1String(k.name) == QLatin1String(kind.name))
                path = k.write(dir, 1);
        }
        if (path.isEmpty() || !kind.announce(path, kAnnounced)) {
            std::fprintf(stderr, "%s: cannot write the file\n", kind.name);
            return 1;
        }
        const qint64 megabytes = QFileInfo(path).size() >> 20;
        bool rawOk = false, readOk = false, openOk = false;
        const double raw = Milliseconds(
            [&] {
                QFile file(path);
                return file.open(QIODevice::ReadOnly) && file.readAll().size() == file.size();
            },
            rawOk);
        const double read = Milliseconds([&] { return kind.read(path); }, readOk);
        DocumentWindow *before = main->ActiveForm();
        const double open = Milliseconds(
            [&] {
                main->OpenFileByName(path);
                bench::RunPostedWork();
                (void)main->grab();
                return main->ActiveForm() && main->ActiveForm() != before;
            },
            openOk);
        bench::CloseDocuments(*main);
        QFile::remove(path);
        std::printf("%-17s %lld records (%lld MB): one read call %7.0f ms, reader %7.0f ms%s, window %7.0f ms%s, "
                    "ratio %.1f\n",
                    kind.name, static_cast<long long>(kAnnounced), static_cast<long long>(megabytes),
                    raw, read, readOk ? "" : " (refused)", open, openOk ? "" : " (no window)", open / raw);
        if (!rawOk)
            return 1;
    }
    return 0;
}
