#pragma once

#include <QString>

class QWidget;
class TGlobalOptions;

// Restores a window's top, left, height and width from its ini section; a missing key keeps the
// window's current value.
void RestoreFormPosition(const TGlobalOptions& options, QWidget& window, const QString& formName);
void SaveFormPosition(const TGlobalOptions& options, const QWidget& window, const QString& formName);
