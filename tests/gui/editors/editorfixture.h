#pragma once

#include "core/editors/editedrecord.h"
#include "core/settings/globaloptions.h"
#include "core/types/clock.h"
#include "core/types/userformats.h"
#include "gui/editors/editform.h"
#include "gui/editors/editorfactory.h"
#include "gui/settings/maintainlistform.h"
#include "gui/tree/projecttreeform.h"
#include "gui/tree/projecttreeview.h"
#include "support/guisupport.h"
#include "support/testsupport.h"

#include <QDialog>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

// An editor over real tables in a fresh data folder, with a program folder for its lists and
// window positions, a fixed clock and scripted message boxes.
class EditorTest : public ::testing::Test {
protected:
    const TDateTime kNow = datetime::encode(2026, 3, 1, 9, 43, 20);

    TestDatabase db;
    TdmData& data = db.data;
    TempFolder program;
    TGlobalOptions options{program.path()};
    ManualClock clock{kNow};
    ScopedClock scopedClock{clock};
    ScopedUserFormats formats{UserFormats::fixed()};
    ScriptedPrompter prompter;

    std::unique_ptr<TEditForm> editor(const char* kind) {
        auto form = CreateEditForm(QString::fromLatin1(kind), data, options, nullptr);
        EXPECT_TRUE(form) << kind;
        return form;
    }

    template <class Form> static Form& as(QDialog& dialog) {
        auto* form = qobject_cast<Form*>(&dialog);
        EXPECT_TRUE(form) << dialog.metaObject()->className();
        return *form;
    }

    // Acts on the editor window while it is shown; the action's result closes it as a user would
    // (Accepted: Save, Rejected: Cancel or the close box). The project selection dialog, when it
    // opens, picks the key in pickKey, or is cancelled when that is empty.
    QString pickKey;
    int shown = 0;
    QStringList listsShown;
    ModalHook onEditor(std::function<int(TEditForm&)> act) {
        return [this, act](QDialog& dialog) -> int {
            if (auto* tree = qobject_cast<TProjectTree*>(&dialog)) {
                if (pickKey.isEmpty())
                    return QDialog::Rejected;
                tree->ProjectTree->expandAll();
                EXPECT_TRUE(tree->ProjectTree->selectKey(pickKey));
                tree->Button1->click();
                return tree->result();
            }
            if (auto* list = qobject_cast<TMaintainListForm*>(&dialog)) {
                listsShown << list->windowTitle();
                return QDialog::Rejected;
            }
            ++shown;
            return act(as<TEditForm>(dialog));
        };
    }

    FieldValue stored(const QString& table, const QString& key, const QString& field) {
        TWorkTable& work = data.WorkTable;
        work.Close();
        work.SetTableName(table);
        work.Open();
        const bool found = work.Locate(key);
        const FieldValue value = found ? work.FieldByName(field) : FieldValue();
        work.Close();
        return value;
    }
};
