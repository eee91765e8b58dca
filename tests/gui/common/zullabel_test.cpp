/*
 * Tests two display controls. `TZulDateTimeLabel` formats its value by `DisplayType` and keeps a
 * value that can differ from what it shows. `TAmountEdit`'s validator and its static `parse` are
 * checked to agree on every input, along with how the edit shows and clears an amount.
 */
#include "gui/common/amountedit.h"
#include "gui/common/zullabel.h"

#include <QValidator>
#include <gtest/gtest.h>

using datetime::encode;

TEST(ZulDateTimeLabel, ShowsTheValueAsItsDisplayTypeSays) {
    struct Case {
        TZulLabelDisplayType type;
        TDateTime value;
        QString text;
        TDateTime kept;
    };
    // The 600 ms of the first value are dropped from the stored `Value`. A date-time at midnight
    // shows only the date. `dtDate` hides the time but keeps it in `Value`. `dtTime` shows 25
    // hours as 01:00:00 but keeps the whole day.
    const Case cases[] = {
        {TZulLabelDisplayType::dtDateTime, encode(2024, 3, 5, 9, 1, 2, 600), "05/03/2024 09:01:02",
         encode(2024, 3, 5, 9, 1, 2)},
        {TZulLabelDisplayType::dtDateTime, encode(2024, 3, 5), "05/03/2024", encode(2024, 3, 5)},
        {TZulLabelDisplayType::dtDate, encode(2024, 3, 5, 9, 1), "05/03/2024", encode(2024, 3, 5, 9, 1)},
        {TZulLabelDisplayType::dtTime, 1.0 + 1.0 / 24.0, "01:00:00", 1.0 + 1.0 / 24.0}, // 25 hours
    };
    for (const Case& c : cases) {
        TZulDateTimeLabel label;
        label.DisplayType = c.type;
        label.SetValue(c.value);
        EXPECT_EQ(label.text(), c.text);
        // The stored value is compared within 1e-12 of a day, a tiny fraction of a millisecond.
        EXPECT_NEAR(label.Value, c.kept, 1e-12);
        label.Clear();
        EXPECT_TRUE(label.text().isEmpty());
    }
}

TEST(AmountEdit, AcceptsOnlyDigitsAndTwoDecimals) {
    struct Case {
        QString text;
        bool accepted;
        qint64 raw;
    };
    // Raw amounts use 10000 units per dollar: "50" gives 500000 and ".75" gives 7500. Empty text
    // counts as zero. Signs, commas, currency signs, a third decimal and a second point are all
    // refused.
    const Case cases[] = {{"50", true, 500000}, {"12.5", true, 125000}, {".75", true, 7500},
                          {"", true, 0},        {"-5", false, 0},       {"1,5", false, 0},
                          {"1.234", false, 0},  {"$5", false, 0},       {"1.2.3", false, 0}};
    TAmountEdit edit;
    for (const Case& c : cases) {
        QString text = c.text;
        int position = 0;
        // The validator and `parse` must accept and refuse the same texts.
        EXPECT_EQ(edit.validator()->validate(text, position) == QValidator::Acceptable, c.accepted)
            << c.text.toStdString();
        const auto parsed = TAmountEdit::parse(c.text);
        EXPECT_EQ(parsed.has_value(), c.accepted);
        if (parsed) {
            EXPECT_EQ(parsed->raw(), c.raw);
        }
    }
    // 5000 cents is shown as $50.00, with the sign and two decimals.
    edit.setValue(Currency::fromCents(5000));
    EXPECT_EQ(edit.text(), QStringLiteral("$50.00"));
    edit.Clear();
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_TRUE(edit.value().isZero());
}
