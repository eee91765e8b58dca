#pragma once

#include "core/data/businessobject.h"
#include "core/data/projecthierarchy.h"
#include "core/editors/editedrecord.h"
#include "core/settings/lookuplists.h"

#include <QStringList>
#include <optional>

// The temporary records of the five editors: their fields, defaults, rules and hooks.

class EditedClient : public EditedRecord {
public:
    explicit EditedClient(TdmData& data);
    std::vector<Rule> Rules() const override;
};

class EditedProject : public EditedRecord {
public:
    explicit EditedProject(TdmData& data);
    std::vector<Rule> Rules() const override;

    // The entries of the status box; the status rule passes only for one of them.
    QStringList statusEntries;
    // The entry the status stands for, as it stands in the list and cut to the field's size: the
    // entry spelt alike, else one equal without regard to case, else one the box cut to the field's
    // size. Nothing when the status is none of them.
    std::optional<QString> statusEntry() const;

    // A client chosen in the tree: the project becomes a top-level project of that client.
    void PickClient(const TClient& client);
    // A parent project chosen in the tree: the project goes under it, one level deeper, with the
    // parent's client. Refused (with the reason) for the project itself or one of its sub-projects.
    std::optional<QString> PickParent(const TProject& parent);

protected:
    void InitNewRecord(TDateTime now) override;
    void AfterLoad() override;
    void BeforeWrite() override;
    void AfterWrite() override;
    void AfterCommit() override;

private:
    qint64 loadedLevel_ = 0;
    QString loadedClient_;
};

class EditedTimesheet : public EditedRecord {
public:
    explicit EditedTimesheet(TdmData& data);

    // A project chosen in the tree: its client, names and rate, the rate priced as the timer prices
    // the project (its own rate, else its client's default rate); billable when that is not zero.
    // Engine errors reading the client are thrown.
    void PickProject(const TProject& project);
    // A rate typed in: the amount follows it.
    void SetRate(Currency rate);
    // Leaving the duration or the pause: the end and the amount follow. A stored row passed
    // through with its start, worked time and pause as loaded keeps its end and amount, unless
    // that end lies before its start.
    void TS_TotalDurationExit();
    // The end from the start, the worked time, the pause and the interrupt time the timer recorded
    // (an end past midnight falls on the next day), and the amount from the worked time and the rate.
    void RecalculateEnd();
    // The record's end lies before its start (a row from an old file): the editor marks it.
    bool EndBeforeStart() const;
    // The mark's text.
    static QString endBeforeStartMessage();

protected:
    void InitNewRecord(TDateTime now) override;
    void AfterLoad() override;

private:
    std::vector<FieldValue> period() const;
    std::vector<FieldValue> loadedPeriod_;
};

// What the debit/credit and vehicle editors share: a client and, optionally, one of its projects.
class EditedClientProjectRecord : public EditedRecord {
public:
    EditedClientProjectRecord(TdmData& data, const QString& tableName, const char* prefix);
    // Takes the client and project of a pick from the tree: a client picked after a project clears
    // the project. An empty pick (the dialog was cancelled) changes nothing.
    void Pick(const TreePick& pick);

protected:
    void AfterLoad() override;
    QString field(const char* suffix) const;

private:
    QString prefix_;
};

class EditedAccount : public EditedClientProjectRecord {
public:
    explicit EditedAccount(TdmData& data);
    // The category list of the chosen type; none while no type is chosen.
    std::optional<LookupList> categoryList() const;

protected:
    void AfterLoad() override;
    // Files the amount: a credit holds it in the credit amount, anything else in the debit
    // amount, and the other amount is zero.
    void BeforeWrite() override;
};

class EditedVehicle : public EditedClientProjectRecord {
public:
    explicit EditedVehicle(TdmData& data);

protected:
    void InitNewRecord(TDateTime now) override;
};
