/*
 * Builds a dock panel whose own title strip holds a bold caption and a checkable pin button. The
 * pin's checked state is the only pinned flag. Toggling it relabels the button and shows or hides
 * the content. While unpinned, the mouse entering the panel shows the content and leaving it hides
 * it again.
 */
#include "sidepanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TSidePanel::TSidePanel(const QString& title, QWidget* content, QWidget* parent)
    : QDockWidget(title, parent), content_(content) {
    setObjectName(QStringLiteral("SidePanel"));
    // Movable only, so the panel has neither a close nor a float button.
    setFeatures(QDockWidget::DockWidgetMovable);

    auto* titleBar = new QWidget(this);
    auto* layout = new QHBoxLayout(titleBar);
    layout->setContentsMargins(6, 2, 2, 2);
    auto* caption = new QLabel(title, titleBar);
    caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(caption, 1);
    pin_ = new QToolButton(titleBar);
    pin_->setObjectName(QStringLiteral("PinButton"));
    pin_->setCheckable(true);
    pin_->setChecked(true);
    pin_->setAutoRaise(true);
    pin_->setText(tr("Pin"));
    pin_->setToolTip(tr("Keep the panel open, or let it slide in and out"));
    layout->addWidget(pin_);
    setTitleBarWidget(titleBar);
    setWidget(content_);
    setMinimumWidth(120);

    // Also runs when setPinned changes the state, because toggled is emitted only on an actual
    // change; the content then follows the new state.
    connect(pin_, &QToolButton::toggled, this, [this](bool pinned) {
        pin_->setText(pinned ? tr("Pin") : tr("Unpinned"));
        slide(pinned);
    });
}

bool TSidePanel::isPinned() const {
    return pin_->isChecked();
}

void TSidePanel::setPinned(bool pinned) {
    pin_->setChecked(pinned);
}

bool TSidePanel::isSlidOut() const {
    return content_->isVisible();
}

void TSidePanel::slide(bool out) {
    content_->setVisible(out);
}

void TSidePanel::enterEvent(QEnterEvent* event) {
    if (!isPinned())
        slide(true);
    QDockWidget::enterEvent(event);
}

void TSidePanel::leaveEvent(QEvent* event) {
    if (!isPinned())
        slide(false);
    QDockWidget::leaveEvent(event);
}
