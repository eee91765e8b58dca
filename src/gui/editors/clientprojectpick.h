#pragma once

class QLabel;
class QWidget;

// The client box and project label the debit/credit and vehicle editors share.
QLabel* makeBoldLabel(QWidget* parent, const char* name);
