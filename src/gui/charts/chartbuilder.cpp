/*
 * Turns aggregated charts::ChartData into Qt Charts objects: a vertical stacked bar chart of hours
 * per day, week or month, and horizontal stacked bar charts of clients and of projects. Each bar
 * is split into a billable and a not-billable set. The helpers share a Bars record of parallel
 * lists (axis name, tooltip, billable hours, not-billable hours) that addBar fills one bar at a
 * time. Each builder also returns one optional TimesheetLink per bar, in the same order as the
 * bars, left empty for a row with no key. Minutes stay qint64 until addBar turns them into hours
 * for the axes; texts use hoursText's h:mm.
 */
#include "chartbuilder.h"

#include "core/types/datetime.h"
#include "core/types/userformats.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QCursor>
#include <QFont>
#include <QHash>
#include <QHorizontalStackedBarSeries>
#include <QSet>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>

namespace {

// The chart's texts, translated under "Charts".
struct Texts {
    // Gives the struct a static tr() in the Charts context, so the free functions here can
    // translate without being QObjects.
    Q_DECLARE_TR_FUNCTIONS(Charts)
};

// A client's or project's name longer than this is cut, so the bars keep most of the chart's width.
constexpr qsizetype kLongestName = 28;

// A longer name is cut to 27 characters, trailing spaces are removed and an ellipsis is added, so
// a 40-character name shows as at most 28 characters; names of 28 or fewer stay whole.
QString shortName(const QString& name) {
    return name.size() <= kLongestName ? name : name.left(kLongestName - 1).trimmed() + QChar(0x2026);
}

// Past this many bars, only every so many is named on the axis, so the names do not overlap.
constexpr int kMostNamedBars = 40;

const QColor kBillableColour(0x4e, 0x9a, 0x06);   // Tango chameleon
const QColor kUnbillableColour(0xba, 0xbd, 0xb6); // Tango aluminium

// The axis takes each category once: a repeated name, or a name left out, is told apart by
// zero-width spaces, which draw nothing.
QStringList distinctCategories(const QStringList& names) {
    QStringList categories;
    QSet<QString> seen;
    // name is a copy, and it gains zero-width spaces until it is new: three names "A" become "A",
    // "A" plus one zero-width space, and "A" plus two.
    for (QString name : names) {
        while (seen.contains(name))
            name += QChar(0x200B);
        seen.insert(name);
        categories << name;
    }
    return categories;
}

struct Bars {
    QStringList names;    // one per bar, as the axis shows it
    QStringList tooltips; // one per bar, in full
    QList<qreal> billable, unbillable;
};

void addBar(Bars& bars, const QString& name, const QString& tooltip, qint64 billableMinutes,
            qint64 unbillableMinutes) {
    bars.names << name;
    bars.tooltips << tooltip;
    // Stored as hours: 90 minutes gives 1.5.
    bars.billable << billableMinutes / 60.0;
    bars.unbillable << unbillableMinutes / 60.0;
}

QString barTooltip(const QString& name, qint64 billableMinutes, qint64 unbillableMinutes) {
    // The first figure is the bar's total and the second its billable part: 90 billable and 30
    // other minutes give "2:00 hours, 1:30 billable".
    return QStringLiteral("%1\n%2").arg(
        name, Texts::tr("%1 hours, %2 billable")
                  .arg(hoursText(billableMinutes + unbillableMinutes), hoursText(billableMinutes)));
}

// The two stacked sets of a chart's bars, a tooltip on each bar.
template <class Series> Series* stackedSeries(const Bars& bars) {
    auto* series = new Series;
    auto* billable = new QBarSet(Texts::tr("Billable"));
    billable->append(bars.billable);
    billable->setColor(kBillableColour);
    billable->setBorderColor(kBillableColour.darker(120));
    auto* unbillable = new QBarSet(Texts::tr("Not billable"));
    unbillable->append(bars.unbillable);
    unbillable->setColor(kUnbillableColour);
    unbillable->setBorderColor(kUnbillableColour.darker(120));
    series->append(billable);
    series->append(unbillable);
    // Each handler keeps its own copy of the tooltips, so they outlive the Bars they came from.
    // The hovered index is the bar's position in the set, which matches the tooltips' order;
    // value() gives an empty text for an index out of range.
    const QStringList tooltips = bars.tooltips;
    for (QBarSet* set : {billable, unbillable})
        QObject::connect(set, &QBarSet::hovered, set, [tooltips](bool entered, int index) {
            if (entered)
                QToolTip::showText(QCursor::pos(), tooltips.value(index));
            else
                QToolTip::hideText();
        });
    return series;
}

// The range reaches 5% above the tallest stacked bar and is then rounded by applyNiceNumbers, so
// 10 hours asks for 0 to 10.5 before rounding. With no hours at all the range is 0 to 1.
QValueAxis* hoursAxis(const Bars& bars) {
    auto* axis = new QValueAxis;
    axis->setTitleText(Texts::tr("Hours"));
    axis->setLabelFormat(QStringLiteral("%.0f"));
    qreal most = 0;
    for (qsizetype i = 0; i < bars.billable.size(); ++i)
        most = std::max(most, bars.billable.at(i) + bars.unbillable.at(i));
    axis->setRange(0, most > 0 ? most * 1.05 : 1);
    axis->applyNiceNumbers();
    return axis;
}

QChart* newChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation); // a redraw shows the new figures at once
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// Clients or projects as horizontal bars, the first row at the top.
QChart* groupChart(const QString& title, const Bars& bars) {
    QChart* chart = newChart(title);
    // The axis draws its first category at the bottom: the largest goes last.
    Bars reversed;
    // The reversed copy leaves the caller's Bars untouched; the links are reversed the same way by
    // reversedLinks.
    for (qsizetype i = bars.names.size() - 1; i >= 0; --i) {
        reversed.names << bars.names.at(i);
        reversed.tooltips << bars.tooltips.at(i);
        reversed.billable << bars.billable.at(i);
        reversed.unbillable << bars.unbillable.at(i);
    }
    auto* series = stackedSeries<QHorizontalStackedBarSeries>(reversed);
    series->setBarWidth(0.7);
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(distinctCategories(reversed.names));
    // Names are cut here (shortName), where the amount after the name survives the cut.
    categories->setTruncateLabels(false);
    // The labels use 85% of the axis's default point size.
    QFont small = categories->labelsFont();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    categories->setLabelsFont(small);
    chart->addAxis(categories, Qt::AlignLeft);
    series->attachAxis(categories);
    QValueAxis* hours = hoursAxis(reversed);
    chart->addAxis(hours, Qt::AlignBottom);
    series->attachAxis(hours);
    // The colours are those of the hours chart's legend; the room goes to the names.
    chart->legend()->hide();
    return chart;
}

