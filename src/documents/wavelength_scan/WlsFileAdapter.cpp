// The one place where the wavelength-scan document meets the file layer: the container of a
// type-3 file (common header, parameter block at 104, 24-byte records from 184).
#include "documents/wavelength_scan/WlsScan.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>

namespace halvex {
namespace {

constexpr int32_t kFileType = 3;
constexpr int kHeaderSize = 104;
constexpr int kParamSize = 80;
constexpr int kRecordSize = 24;
constexpr qint64 kFirstRecord = kHeaderSize + kParamSize;
constexpr uint32_t kMagic = 0x12345678;

template <typename T>
T Get(const char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return qFromLittleEndian(v);
}

double GetReal(const char *p)
{
    const quint64 bits = Get<quint64>(p);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

template <typename T>
void Put(QByteArray &out, T v)
{
    v = qToLittleEndian(v);
    out.append(reinterpret_cast<const char *>(&v), sizeof v);
}

void PutReal(QByteArray &out, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    Put(out, bits);
}

void PutText(QByteArray &out, const QString &text, int width)
{
    QByteArray bytes = text.toLatin1().left(width);
    bytes.append(QByteArray(width - bytes.size(), ' '));
    out.append(bytes);
}

bool HeaderAccepted(const QByteArray &h)
{
    return Get<int32_t>(h.constData()) == kFileType
        && QByteArray(h.constData() + 20, 16).trimmed() == "Vaxon"
        && Get<uint32_t>(h.constData() + 100) == kMagic;
}

WlsScanParam ParseParam(const char *p)
{
    WlsScanParam r;
    r.StartWL = GetReal(p + 0);
    r.EndWL = GetReal(p + 8);
    r.AbsTop = GetReal(p + 16);
    r.AbsBottom = GetReal(p + 24);
    r.TransTop = GetReal(p + 32);
    r.TransBottom = GetReal(p + 40);
    r.EnergyTop = Get<int32_t>(p + 48);
    r.EnergyBottom = Get<int32_t>(p + 52);
    r.Amp = Get<int32_t>(p + 56);
    r.Filter = Get<int32_t>(p + 60);
    r.Lamp = Get<int32_t>(p + 64);
    r.IntervalWL = Get<int32_t>(p + 68);
    r.RecordNo = Get<int32_t>(p + 72);
    r.DisplayMode = Get<int32_t>(p + 76);
    return r;
}

WlsScanPoint ParsePoint(const char *p)
{
    WlsScanPoint r;
    r.SampleEnergy = Get<int32_t>(p + 0);
    r.RefEnergy = Get<int32_t>(p + 4);
    r.DarkEnergy = Get<int32_t>(p + 8);
    r.WaveLength = GetReal(p + 12);
    r.Gain = Get<int32_t>(p + 20);
    return r;
}

QByteArray Serialize(const WlsScan &scan)
{
    QByteArray out;
    out.reserve(int(kFirstRecord + kRecordSize * qint64(scan.points.size())));
    Put<int32_t>(out, kFileType);
    PutText(out, QStringLiteral("1.0.0"), 16);
    PutText(out, QStringLiteral("Vaxon"), 16);
    PutText(out, QString(), 32);
    PutText(out, QString(), 16);
    PutText(out, QString(), 16);
    Put<uint32_t>(out, kMagic);
    const WlsScanParam &p = scan.param;
    for (double v : {p.StartWL, p.EndWL, p.AbsTop, p.AbsBottom, p.TransTop, p.TransBottom})
        PutReal(out, v);
    for (int32_t v : {p.EnergyTop, p.EnergyBottom, p.Amp, p.Filter, p.Lamp, p.IntervalWL})
        Put<int32_t>(out, v);
    Put<int32_t>(out, int32_t(scan.points.size()));
    Put<int32_t>(out, p.DisplayMode);
    for (const WlsScanPoint &pt : scan.points) {
        Put<int32_t>(out, pt.SampleEnergy);
        Put<int32_t>(out, pt.RefEnergy);
        Put<int32_t>(out, pt.DarkEnergy);
        PutReal(out, pt.WaveLength);
        Put<int32_t>(out, pt.Gain);
    }
    return out;
}

} // namespace

bool ReadWlsScan(const QString &path, WlsScan &scan)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(kFirstRecord);
    if (head.size() < kFirstRecord || !HeaderAccepted(head))
        return false;
    WlsScan read;
    read.param = ParseParam(head.constData() + kHeaderSize);
    const int32_t n = read.param.RecordNo;
    if (n < 0 || n > kWlsMaxPoints)
        return false;
    const QByteArray body = file.read(qint64(n) * kRecordSize);
    if (body.size() < qint64(n) * kRecordSize)
        return false;
    read.points.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i)
        read.points.push_back(ParsePoint(body.constData() + qint64(i) * kRecordSize));
    scan = std::move(read);
    return true;
}

bool WriteWlsScan(const QString &path, const WlsScan &scan)
{
    if (path.isEmpty() || scan.points.size() > size_t(kWlsMaxPoints))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Serialize(scan);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace halvex
