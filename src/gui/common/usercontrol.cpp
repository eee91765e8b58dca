/*
 * Builds the common frame of a tab page: an outer layout without margins holds the page's content
 * layout, which takes all spare height, above a status bar without a size grip that also receives
 * the page's status tips.
 */
#include "usercontrol.h"

#include "core/types/clock.h"
#include "gui/common/statustips.h"

#include <QStatusBar>
#include <QVBoxLayout>

TUserControl::TUserControl(const QString& tableName, QWidget* parent)
    : QWidget(parent), TableName(tableName) {
    // The name carries the creation time to the second.
    setObjectName(QStringLiteral("HoralynUserControl") +
                  datetime::toQDateTime(Now()).toString(QStringLiteral("yyyyMMddhhmmss")));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    content_ = new QVBoxLayout;
    content_->setContentsMargins(6, 6, 6, 6);
    outer->addLayout(content_, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    outer->addWidget(StatusBar1);
    // The hints of a page's commands show in the page's own status line.
    ShowStatusTipsIn(*this, *StatusBar1);
}

void TUserControl::ShowStatus(const QString& text) {
    StatusBar1->showMessage(text);
}