// Reverses the links the way groupChart reverses the bars.
std::vector<std::optional<TimesheetLink>> reversedLinks(std::vector<std::optional<TimesheetLink>> links) {
    // Must reverse exactly as groupChart does, or a link would sit beside a different bar than the
    // one it describes.
    std::reverse(links.begin(), links.end());
    return links;
}

} // namespace

QString hoursText(qint64 minutes) {
    // Sign and magnitude are formatted separately, so -90 gives "-1:30" rather than "-1:-30".
    const qint64 magnitude = minutes < 0 ? -minutes : minutes;
    return QStringLiteral("%1%2:%3")
        .arg(minutes < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 60)
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

BuiltChart buildPeriodChart(const charts::ChartData& data, const QString& clientName,
                            const UserFormats& formats) {
    using charts::Period;
    // Rows are keyed by their period start as an ISO date, the same text looked up below. A period
    // with no row gets a zero bar, so every period in the criteria has a bar.
    QHash<QString, const charts::AggregateRow*> rows;
    for (const charts::AggregateRow& row : data.byPeriod)
        rows.insert(row.key, &row);
    const std::vector<QDate> starts = charts::periodStarts(data.criteria, data.period, data.firstDayOfWeek);
    // Rounds the division up: 100 periods with at most 40 named gives a name to every third bar
    // (0, 3, 6 ...). With 40 or fewer periods every bar is named.
    const int every = std::max<int>(1, (int(starts.size()) + kMostNamedBars - 1) / kMostNamedBars);
    const QString nameFormat =
        data.period == Period::Month ? QStringLiteral("MMM yyyy") : QStringLiteral("d MMM");
    Bars bars;
    BuiltChart built;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const QDate start = starts[i];
        const charts::DayRange days = charts::periodDays(start, data.period, data.criteria);
        const charts::AggregateRow* row = rows.value(start.toString(Qt::ISODate));
        // A one-day period shows its weekday before the date; a longer one shows its first and
        // last day.
        const QString full =
            days.first == days.last
                ? formats.locale.toString(days.first, QStringLiteral("ddd ")) +
                      formats.formatDate(datetime::fromDate(days.first))
                : QStringLiteral("%1 – %2").arg(formats.formatDate(datetime::fromDate(days.first)),
                                                formats.formatDate(datetime::fromDate(days.last)));
        // Unnamed bars get an empty name, which distinctCategories makes distinct with zero-width
        // spaces.
        const QString name =
            i % std::size_t(every) == 0 ? formats.locale.toString(start, nameFormat) : QString();
        const qint64 billable = row ? row->billableMinutes : 0;
        const qint64 unbillable = row ? row->unbillableMinutes : 0;
        addBar(bars, name, barTooltip(full, billable, unbillable), billable, unbillable);
        // Every period's link carries the chart's client key and the given client name, no
        // project, and the period's own first and last day.
        built.links.push_back(
            TimesheetLink{data.criteria.clientKey, clientName, {}, {}, days.first, days.last});
    }
    // Only marked for translation here; Texts::tr translates the chosen title below.
    const char* title = data.period == Period::Day    ? QT_TRANSLATE_NOOP("Charts", "Hours per day")
                        : data.period == Period::Week ? QT_TRANSLATE_NOOP("Charts", "Hours per week")
                                                      : QT_TRANSLATE_NOOP("Charts", "Hours per month");
    QChart* chart = newChart(Texts::tr(title));
    auto* series = stackedSeries<QStackedBarSeries>(bars);
    series->setBarWidth(0.8);
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(distinctCategories(bars.names));
    // The names of the bars that are named run past their own bar's width, into the unnamed ones'.
    categories->setTruncateLabels(false);
    // Beyond 14 bars the labels slant at -60 degrees so they fit under the bars.
    if (starts.size() > 14)
        categories->setLabelsAngle(-60);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    QValueAxis* hours = hoursAxis(bars);
    chart->addAxis(hours, Qt::AlignLeft);
    series->attachAxis(hours);
    built.chart = chart;
    return built;
}

