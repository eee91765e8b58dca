#include "gui/editors/editform.h"

TEditForm::TEditForm(TdmData& data, const TGlobalOptions& options, QWidget* parent)
    : QDialog(parent), data_(data), options_(options) {}

TEditForm::~TEditForm() = default;

bool TEditForm::AddRecord() {
    return false;
}
bool TEditForm::EditRecord(const QString&) {
    return false;
}
bool TEditForm::ViewRecord(const QString&) {
    return false;
}
bool TEditForm::DeleteRecord() {
    return false;
}
