#pragma once

#include "WaitLimits.h"

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace halvex::test {

// unzip's output for the archive: `options` come before it, `members` after it.
inline QByteArray Unzip(const QString &archive, const QStringList &options, const QStringList &members = {})
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), options + QStringList{archive} + members);
    EXPECT_TRUE(unzip.waitForFinished(WaitMs(kLongWaitMs))) << "unzip " << archive.toStdString();
    return unzip.readAllStandardOutput();
}

// The texts of a sheet's number cells by cell name ("C5"), and the widths of its columns, as the
// sheet's XML holds them.
struct SheetNumbers {
    std::map<QString, QString> cells;
    std::vector<QString> widths;
};

inline SheetNumbers ReadSheetNumbers(const QString &archive, int sheet = 1)
{
    SheetNumbers numbers;
    QXmlStreamReader reader(Unzip(archive, {QStringLiteral("-p")}, {QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)}));
    QString cell;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (reader.name() == QLatin1String("c")) // a cell with a type holds a text
            cell = a.hasAttribute(QLatin1String("t")) ? QString() : a.value(QLatin1String("r")).toString();
        else if (reader.name() == QLatin1String("v") && !cell.isEmpty())
            numbers.cells[cell] = reader.readElementText();
        else if (reader.name() == QLatin1String("col"))
            numbers.widths.push_back(a.value(QLatin1String("width")).toString());
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return numbers;
}

// Every attribute and text of the workbook's XML parts (but the shared strings, the cells' texts)
// that reads as a number with a decimal comma, each as "part: element@attribute=value".
inline QStringList CommaNumbers(const QString &archive)
{
    static const QRegularExpression comma(QStringLiteral("^[-+]?\\d+,\\d+(E[-+]?\\d+)?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QString &part : QString::fromUtf8(Unzip(archive, {QStringLiteral("-Z1")})).split(QLatin1Char('\n'))) {
        if (!part.endsWith(QLatin1String(".xml")) || part == QLatin1String("xl/sharedStrings.xml"))
            continue;
        QXmlStreamReader reader(Unzip(archive, {QStringLiteral("-p")}, {part}));
        QString at;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                at = part + QStringLiteral(": ") + reader.name().toString();
            for (const QXmlStreamAttribute &a : reader.attributes())
                if (comma.match(a.value()).hasMatch())
                    found << at + QLatin1Char('@') + a.name().toString() + QLatin1Char('=') + a.value().toString();
            if (reader.isCharacters() && comma.match(reader.text()).hasMatch())
                found << at + QLatin1Char('=') + reader.text().toString();
        }
    }
    return found;
}

} // namespace halvex::test
