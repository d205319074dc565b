#include "documents/common/SheetExport.h"

#include "app/NumberText.h"
#include "app/TempFileCommit.h"

#include <QDir>
#include <QFileInfo>
#include <QSize>

#include <xlsxwriter.h>

#include <cstdio>
#include <map>
#include <tuple>

namespace halvex {
namespace {

constexpr int kPixelsPerInch = 96;
constexpr double kPointsPerInch = 72.0;

// The formats of the cells: column number format, bold, centred, merged; all Verdana 10 with
// thin borders on every edge.
class CellFormats {
public:
    CellFormats(lxw_workbook *workbook, const std::vector<SheetColumn> &columns)
        : m_workbook(workbook)
        , m_columns(columns)
    {
    }

    lxw_format *get(int column, bool bold, bool centred, bool text = false)
    {
        const auto key = std::make_tuple(column, bold, centred, text);
        if (auto it = m_cache.find(key); it != m_cache.end())
            return it->second;
        lxw_format *f = workbook_add_format(m_workbook);
        format_set_font_name(f, "Verdana");
        format_set_font_size(f, 10);
        format_set_border(f, LXW_BORDER_THIN);
        const QByteArray numberFormat = text ? QByteArray("@") : m_columns[size_t(column)].numberFormat.toUtf8();
        format_set_num_format(f, numberFormat.constData());
        if (bold)
            format_set_bold(f);
        if (centred)
            format_set_align(f, LXW_ALIGN_CENTER);
        m_cache[key] = f;
        return f;
    }

private:
    lxw_workbook *m_workbook;
    const std::vector<SheetColumn> &m_columns;
    std::map<std::tuple<int, bool, bool, bool>, lxw_format *> m_cache;
};

class SheetWriter {
public:
    SheetWriter(lxw_workbook *wb, lxw_worksheet *ws, const SheetReport &r) : m_ws(ws), m_r(r), m_formats(wb, r.columns) {}

    bool ok() const { return m_ok; }
    int lastColumn() const { return int(m_r.columns.size()) - 1; }

    void check(lxw_error e) { m_ok = m_ok && e == LXW_NO_ERROR; }

    void merged(int row, const QString &text, bool bold)
    {
        const QByteArray t = text.toUtf8();
        check(worksheet_merge_range(m_ws, lxw_row_t(row), 0, lxw_row_t(row), lxw_col_t(lastColumn()), t.constData(),
                                    m_formats.get(0, bold, false)));
    }

    void headers(int row)
    {
        for (int c = 0; c <= lastColumn(); ++c) {
            const QByteArray t = m_r.columns[size_t(c)].header.toUtf8();
            check(worksheet_write_string(m_ws, lxw_row_t(row), lxw_col_t(c), t.constData(), m_formats.get(c, true, false, true)));
        }
    }

    void dataRow(int row, const SheetRow &data)
    {
        const QByteArray number = FormatWhole(data.number).toUtf8();
        check(worksheet_write_string(m_ws, lxw_row_t(row), 0, number.constData(), m_formats.get(0, false, true)));
        for (int c = 1; c <= lastColumn(); ++c) {
            lxw_format *f = m_formats.get(c, false, true);
            if (size_t(c - 1) < data.values.size()) {
                const double v = data.values[size_t(c - 1)];
                check(worksheet_write_number(m_ws, lxw_row_t(row), lxw_col_t(c), v == 0.0 ? 0.0 : v, f)); // no "-0"
            } else {
                check(worksheet_write_blank(m_ws, lxw_row_t(row), lxw_col_t(c), f));
            }
        }
    }

    // A row of the block without content of its own (still framed and in the block's font).
    void plainRow(int row, const QString &text)
    {
        const QByteArray t = text.toUtf8();
        check(worksheet_write_string(m_ws, lxw_row_t(row), 0, t.constData(), m_formats.get(0, false, false)));
        for (int c = 1; c <= lastColumn(); ++c)
            check(worksheet_write_blank(m_ws, lxw_row_t(row), lxw_col_t(c), m_formats.get(c, false, false)));
    }

    void columns()
    {
        for (int c = 0; c <= lastColumn(); ++c) {
            const SheetColumn &col = m_r.columns[size_t(c)];
            check(worksheet_set_column(m_ws, lxw_col_t(c), lxw_col_t(c), col.width, m_formats.get(c, false, false)));
        }
    }

