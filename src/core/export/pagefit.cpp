#include "pagefit.h"

#include "core/data/valuetext.h"
#include "core/types/userformats.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

constexpr int kA4Short = 11906, kA4Long = 16838;
constexpr int kTypeSizes[] = {16, 14, 12}; // half-points: 8, 7 and 6 pt

// Room a column wants, in characters: below its least it would break its values or title words.
struct Room {
    double least;
    double wanted;
    bool text; // takes what room is left over
};

int longestWord(const QString& title) {
    int longest = 0;
    for (const QString& word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        longest = std::max(longest, static_cast<int>(word.size()));
    return longest;
}

Room roomOf(const ListColumn& column, const ValueText& formatter) {
    // Titles are bold, a little wider than the values' characters; a value gets a character to spare
    // for readers whose cells take more room than asked.
    const double title = longestWord(column.title) * 1.2;
    const auto sample = [&](const FieldValue& value) {
        return static_cast<double>(formatter.text(value, column.type).size());
    };
    double value = 0;
    switch (column.type) {
    case FieldType::String: {
        const FieldDef* field = schema::findAnyField(column.fieldName);
        const double size = field && field->size > 0 ? field->size : 30;
        return {std::max(title, std::min(size, 10.0)), std::max(title, std::min(size, 24.0)), true};
    }
    case FieldType::Memo:
        return {std::max(title, 14.0), std::max(title, 44.0), true};
    case FieldType::Integer:
        value = 9;
        break;
    case FieldType::Boolean:
        value = std::max(formatter.yesText().size(), formatter.noText().size());
        break;
    case FieldType::Currency:
        value = sample(FieldValue::currency(Currency::fromCents(-12'345'678))); // "-$123,456.78"
        break;
    case FieldType::Date:
        value = sample(FieldValue::dateTime(datetime::encode(2024, 12, 28)));
        break;
    case FieldType::Time:
        value = sample(FieldValue::dateTime(datetime::encode(1899, 12, 30, 23, 59)));
        break;
    case FieldType::DateTime: // durations in hours and minutes
        value = sample(FieldValue::dateTime(datetime::hours(9999.5)));
        break;
    }
    const double least = std::max(title, value + 1);
    return {least, least, false};
}

} // namespace

int PageFit::tableWidth() const {
    return std::accumulate(widths.cbegin(), widths.cend(), 0);
}

PageFit fitTableToPage(const UserFormats& formats, const QList<ListColumn>& columns, int margins,
                       int cellPadding) {
    const ValueText formatter(formats, valuetext::kExportDocument);
    QList<Room> rooms;
    double least = 0, wanted = 0;
    for (const ListColumn& column : columns) {
        rooms << roomOf(column, formatter);
        least += rooms.last().least;
        wanted += rooms.last().wanted;
    }
    const int padding = static_cast<int>(columns.size()) * cellPadding;
    // Arial's average character, in twips per half-point of type size.
    constexpr double kCharacter = 0.56 * 10;

    PageFit fit;
    const auto choose = [&](bool landscape, int halfPoints) {
        fit.landscape = landscape;
        fit.pageWidth = landscape ? kA4Long : kA4Short;
        fit.pageHeight = landscape ? kA4Short : kA4Long;
        fit.halfPoints = halfPoints;
    };
    const auto available = [&](bool landscape) {
        return (landscape ? kA4Long : kA4Short) - margins - padding;
    };
    const auto fits = [&](bool landscape, int halfPoints, double characters) {
        return characters * halfPoints * kCharacter <= available(landscape);
    };
    if (fits(false, kTypeSizes[0], wanted)) {
        choose(false, kTypeSizes[0]);
    } else {
        choose(true, kTypeSizes[std::size(kTypeSizes) - 1]);
        for (const int halfPoints : kTypeSizes)
            if (fits(true, halfPoints, least)) {
                choose(true, halfPoints);
                break;
            }
    }

    // Every column its least; what is left brings columns toward what they want, and what is left
    // then goes to the text columns, so the table spans the page.
    const double character = fit.halfPoints * kCharacter;
    const double room = available(fit.landscape);
    QList<double> widths;
    for (const Room& each : rooms)
        widths << each.least * character;
    double spare = room - least * character;
    if (spare < 0) { // even the least is too wide: every column gives up its share
        for (double& width : widths)
            width *= room / (least * character);
    } else {
        const double growth = (wanted - least) * character;
        const double share = growth > 0 ? std::min(1.0, spare / growth) : 0;
        double textWanted = 0;
        for (qsizetype i = 0; i < rooms.size(); ++i) {
            widths[i] += (rooms[i].wanted - rooms[i].least) * character * share;
            if (rooms[i].text)
                textWanted += rooms[i].wanted;
        }
        spare -= growth * share;
        if (spare > 0 && textWanted > 0)
            for (qsizetype i = 0; i < rooms.size(); ++i)
                if (rooms[i].text)
                    widths[i] += spare * rooms[i].wanted / textWanted;
    }
    for (const double width : widths)
        fit.widths << static_cast<int>(width) + cellPadding;
    return fit;
}
