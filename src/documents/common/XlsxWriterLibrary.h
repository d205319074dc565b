#pragma once

#include <xlsxwriter.h>

namespace halvex {

// The spreadsheet library's functions that the exports call. The library is loaded when the
// first spreadsheet is written, not with the program: most sessions write none, and it brings a
// cryptography library whose loading every start would pay for.
struct XlsxWriterLibrary {
    decltype(&::workbook_new) workbook_new;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_close) workbook_close;
    decltype(&::format_set_font_name) format_set_font_name;
    decltype(&::format_set_font_size) format_set_font_size;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::format_set_border) format_set_border;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::format_set_align) format_set_align;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::worksheet_set_selection) worksheet_set_selection;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::worksheet_write_blank) worksheet_write_blank;
    decltype(&::worksheet_merge_range) worksheet_merge_range;
    decltype(&::worksheet_insert_image_buffer_opt) worksheet_insert_image_buffer_opt;
};

// The library's functions, loaded on the first call; null when the library or one of them is
// missing.
[[nodiscard]] const XlsxWriterLibrary *LoadXlsxWriterLibrary();

} // namespace halvex
