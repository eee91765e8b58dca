#include "core/data/datamodule.h"
#include "gui/app/application.h"
#include "gui/app/mainform.h"
#include "core/types/userformats.h"

int main(int argc, char** argv) {
    HoralynApplication app(argc, argv);
    UserFormats::install(UserFormats::fromSystemLocale());
    TdmData data;
    TMainForm window(HoralynApplication::programFolder(), data);
    window.show();
    return app.exec();
}
