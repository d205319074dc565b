/*
 * Stores the filled text and value as dynamic properties on the QLineEdit itself, so that any
 * later reader of the same box can tell whether its text is untouched.
 */
#include "documents/common/NumberBox.h"

#include "app/NumberText.h"

#include <QLineEdit>
#include <QVariant>

namespace halvex {
namespace {

constexpr char kFilledText[] = "halvexFilledText";
constexpr char kFilledValue[] = "halvexFilledValue";

} // namespace

void FillNumberBox(QLineEdit *box, double value, const QString &text)
{
    box->setText(text);
    box->setProperty(kFilledText, text);
    box->setProperty(kFilledValue, value);
}

bool NumberBoxUnchanged(const QLineEdit *box)
{
    const QVariant filled = box->property(kFilledText);
    // A box never filled has no such property, so it counts as changed.
    return filled.isValid() && filled.toString() == box->text();
}

QString NumberBoxText(const QLineEdit *box)
{
    // Example: a box filled with 1.23456 as "1.235" reads as the exact text of 1.23456 until its
    // text differs from "1.235".
    return NumberBoxUnchanged(box) ? FormatExactReal(box->property(kFilledValue).toDouble()) : box->text();
}

} // namespace halvex
