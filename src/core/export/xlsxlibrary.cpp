/*
 * Loads libxlsxwriter at run time with QLibrary, under the version its headers were built against,
 * and resolves each function the export calls into an XlsxLibrary table of pointers, handed out by
 * xlsxLibrary(). The LoadedLibrary constructor does all the work in one pass: load the library,
 * then resolve one symbol after another, throwing HoralynError with the loader's message at the
 * first failure. A function-local static holds the result, so the work runs on the first
 * successful call only.
 */
#include "xlsxlibrary.h"

#include "core/types/error.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

class LoadedLibrary {
public:
    LoadedLibrary()
        : library_(QStringLiteral("xlsxwriter"),
                   // the version the headers were built against, so the types hold
                   QStringLiteral(LXW_SOVERSION)) {
        // Nothing is resolved from a library that failed to load; QLibrary's error string carries
        // the loader's reason into the message.
        if (!library_.load())
            fail(library_.errorString());
        resolve(functions.workbook_new_opt, "workbook_new_opt");
        resolve(functions.workbook_set_properties, "workbook_set_properties");
        resolve(functions.workbook_add_format, "workbook_add_format");
        resolve(functions.workbook_add_worksheet, "workbook_add_worksheet");
        resolve(functions.workbook_close, "workbook_close");
        resolve(functions.worksheet_set_column, "worksheet_set_column");
        resolve(functions.worksheet_set_margins, "worksheet_set_margins");
        resolve(functions.worksheet_set_footer, "worksheet_set_footer");
        resolve(functions.worksheet_write_blank, "worksheet_write_blank");
        resolve(functions.worksheet_write_string, "worksheet_write_string");
        resolve(functions.worksheet_write_boolean, "worksheet_write_boolean");
        resolve(functions.worksheet_write_number, "worksheet_write_number");
        resolve(functions.format_set_bold, "format_set_bold");
        resolve(functions.format_set_align, "format_set_align");
        resolve(functions.format_set_font_name, "format_set_font_name");
        resolve(functions.format_set_font_size, "format_set_font_size");
        resolve(functions.format_set_border, "format_set_border");
        resolve(functions.format_set_num_format, "format_set_num_format");
        resolve(functions.lxw_strerror, "lxw_strerror");
    }

    // Value-initialised, so every pointer is null until its resolve call fills it.
    XlsxLibrary functions{};

private:
    // QLibrary hands back an untyped address; it is cast to the member's own pointer type, which
    // the header takes from the library's declarations. A null address means the symbol is absent,
    // and the constructor stops there.
    template <typename Function> void resolve(Function& function, const char* name) {
        function = reinterpret_cast<Function>(library_.resolve(name));
        if (!function)
            fail(library_.errorString());
    }

    [[noreturn]] static void fail(const QString& reason) {
        throw HoralynError(
            QCoreApplication::translate("Export", "The Excel writer library cannot be loaded: %1")
                .arg(reason));
    }

    // The handle behind every pointer in functions; it lives as long as the object holding them.
    QLibrary library_;
};

} // namespace

// A constructor that throws leaves a function-local static uninitialised, so the next call runs
// the constructor again; C++ also makes that first initialisation safe across threads.
const XlsxLibrary& xlsxLibrary() {
    // Loaded once and kept for the life of the process: the workbooks hold pointers into it.
    static const LoadedLibrary loaded;
    return loaded.functions;
}
