/*
 * Restores, saves and fits windows' places. Stored values are first clamped to a safe range.
 * FitToScreens then picks the available screen area they overlap most, shrinks them to it and
 * moves them onto it. Both restoring and moving go through it. Saving stores the normal geometry,
 * so a maximised or minimised window keeps its restored place.
 */
#include "formposition.h"

#include "core/settings/globaloptions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

qint64 overlap(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    // An empty intersection counts as zero. The product is taken in 64 bits, since width times
    // height of large areas can pass the int range.
    return common.isValid() ? static_cast<qint64>(common.width()) * common.height() : 0;
}

// Any 32-bit value can stand in the file; a rectangle's edges must not overflow.
int sane(int value) {
    // Edges stay within about two million, so left plus width can never overflow an int.
    return std::clamp(value, -1'000'000, 1'000'000);
}

QList<QRect> availableScreens() {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    return screens;
}

} // namespace

QRect FitToScreens(const QRect& wanted, const QList<QRect>& available, const QSize& minimum) {
    if (available.isEmpty())
        return wanted;
    // Values from the file may be anything; a normalised rectangle keeps the arithmetic in range.
    const QRect asked(wanted.topLeft(), QSize(std::max(wanted.width(), 0), std::max(wanted.height(), 0)));
    const QRect screen =
        *std::max_element(available.begin(), available.end(), [&](const QRect& a, const QRect& b) {
            return overlap(asked, a) < overlap(asked, b);
        });
    // The lower bound is capped at the screen's size, so std::clamp never gets a low bound above
    // its high one when the minimum exceeds the screen.
    const int width = std::clamp(asked.width(), std::min(minimum.width(), screen.width()), screen.width());
    const int height =
        std::clamp(asked.height(), std::min(minimum.height(), screen.height()), screen.height());
    // For example, screen (0,0,1920x1040), wanted (3000,100,800x600) and minimum 400x300 give
    // width 800 and height 600. Left becomes clamp(3000, 0, 1120) = 1120, and top stays 100.
    const int left = std::clamp(asked.left(), screen.left(), screen.left() + screen.width() - width);
    const int top = std::clamp(asked.top(), screen.top(), screen.top() + screen.height() - height);
    return QRect(left, top, width, height);
}

void RestoreFormPosition(const TGlobalOptions& options, QWidget& window, const QString& formName) {
    // FormBounds is filled as top, left, height, width. Any missing key falls back to these
    // current values.
    const FormBounds current{window.y(), window.x(), window.height(), window.width()};
    const FormBounds bounds = options.ReadFormPosition(formName, current);
    const QRect fitted =
        FitToScreens(QRect(sane(bounds.left), sane(bounds.top), sane(bounds.width), sane(bounds.height)),
                     availableScreens(), window.minimumSize());
    window.move(fitted.topLeft());
    window.resize(fitted.size());
}

void MoveOntoScreens(QWidget& window, int left, int top) {
    const QRect fitted = FitToScreens(QRect(QPoint(sane(left), sane(top)), window.size()), availableScreens(),
                                      window.minimumSize());
    window.move(fitted.topLeft());
}

void SaveFormPosition(const TGlobalOptions& options, const QWidget& window, const QString& formName) {
    // A maximised or minimised window's own position and size are not its normal place, so
    // normalGeometry is stored instead.
    const QRect normal = window.isMaximized() || window.isMinimized() ? window.normalGeometry()
                                                                      : QRect(window.pos(), window.size());
    options.WriteFormPosition(formName,
                              FormBounds{normal.top(), normal.left(), normal.height(), normal.width()});
}
