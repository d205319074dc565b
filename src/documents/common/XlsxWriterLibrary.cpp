/*
 * Loads the libxlsxwriter shared library at run time and resolves every function the exports use
 * into one table. LoadXlsxWriterLibrary does the load on its first call and keeps the result in a
 * function-local static. Later calls therefore return the same table, or the same null, without
 * trying again. A missing library, or any single missing symbol, makes the whole table
 * unavailable.
 */
#include "documents/common/XlsxWriterLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace halvex {
namespace {

// Casts the symbol's address to the pointer type of the field it fills; false when dlsym finds no
// such name.
template <typename Function>
bool Resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

std::optional<XlsxWriterLibrary> Load()
{
    // Kept loaded for the rest of the program's life.
    void *library = ::dlopen(HALVEX_XLSXWRITER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW binds the library's symbols when it is opened, so a library that cannot be fully
    // bound fails here rather than at a later call.
    if (!library)
        return std::nullopt;
    XlsxWriterLibrary f{};
    // The && chain stops at the first name that does not resolve, and the table is then dropped
    // whole, so a caller never receives a partly filled one.
    const bool resolved = Resolve(library, "workbook_new", f.workbook_new)
                          && Resolve(library, "workbook_add_worksheet", f.workbook_add_worksheet)
                          && Resolve(library, "workbook_add_format", f.workbook_add_format)
                          && Resolve(library, "workbook_close", f.workbook_close)
                          && Resolve(library, "format_set_font_name", f.format_set_font_name)
                          && Resolve(library, "format_set_font_size", f.format_set_font_size)
                          && Resolve(library, "format_set_num_format", f.format_set_num_format)
                          && Resolve(library, "format_set_border", f.format_set_border)
                          && Resolve(library, "format_set_bold", f.format_set_bold)
                          && Resolve(library, "format_set_align", f.format_set_align)
                          && Resolve(library, "worksheet_set_column", f.worksheet_set_column)
                          && Resolve(library, "worksheet_set_selection", f.worksheet_set_selection)
                          && Resolve(library, "worksheet_write_string", f.worksheet_write_string)
                          && Resolve(library, "worksheet_write_number", f.worksheet_write_number)
                          && Resolve(library, "worksheet_write_blank", f.worksheet_write_blank)
                          && Resolve(library, "worksheet_merge_range", f.worksheet_merge_range)
                          && Resolve(library, "worksheet_insert_image_buffer_opt", f.worksheet_insert_image_buffer_opt);
    if (!resolved)
        return std::nullopt;
    return f;
}

} // namespace

const XlsxWriterLibrary *LoadXlsxWriterLibrary()
{
    // The static is initialised once under C++ rules, even if first calls race, so loading happens
    // at most once per program.
    static const std::optional<XlsxWriterLibrary> library = Load();
    // Returns a pointer into the static, which stays valid for the program's life.
    return library ? &*library : nullptr;
}

} // namespace halvex
