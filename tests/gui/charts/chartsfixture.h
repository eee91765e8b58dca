#pragma once

#include "core/lists/listfixture.h"
#include "core/settings/globaloptions.h"
#include "core/types/clock.h"
#include "gui/charts/chartspage.h"
#include "support/guisupport.h"

#include <QCoreApplication>
#include <SQLiteCpp/Transaction.h>

// The Charts page on a small folder: two clients in February 2024, one of them with a row of a
// deleted project, on a clock set to the middle of that month.
struct ChartsFixture {
    ChartsFixture() {
        TdmData& data = db.data;
        SQLite::Transaction transaction(data.MainDB.db());
        insertRow(data, "CLIENT", {{"CL_PK", "C1"}, {"CL_Name", "Acme"}});
        insertRow(data, "CLIENT", {{"CL_PK", "C2"}, {"CL_Name", "Birch"}});
        insertRow(data, "PROJECT", {{"PR_PK", "P1"}, {"PR_Name", "Roof"}, {"PR_CL", "C1"}});
        insertRow(data, "PROJECT", {{"PR_PK", "P2"}, {"PR_Name", "Door"}, {"PR_CL", "C2"}});
        const auto add = [&](const char* key, const char* client, const char* project, const char* start,
                             const char* end, double hours, bool billable, qint64 amount) {
            insertRow(data, "TIMESHEET",
                      {{"TS_PK", key},
                       {"TS_CL", client},
                       {"TS_PR", project},
                       {"TS_StartDate", start},
                       {"TS_EndDate", end},
                       {"TS_TotalDuration", hours / 24.0},
                       {"TS_Billable", billable},
                       {"TS_TotalAmount", amount}});
        };
        add("T1", "C1", "P1", "2024-02-01", "2024-02-01", 3, true, 3000000);
        add("T2", "C1", "P1", "2024-02-05", "2024-02-05", 2, false, 0);
        add("T3", "C2", "P2", "2024-02-05", "2024-02-05", 1, true, 1000000);
        add("T4", "C1", "P9", "2024-02-06", "2024-02-06", 5, true, 5000000); // deleted project
        add("T5", "C2", "P2", "2024-03-04", "2024-03-04", 4, true, 4000000);
        transaction.commit();
    }

    // The page made as the main window makes it, its first charts drawn.
    TChartsPage& open() {
        page = CreatePage<TChartsPage>(QStringLiteral("Timesheet"), nullptr, db.data);
        page->resize(1100, 800);
        page->show();
        drawn();
        return *page;
    }

    // Waits for the latest request and lets its figures be drawn.
    void drawn() {
        page->WaitForCharts();
        QCoreApplication::processEvents();
    }

    TestDatabase db;
    TempFolder program;
    TGlobalOptions options{program.path()};
    ScriptedPrompter prompter;
    ManualClock clock{datetime::fromDate(QDate(2024, 2, 15))};
    ScopedClock installedClock{clock};
    TChartsPage* page = nullptr;

    ~ChartsFixture() { delete page; }
};
