#include "gui/editors/clientprojectpick.h"

#include "core/editors/editedkinds.h"

#include <QLabel>

QLabel* makeBoldLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

void applyClientProjectPick(EditedClientProjectRecord& record, const TBusinessObjectPtr& chosen) {
    if (auto project = std::dynamic_pointer_cast<TProject>(chosen))
        record.PickProject(*project);
    else if (auto client = std::dynamic_pointer_cast<TClient>(chosen))
        record.PickClient(*client);
}
