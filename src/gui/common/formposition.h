#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QWidget;
class TGlobalOptions;

// Restores a window's top, left, height and width from its ini section; a missing key keeps the
// window's current value. The result is kept on the available screens.
void RestoreFormPosition(const TGlobalOptions& options, QWidget& window, const QString& formName);
// Moves a window to a stored place, kept wholly on the available screens as above; its size stays.
void MoveOntoScreens(QWidget& window, int left, int top);
void SaveFormPosition(const TGlobalOptions& options, const QWidget& window, const QString& formName);

// A window's bounds made to fit the screens' available areas: no larger than the screen it is
// mostly on (or the first, when it is on none), no smaller than its minimum, and moved wholly onto
// that screen. A stored Width=100000 or Left=3000 thus comes back as a usable window.
QRect FitToScreens(const QRect& wanted, const QList<QRect>& available, const QSize& minimum);