    void picture()
    {
        if (m_r.picturePng.isEmpty())
            return;
        lxw_image_options options{};
        const double pixelsPerPoint = kPixelsPerInch / kPointsPerInch;
        options.x_offset = int32_t(m_r.pictureLeft * pixelsPerPoint);
        options.y_offset = int32_t(m_r.pictureTop * pixelsPerPoint);
        const QSize size = imageSize();
        if (size.isEmpty()) {
            m_ok = false;
            return;
        }
        options.x_scale = m_r.pictureWidth * pixelsPerPoint / size.width();
        options.y_scale = m_r.pictureHeight * pixelsPerPoint / size.height();
        options.object_position = LXW_OBJECT_DONT_MOVE_DONT_SIZE;
        check(worksheet_insert_image_buffer_opt(m_ws, 0, 0, reinterpret_cast<const unsigned char *>(m_r.picturePng.constData()),
                                                size_t(m_r.picturePng.size()), &options));
    }

private:
    // Width and height of the PNG from its header.
    QSize imageSize() const
    {
        const QByteArray &png = m_r.picturePng;
        if (png.size() < 24 || !png.startsWith("\x89PNG"))
            return {};
        auto be32 = [&](int at) {
            return int((uchar(png[at]) << 24) | (uchar(png[at + 1]) << 16) | (uchar(png[at + 2]) << 8) | uchar(png[at + 3]));
        };
        return {be32(16), be32(20)};
    }

    lxw_worksheet *m_ws;
    const SheetReport &m_r;
    CellFormats m_formats;
    bool m_ok = true;
};

} // namespace

QString ValidSheetName(const QString &name, const QStringList &taken)
{
    QString base = name;
    for (QChar &c : base)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    auto trim = [](QString s, int max) {
        s = s.left(max);
        while (s.startsWith(QLatin1Char('\'')))
            s.remove(0, 1);
        while (s.endsWith(QLatin1Char('\'')))
            s.chop(1);
        return s.isEmpty() ? QStringLiteral("Sheet") : s;
    };
    auto used = [&](const QString &s) { return taken.contains(s, Qt::CaseInsensitive); };
    QString candidate = trim(base, 31);
    for (int n = 2; used(candidate); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        candidate = trim(base, 31 - int(suffix.size())) + suffix;
    }
    return candidate;
}

QString PeakRowProgress(int r, int peakCount)
{
    return FormatWhole(RoundHalfEven(double(r) * 10.0 / peakCount)) + QLatin1Char('%');
}

QString PointRowProgress(int i, int pointCount)
{
    return FormatWhole(RoundHalfEven(double(i) * 90.0 / pointCount + 10.0)) + QLatin1Char('%');
}

bool WriteSheetReport(const QString &path, const SheetReport &r, const std::function<void(const QString &)> &progress)
{
    TempFileCommit file(path);
    if (!file.isValid())
        return false;
    const QByteArray tempPath = QFile::encodeName(file.tempPath());
    lxw_workbook *wb = workbook_new(tempPath.constData());
    if (!wb)
        return false;
    const QByteArray sheetName = ValidSheetName(r.caption).toUtf8();
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheetName.constData());
    if (!ws) {
        workbook_close(wb);
        return false;
    }
    SheetWriter w(wb, ws, r);
    w.columns();
    w.merged(0, r.caption, true);
    w.merged(1, r.rangeLine, false);
    w.merged(2, r.peakTitle, true);
    w.headers(3);
    const int peaks = int(r.peakRows.size()), points = int(r.pointRows.size());
    if (peaks == 0) {
        w.merged(4, r.noPeakText, false);
    } else {
        for (int k = 0; k < peaks; ++k) {
            w.dataRow(4 + k, r.peakRows[size_t(k)]);
            progress(PeakRowProgress(k, peaks));
        }
    }
    progress(QStringLiteral("10%"));
    const int titleRow = (peaks > 0 ? peaks + 5 : 6) - 1; // zero-based row of the point-table title
    w.merged(titleRow, r.dataTitle, true);
    w.headers(titleRow + 1);
    if (points == 0) {
        w.plainRow(titleRow + 2, r.noDataText);
    } else {
        for (int i = 0; i < points; ++i) {
            w.dataRow(titleRow + 2 + i, r.pointRows[size_t(i)]);
            if (i % 100 == 99 || i == points - 1)
                progress(PointRowProgress(i, points));
        }
        progress(QStringLiteral("100%"));
    }
    worksheet_set_selection(ws, 1, 7, 1, 7);
    w.picture();
    const lxw_error closed = workbook_close(wb);
    progress(QString());
    if (!w.ok() || closed != LXW_NO_ERROR)
        return false;
    return file.commit();
}

} // namespace halvex
