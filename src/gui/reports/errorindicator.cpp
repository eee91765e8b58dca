#include "errorindicator.h"

#include <QStyle>

TErrorIndicator::TErrorIndicator(QWidget* parent) : QLabel(parent) {
    setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16));
    setFixedSize(18, 18);
    // Keeps its room while hidden, so the boxes do not move when a marker appears.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

void TErrorIndicator::setError(const QString& message) {
    message_ = message;
    setToolTip(message);
    setStatusTip(message);
    setVisible(true);
}

void TErrorIndicator::clearError() {
    message_.clear();
    setToolTip(QString());
    setStatusTip(QString());
    hide();
}
