#pragma once

#include "../../core/lists/listfixture.h"
#include "core/settings/globaloptions.h"
#include "gui/lists/listeditors.h"
#include "gui/lists/listpages.h"
#include "gui/lists/listtablemodel.h"
#include "support/guisupport.h"

#include <QHeaderView>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <memory>

// What the fake editor was asked, and what it answers.
struct EditorScript {
    QStringList calls; // "Add", "Edit <key>", "View <key>", "Delete <key>"
    bool answer = true;
    std::function<void()> effect; // what the editor does to the data before it answers
};

class ScriptedEditor final : public ListEditor {
public:
    explicit ScriptedEditor(EditorScript& script) : script_(script) {}
    bool AddRecord() override { return run(QStringLiteral("Add")); }
    bool EditRecord(const QString& key) override { return run(QStringLiteral("Edit ") + key); }
    bool ViewRecord(const QString& key) override { return run(QStringLiteral("View ") + key); }
    bool DeleteRecord(const QString& key) override { return run(QStringLiteral("Delete ") + key); }

private:
    bool run(const QString& call) {
        script_.calls << call;
        if (script_.effect)
            script_.effect();
        return script_.answer;
    }
    EditorScript& script_;
};

// A data folder, the settings, an answering prompter and scripted editors for list pages.
struct ListPageFixture {
    TestDatabase db;
    TempFolder program;
    TGlobalOptions options{program.path()};
    ScriptedPrompter prompter;
    EditorScript editor;
    ScopedListEditorFactory editors{[this](const QString&, TdmData&, const TGlobalOptions&, QWidget*) {
        return std::make_unique<ScriptedEditor>(editor);
    }};

    template <class Page> std::unique_ptr<Page> open(const char* table) {
        return std::unique_ptr<Page>(CreatePage<Page>(QString::fromLatin1(table), nullptr, db.data, options));
    }
};

// The texts a grid column shows, top to bottom.
inline QStringList columnTexts(const TListUserControl& page, int column) {
    QStringList texts;
    const auto* model = static_cast<const ListTableModel*>(page.ListGrid->model());
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->cellText(row, column);
    return texts;
}

// A click in the middle of a column's header, as the user makes it.
inline void clickHeader(TListUserControl& page, int section) {
    if (!page.isVisible()) {
        page.resize(900, 500);
        page.show();
    }
    QHeaderView* header = page.ListGrid->horizontalHeader();
    const QPoint middle(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
}