BuiltChart buildClientChart(const charts::ChartData& data, const UserFormats& formats) {
    // Rows come from topWithOther with "Other" as its label; each row gives one bar and one link.
    const std::vector<charts::AggregateRow> rows =
        charts::topWithOther(data.byClient, kLargestGroups, Texts::tr("Other"));
    Bars bars;
    std::vector<std::optional<TimesheetLink>> links;
    for (const charts::AggregateRow& row : rows) {
        const QString amount = formats.formatCurrency(row.billableAmount);
        // The axis shows the cut name, two spaces and the billable amount, so the amount survives
        // the cut; the tooltip has the full name and the amount.
        addBar(bars, QStringLiteral("%1  %2").arg(shortName(row.label), amount),
               barTooltip(row.label, row.billableMinutes, row.unbillableMinutes) + QLatin1Char('\n') +
                   Texts::tr("Billable amount: %1").arg(amount),
               row.billableMinutes, row.unbillableMinutes);
        // A row with an empty key gets no link; any other row links to its client over the chart's
        // whole date range.
        if (row.key.isEmpty())
            links.push_back(std::nullopt);
        else
            links.push_back(
                TimesheetLink{row.key, row.label, {}, {}, data.criteria.start, data.criteria.end});
    }
    return BuiltChart{groupChart(Texts::tr("Hours by client"), bars), reversedLinks(std::move(links))};
}

BuiltChart buildProjectChart(const charts::ChartData& data, const QString& clientName, const UserFormats&) {
    const std::vector<charts::AggregateRow> rows =
        charts::topWithOther(data.byProject, kLargestGroups, Texts::tr("Other"));
    // With one client chosen a project shows under its own name. Across all clients it is followed
    // by its client, so project Design of client North shows as "Design (North)"; a row with an
    // empty key shows its label only.
    const bool oneClient = !data.criteria.clientKey.isEmpty();
    Bars bars;
    std::vector<std::optional<TimesheetLink>> links;
    for (const charts::AggregateRow& row : rows) {
        const QString name = oneClient || row.key.isEmpty()
                                 ? row.label
                                 : QStringLiteral("%1 (%2)").arg(row.label, row.parentLabel);
        addBar(bars, shortName(name), barTooltip(name, row.billableMinutes, row.unbillableMinutes),
               row.billableMinutes, row.unbillableMinutes);
        // Rows with a key link to both their client (the parent) and the project over the chart's
        // dates; rows without one get no link.
        if (row.key.isEmpty())
            links.push_back(std::nullopt);
        else
            links.push_back(TimesheetLink{row.parentKey, row.parentLabel, row.key, row.label,
                                          data.criteria.start, data.criteria.end});
    }
    const QString title =
        oneClient ? Texts::tr("Hours by project of %1").arg(clientName) : Texts::tr("Hours by project");
    return BuiltChart{groupChart(title, bars), reversedLinks(std::move(links))};
}

// The share is rounded to a whole percent, so 0.756 gives 76. The average per day worked is
// rounded to whole minutes before formatting.
QString summaryText(const charts::Totals& totals, const UserFormats& formats) {
    return Texts::tr("Total: %1 hours    Billable: %2 hours (%3%)    Billable amount: %4    "
                     "Average per day worked: %5 hours")
        .arg(hoursText(totals.totalMinutes()), hoursText(totals.billableMinutes),
             QString::number(qRound(totals.billableShare() * 100)),
             formats.formatCurrency(totals.billableAmount),
             hoursText(qRound64(totals.averageMinutesPerDayWorked())));
}
