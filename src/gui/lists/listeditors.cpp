#include "listeditors.h"

namespace {

// The record editors are not part of the program yet: no kind has one.
std::unique_ptr<ListEditor> createDefault(const QString&, TdmData&, QWidget*) {
    return nullptr;
}

ListEditorFactory& installed() {
    static ListEditorFactory factory = createDefault;
    return factory;
}

} // namespace

std::unique_ptr<ListEditor> CreateListEditor(const QString& kind, TdmData& data, QWidget* parent) {
    return installed()(kind, data, parent);
}

ScopedListEditorFactory::ScopedListEditorFactory(ListEditorFactory factory)
    : previous_(std::move(installed())) {
    installed() = std::move(factory);
}

ScopedListEditorFactory::~ScopedListEditorFactory() {
    installed() = std::move(previous_);
}
