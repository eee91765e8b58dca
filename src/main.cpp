#include "core/data/datamodule.h"
#include "core/settings/globaloptions.h"
#include "core/types/userformats.h"
#include "gui/app/application.h"
#include "gui/app/mainform.h"
#include "gui/app/translations.h"
#include "gui/export/exportlist.h"

int main(int argc, char** argv) {
    HoralynApplication app(argc, argv);
    const Translations translations(QLocale::system());
    UserFormats::install(UserFormats::fromSystemLocale());
    const ProgramFolder program = HoralynApplication::programFolder();
    std::unique_ptr<DataFolderLock> lock;
    {
        // Read once before the window, to know the data folder and what to tell the user.
        const TGlobalOptions options(program.path);
        lock = CheckStartup(program, options);
    }
    if (!lock)
        return 1;
    // Exports opened for viewing go when the program ends.
    const ViewOnlyExports viewedExports;
    TdmData data;
    TMainForm window(program.path, data);
    window.show();
    BackgroundTableCheck tableCheck(window.GlobalOptions() ? window.GlobalOptions()->DataFolder()
                                                           : QString());
    if (window.GlobalOptions())
        tableCheck.start();
    return app.exec();
}
