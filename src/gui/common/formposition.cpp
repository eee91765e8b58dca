#include "formposition.h"

#include "core/settings/globaloptions.h"

#include <QWidget>

void RestoreFormPosition(const TGlobalOptions& options, QWidget& window, const QString& formName) {
    const FormBounds current{window.y(), window.x(), window.height(), window.width()};
    const FormBounds bounds = options.ReadFormPosition(formName, current);
    window.move(bounds.left, bounds.top);
    window.resize(bounds.width, bounds.height);
}

void SaveFormPosition(const TGlobalOptions& options, const QWidget& window, const QString& formName) {
    const QRect normal = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : QRect(window.pos(), window.size());
    options.WriteFormPosition(formName, FormBounds{normal.top(), normal.left(), normal.height(), normal.width()});
}
