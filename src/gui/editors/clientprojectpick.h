#pragma once

#include "core/data/businessobject.h"

class EditedClientProjectRecord;
class QLabel;
class QWidget;

// The client box and project label the debit/credit and vehicle editors share.
QLabel* makeBoldLabel(QWidget* parent, const char* name);
// Applies a pick from the project selection dialog: a project sets its client too, a client clears
// the project. A cancelled pick (nothing chosen) changes nothing.
void applyClientProjectPick(EditedClientProjectRecord& record, const TBusinessObjectPtr& chosen);
