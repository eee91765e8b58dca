#pragma once

#include "core/data/businessobject.h"
#include "core/settings/globaloptions.h"
#include "core/timer/timerrecovery.h"
#include "core/types/clock.h"
#include "gui/timer/timercontrol.h"
#include "support/guisupport.h"
#include "support/storedrows.h"
#include "support/testsupport.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

// A timer page on a fresh data folder, with a client "Acme" (default rate 30.00), its project
// "Roof" (rate 50.00), a second project "Garden" without a rate, a manual clock and a scripted
// prompter. Refresh every 5 minutes, automatic stop off unless a test turns it on.
class TimerPageTest : public ::testing::Test {
protected:
    TestDatabase db;
    TempFolder programFolder;
    TGlobalOptions options{programFolder.path()};
    ManualClock clock{datetime::encode(2024, 3, 5, 9, 0, 40)};
    ScopedClock installedClock{clock};
    ScriptedPrompter prompter;
    QString clientKey, roofKey, gardenKey;
    std::unique_ptr<TTimerControl> page;

    void SetUp() override {
        options.RefreshRate = 5;
        options.AutoStop = false;
        options.CutOffTime = datetime::hours(18);
        clientKey = rows::addClient(db.data, QStringLiteral("Acme"), Currency::fromCents(3000));
        roofKey =
            rows::addProject(db.data, clientKey, QStringLiteral("Roof"), {}, 1, Currency::fromCents(5000));
        gardenKey = rows::addProject(db.data, clientKey, QStringLiteral("Garden"));
        page.reset(CreatePage<TTimerControl>(QStringLiteral("Timesheet"), nullptr, db.data, options));
    }
    void TearDown() override { page.reset(); }

    TProjectPtr project(const QString& key) {
        auto object = std::make_shared<TProject>();
        object->KeyValue = key;
        object->LoadByKey(db.data);
        return object;
    }
    void at(int hour, int minute, int second = 0) {
        clock.set(datetime::encode(2024, 3, 5, hour, minute, second));
    }
    QString recoveryFile(int slot = 0) const { return timerrecovery::filePath(db.folder.path(), slot); }
    // The state in a recovery file as the next start would read it (a day later).
    std::optional<TTimerRecoveryState> saved(int slot = 0) const {
        return timerrecovery::read(recoveryFile(slot));
    }

    // The captions of the enabled actions, without the '&'.
    static QStringList enabledActions(const TTimerControl& timer) {
        QStringList names;
        for (const QAction* action : timer.ActionList1)
            if (action->isEnabled())
                names << action->text().remove(QLatin1Char('&'));
        return names;
    }
    QList<QVariantMap> timesheets() { return storedTimesheets(db.data); }
};

template <class Dialog> Dialog* as(QDialog& dialog) {
    auto* typed = qobject_cast<Dialog*>(&dialog);
    EXPECT_NE(typed, nullptr) << "unexpected dialog " << dialog.metaObject()->className();
    return typed;
}
