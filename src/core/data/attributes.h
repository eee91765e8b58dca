#pragma once

#include "core/data/fieldvalue.h"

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

// Owns its attributes, in order of addition. The attributes of a record are made together in one
// block when the list was told how many to expect: a tree of many thousand records then costs one
// allocation per record instead of one per field.
class TAttributeList {
    struct Release {
        bool inBlock = false;
        void operator()(TAttribute* attribute) const;
    };
    using Owned = std::unique_ptr<TAttribute, Release>;

public:
    TAttributeList() = default;
    TAttributeList(const TAttributeList&) = delete;
    TAttributeList& operator=(const TAttributeList&) = delete;

    TAttribute* add(std::unique_ptr<TAttribute> attribute);
    // Makes a new attribute of that class inside the list.
    template <class A> A* emplace() {
        static_assert(sizeof(A) == sizeof(TAttribute) && alignof(A) == alignof(TAttribute));
        if (used_ < capacity_) {
            A* attribute = new (block_.get() + used_++) A();
            items_.push_back(Owned(attribute, Release{true}));
            return attribute;
        }
        A* attribute = new A();
        items_.push_back(Owned(attribute, Release{false}));
        return attribute;
    }
    int count() const { return static_cast<int>(items_.size()); }
    // Room for that many attributes; only before the first one is added.
    void reserve(int count);
    TAttribute* at(int index) const { return items_[static_cast<size_t>(index)].get(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    // Declared before the items, so every attribute is destroyed before its block is freed.
    std::unique_ptr<TAttribute[], void (*)(TAttribute*)> block_{nullptr, [](TAttribute*) {}};
    size_t used_ = 0;
    size_t capacity_ = 0;
    std::vector<Owned> items_;
};

// The first attribute whose name equals the given name exactly (case counts); nullptr if none.
TAttribute* FindAttribute(const TAttributeList& list, const QString& name);
