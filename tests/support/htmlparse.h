#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An HTML page as a real parser (Python's html.parser) reads it.
struct ParsedHtml {
    QString title;
    QStringList headings;             // h1 to h3, blanks collapsed
    QList<QList<QStringList>> tables; // table -> rows -> cell texts, in document order
    QStringList tags;                 // every element name that occurs
    QString text;                     // all text, entities decoded

    // The rows of every table whose first row's cells start with these texts.
    QList<QStringList> rowsOfTableHeaded(const QStringList& header) const;
};

// Parses the page; fails the calling test when the parser cannot run.
ParsedHtml parseHtml(const QString& html);
