#include "gui/editors/editorfactory.h"

#include "gui/editors/editform.h"

std::unique_ptr<TEditForm> CreateEditForm(const QString&, TdmData&, const TGlobalOptions&, QWidget*) {
    return nullptr;
}
