/*
 * Stores a date-time label's value without milliseconds and renders it with the user's current
 * formats, in the one form DisplayType selects.
 */
#include "zullabel.h"

#include "core/timer/workperiod.h"
#include "core/types/userformats.h"

void TZulDateTimeLabel::SetValue(TDateTime value) {
    Value = DropMilliseconds(value);
    const UserFormats& formats = UserFormats::current();
    switch (DisplayType) {
    case TZulLabelDisplayType::dtDateTime:
        setText(formats.formatDateTime(Value));
        break;
    case TZulLabelDisplayType::dtDate:
        setText(formats.formatDate(Value));
        break;
    case TZulLabelDisplayType::dtTime:
        setText(formats.formatTime(Value));
        break;
    }
}
