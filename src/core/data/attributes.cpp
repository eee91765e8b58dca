/*
 * Frees each attribute the way it was made: one built in the reserved block is only destroyed in
 * place, the block itself being freed once by its own deleter, and any other is deleted.
 */
#include "attributes.h"

void TAttributeList::Release::operator()(TAttribute* attribute) const {
    if (inBlock)
        attribute->~TAttribute();
    else
        delete attribute;
}

TAttribute* TAttributeList::add(std::unique_ptr<TAttribute> attribute) {
    items_.push_back(Owned(attribute.release(), Release{false}));
    return items_.back().get();
}

void TAttributeList::reserve(int count) {
    items_.reserve(static_cast<size_t>(count));
    // A block is made only once, and only for an empty list with a positive count; otherwise only
    // the vector is reserved.
    if (!items_.empty() || block_ || count <= 0)
        return;
    // Raw storage for `count` attributes, constructed one by one by emplace().
    auto* storage = static_cast<TAttribute*>(::operator new(sizeof(TAttribute) * static_cast<size_t>(count)));
    block_ = decltype(block_)(storage, [](TAttribute* memory) { ::operator delete(memory); });
    capacity_ = static_cast<size_t>(count);
}

TAttribute* FindAttribute(const TAttributeList& list, const QString& name) {
    for (const auto& attribute : list)
        if (attribute->Name == name)
            return attribute.get();
    return nullptr;
}
