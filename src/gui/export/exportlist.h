#pragma once

#include "core/lists/rowsource.h"
#include "core/types/datetime.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QWidget;

// What a list page hands to its export besides the rows.
struct ExportListSettings {
    QString title;       // the list's name, shown as the title of formats that have one
    QString startFolder; // where the save dialog starts: the program's folder
    TDateTime now{};     // the "Created:" date
};

// The export of a list: asks for a format and a target in the export window, writes every row
// behind a progress window, then opens the file ("View only"), leaves it where the user chose, or
// fills the clipboard. Errors are reported to the user; the page stays usable.
void ExportList(QWidget* parent, RowSource& rows, const ExportListSettings& settings);

// Opens a written file with the desktop's program for its type; false when none could.
using FileOpener = std::function<bool(const QUrl&)>;

// Replaces the desktop's file opener for the guard's lifetime, then restores the previous one.
class ScopedFileOpener {
public:
    [[nodiscard]] explicit ScopedFileOpener(FileOpener opener);
    ~ScopedFileOpener();
    ScopedFileOpener(const ScopedFileOpener&) = delete;
    ScopedFileOpener& operator=(const ScopedFileOpener&) = delete;

private:
    FileOpener previous_;
};

// The folder "View only" writes its temporary files to.
QString viewOnlyFolder();

// Keeps the files "View only" writes while it lives and removes them when it goes. The program
// holds one for its whole run, so an export opened for viewing does not outlive the program.
class ViewOnlyExports {
public:
    [[nodiscard]] ViewOnlyExports();
    ~ViewOnlyExports();
    ViewOnlyExports(const ViewOnlyExports&) = delete;
    ViewOnlyExports& operator=(const ViewOnlyExports&) = delete;

    // Remembers a written file in the holder alive now; without one the file is left.
    static void remember(const QString& path);

private:
    ViewOnlyExports* previous_;
    QStringList files_;
};
