#pragma once

#include <xlsxwriter.h>

// libxlsxwriter, loaded the first time a workbook is written. Linked directly it would load on
// every start, with the TLS library it brings along, for an export most runs never make: a fifth
// of what a command line start or stop costs.
// The members carry the library's own names and types, so a call reads as the library's manual.
struct XlsxLibrary {
    decltype(&::workbook_new_opt) workbook_new_opt;
    decltype(&::workbook_set_properties) workbook_set_properties;
    decltype(&::workbook_add_format) workbook_add_format;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet;
    decltype(&::workbook_close) workbook_close;
    decltype(&::worksheet_set_column) worksheet_set_column;
    decltype(&::worksheet_set_margins) worksheet_set_margins;
    decltype(&::worksheet_set_footer) worksheet_set_footer;
    decltype(&::worksheet_write_blank) worksheet_write_blank;
    decltype(&::worksheet_write_string) worksheet_write_string;
    decltype(&::worksheet_write_boolean) worksheet_write_boolean;
    decltype(&::worksheet_write_number) worksheet_write_number;
    decltype(&::format_set_bold) format_set_bold;
    decltype(&::format_set_align) format_set_align;
    decltype(&::format_set_font_name) format_set_font_name;
    decltype(&::format_set_font_size) format_set_font_size;
    decltype(&::format_set_border) format_set_border;
    decltype(&::format_set_num_format) format_set_num_format;
    decltype(&::lxw_strerror) lxw_strerror;
};

// The loaded library; throws HoralynError naming what is missing when it cannot be loaded, and
// tries again on the next call.
const XlsxLibrary& xlsxLibrary();
