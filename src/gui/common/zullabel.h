#pragma once

#include "core/types/datetime.h"

#include <QLabel>

// A text label that can be emptied in one call.
class TZulLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void Clear() { setText(QString()); }
};

enum class TZulLabelDisplayType { dtDateTime, dtDate, dtTime };

// A label that shows a date-time value in the user's formats and keeps the value it shows.
class TZulDateTimeLabel : public TZulLabel {
    Q_OBJECT
public:
    using TZulLabel::TZulLabel;

    // The value last set, to the whole second: what the label shows, plus the whole days of a
    // duration that dtTime does not show.
    TDateTime Value = 0;
    TZulLabelDisplayType DisplayType = TZulLabelDisplayType::dtDateTime;

    // Stores the value with its milliseconds dropped and shows it: dtDateTime as the short date
    // followed by the long time unless midnight, dtDate as the date alone, dtTime as the time of day.
    virtual void SetValue(TDateTime value);
};
