#include "attributes.h"

TAttribute* TAttributeList::add(std::unique_ptr<TAttribute> attribute) {
    items_.push_back(std::move(attribute));
    return items_.back().get();
}

TAttribute* FindAttribute(const TAttributeList& list, const QString& name) {
    for (const auto& attribute : list)
        if (attribute->Name == name)
            return attribute.get();
    return nullptr;
}
