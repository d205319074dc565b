/*
 * Sets the user-interface font's family and point size either on one window or as the application
 * default; bold, italic and other attributes of the font it starts from stay as they were.
 */
#include "app/FormFont.h"

#include "app/UiFont.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

namespace halvex {

void ApplyFormFont(QWidget *form, const UiFont &uiFont)
{
    if (!form)
        return;
    QFont font = form->font();
    font.setFamily(uiFont.UiFontName);
    font.setPointSize(uiFont.UiFontSize);
    form->setFont(font); // child controls inherit it unless they set their own
}

void ApplyApplicationFont(const UiFont &uiFont)
{
    QFont font = QApplication::font();
    font.setFamily(uiFont.UiFontName);
    font.setPointSize(uiFont.UiFontSize);
    QApplication::setFont(font);
}

} // namespace halvex
