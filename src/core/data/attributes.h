#pragma once

#include "fieldvalue.h"

#include <QString>
#include <memory>
#include <vector>

// One column value of a record: Name is the column it maps to. The subclasses only record which
// kind of value the attribute is meant for; nothing is converted or checked when a value is stored.
class TAttribute {
public:
    virtual ~TAttribute() = default;
    QString Name;
    FieldValue Value;
};

class TStringAttribute : public TAttribute {};
class TIntegerAttribute : public TAttribute {};
class TCurrencyAttribute : public TAttribute {};
class TDateTimeAttribute : public TAttribute {};
class TBooleanAttribute : public TAttribute {};

// Owns its attributes, in order of addition.
class TAttributeList {
public:
    TAttribute* add(std::unique_ptr<TAttribute> attribute);
    int count() const { return static_cast<int>(items_.size()); }
    TAttribute* at(int index) const { return items_[static_cast<size_t>(index)].get(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<TAttribute>> items_;
};

// The first attribute whose name equals the given name exactly (case counts); nullptr if none.
TAttribute* FindAttribute(const TAttributeList& list, const QString& name);
