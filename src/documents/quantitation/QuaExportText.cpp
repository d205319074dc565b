#include "documents/quantitation/QuaExportText.h"

#include "app/NumberText.h"
#include "documents/quantitation/QuaDocumentState.h"
#include "documents/quantitation/QuaNumberText.h"

#include <algorithm>

namespace halvex {
namespace {

QString EquationLine(const QuaDocumentState &doc, const QuaExportFormats &f)
{
    const auto g = [&f](double v) { return Get5BitString(v, f.abs); };
    const int method = doc.QUA_FittingLine;
    if (doc.QUA_Curve_Item == 1) {
        if (!doc.QUA_Sample_Enabled)
            return QStringLiteral("Error curve data Error\uFF01");
        const QString r = FormatPattern(doc.QUA_Sample_R, f.r);
        switch (method) {
        case 0: return "Conc.=(" + g(doc.QUA_Sample_K1) + ")xAbs   r=" + r;
        case 2: return "Conc.=(" + g(doc.QUA_Sample_K2) + ")xAbs^2+(" + g(doc.QUA_Sample_K1) + ")xAbs+(" + g(doc.QUA_Sample_K0) + ")";
        case 3:
            return "Conc.=(" + g(doc.QUA_Sample_K3) + ")xAbs^3+(" + g(doc.QUA_Sample_K2) + ")xAbs^2+(" + g(doc.QUA_Sample_K1)
                   + ")xAbs+(" + g(doc.QUA_Sample_K0) + ")";
        default: return "Conc.=(" + g(doc.QUA_Sample_K1) + ")xAbs+(" + g(doc.QUA_Sample_K0) + ")   r=" + r;
        }
    }
    switch (method) {
    case 0: return "Conc.=" + g(doc.QUA_Curve_K1) + "xAbs  ";
    case 2: return "Conc.=" + g(doc.QUA_Curve_K2) + "xAbs^2" + g(doc.QUA_Curve_K1) + "xAbs+" + g(doc.QUA_Curve_K0);
    case 3:
        return "Conc.=" + g(doc.QUA_Curve_K3) + "xAbs^3" + g(doc.QUA_Curve_K2) + "xAbs^2" + g(doc.QUA_Curve_K1) + "xAbs+"
               + g(doc.QUA_Curve_K0);
    default: return "Conc.=" + g(doc.QUA_Curve_K1) + "xAbs+" + g(doc.QUA_Curve_K0);
    }
}

QString FittingLine(int method)
{
    switch (method) {
    case 0: return QStringLiteral("Filter Mode : First order and zero");
    case 1: return QStringLiteral("Filter Mode : First order filter");
    case 2: return QStringLiteral("Filter Mode : Second order Filter");
    case 3: return QStringLiteral("Filter Mode : Third order filter");
    default: return QStringLiteral("Filter Mode : Unknown filter");
    }
}

QString Header(const QuaDocumentState &doc, const QuaExportFormats &f, bool samples)
{
    const QString w1 = FormatPattern(doc.MethodWaveLength[0], f.wavelength);
    QStringList fields{QStringLiteral("No."), QStringLiteral("Name"), "Abs(" + w1 + "nm)"};
    if (doc.twoWavelengths()) {
        const QString w2 = FormatPattern(doc.MethodWaveLength[1], f.wavelength);
        fields << "Abs(" + w2 + "nm)" << (samples ? "Abs(" + w1 + "nm-" + w2 + "nm)" : "Abs(" + w1 + "nm)-" + w2 + "nm)");
    }
    fields << "Conc.(" + doc.QUA_ConcUnit + ")" << QStringLiteral("Note.");
    return fields.join(QLatin1Char('\t'));
}

QString DataLine(const QuaDocumentState &doc, const QuaExportFormats &f, int number, const QString &name,
                 const double *abs, double conc, const QString &note)
{
    QStringList fields{FormatWhole(number), name, FormatPattern(abs[0], f.abs)};
    if (doc.twoWavelengths())
        fields << FormatPattern(abs[1], f.abs) << FormatPattern(abs[2], f.abs);
    fields << FormatAutoPrecision(conc) << note;
    return fields.join(QLatin1Char('\t'));
}

} // namespace

QStringList QuaExportHeadLines(const QuaDocumentState &doc, const QString &caption, const QDateTime &now,
                               const QuaExportFormats &formats)
{
    const QString mode = doc.QUA_Curve_Item == 1
                             ? QStringLiteral("Standard Curve Mode. Sample Number: ") + FormatWhole(doc.QUA_SampleNO)
                             : QStringLiteral("Coefficient Mode");
    return {caption + QStringLiteral("  Time:") + ExportTimeText(now), mode, FittingLine(doc.QUA_FittingLine),
            EquationLine(doc, formats)};
}

std::vector<TextSection> QuaTextSections(const QuaDocumentState &doc, const QString &caption, const QDateTime &now,
                                         const QuaExportFormats &formats)
{
    std::vector<TextSection> sections;
    sections.push_back({QuaExportHeadLines(doc, caption, now, formats), {}, {}});
    // The text file is Latin-1: the curve error's full-width exclamation mark becomes "!".
    sections.front().heading.last().replace(QChar(0xFF01), QLatin1Char('!'));
    if (doc.QUA_Curve_Item == 1 && doc.QUA_Sample_Enabled) {
        TextSection standards{{QStringLiteral("Standard Sample Curve Data"), Header(doc, formats, false)}, {}, {}};
        for (int j = 0; j < doc.standardsInUse(); ++j) {
            const size_t k = size_t(j);
            const double abs[3] = {doc.StdAbs[0][k], doc.StdAbs[1][k], doc.StdAbs[2][k]};
            standards.rows << DataLine(doc, formats, j + 1, doc.StdName[k], abs, doc.StdConc[k], doc.StdNote[k]);
        }
        sections.push_back(standards);
    }
    TextSection samples{{QStringLiteral("Data Record"), Header(doc, formats, true)}, {}, QStringLiteral("No Quantitation Test Record!")};
    const int count = std::clamp<int>(doc.QUA_RecordNo, 0, int(doc.SampleRecords.size()));
    for (int i = 0; i < count; ++i) {
        const QuaSampleRecord &r = doc.SampleRecords[size_t(i)];
        samples.rows << DataLine(doc, formats, i + 1, r.Name, r.Abs.data(), r.Conc, r.Note);
    }
    sections.push_back(samples);
    return sections;
}

} // namespace halvex
